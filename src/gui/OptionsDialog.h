#pragma once

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;
class AppContext;
class ImageButton;
class UpdateChecker;

// The software options window: the language, the internet options with the
// manual version check, and the two table-editor flags. It changes only the
// shared state; the main window writes the settings file after OK.
class OptionsDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kLanguagesPerPage = 6;

    // With a version checker of its own.
    explicit OptionsDialog(AppContext& ctx, QWidget* parent = nullptr);
    // Sharing `checker` with its owner, so that the button never asks while
    // the owner's check runs, and the other way round.
    OptionsDialog(AppContext& ctx, UpdateChecker& checker, QWidget* parent = nullptr);

    void retranslate();

    // The language files found at the last opening, in the order shown.
    const QStringList& languageFiles() const { return m_languageFiles; }
    // The page of the language list on show, from 1.
    int languagePage() const { return m_page; }
    // The language chosen here; the setting only after OK.
    const QString& languageInUse() const { return m_languageInUse; }

    void showPreviousPage();
    void showNextPage();

Q_SIGNALS:
    // A language was chosen: its texts are in the context's table.
    void languageChanged();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void buildUi();
    void prepareForShow();
    void buildLanguageList();
    void showLanguagePage(int page);
    int pageCount() const;
    void showPageLabel(int page, int pages);
    // `slot` is 1 to 6, the slot whose picture or label was clicked.
    void chooseLanguage(int slot);
    void showSelectedLanguage();
    void enableDependentControls();
    void checkForUpdateNow();
    void showUpdateCheckResult(bool newerVersionPublished);
    void openDownloadPage(const QString& link);
    void applyAndClose();

    AppContext& m_ctx;
    UpdateChecker* m_checker;
    // True from a press of the check button until its answer.
    bool m_waitingForCheck = false;

    int m_page = 1;
    QStringList m_languageFiles;
    QString m_languageInUse;
    bool m_listBuilt = false;

    QTabWidget* m_tabs;
    QWidget* m_languageTab;
    QWidget* m_connectionTab;
    QWidget* m_settingsTab;
    QLabel* m_selectedLanguageLabel;
    QLabel* m_pageLabel;
    QPushButton* m_previousButton;
    QPushButton* m_nextButton;
    // Slots 1 to 6 (index 0 unused, as in the controls' names).
    QLabel* m_flagPictures[kLanguagesPerPage + 1] = {};
    QLabel* m_languageNames[kLanguagesPerPage + 1] = {};
    QCheckBox* m_internetBox;
    QCheckBox* m_updateAtStartBox;
    ImageButton* m_checkUpdateButton;
    QLabel* m_checkResultLabel;
    QCheckBox* m_enterJumpsBox;
    QCheckBox* m_autoSizeBox;
    ImageButton* m_okButton;
    ImageButton* m_cancelButton;
};
