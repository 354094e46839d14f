/*
 * Main window: a fixed-size column of numbered steps whose buttons run the project, communication,
 * IO-Link, IODD, update and report actions, plus info, options and close buttons. The constructor
 * lays out every widget at fixed coordinates. setUpContext then creates the folders, reads the
 * settings, applies the update timer rule and loads the language before the first retranslate.
 * Each child dialog is created on first use and kept for the window's life, and applyLanguage
 * retranslates only those already built. A timer drives a background update check that can show a
 * download link. The settings are written when the options are accepted and when the window
 * closes.
 */
#include "gui/MainWindow.h"

#include "core/AppContext.h"
#include "core/Product.h"
#include "core/UpdateChecker.h"
#include "core/projects/Projects.h"
#include "core/rules/ProjectRules.h"
#include "core/settings/Settings.h"
#include "gui/AboutDialog.h"
#include "gui/NewProjectDialog.h"
#include "gui/OpenProjectDialog.h"
#include "gui/OptionsDialog.h"
#include "gui/ReportAction.h"
#include "gui/comm/CommunicationDialog.h"
#include "gui/iolink/IoLinkDialog.h"
#include "gui/output/DeviceUpdateDialog.h"
#include "gui/output/OutputActions.h"
#include "platform/Errors.h"
#include "platform/os/Files.h"
#include "platform/os/StartProgram.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WindowLook.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QScreen>
#include <QTimer>

namespace {

// The report step's caption and hint.
constexpr int kReportCaption = 1963;
constexpr int kReportHint = 1964;

// The first scheduled check waits 60000 ms; once its answer arrives, the interval switches to
// kCheckIntervalMs.
constexpr int kFirstCheckMs = 60000;
constexpr int kCheckIntervalMs = 7200000;

QFrame* addLine(QWidget* parent, const char* name, QRect r, bool box)
{
    auto* f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    f->setGeometry(r);
    f->setFrameShape(box ? QFrame::Box : QFrame::HLine);
    // Silver lines through the palette: a style sheet of their own would cost
    // the start-up more than the lines are worth.
    QPalette pal = f->palette();
    pal.setColor(QPalette::WindowText, QColor(0xC0, 0xC0, 0xC0));
    f->setPalette(pal);
    return f;
}

// The one instance of a window, created with its owner on first use.
template<class Dialog> Dialog& ensure(Dialog*& slot, AppContext& ctx, QWidget* owner)
{
    if (!slot)
        slot = new Dialog(ctx, owner);
    return *slot;
}

}  // namespace

MainWindow::MainWindow(AppContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FKelvaneFirmWare"));
    buildUi();
    setUpContext();
}

ImageButton* MainWindow::stepButton(const char* name, int left, int top)
{
    auto* b = new ImageButton(this, name, Look::Picture::Document, QRect(left, top, 170, 36));
    // Appended to the button's existing style sheet, so the ImageButton look stays and only the
    // text alignment changes.
    b->setStyleSheet(b->styleSheet() + QStringLiteral("QPushButton { text-align: left; }"));
    return b;
}

