/*
 * The main window. FormCreate lays out fixed-position labels and step buttons, creates the folders
 * beside the executable, reads the settings, loads the language, reopens the remembered project
 * and then fills in every text. Every button calls Btn_Click, which decides by the sender, and the
 * project steps refuse to run while no project is open. A timer looks for an update one minute
 * after start and then every two hours, but only while both the internet and the update-check
 * options are on. Closing the window writes the settings.
 */
#include "app/UKelvaneFirmWare.h"

#include "app/Forms.h"
#include "app/UAbout.h"
#include "comm/UParGen.h"
#include "common/UComon.h"
#include "i18n/ULanguage.h"
#include "i18n/USoftOptions.h"
#include "i18n/VersionCheck.h"
#include "iolink/UIOLinkSlave.h"
#include "output/UBoot.h"
#include "output/UpdateDevice.h"
#include "platform/Errors.h"
#include "platform/os/Files.h"
#include "platform/os/StartProgram.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WindowLook.h"
#include "projects/Projects.h"
#include "projects/UNew_Project.h"
#include "projects/UOpenConf.h"
#include "settings/Settings.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>

// Static, shared by every instance: the most Start_Program waits for a started program, 150000 ms,
// that is 150 seconds.
int TFKelvaneFirmWare::StartProgramLimitMs = 150000;

namespace {

// The first update check comes after 60 seconds; after that, kCheckIntervalMs spaces the checks
// two hours apart.
constexpr int kFirstCheckMs = 60000;
constexpr int kCheckIntervalMs = 7200000;

// A silver frame: a box when box is true, otherwise a horizontal line.
QFrame* Line(QWidget* parent, const char* name, QRect r, bool box)
{
    auto* f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    f->setGeometry(r);
    f->setFrameShape(box ? QFrame::Box : QFrame::HLine);
    f->setStyleSheet(QStringLiteral("color: silver;"));
    return f;
}

}  // namespace

TFKelvaneFirmWare::TFKelvaneFirmWare(const QString& exeDir, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FKelvaneFirmWare"));
    FormCreate(exeDir);
}

// A 170 by 36 button with the document picture and left-aligned text; it captures itself so
// Btn_Click receives it as the sender.
ImageButton* TFKelvaneFirmWare::StepButton(const char* name, int left, int top)
{
    auto* b = new ImageButton(this, name, Look::Picture::Document, QRect(left, top, 170, 36));
    b->setStyleSheet(b->styleSheet() + QStringLiteral("QPushButton { text-align: left; }"));
    connect(b, &QPushButton::clicked, this, [this, b] { Btn_Click(b); });
    return b;
}

