#pragma once

#include <QDialog>

class QLabel;
class AppContext;
class ImageButton;

// The about box: the product, its codes and version, the maker's address.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(AppContext& ctx, QWidget* parent = nullptr);
    void retranslate();
    // One more line under the others: where the user's files are kept.
    void setDataFolderLine(const QString& line);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void openHomePage();
    // The values start right of the longest caption in the language in use.
    void placeValues();
    QSize fittedSize() const;

    AppContext& m_ctx;
    QLabel* m_titleLabel;
    QLabel* m_descriptionLabel;
    QLabel* m_codeCaption;
    QLabel* m_codeLabel;
    QLabel* m_versionCaption;
    QLabel* m_versionLabel;
    QLabel* m_documentCodeCaption;
    QLabel* m_documentCodeLabel;
    QLabel* m_link;
    ImageButton* m_okButton;
    QLabel* m_dataFolderLabel;
};
