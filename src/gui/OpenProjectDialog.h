#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;
class AppContext;
class ImageButton;

// The "Open Configuration" dialog: lists the project folders and hands back
// the chosen name; the caller opens it.
class OpenProjectDialog : public QDialog {
    Q_OBJECT
public:
    explicit OpenProjectDialog(AppContext& ctx, QWidget* parent = nullptr);
    void retranslate();

    // The project chosen at the last showing (empty when none was listed).
    QString selectedProject() const { return m_selected; }

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void loadProjectList();
    void takeSelection();

    AppContext& m_ctx;
    QStringList m_projects;
    QString m_selected;
    QLabel* m_listLabel;
    QListWidget* m_list;
    QWidget* m_buttonBand;
    ImageButton* m_okButton;
    ImageButton* m_cancelButton;
};
