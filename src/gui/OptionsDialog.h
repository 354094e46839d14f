#pragma once

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;
class AppContext;
class ImageButton;

// The software options window: the language, the internet options with the
// manual version check, and the two table-editor flags. It changes only the
// shared state; the main window writes the settings file after OK.
class OptionsDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kLanguagesPerPage = 6;

    explicit OptionsDialog(AppContext& ctx, QWidget* parent = nullptr);

    void retranslate();
    void buildLanguageList();
    void showLanguagePage(int Num_Page);
    void Btn_NextClick(QObject* Sender);
    // `slot` is 1 to 6, the slot whose picture or label was clicked.
    void chooseLanguage(int slot);
    void updateInternetOptions();
    void updateCheckBoxes();
    void checkForUpdateNow();
    void openDownloadPage(const QString& Link);
    void applyAndClose();

    int Show_Page = 1;
    QStringList SL_Languages;
    QString Language_In_Use;

Q_SIGNALS:
    // A language was chosen: its texts are in the context's table.
    void languageChanged();

protected:
    void showEvent(QShowEvent* e) override;

private:
    AppContext& m_ctx;
    void buildUi();
    void prepareForShow();
    int pageCount() const;
    void showPageLabel(int page, int pages);

    QTabWidget* PC_Options;
    QWidget* TS_Language;
    QWidget* TS_Con_Options;
    QWidget* TS_Soft_Settings;
    QLabel* L_Sel_Lang;
    QLabel* L_Page_Lang;
    QPushButton* Btn_Prev;
    QPushButton* Btn_Next;
    QLabel* Img_Lang[kLanguagesPerPage + 1] = {};
    QLabel* L_Lang[kLanguagesPerPage + 1] = {};
    QCheckBox* CB_En_Con;
    QCheckBox* CB_Update;
    ImageButton* Btn_Check_Update;
    QLabel* LL_Check_Update;
    QCheckBox* CB_Soft_Set_Jump_Table;
    QCheckBox* CB_DoubleClick_Auto_Size;
    ImageButton* Btn_OK;
    ImageButton* Btn_Cancel;
    bool listBuilt_ = false;
};