void MainWindow::buildUi()
{
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    Look::apply(this);
    m_codeLabel = Look::addLabel(this, "L_SW_Code", 16, 8);
    QFont big = m_codeLabel->font();
    big.setPixelSize(32);
    m_codeLabel->setFont(big);
    m_descriptionLabel = Look::addLabel(this, "L_SW_Desc", 16, 42, true);
    m_beginLabel = Look::addLabel(this, "L_Begin", 16, 84, true);
    addLine(this, "Shape2", QRect(80, 70, 348, 36), true);
    m_projectCaption = Look::addLabel(this, "L_Name_Conf", 87, 75);
    m_projectName = Look::addLabel(this, "L_Name_Conf_L2", 87, 88);

    const auto iconButton = [this](const char* name, Look::Picture p, int left) {
        auto* b = new ImageButton(this, name, p, QRect(left, 8, 50, 50));
        b->setIconSize(QSize(32, 32));
        return b;
    };
    m_infoButton = iconButton("Btn_Info", Look::Picture::Info, 516);
    m_optionsButton = iconButton("Btn_Opz", Look::Picture::Options, 574);
    m_closeButton = iconButton("Btn_Close", Look::Picture::Close, 632);

    // Index 0 is unused so that step i reads stepTops[i]. Labels 7 and 8 are built hidden, yet
    // retranslate still sets their text.
    const int stepTops[9] = {0, 128, 172, 216, 260, 304, 348, 392, 436};
    for (int i = 1; i <= 8; ++i) {
        const QByteArray name = "L_Step_" + QByteArray::number(i);
        m_stepLabels[i] = Look::addLabel(this, name.constData(), 16, stepTops[i], true);
        m_stepLabels[i]->setVisible(i <= 6);
    }
    m_newButton = stepButton("Btn_New", 80, 112);
    m_newButton->setIcon(Look::icon(Look::Picture::New, 28));
    m_openButton = stepButton("Btn_Open", 258, 112);
    m_openButton->setIcon(Look::icon(Look::Picture::Open, 28));
    m_communicationButton = stepButton("Btn_Prm_Gen", 80, 156);
    m_communicationButton->setIcon(Look::icon(Look::Picture::Settings, 28));
    m_ioLinkButton = stepButton("Btn_IOLink_Set_Access", 80, 200);
    m_ioLinkButton->setIcon(Look::icon(Look::Picture::Table, 28));
    m_ioddButton = stepButton("Btn_IOLink_IODD", 80, 244);
    m_updateButton = stepButton("Btn_CreateBin", 80, 288);
    m_updateButton->setIcon(Look::icon(Look::Picture::Update, 28));
    m_reportButton = stepButton("Btn_Report", 80, 332);
    m_reportButton->setIcon(Look::icon(Look::Picture::Document, 28));

    connect(m_infoButton, &QPushButton::clicked, this, &MainWindow::showAbout);
    connect(m_optionsButton, &QPushButton::clicked, this, &MainWindow::showOptions);
    connect(m_closeButton, &QPushButton::clicked, this, &QWidget::close);
    connect(m_newButton, &QPushButton::clicked, this, &MainWindow::createNewProject);
    connect(m_openButton, &QPushButton::clicked, this, &MainWindow::openProject);
    connect(m_communicationButton, &QPushButton::clicked, this, &MainWindow::editCommunication);
    connect(m_ioLinkButton, &QPushButton::clicked, this, &MainWindow::editIoLink);
    connect(m_ioddButton, &QPushButton::clicked, this, &MainWindow::generateIodd);
    connect(m_updateButton, &QPushButton::clicked, this, &MainWindow::updateDevice);
    connect(m_reportButton, &QPushButton::clicked, this, &MainWindow::writeReport);

    auto* maker = new ClickLabel(this);
    maker->setObjectName(QStringLiteral("L_Talvex"));
    maker->setText(Product::MakerWebAddress);
    maker->setCursor(Qt::PointingHandCursor);
    QFont tf = maker->font();
    tf.setBold(true);
    maker->setFont(tf);
    QPalette tp = maker->palette();
    tp.setColor(QPalette::WindowText, Look::kGreyText);
    maker->setPalette(tp);
    // The maker's link sits level with the label of step 5.
    maker->move(565, m_stepLabels[5]->y());
    maker->onClick = [this] { openHomePage(); };
    m_makerLink = maker;

    // The last step closes the steps; the status line and the maker's link
    // sit below it.
    const int lastStep = m_reportButton->y();
    addLine(this, "Shape1", QRect(10, lastStep + 51, 674, 1), false);
    setFixedSize(694, lastStep + 152);
    // What the last output step wrote, below the line; no box to dismiss.
    m_statusLabel = Look::addLabel(this, "Lbl_Status", 16, lastStep + 60);
    m_statusLabel->setGeometry(16, lastStep + 60, width() - 32, height() - lastStep - 68);
    m_statusLabel->setWordWrap(true);
    m_statusLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_statusLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    maker->adjustSize();
    Look::keepInside(maker);
    // Centred on the screen, as the window opens the first time.
    if (const QScreen* s = screen()) {
        QRect centred = rect();
        centred.moveCenter(s->availableGeometry().center());
        setGeometry(centred);
    }

    m_updateLink = new QLabel(this);
    m_updateLink->setObjectName(QStringLiteral("LL_Update"));
    m_updateLink->move(208, 19);
    m_updateLink->setTextFormat(Qt::RichText);
    m_updateLink->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    m_updateLink->hide();
    // The link's target from the rich text is passed on to openDownloadPage unchanged.
    connect(m_updateLink, &QLabel::linkActivated, this, &MainWindow::openDownloadPage);

    m_updateTimer = new QTimer(this);
    m_updateTimer->setObjectName(QStringLiteral("Timer_Update"));
    m_updateTimer->setTimerType(Qt::PreciseTimer);
    m_updateTimer->setInterval(kFirstCheckMs);
    connect(m_updateTimer, &QTimer::timeout, this, &MainWindow::runScheduledUpdateCheck);
    // Parented to the window. The same checker is handed to the options dialog, which is why a
    // scheduled check must tell its own answer apart.
    m_updateChecker = new UpdateChecker(this);
    connect(m_updateChecker, &UpdateChecker::finished, this, &MainWindow::showScheduledCheckResult);

    m_codeLabel->setText(Product::SoftwareCode);
    m_codeLabel->adjustSize();
    m_descriptionLabel->setText(Product::Description);
    m_descriptionLabel->adjustSize();
}

