#pragma once

#include <QDialog>

class QLabel;

// The about box; its texts are fixed English.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void openHomePage();

    QLabel* m_descriptionLabel;
    QLabel* m_codeLabel;
    QLabel* m_versionLabel;
    QLabel* m_documentCodeLabel;
};
