/*
 * Drives the configurator's main window through its widgets, inside a temporary executable folder,
 * with message boxes replaced by a scripted recorder whose `shown` list keeps the kind and text of
 * each box. Each test calls Start to build the forms over that folder, then presses buttons by
 * object name. A modal dialog is answered by a callback registered with WhenModal before the click
 * that opens it, because that click does not return until the dialog closes. Tests then check
 * labels, shared globals such as ActiveProjectDir and ProjectsDir, and the settings file written
 * when the window closes. TearDown closes any modal still open before the forms are destroyed.
 */
#include "app/Forms.h"
#include "app/UAbout.h"
#include "app/UKelvaneFirmWare.h"
#include "common/UComon.h"
#include "i18n/ULanguage.h"
#include "platform/Errors.h"
#include "platform/os/StartProgram.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WidgetDialogs.h"
#include "projects/UNew_Project.h"
#include "projects/UOpenConf.h"
#include "support/Modal.h"
#include "support/ScriptedDialogs.h"
#include "support/TempExeDir.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Last URL passed to RecordUrl. AboutBoxAndHomePage installs RecordUrl as the URL opener, so the
// home-page link is recorded here and no browser is launched.
QString g_opened;
void RecordUrl(const QString& url)
{
    g_opened = url;
}

class MainWindow : public ::testing::Test {
protected:
    // Builds every form with the temporary folder as the executable folder. Tests that need
    // folders or a Kelvan.xml prepare them before calling Start, because the forms read them while
    // being built.
    void Start()
    {
        CreateForms(dir.Path());
        main = Forms.KelvaneFirmWare;
    }
    void TearDown() override
    {
        CloseOpenModals();
        DestroyForms();
    }
    // Finds a child by object name. If there is none, it records a failure that names the child
    // and returns null.
    template<typename T = QWidget> T* Child(QWidget* w, const char* name)
    {
        T* c = w->findChild<T*>(QLatin1String(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    QString Label(const char* name) { return Child<QLabel>(main, name)->text(); }
    void Click(const char* name) { Child<QPushButton>(main, name)->click(); }

    // Types a name into the new-project dialog and presses OK; closes the
    // dialog with Cancel if it is still open afterwards.
    void CreateThroughDialog(const QString& name)
    {
        // Runs once the dialog is showing. Return in the edit submits the name. If a validation
        // message kept the dialog open, Cancel then closes it so that Click can return.
        WhenModal([name](QWidget* d) {
            auto* edit = d->findChild<QLineEdit*>(QStringLiteral("E_New_Proj"));
            edit->setText(name);
            QTest::keyClick(edit, Qt::Key_Return);
            if (d->isVisible())
                d->findChild<QPushButton*>(QStringLiteral("Btn_Cancel"))->click();
        });
        Click("Btn_New");
    }

    TempExeDir dir;
    ScopedScriptedDialogs dialogs;
    TFKelvaneFirmWare* main = nullptr;
};

TEST_F(MainWindow, FirstStartInAnEmptyFolder)
{
    Start();
    // A first start creates these four folders beside the executable.
    for (const char* d : {"MASTER", "PROJECTS", "LANGUAGE", "IODD"})
        EXPECT_TRUE(QDir(dir.File(QLatin1String(d))).exists()) << d;
    EXPECT_EQ(Label("L_Name_Conf"), QStringLiteral("None Configuration Opened "));
    EXPECT_EQ(Label("L_Name_Conf_L2"), QStringLiteral("Use Step1 to open or create new configuration"));
    EXPECT_EQ(Label("L_Begin"), QStringLiteral("Begin"));
    EXPECT_EQ(Label("L_SW_Code"), QStringLiteral("CX40217"));
    EXPECT_EQ(Label("L_SW_Desc"), QStringLiteral("IO-Link Slave / EtherNet/IP Slave - Converter"));
    EXPECT_EQ(main->windowTitle(),
              QStringLiteral("Talvex - Configurator CX40217 - IO-Link Slave / EtherNet/IP Slave "));
    EXPECT_EQ(LanguageName, QStringLiteral("English"));
    // With no settings file, the language and device address take their defaults.
    EXPECT_EQ(DeviceIpAddress, QStringLiteral("192.168.2.205"));
    // The update timer runs only when the settings enable both the internet connection and
    // updates; see RememberedProjectIsReopened.
    EXPECT_FALSE(main->Timer_Update->isActive());
    EXPECT_EQ(main->size(), QSize(694, 440));
    EXPECT_EQ(Child<QPushButton>(main, "Btn_New")->text(), QStringLiteral("New Configuration"));
    EXPECT_EQ(Child<QPushButton>(main, "Btn_CreateBin")->text(), QStringLiteral("Update Device UDP"));
    EXPECT_EQ(Child<QPushButton>(main, "Btn_Opz")->toolTip(), QStringLiteral("Options"));
    EXPECT_FALSE(Child<QLabel>(main, "L_Step_6")->isVisibleTo(main));
    EXPECT_TRUE(Child<QLabel>(main, "L_Step_5")->isVisibleTo(main));
    // The web address stays inside the window whatever the font.
    const QLabel* talvex = Child<QLabel>(main, "L_Talvex");
    // The right edge of the web-address label must not pass the window's width.
    EXPECT_LE(talvex->geometry().right(), main->width());
    EXPECT_EQ(talvex->y(), 304);
}

TEST_F(MainWindow, StepsNeedAnOpenProject)
{
    Start();
    // With no project open, each step button shows exactly one error box and opens no dialog. The
    // list is cleared for each button so that the counts do not carry over.
    for (const char* b : {"Btn_Prm_Gen", "Btn_IOLink_Set_Access", "Btn_IOLink_IODD", "Btn_CreateBin"}) {
        dialogs->shown.clear();
        Click(b);
        ASSERT_EQ(dialogs->shown.size(), 1) << b;
        EXPECT_EQ(dialogs->shown[0].kind, QStringLiteral("error")) << b;
        EXPECT_EQ(dialogs->shown[0].text, QStringLiteral("Error! Project not Valid")) << b;
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << b;
    }
}

TEST_F(MainWindow, NewProjectThroughTheDialog)
{
    Start();
    CreateThroughDialog(QStringLiteral("Line A"));
    // On failure, the text of the last box is printed to show which message appeared.
    EXPECT_TRUE(dialogs->shown.isEmpty()) << dialogs->LastText().toStdString();
    EXPECT_EQ(Label("L_Name_Conf"), QStringLiteral("Opened Configuration of the Converter : "));
    EXPECT_EQ(Label("L_Name_Conf_L2"), QStringLiteral("Line A"));
    EXPECT_TRUE(QDir(dir.File(QStringLiteral("PROJECTS/Line A/bin"))).exists());
    // The project folder is ProjectsDir joined with the typed name, with its space kept.
    EXPECT_EQ(ActiveProjectDir, ProjectsDir + QStringLiteral("/Line A"));
}

TEST_F(MainWindow, NewProjectMessagesKeepTheDialogOpen)
{
    Start();
    // The folder exists beforehand so that the "Taken" case collides with it.
    QDir().mkpath(ProjectsDir + QStringLiteral("/Taken"));
    struct Case {
        const char* name;
        const char* message;
    } cases[] = {
        {"", "Error! Name Project is not valid"},
        {"Taken", "Error! Name project is not valid because directory already exists"},
        {"..", "Error! Name project is not valid"},
        {"../Escape", "Error! Name project is not valid"},
        {"Taken/Inner", "Error! Name project is not valid"},
    };
    for (const Case& c : cases) {
        dialogs->shown.clear();
        bool stayedOpen = false;
        // OK is clicked directly, and visibility is read before Cancel closes the dialog. The
        // reference captures hold because the callback runs inside Click, while `c` and
        // `stayedOpen` are still alive.
        WhenModal([&](QWidget* d) {
            d->findChild<QLineEdit*>(QStringLiteral("E_New_Proj"))->setText(QString::fromUtf8(c.name));
            d->findChild<QPushButton*>(QStringLiteral("Btn_OK"))->click();
            stayedOpen = d->isVisible();
            d->findChild<QPushButton*>(QStringLiteral("Btn_Cancel"))->click();
        });
        Click("Btn_New");
        EXPECT_TRUE(stayedOpen) << c.name;
        EXPECT_EQ(dialogs->Texts(), QStringList {QString::fromUtf8(c.message)}) << c.name;
        EXPECT_FALSE(ProjectOpen()) << c.name;
        EXPECT_EQ(Label("L_Name_Conf"), QStringLiteral("None Configuration Opened ")) << c.name;
    }
    // Neither the escaping name nor the nested name left a folder behind.
    EXPECT_FALSE(QDir(dir.File(QStringLiteral("Escape"))).exists());
    EXPECT_FALSE(QDir(dir.File(QStringLiteral("PROJECTS/Taken/Inner"))).exists());
}

TEST_F(MainWindow, OpenDialogPreselectsAndOpens)
{
    // Two project folders whose names differ in letter case, to test listing and preselection.
    QDir().mkpath(dir.File(QStringLiteral("PROJECTS/first")));
    QDir().mkpath(dir.File(QStringLiteral("PROJECTS/Second")));
    Start();
    // No project open: the first listed entry is chosen; Cancel changes nothing.
    QString preselected;
    WhenModal([&](QWidget* d) {
        preselected = d->findChild<QListWidget*>(QStringLiteral("ListBox1"))->currentItem()->text();
        d->findChild<QPushButton*>(QStringLiteral("Btn_Cancel"))->click();
    });
    Click("Btn_Open");
    // Compared with the dialog's own first entry, so the test does not depend on the order the
    // list is sorted in.
    EXPECT_EQ(preselected, Forms.OpenConf->SL.value(0));
    EXPECT_FALSE(ProjectOpen());

    // Choose "Second" and open it.
    WhenModal([](QWidget* d) {
        auto* list = d->findChild<QListWidget*>(QStringLiteral("ListBox1"));
        list->setCurrentItem(list->findItems(QStringLiteral("Second"), Qt::MatchExactly).value(0));
        d->findChild<QPushButton*>(QStringLiteral("Btn_OK"))->click();
    });
    Click("Btn_Open");
    EXPECT_EQ(ActiveProjectName, QStringLiteral("Second"));
    EXPECT_EQ(Label("L_Name_Conf_L2"), QStringLiteral("Second"));
    // Opening a project points the document paths into its folder.
    EXPECT_EQ(ParGenFile, ProjectsDir + QStringLiteral("/Second/ParGen.xml"));

    // The open project is preselected even when its letter case differs.
    ActiveProjectDir = ProjectsDir + QStringLiteral("/FIRST");
    WhenModal([&](QWidget* d) {
        preselected = d->findChild<QListWidget*>(QStringLiteral("ListBox1"))->currentItem()->text();
        d->findChild<QPushButton*>(QStringLiteral("Btn_Cancel"))->click();
    });
    Click("Btn_Open");
    EXPECT_EQ(preselected, QStringLiteral("first"));
}

TEST_F(MainWindow, OpenDialogWithNothingListedCannotOpen)
{
    Start();
    // Starts true, so if the callback never runs the expectation below fails.
    bool okEnabled = true;
    WhenModal([&](QWidget* d) {
        auto* ok = d->findChild<QPushButton*>(QStringLiteral("Btn_OK"));
        okEnabled = ok->isEnabled();
        // Clicking a disabled OK does nothing, so Cancel is still needed to close the dialog.
        ok->click();
        if (d->isVisible())
            d->findChild<QPushButton*>(QStringLiteral("Btn_Cancel"))->click();
    });
    Click("Btn_Open");
    EXPECT_FALSE(okEnabled);
    EXPECT_FALSE(ProjectOpen());
}

TEST_F(MainWindow, RememberedProjectGoneIsNotOpenedButKept)
{
    // The remembered name has no folder under PROJECTS.
    dir.Write(QStringLiteral("Kelvan.xml"),
              "<Conf_Settings><lastproj><projectname>Gone</projectname></lastproj></Conf_Settings>");
    Start();
    EXPECT_FALSE(ProjectOpen());
    EXPECT_EQ(ActiveProjectName, QStringLiteral("Gone"));
    EXPECT_EQ(Label("L_Name_Conf"), QStringLiteral("None Configuration Opened "));
    // After relabelling, the hint still says that no project is open, even though
    // ActiveProjectName holds "Gone".
    main->Change_Language();
    EXPECT_EQ(Label("L_Name_Conf_L2"), QStringLiteral("Use Step1 to open or create new configuration"));
    main->close();
    // Closing writes the settings, and the remembered name that was never opened is written back.
    EXPECT_TRUE(dir.Read(QStringLiteral("Kelvan.xml")).contains("<projectname>Gone</projectname>"));
}

TEST_F(MainWindow, RememberedNameOutsideProjectsOpensNothing)
{
    // Each name points to PROJECTS itself or outside it. Both folders are made to exist, so the
    // refusal cannot come from a missing folder.
    for (const char* name : {"..", ".", "../MASTER"}) {
        dir.Write(QStringLiteral("Kelvan.xml"), QByteArray("<Conf_Settings><lastproj><projectname>") + name +
                                                    "</projectname></lastproj></Conf_Settings>");
        QDir().mkpath(dir.File(QStringLiteral("PROJECTS")));
        QDir().mkpath(dir.File(QStringLiteral("MASTER")));
        Start();
        EXPECT_FALSE(ProjectOpen()) << name;
        EXPECT_EQ(Label("L_Name_Conf"), QStringLiteral("None Configuration Opened ")) << name;
        // Forms are destroyed on each pass because Start builds them again; TearDown destroys the
        // last set.
        DestroyForms();
    }
}

TEST_F(MainWindow, RememberedProjectIsReopened)
{
    QDir().mkpath(dir.File(QStringLiteral("PROJECTS/Kept")));
    // With enable_internet and enable_update both 1, the update timer starts with a 60000 ms
    // interval.
    dir.Write(QStringLiteral("Kelvan.xml"),
              "<Conf_Settings><lastproj><projectname>Kept</projectname></lastproj><lastinternet>"
              "<enable_internet>1</enable_internet><enable_update>1</enable_update></lastinternet></Conf_Settings>");
    Start();
    EXPECT_TRUE(ProjectOpen());
    EXPECT_EQ(Label("L_Name_Conf_L2"), QStringLiteral("Kept"));
    EXPECT_EQ(IOLinkSlaveFile, ProjectsDir + QStringLiteral("/Kept/IOLink_Slave.xml"));
    EXPECT_TRUE(main->Timer_Update->isActive());
    EXPECT_EQ(main->Timer_Update->interval(), 60000);
}

TEST_F(MainWindow, ClosingByTheCloseBoxOrButtonWritesTheSettings)
{
    Start();
    main->show();
    EXPECT_FALSE(QFile::exists(dir.File(QStringLiteral("Kelvan.xml"))));
    main->close();  // the window's own close box
    // With no project open, the projectname element is written empty.
    EXPECT_TRUE(dir.Read(QStringLiteral("Kelvan.xml")).startsWith("<Conf_Settings><lastproj><projectname/>"));
    // Removed so that the next check sees only the file written through Btn_Close.
    QFile::remove(dir.File(QStringLiteral("Kelvan.xml")));
    main->show();
    CreateThroughDialog(QStringLiteral("P"));
    Click("Btn_Close");
    EXPECT_FALSE(main->isVisible());
    EXPECT_TRUE(dir.Read(QStringLiteral("Kelvan.xml")).contains("<projectname>P</projectname>"));
}

TEST_F(MainWindow, AFailingSettingsWriteIsReported)
{
    Start();
    // A folder in the way of the settings file's temporary neighbour cannot be
    // replaced: make Kelvan.xml a folder.
    QDir().mkpath(dir.File(QStringLiteral("Kelvan.xml")));
    main->close();
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_EQ(dialogs->shown[0].kind, QStringLiteral("error"));
    EXPECT_TRUE(dialogs->shown[0].text.contains(QStringLiteral("Kelvan.xml")));
}

TEST_F(MainWindow, OptionsCancelWritesNothing)
{
    Start();
    // Rejecting the options dialog writes nothing; accepting it writes the settings file.
    WhenModal([](QWidget* d) { static_cast<QDialog*>(d)->reject(); });
    Click("Btn_Opz");
    EXPECT_FALSE(QFile::exists(dir.File(QStringLiteral("Kelvan.xml"))));
    WhenModal([](QWidget* d) { static_cast<QDialog*>(d)->accept(); });
    Click("Btn_Opz");
    EXPECT_TRUE(QFile::exists(dir.File(QStringLiteral("Kelvan.xml"))));
}

TEST_F(MainWindow, AboutBoxAndHomePage)
{
    Start();
    // The previous opener is restored after the click. The recorded URL carries the software code
    // as its frompg parameter.
    const auto previous = Os::SetUrlOpener(&RecordUrl);
    QString code, version, size;
    bool linkInside = false;
    WhenModal([&](QWidget* d) {
        code = d->findChild<QLabel*>(QStringLiteral("Label9"))->text();
        const QLabel* link = d->findChild<QLabel*>(QStringLiteral("Label4"));
        linkInside = link->geometry().right() <= d->width();
        version = d->findChild<QLabel*>(QStringLiteral("Label10"))->text();
        static_cast<TFAbout*>(d)->Label4Click();
        d->findChild<QPushButton*>(QStringLiteral("LbButton1"))->click();
    });
    Click("Btn_Info");
    Os::SetUrlOpener(previous);
    EXPECT_EQ(code, QStringLiteral("CX40217"));
    EXPECT_TRUE(linkInside);
    EXPECT_EQ(version, QStringLiteral("1.000"));
    EXPECT_EQ(g_opened, QStringLiteral("http://www.talvex.example/HOME/default.asp?frompg=CX40217"));
}

TEST_F(MainWindow, AnExceptionInAHandlerIsReportedAndTheProgramGoesOn)
{
    Start();
    // Thrown from a timer inside the event loop. qWait runs the loop long enough for the throw to
    // happen. The box text is the path and the message joined by ": ".
    QTimer::singleShot(0, [] { throw FileError(QStringLiteral("/x/ParGen.xml"), QStringLiteral("line 1: bad")); });
    QTest::qWait(50);
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_EQ(dialogs->shown[0].kind, QStringLiteral("error"));
    EXPECT_EQ(dialogs->shown[0].text, QStringLiteral("/x/ParGen.xml: line 1: bad"));
}

// Distance between two points, in pixels along the longer axis.
int Off(QPoint a, QPoint b)
{
    // Chebyshev distance: for example, (10,4) to (13,9) gives max(3,5) = 5. The tolerance of 1
    // below allows for rounding when an odd size is centred.
    return qMax(qAbs(a.x() - b.x()), qAbs(a.y() - b.y()));
}

TEST_F(MainWindow, WindowsOpenCentred)
{
    Start();
    main->show();
    // The available geometry leaves out areas the window system reserves, such as panels.
    const QPoint screenCentre = main->screen()->availableGeometry().center();
    EXPECT_LE(Off(main->geometry().center(), screenCentre), 1) << main->geometry().x() << "," << main->geometry().y();

    // The dialogs open centred over the main window, at the size they show with.
    for (const char* button : {"Btn_Info", "Btn_New", "Btn_Open"}) {
        QRect shown;
        // Each dialog is rejected as soon as its geometry has been read.
        WhenModal([&](QWidget* d) {
            shown = d->geometry();
            static_cast<QDialog*>(d)->reject();
        });
        Click(button);
        EXPECT_LE(Off(shown.center(), main->geometry().center()), 1)
            << button << " at " << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height();
    }
}

TEST_F(MainWindow, OpenListFillsDownToTheButtonPanel)
{
    Start();
    // The default size and a larger one. The list keeps its top-left corner and stretches down to
    // the button panel.
    for (const QSize size : {QSize(377, 351), QSize(500, 420)}) {
        QRect list, panel;
        WhenModal([&](QWidget* d) {
            d->resize(size);
            list = d->findChild<QWidget*>(QStringLiteral("ListBox1"))->geometry();
            panel = d->findChild<QWidget*>(QStringLiteral("P_Button"))->geometry();
            static_cast<QDialog*>(d)->reject();
        });
        Click("Btn_Open");
        EXPECT_EQ(list.topLeft(), QPoint(16, 94));
        // QRect::bottom is top + height - 1, hence the +1 for edges that touch.
        EXPECT_EQ(list.bottom() + 1, panel.top()) << size.width();
        EXPECT_EQ(panel.bottom() + 1, size.height());
    }
}

// The window system hiding and showing a dialog again (minimised and
// restored) is no new opening: what the user typed or chose stays.
TEST_F(MainWindow, RestoringADialogKeepsWhatTheUserDid)
{
    QDir().mkpath(dir.File(QStringLiteral("PROJECTS/one")));
    QDir().mkpath(dir.File(QStringLiteral("PROJECTS/two")));
    Start();
    // Events are processed after each step so that the hide and show events really arrive.
    const auto restore = [](QWidget* d) {
        d->showMinimized();
        QApplication::processEvents();
        d->showNormal();
        QApplication::processEvents();
    };
    QString typed;
    WhenModal([&](QWidget* d) {
        auto* edit = d->findChild<QLineEdit*>(QStringLiteral("E_New_Proj"));
        edit->setText(QStringLiteral("Half typed"));
        restore(d);
        typed = edit->text();
        static_cast<QDialog*>(d)->reject();
    });
    Click("Btn_New");
    EXPECT_EQ(typed, QStringLiteral("Half typed"));

    QString chosen, shownAfter;
    WhenModal([&](QWidget* d) {
        auto* list = d->findChild<QListWidget*>(QStringLiteral("ListBox1"));
        // Row 1 is chosen instead of the preselected row 0, so a reset to the preselection would
        // show.
        list->setCurrentRow(1);
        chosen = list->currentItem()->text();
        restore(d);
        shownAfter = list->currentItem()->text();
        d->findChild<QPushButton*>(QStringLiteral("Btn_OK"))->click();
    });
    Click("Btn_Open");
    EXPECT_EQ(shownAfter, chosen);
    EXPECT_EQ(ActiveProjectName, chosen);

    // A real opening still starts afresh.
    WhenModal([&](QWidget* d) {
        // A second real opening of the new-project dialog starts with an empty edit.
        typed = d->findChild<QLineEdit*>(QStringLiteral("E_New_Proj"))->text();
        static_cast<QDialog*>(d)->reject();
    });
    Click("Btn_New");
    EXPECT_TRUE(typed.isEmpty());
}

TEST_F(MainWindow, MessageBoxesSpeakTheLanguageInUse)
{
    Start();
    EXPECT_EQ(Dlg().Words().yes, QStringLiteral("Yes"));
    EXPECT_EQ(Dlg().Words().error, QStringLiteral("Error"));
    // After Change_Language, the box words come from these table entries; entries left unchanged
    // keep their English words.
    StringTable[1506] = QStringLiteral("Errore");
    StringTable[1510] = QStringLiteral("S\u00EC");
    main->Change_Language();
    EXPECT_EQ(Dlg().Words().error, QStringLiteral("Errore"));
    EXPECT_EQ(Dlg().Words().yes, QStringLiteral("S\u00EC"));

    // The real boxes carry those words (built, not shown).
    WidgetDialogs real;
    real.SetWords(Dlg().Words());
    const auto question = real.MakeBox(nullptr, QMessageBox::Question, QStringLiteral("q?"));
    EXPECT_EQ(question->windowTitle(), QStringLiteral("Confirm"));
    EXPECT_EQ(question->button(QMessageBox::Yes)->text(), QStringLiteral("S\u00EC"));
    EXPECT_EQ(question->button(QMessageBox::No)->text(), QStringLiteral("No"));
    // For questions, No is the default button.
    EXPECT_EQ(question->defaultButton(), question->button(QMessageBox::No));
    const auto error = real.MakeBox(nullptr, QMessageBox::Critical, QStringLiteral("e"));
    EXPECT_EQ(error->windowTitle(), QStringLiteral("Errore"));
    EXPECT_EQ(error->text(), QStringLiteral("e"));
    EXPECT_EQ(error->button(QMessageBox::Ok)->text(), QStringLiteral("OK"));
}

}  // namespace