void MainWindow::setUpContext()
{
    // The string table starts empty; the language fills it below.
    m_ctx.strings.clear();

    // Folders beside the executable (one level; a failure is ignored).
    for (const QString& d : {m_ctx.folders.master, m_ctx.folders.projects, m_ctx.folders.language, m_ctx.folders.iodd})
        if (!Files::dirExists(d))
            Files::createDir(d);

    m_ctx.project = Project {};
    // Set before the settings are read, and read does not touch it, so it is on at every start
    // whatever the file holds.
    m_ctx.options.updateReadBack = true;
    Settings::read(m_ctx);
    // The timer follows the flags just read, before the language is loaded.
    applyUpdateTimerRule();
    m_ctx.loadLanguage();

    // The remembered project opens again if its folder still exists (a
    // hand-edited name such as ".." opens nothing outside PROJECTS).
    const QString remembered = Files::join(m_ctx.folders.projects, m_ctx.project.name);
    if (Projects::usableName(m_ctx.project.name) && Files::dirExists(remembered))
        m_ctx.project.dir = remembered;
    else
        m_ctx.project.dir.clear();

    retranslate();
}

void MainWindow::showProjectLabels()
{
    if (m_ctx.project.isOpen()) {
        m_projectCaption->setText(m_ctx.text(11));
        m_projectName->setText(m_ctx.project.name);
    } else {
        m_projectCaption->setText(m_ctx.text(9));
        m_projectName->setText(m_ctx.text(10));
    }
    m_projectCaption->adjustSize();
    m_projectName->adjustSize();
    // The title names the open project too, for the task bar.
    if (m_ctx.project.isOpen())
        setWindowTitle(
            ProjectRules::formatMessage(m_ctx.text(2014), {m_ctx.text(2013).trimmed(), m_ctx.project.name}, {}));
    else
        setWindowTitle(m_ctx.text(2013));
}

