#pragma once

#include <QDialog>

class QLabel;

// The about box; its texts are fixed English.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent = nullptr);
    // One more line under the others: where the user's files are kept.
    void setDataFolderLine(const QString& line);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void openHomePage();
    QSize fittedSize() const;

    QLabel* m_descriptionLabel;
    QLabel* m_codeLabel;
    QLabel* m_versionLabel;
    QLabel* m_documentCodeLabel;
    QLabel* m_dataFolderLabel;
};