void TFKelvaneFirmWare::FormCreate(const QString& exeDir)
{
    // 1. The string table, empty.
    StringTable.clear();

    // 2. Layout.
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    Look::Apply(this);
    Look::AddLabel(this, "L_SW_Code", 16, 8);
    // Looked up by name because AddLabel's return is not kept here; the label is needed later for
    // the font and for the software code text.
    QLabel* code = findChild<QLabel*>(QStringLiteral("L_SW_Code"));
    QFont big = code->font();
    big.setPixelSize(32);
    code->setFont(big);
    Look::AddLabel(this, "L_SW_Desc", 16, 42, true);
    L_Begin = Look::AddLabel(this, "L_Begin", 16, 84, true);
    Line(this, "Shape2", QRect(80, 70, 348, 36), true);
    L_Name_Conf = Look::AddLabel(this, "L_Name_Conf", 87, 75);
    L_Name_Conf_L2 = Look::AddLabel(this, "L_Name_Conf_L2", 87, 88);

    const auto iconButton = [this](const char* name, Look::Picture p, int left) {
        auto* b = new ImageButton(this, name, p, QRect(left, 8, 50, 50));
        b->setIconSize(QSize(32, 32));
        connect(b, &QPushButton::clicked, this, [this, b] { Btn_Click(b); });
        return b;
    };
    Btn_Info = iconButton("Btn_Info", Look::Picture::Info, 516);
    Btn_Opz = iconButton("Btn_Opz", Look::Picture::Options, 574);
    Btn_Close = iconButton("Btn_Close", Look::Picture::Close, 632);

    // Index 0 is unused, so that each index matches a step number from 1 to 8.
    const int stepTops[9] = {0, 128, 172, 216, 260, 304, 348, 392, 436};
    for (int i = 1; i <= 8; ++i) {
        const QByteArray name = "L_Step_" + QByteArray::number(i);
        L_Step[i] = Look::AddLabel(this, name.constData(), 16, stepTops[i], true);
        // Only steps 1 to 5 are shown; steps 6 to 8 get labels and texts but stay hidden.
        L_Step[i]->setVisible(i <= 5);
    }
    Btn_New = StepButton("Btn_New", 80, 112);
    Btn_New->setIcon(Look::Icon(Look::Picture::New, 28));
    Btn_Open = StepButton("Btn_Open", 258, 112);
    Btn_Open->setIcon(Look::Icon(Look::Picture::Open, 28));
    Btn_Prm_Gen = StepButton("Btn_Prm_Gen", 80, 156);
    Btn_Prm_Gen->setIcon(Look::Icon(Look::Picture::Settings, 28));
    Btn_IOLink_Set_Access = StepButton("Btn_IOLink_Set_Access", 80, 200);
    Btn_IOLink_Set_Access->setIcon(Look::Icon(Look::Picture::Table, 28));
    Btn_IOLink_IODD = StepButton("Btn_IOLink_IODD", 80, 244);
    Btn_CreateBin = StepButton("Btn_CreateBin", 80, 288);
    Btn_CreateBin->setIcon(Look::Icon(Look::Picture::Update, 28));

    auto* talvex = new ClickLabel(this);
    talvex->setObjectName(QStringLiteral("L_Talvex"));
    talvex->setText(MakerWebAddress);
    talvex->setCursor(Qt::PointingHandCursor);
    QFont tf = talvex->font();
    tf.setBold(true);
    talvex->setFont(tf);
    QPalette tp = talvex->palette();
    tp.setColor(QPalette::WindowText, Look::kGreyText);
    talvex->setPalette(tp);
    // The link is placed at the same height as the label of step 5.
    talvex->move(565, L_Step[5]->y());
    talvex->onClick = [this] { L_TalvexClick(); };
    L_Talvex = talvex;

    // With Btn_CreateBin at 288, the line sits at 339 and the window is 694 by 440 (288 + 152).
    Line(this, "Shape1", QRect(10, Btn_CreateBin->y() + 51, 674, 1), false);
    setFixedSize(694, Btn_CreateBin->y() + 152);
    talvex->adjustSize();
    Look::KeepInside(talvex);
    // Centred on the screen, as the window opens the first time.
    if (const QScreen* s = screen()) {
        QRect centred = rect();
        centred.moveCenter(s->availableGeometry().center());
        setGeometry(centred);
    }

    // Hidden until a check finds an update; its rich-text link leads to LL_UpdateLinkClick.
    LL_Update = new QLabel(this);
    LL_Update->setObjectName(QStringLiteral("LL_Update"));
    LL_Update->move(208, 19);
    LL_Update->setTextFormat(Qt::RichText);
    LL_Update->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    LL_Update->hide();
    connect(LL_Update, &QLabel::linkActivated, this, &TFKelvaneFirmWare::LL_UpdateLinkClick);

    Timer_Update = new QTimer(this);
    Timer_Update->setObjectName(QStringLiteral("Timer_Update"));
    Timer_Update->setTimerType(Qt::PreciseTimer);
    // Starts out at the first-check delay; Timer_UpdateTimer switches it to the two-hour interval.
    Timer_Update->setInterval(kFirstCheckMs);
    connect(Timer_Update, &QTimer::timeout, this, &TFKelvaneFirmWare::Timer_UpdateTimer);

    // 3. Folders beside the executable (one level; a failure is ignored).
    SetExeDir(exeDir);
    // Only missing folders are created, and a failure to create one is not reported.
    for (const QString& d : {MasterDir, ProjectsDir, LanguageDir, IoddDir})
        if (!Files::DirExists(d))
            Files::CreateDir(d);

    // 4.
    ActiveProjectName.clear();
    UpdateReadBack = true;

    // 5. Settings.
    Settings::Read();

    // 6.
    ApplyTimerRule();

    // 7.
    setWindowTitle(QStringLiteral("Talvex - Configurator CX40217 - IO-Link Slave / EtherNet/IP Slave "));
    // Filled only after the settings have been read.
    code->setText(SoftwareCode);
    code->adjustSize();
    QLabel* desc = findChild<QLabel*>(QStringLiteral("L_SW_Desc"));
    desc->setText(ProductDescription);
    desc->adjustSize();

    // 8.
    LoadLanguage();

    // 9. The remembered project opens again if its folder still exists (a
    // hand-edited name such as ".." opens nothing outside PROJECTS).
    const QString remembered = Files::Join(ProjectsDir, ActiveProjectName);
    // The remembered name is used only when it is a usable project name and its folder exists;
    // otherwise no project is open.
    if (Projects::UsableName(ActiveProjectName) && Files::DirExists(remembered))
        ActiveProjectDir = remembered;
    else
        ActiveProjectDir.clear();

    // 10, 11, 12.
    Set_Lang();
    // Runs after the project folder has been decided, since it follows ActiveProjectDir.
    Set_Files();
    RowClipboard.clear();
}

