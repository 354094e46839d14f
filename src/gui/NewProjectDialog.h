#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class AppContext;
class ImageButton;

// The "Create New Configuration" dialog: creates the project folder and
// opens it in the context.
class NewProjectDialog : public QDialog {
    Q_OBJECT
public:
    explicit NewProjectDialog(AppContext& ctx, QWidget* parent = nullptr);
    void retranslate();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void createProject();

    AppContext& m_ctx;
    QLabel* m_nameLabel;
    QLineEdit* m_nameEdit;
    ImageButton* m_okButton;
    ImageButton* m_cancelButton;
};