void MainWindow::retranslate()
{
    m_beginLabel->setText(m_ctx.text(0));
    m_beginLabel->adjustSize();
    for (int i = 1; i <= 8; ++i) {
        m_stepLabels[i]->setText(m_ctx.text(i));
        m_stepLabels[i]->adjustSize();
    }
    m_infoButton->setToolTip(m_ctx.text(12));
    m_optionsButton->setToolTip(m_ctx.text(13));
    m_closeButton->setToolTip(m_ctx.text(14));
    m_newButton->setText(m_ctx.text(15));
    m_newButton->setToolTip(m_ctx.text(22));
    m_openButton->setText(m_ctx.text(16));
    m_openButton->setToolTip(m_ctx.text(23));
    m_updateButton->setText(m_ctx.text(17));
    m_updateButton->setToolTip(m_ctx.text(2015));
    m_communicationButton->setText(m_ctx.text(20));
    m_communicationButton->setToolTip(m_ctx.text(24));
    m_ioLinkButton->setText(m_ctx.text(21));
    m_ioLinkButton->setToolTip(m_ctx.text(25));
    m_ioddButton->setText(m_ctx.text(26));
    m_ioddButton->setToolTip(m_ctx.text(27));
    m_reportButton->setText(m_ctx.text(kReportCaption));
    m_reportButton->setToolTip(m_ctx.text(kReportHint));
    showProjectLabels();
    // The message boxes' own words follow the language too.
    dialogs().setWords({m_ctx.text(1506), m_ctx.text(1507), m_ctx.text(1508), m_ctx.text(1509), m_ctx.text(1510),
                        m_ctx.text(1511), m_ctx.text(1512)});
}

void MainWindow::applyLanguage()
{
    retranslate();
    // Windows not created yet translate themselves when they are built.
    if (m_aboutDialog)
        m_aboutDialog->retranslate();
    if (m_newProjectDialog)
        m_newProjectDialog->retranslate();
    if (m_openProjectDialog)
        m_openProjectDialog->retranslate();
    if (m_optionsDialog)
        m_optionsDialog->retranslate();
    if (m_deviceUpdateDialog)
        m_deviceUpdateDialog->retranslate();
    if (m_communicationDialog)
        m_communicationDialog->retranslate();
    if (m_ioLinkDialog)
        m_ioLinkDialog->retranslate();
}

AboutDialog& MainWindow::aboutDialog()
{
    if (!m_aboutDialog)
        m_aboutDialog = new AboutDialog(m_ctx, this);
    return *m_aboutDialog;
}

OptionsDialog& MainWindow::optionsDialog()
{
    if (!m_optionsDialog) {
        // The options dialog needs the shared UpdateChecker, so it is built here rather than
        // through ensure; its languageChanged signal is connected once, when it is created.
        m_optionsDialog = new OptionsDialog(m_ctx, *m_updateChecker, this);
        connect(m_optionsDialog, &OptionsDialog::languageChanged, this, &MainWindow::applyLanguage);
    }
    return *m_optionsDialog;
}

NewProjectDialog& MainWindow::newProjectDialog()
{
    return ensure(m_newProjectDialog, m_ctx, this);
}

OpenProjectDialog& MainWindow::openProjectDialog()
{
    return ensure(m_openProjectDialog, m_ctx, this);
}

CommunicationDialog& MainWindow::communicationDialog()
{
    return ensure(m_communicationDialog, m_ctx, this);
}

IoLinkDialog& MainWindow::ioLinkDialog()
{
    return ensure(m_ioLinkDialog, m_ctx, this);
}

DeviceUpdateDialog& MainWindow::deviceUpdateDialog()
{
    return ensure(m_deviceUpdateDialog, m_ctx, this);
}

bool MainWindow::noProjectOpen()
{
    // Returns true after showing the error when no project is open, so callers go on only on
    // false.
    if (m_ctx.project.isOpen())
        return false;
    dialogs().error(this, m_ctx.text(18));
    return true;
}

void MainWindow::showAbout()
{
    // Rebuilt on every opening, so the line follows the current language and data folder.
    aboutDialog().setDataFolderLine(m_ctx.text(2100) + m_ctx.folders.data);
    aboutDialog().exec();
}

void MainWindow::showOptions()
{
    // Saving and the timer rule run only on OK; a cancelled options window leaves the settings
    // file as it was.
    if (optionsDialog().exec() == QDialog::Accepted) {
        saveSettings();
        applyUpdateTimerRule();
    }
}

