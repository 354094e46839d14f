#pragma once

#include <QWidget>

class QLabel;
class QTimer;
class AboutDialog;
class AppContext;
class CommunicationDialog;
class DeviceUpdateDialog;
class ImageButton;
class IoLinkDialog;
class NewProjectDialog;
class OpenProjectDialog;
class OptionsDialog;
class UpdateChecker;

// The main window: the five steps. It owns the other windows, each created
// when first needed, and keeps them in the language in use.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    // Sets up the context first: the folders beside the executable, the
    // settings, the language and the remembered project.
    explicit MainWindow(AppContext& ctx, QWidget* parent = nullptr);

    // The language in the context's table reaches every window that exists.
    void applyLanguage();
    // Writes the settings file; a failure is shown to the user. True on success.
    bool saveSettings();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void buildUi();
    void setUpContext();
    void retranslate();
    void showProjectLabels();
    ImageButton* stepButton(const char* name, int left, int top);
    // True, after telling the user, when no project is open.
    bool noProjectOpen();

    void showAbout();
    void showOptions();
    void createNewProject();
    void openProject();
    void editCommunication();
    void editIoLink();
    void generateIodd();
    void updateDevice();
    void writeReport();
    void openHomePage();
    void openDownloadPage(const QString& link);
    // Runs the update check exactly when both internet options are on.
    void applyUpdateTimerRule();
    void runScheduledUpdateCheck();
    void showScheduledCheckResult(bool newerVersionPublished);

    AboutDialog& aboutDialog();
    OptionsDialog& optionsDialog();
    NewProjectDialog& newProjectDialog();
    OpenProjectDialog& openProjectDialog();
    CommunicationDialog& communicationDialog();
    IoLinkDialog& ioLinkDialog();
    DeviceUpdateDialog& deviceUpdateDialog();

    AppContext& m_ctx;

    AboutDialog* m_aboutDialog = nullptr;
    OptionsDialog* m_optionsDialog = nullptr;
    NewProjectDialog* m_newProjectDialog = nullptr;
    OpenProjectDialog* m_openProjectDialog = nullptr;
    CommunicationDialog* m_communicationDialog = nullptr;
    IoLinkDialog* m_ioLinkDialog = nullptr;
    DeviceUpdateDialog* m_deviceUpdateDialog = nullptr;

    QTimer* m_updateTimer;
    // Shared with the options window: one version check at a time.
    UpdateChecker* m_updateChecker;
    bool m_waitingForScheduledCheck = false;
    QLabel* m_codeLabel;
    QLabel* m_descriptionLabel;
    QLabel* m_beginLabel;
    QLabel* m_projectCaption;
    QLabel* m_projectName;
    QLabel* m_stepLabels[9] = {};
    QLabel* m_makerLink;
    QLabel* m_updateLink;
    QLabel* m_statusLabel;
    ImageButton* m_infoButton;
    ImageButton* m_optionsButton;
    ImageButton* m_closeButton;
    ImageButton* m_newButton;
    ImageButton* m_openButton;
    ImageButton* m_communicationButton;
    ImageButton* m_ioLinkButton;
    ImageButton* m_ioddButton;
    ImageButton* m_updateButton;
    ImageButton* m_reportButton;
};