// With a project open, the labels show Str(11) and the project name; without one, Str(9) and
// Str(10).
void TFKelvaneFirmWare::ShowProjectLabels()
{
    if (ProjectOpen()) {
        L_Name_Conf->setText(Str(11));
        L_Name_Conf_L2->setText(ActiveProjectName);
    } else {
        L_Name_Conf->setText(Str(9));
        L_Name_Conf_L2->setText(Str(10));
    }
    L_Name_Conf->adjustSize();
    L_Name_Conf_L2->adjustSize();
}

// String indices 1 to 8 match the step labels; this has to run after the language is loaded,
// because every text comes from Str.
void TFKelvaneFirmWare::Set_Lang()
{
    L_Begin->setText(Str(0));
    L_Begin->adjustSize();
    for (int i = 1; i <= 8; ++i) {
        L_Step[i]->setText(Str(i));
        L_Step[i]->adjustSize();
    }
    Btn_Info->setToolTip(Str(12));
    Btn_Opz->setToolTip(Str(13));
    Btn_Close->setToolTip(Str(14));
    Btn_New->setText(Str(15));
    Btn_New->setToolTip(Str(22));
    Btn_Open->setText(Str(16));
    Btn_Open->setToolTip(Str(23));
    Btn_CreateBin->setText(Str(17));
    Btn_Prm_Gen->setText(Str(20));
    Btn_Prm_Gen->setToolTip(Str(24));
    Btn_IOLink_Set_Access->setText(Str(21));
    Btn_IOLink_Set_Access->setToolTip(Str(25));
    Btn_IOLink_IODD->setText(Str(26));
    Btn_IOLink_IODD->setToolTip(Str(27));
    ShowProjectLabels();
    // The message boxes' own words follow the language too.
    Dlg().SetWords({Str(1506), Str(1507), Str(1508), Str(1509), Str(1510), Str(1511), Str(1512)});
}

// New, Open, Close, Info and Options work without a project; any other button with no project open
// only shows Str(18), so clicking Btn_Prm_Gen then never opens the parameter window.
void TFKelvaneFirmWare::Btn_Click(QObject* Sender)
{
    if (Sender == Btn_New) {
        Create_New_Project();
    } else if (Sender == Btn_Open) {
        Open_Project();
    } else if (Sender == Btn_Close) {
        close();
    } else if (Sender == Btn_Info) {
        Forms.About->exec();
    } else if (Sender == Btn_Opz) {
        // Saving and applying the timer rule only after the options are accepted means a changed
        // internet or update option starts or stops the timer at once.
        if (Forms.SoftOptions->exec() == QDialog::Accepted) {
            Save_Setting();
            ApplyTimerRule();
        }
    } else if (!ProjectOpen()) {
        Dlg().Error(this, Str(18));
    } else if (Sender == Btn_Prm_Gen) {
        Forms.ParGen->Execute();
    } else if (Sender == Btn_IOLink_Set_Access) {
        Forms.IOLinkSlave->Execute();
    } else if (Sender == Btn_IOLink_IODD) {
        GenerateIODD(this);
    } else if (Sender == Btn_CreateBin) {
        Update_Device();
    }
}