void MainWindow::createNewProject()
{
    if (newProjectDialog().exec() != QDialog::Accepted)
        return;
    // The status line described output of the project open before, so it is cleared.
    m_statusLabel->clear();
    showProjectLabels();
}

void MainWindow::openProject()
{
    if (openProjectDialog().exec() != QDialog::Accepted)
        return;
    // The dialog only picks a project; opening it here sets the context before the labels are
    // refreshed.
    m_ctx.openProject(m_openProjectDialog->selectedProject());
    m_statusLabel->clear();
    showProjectLabels();
}

void MainWindow::editCommunication()
{
    if (!noProjectOpen())
        communicationDialog().editProject();
}

void MainWindow::editIoLink()
{
    if (!noProjectOpen())
        ioLinkDialog().editProject();
}

void MainWindow::generateIodd()
{
    if (noProjectOpen())
        return;
    // The status changes only when the IODD step returns a result; otherwise the previous text
    // stays.
    if (const std::optional<IoddResult> written = OutputActions::generateIodd(m_ctx, this))
        m_statusLabel->setText(OutputActions::ioddResultText(m_ctx, *written));
}

void MainWindow::writeReport()
{
    // The report action asks for the file and says where it went; it also
    // tells the user when no project is open.
    makeReport(this, m_ctx);
}

void MainWindow::updateDevice()
{
    if (noProjectOpen())
        return;
    // Errors of the project rules, or a bank file that cannot be written,
    // have been reported; the updater must not be offered stale images.
    if (!OutputActions::compileAndSaveBanks(m_ctx, this))
        return;
    // Reached only after the banks were compiled and saved.
    deviceUpdateDialog().exec();
}

bool MainWindow::saveSettings()
{
    // Callers here ignore the result; the error has been shown to the user already.
    try {
        Settings::write(m_ctx);
        return true;
    } catch (const FileError& e) {
        dialogs().error(this, e.text());
        return false;
    }
}

void MainWindow::openHomePage()
{
    Os::openUrl(Product::homePageUrl());
}

void MainWindow::applyUpdateTimerRule()
{
    // The timer runs only when both internet and update checks are on. isActive is tested because
    // start on a running timer would restart its countdown.
    if (m_ctx.options.internetEnabled && m_ctx.options.updateCheckEnabled) {
        if (!m_updateTimer->isActive())
            m_updateTimer->start();
    } else {
        m_updateTimer->stop();
    }
}

void MainWindow::runScheduledUpdateCheck()
{
    // A manual check from the options window is waiting for the server; its
    // answer is the options window's. The timer keeps running and comes back.
    if (m_updateChecker->isRunning())
        return;
    // Off while its own check runs, so that checks never overlap.
    m_updateTimer->stop();
    // Marks that the next finished signal answers this window's check; answers to the options
    // window's manual checks are ignored through this flag.
    m_waitingForScheduledCheck = true;
    m_updateChecker->start(m_ctx.updateServer);
}

void MainWindow::showScheduledCheckResult(bool newerVersionPublished)
{
    if (!m_waitingForScheduledCheck)
        return;
    m_waitingForScheduledCheck = false;
    if (newerVersionPublished) {
        // The link is shown only for a newer version, and hidden again when a later check finds
        // none.
        m_updateLink->setText(linkCaption(m_ctx.updateServer, m_ctx.text(19)));
        m_updateLink->adjustSize();
        m_updateLink->show();
    } else {
        m_updateLink->hide();
    }
    // After the first scheduled answer, every later check waits the long interval. The timer was
    // stopped in runScheduledUpdateCheck, and the rule below restarts it only if both options are
    // still on.
    m_updateTimer->setInterval(kCheckIntervalMs);
    // The options may have been switched off while the check ran.
    applyUpdateTimerRule();
}

void MainWindow::openDownloadPage(const QString& link)
{
    Os::openUrl(link);
}

void MainWindow::closeEvent(QCloseEvent* e)
{
    // The settings are written whenever the main window closes; a failure has
    // been shown, and the program still ends.
    saveSettings();
    // The close always goes ahead, even when the settings could not be saved.
    e->accept();
}