void TFKelvaneFirmWare::Create_New_Project()
{
    // The labels are refreshed only when a project was actually created.
    if (Forms.New_Project->exec() == QDialog::Accepted)
        ShowProjectLabels();
}

void TFKelvaneFirmWare::Open_Project()
{
    // Cancelling leaves the current project as it was.
    if (Forms.OpenConf->exec() != QDialog::Accepted)
        return;
    ActiveProjectName = Forms.OpenConf->Name_Conf;
    // An empty chosen name leaves no project folder set.
    ActiveProjectDir = ActiveProjectName.isEmpty() ? QString() : Files::Join(ProjectsDir, ActiveProjectName);
    ShowProjectLabels();
    Set_Files();
}

void TFKelvaneFirmWare::Update_Device()
{
    // A bank file that cannot be written has been reported; the updater
    // must not be offered stale images.
    if (!CompileAndSaveBanks(this))
        return;
    // The boot window is given form type 1 before it opens.
    Forms.Boot->Form_Type = 1;
    Forms.Boot->exec();
}

// The third parameter is ignored; the result is whether the program was started and ended within
// StartProgramLimitMs.
bool TFKelvaneFirmWare::Start_Program(const QString& NomeSW, const QString& Parameter, bool)
{
    // No window on this platform is hidden by the start itself: the updater
    // decides how it shows.
    return Os::StartProgramAndWait(NomeSW, Parameter, StartProgramLimitMs);
}

// The main window goes first, then every other window; all of them must already exist, as
// CreateForms makes them.
void TFKelvaneFirmWare::Change_Language()
{
    Set_Lang();
    Forms.New_Project->Set_Lang();
    Forms.OpenConf->Set_Lang();
    Forms.SoftOptions->Set_Lang();
    Forms.Boot->Set_Lang();
    Forms.ParGen->Set_Lang();
    Forms.IOLinkSlave->Set_Lang();
}

// Only a FileError is caught and shown, and then false is returned; any other exception passes on
// to the caller.
bool TFKelvaneFirmWare::Save_Setting()
{
    try {
        Settings::Write();
        return true;
    } catch (const FileError& e) {
        Dlg().Error(this, e.Text());
        return false;
    }
}

void TFKelvaneFirmWare::L_TalvexClick()
{
    Os::OpenUrl(HomePageUrl());
}

void TFKelvaneFirmWare::ApplyTimerRule()
{
    // A timer that is already running is not restarted, so the wait already under way is kept.
    if (InternetEnabled && UpdateCheckEnabled) {
        if (!Timer_Update->isActive())
            Timer_Update->start();
    } else {
        Timer_Update->stop();
    }
}

void TFKelvaneFirmWare::Timer_UpdateTimer()
{
    // A manual check from the options window is waiting for the server; its
    // failure to start a second query says nothing about updates. The timer
    // keeps running and comes back.
    if (VersionQueryRunning())
        return;
    // The timer is stopped while the check runs and restarted afterwards, so each check follows
    // the previous one by the full two hours.
    Timer_Update->stop();
    if (Check_Version()) {
        LL_Update->setText(LinkCaption(Str(19)));
        LL_Update->adjustSize();
        LL_Update->show();
    } else {
        // With no update found, any link from an earlier check is hidden.
        LL_Update->hide();
    }
    Timer_Update->setInterval(kCheckIntervalMs);
    Timer_Update->start();
}

void TFKelvaneFirmWare::LL_UpdateLinkClick(const QString& link)
{
    // Opens the address carried by the clicked link in the label.
    Os::OpenUrl(link);
}

void TFKelvaneFirmWare::closeEvent(QCloseEvent* e)
{
    // The settings are written whenever the main window closes; a failure has
    // been shown, and the program still ends.
    Save_Setting();
    // The close is accepted even when writing the settings has failed.
    e->accept();
}
