/*
 * Tests for MainWindow, run against a temporary program folder whose context the window is built
 * on. Each dialog a button opens runs modally inside that button's click, so every test registers
 * a whenModal callback before the click, and the callback inspects and closes the dialog. Message
 * boxes and save-file prompts go through the scripted dialogs object, which records kind and text
 * and answers from queued values instead of showing anything. The fixture creates the window only
 * in start(), and tests that loop over inputs call stop() before the next start(). Checks cover
 * folder creation, labels, project validation, settings written on close, dialog placement and the
 * words message boxes use.
 */
#include "gui/MainWindow.h"
#include "core/Conversions.h"
#include "core/projects/Projects.h"
#include "gui/AboutDialog.h"
#include "gui/NewProjectDialog.h"
#include "gui/OpenProjectDialog.h"
#include "platform/Errors.h"
#include "platform/os/StartProgram.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WidgetDialogs.h"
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

#include <memory>

namespace {

// Holds the last address handed to recordUrl. The about-box test installs recordUrl as the URL
// opener, so clicking the home-page link lands here and can be compared afterwards.
QString g_opened;
void recordUrl(const QString& url)
{
    g_opened = url;
}

// Per-test fixture: dir supplies the context and files, scripted captures message boxes, and the
// window is created on demand so a test can write files into the folder first.
class MainWindowTest : public ::testing::Test {
protected:
    // A new MainWindow reads the folder at construction, so settings files and project folders
    // must exist before this call for it to pick them up.
    void start()
    {
        window = std::make_unique<MainWindow>(dir.ctx());
        main = window.get();
    }
    void stop()
    {
        window.reset();
        main = nullptr;
    }
    // Modals left open by a failing callback are closed before the window is destroyed, because
    // they may belong to it.
    void TearDown() override
    {
        closeOpenModals();
        stop();
    }
    QTimer* updateTimer() { return child<QTimer>(main, "Timer_Update"); }
    // Looks a child up by object name. A missing child is recorded as a non-fatal failure naming
    // it, and nullptr is returned.
    template<typename T = QWidget> T* child(QWidget* w, const char* name)
    {
        T* c = w->findChild<T*>(QLatin1String(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    QString label(const char* name) { return child<QLabel>(main, name)->text(); }
    void click(const char* name) { child<QPushButton>(main, name)->click(); }

    // Types a name into the new-project dialog and presses OK; closes the
    // dialog with Cancel if it is still open afterwards.
    void createThroughDialog(const QString& name)
    {
        // The callback runs while the dialog is modal. Return triggers its default action. If a
        // validation message kept the dialog visible, Cancel closes it so that click() returns.
        whenModal([name](QWidget* d) {
            auto* edit = d->findChild<QLineEdit*>(QStringLiteral("E_New_Proj"));
            edit->setText(name);
            QTest::keyClick(edit, Qt::Key_Return);
            if (d->isVisible())
                d->findChild<QPushButton*>(QStringLiteral("Btn_Cancel"))->click();
        });
        click("Btn_New");
    }

    // Declared before scripted and window, so the folder is destroyed last, after anything that
    // refers to its context.
    TempExeDir dir;
    ScopedScriptedDialogs scripted;
    std::unique_ptr<MainWindow> window;
    // Non-owning alias of window, kept so the tests can write main-> directly; stop() clears it
    // together with the owner.
    MainWindow* main = nullptr;
};

TEST_F(MainWindowTest, FirstStartInAnEmptyFolder)
{
    start();
    // A first start in an empty folder creates these four folders beside the program.
    for (const char* d : {"MASTER", "PROJECTS", "LANGUAGE", "IODD"})
        EXPECT_TRUE(QDir(dir.file(QLatin1String(d))).exists()) << d;
    EXPECT_EQ(label("L_Name_Conf"), QStringLiteral("None Configuration Opened "));
    EXPECT_EQ(label("L_Name_Conf_L2"), QStringLiteral("Use Step1 to open or create new configuration"));
    EXPECT_EQ(label("L_Begin"), QStringLiteral("Begin"));
    EXPECT_EQ(label("L_SW_Code"), QStringLiteral("CX40217"));
    EXPECT_EQ(label("L_SW_Desc"), QStringLiteral("IO-Link Slave / EtherNet/IP Slave - Converter"));
    EXPECT_EQ(main->windowTitle(),
              QStringLiteral("Talvex - Configurator CX40217 - IO-Link Slave / EtherNet/IP Slave "));
    EXPECT_EQ(dir.ctx().options.language, QStringLiteral("English"));
    EXPECT_EQ(dir.ctx().options.deviceIpAddress, QStringLiteral("192.168.2.205"));
    // Without a remembered internet setting, the update timer stays off.
    EXPECT_FALSE(updateTimer()->isActive());
    // Six steps: the report is the last.
    EXPECT_EQ(main->size(), QSize(694, 484));
    EXPECT_EQ(child<QPushButton>(main, "Btn_New")->text(), QStringLiteral("New Configuration"));
    EXPECT_EQ(child<QPushButton>(main, "Btn_CreateBin")->text(), QStringLiteral("Update Device UDP"));
    EXPECT_EQ(child<QPushButton>(main, "Btn_Opz")->toolTip(), QStringLiteral("Options"));
    // Step 7 exists in the window but is hidden, and step 6 is the last one shown.
    EXPECT_FALSE(child<QLabel>(main, "L_Step_7")->isVisibleTo(main));
    EXPECT_TRUE(child<QLabel>(main, "L_Step_6")->isVisibleTo(main));
    EXPECT_EQ(child<QPushButton>(main, "Btn_Report")->text(), QStringLiteral("Commissioning Report"));
    // The web address stays inside the window whatever the font.
    const QLabel* talvex = child<QLabel>(main, "L_Talvex");
    EXPECT_LE(talvex->geometry().right(), main->width());
    // The vertical position is fixed at 304 while the width check only bounds the right edge, so a
    // larger font may widen the label but not move it.
    EXPECT_EQ(talvex->y(), 304);
}

TEST_F(MainWindowTest, StepsNeedAnOpenProject)
{
    start();
    // Each step without an open project must show exactly one error box with the same text, and
    // must leave no modal dialog behind.
    for (const char* b : {"Btn_Prm_Gen", "Btn_IOLink_Set_Access", "Btn_IOLink_IODD", "Btn_CreateBin", "Btn_Report"}) {
        scripted->shown.clear();
        click(b);
        ASSERT_EQ(scripted->shown.size(), 1) << b;
        EXPECT_EQ(scripted->shown[0].kind, QStringLiteral("error")) << b;
        EXPECT_EQ(scripted->shown[0].text, QStringLiteral("Error! Project not Valid")) << b;
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << b;
    }
}

TEST_F(MainWindowTest, NewProjectThroughTheDialog)
{
    start();
    createThroughDialog(QStringLiteral("Line A"));
    EXPECT_TRUE(scripted->shown.isEmpty()) << scripted->lastText().toStdString();
    EXPECT_EQ(label("L_Name_Conf"), QStringLiteral("Opened Configuration of the Converter : "));
    EXPECT_EQ(label("L_Name_Conf_L2"), QStringLiteral("Line A"));
    EXPECT_TRUE(QDir(dir.file(QStringLiteral("PROJECTS/Line A/bin"))).exists());
    EXPECT_EQ(dir.ctx().project.dir, dir.ctx().folders.projects + QStringLiteral("/Line A"));
}

TEST_F(MainWindowTest, NewProjectMessagesKeepTheDialogOpen)
{
    start();
    QDir().mkpath(dir.ctx().folders.projects + QStringLiteral("/Taken"));
    // Every name is rejected while the dialog stays open with exactly one message: an empty name,
    // an existing folder, the parent itself, a path leaving PROJECTS, and a path nested inside an
    // existing project.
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
        scripted->shown.clear();
        bool stayedOpen = false;
        // Capturing by reference is fine here because the callback runs synchronously inside
        // click() in this same iteration.
        whenModal([&](QWidget* d) {
            d->findChild<QLineEdit*>(QStringLiteral("E_New_Proj"))->setText(QString::fromUtf8(c.name));
            d->findChild<QPushButton*>(QStringLiteral("Btn_OK"))->click();
            stayedOpen = d->isVisible();
            d->findChild<QPushButton*>(QStringLiteral("Btn_Cancel"))->click();
        });
        click("Btn_New");
        EXPECT_TRUE(stayedOpen) << c.name;
        EXPECT_EQ(scripted->texts(), QStringList {QString::fromUtf8(c.message)}) << c.name;
        EXPECT_FALSE(dir.ctx().project.isOpen()) << c.name;
        EXPECT_EQ(label("L_Name_Conf"), QStringLiteral("None Configuration Opened ")) << c.name;
    }
    // Neither the escaping nor the nested name may have created a folder on disk.
    EXPECT_FALSE(QDir(dir.file(QStringLiteral("Escape"))).exists());
    EXPECT_FALSE(QDir(dir.file(QStringLiteral("PROJECTS/Taken/Inner"))).exists());
}

TEST_F(MainWindowTest, OpenDialogPreselectsAndOpens)
{
    QDir().mkpath(dir.file(QStringLiteral("PROJECTS/first")));
    QDir().mkpath(dir.file(QStringLiteral("PROJECTS/Second")));
    start();
    // No project open: the first listed entry is chosen; Cancel changes nothing.
    QString preselected;
    whenModal([&](QWidget* d) {
        preselected = d->findChild<QListWidget*>(QStringLiteral("ListBox1"))->currentItem()->text();
        d->findChild<QPushButton*>(QStringLiteral("Btn_Cancel"))->click();
    });
    click("Btn_Open");
    // Compared against Projects::list rather than a literal, because "first" and "Second" differ
    // in case and the expected entry is whatever that list puts first.
    EXPECT_EQ(preselected, Projects::list(dir.ctx().folders).value(0));
    EXPECT_FALSE(dir.ctx().project.isOpen());

    // Choose "Second" and open it.
    whenModal([](QWidget* d) {
        auto* list = d->findChild<QListWidget*>(QStringLiteral("ListBox1"));
        list->setCurrentItem(list->findItems(QStringLiteral("Second"), Qt::MatchExactly).value(0));
        d->findChild<QPushButton*>(QStringLiteral("Btn_OK"))->click();
    });
    click("Btn_Open");
    EXPECT_EQ(dir.ctx().project.name, QStringLiteral("Second"));
    EXPECT_EQ(label("L_Name_Conf_L2"), QStringLiteral("Second"));
    EXPECT_EQ(dir.ctx().project.parGenFile(), dir.ctx().folders.projects + QStringLiteral("/Second/ParGen.xml"));

    // The open project is preselected even when its letter case differs.
    dir.ctx().openProject(QStringLiteral("FIRST"));
    whenModal([&](QWidget* d) {
        preselected = d->findChild<QListWidget*>(QStringLiteral("ListBox1"))->currentItem()->text();
        d->findChild<QPushButton*>(QStringLiteral("Btn_Cancel"))->click();
    });
    click("Btn_Open");
    EXPECT_EQ(preselected, QStringLiteral("first"));
}

TEST_F(MainWindowTest, OpenDialogWithNothingListedCannotOpen)
{
    start();
    bool okEnabled = true;
    // Starts true so that a callback that never runs still fails the check below.
    whenModal([&](QWidget* d) {
        auto* ok = d->findChild<QPushButton*>(QStringLiteral("Btn_OK"));
        okEnabled = ok->isEnabled();
        ok->click();
        if (d->isVisible())
            d->findChild<QPushButton*>(QStringLiteral("Btn_Cancel"))->click();
    });
    click("Btn_Open");
    EXPECT_FALSE(okEnabled);
    EXPECT_FALSE(dir.ctx().project.isOpen());
}

TEST_F(MainWindowTest, RememberedProjectGoneIsNotOpenedButKept)
{
    // The remembered project has no folder under PROJECTS.
    dir.write(QStringLiteral("Kelvan.xml"),
              "<Conf_Settings><lastproj><projectname>Gone</projectname></lastproj></Conf_Settings>");
    start();
    EXPECT_FALSE(dir.ctx().project.isOpen());
    // The name is still held by the context, so closing can write it back unchanged.
    EXPECT_EQ(dir.ctx().project.name, QStringLiteral("Gone"));
    EXPECT_EQ(label("L_Name_Conf"), QStringLiteral("None Configuration Opened "));
    // Re-labelling must still treat the project as not open and keep showing the hint.
    main->applyLanguage();
    EXPECT_EQ(label("L_Name_Conf_L2"), QStringLiteral("Use Step1 to open or create new configuration"));
    main->close();
    EXPECT_TRUE(dir.read(QStringLiteral("Kelvan.xml")).contains("<projectname>Gone</projectname>"));
}

TEST_F(MainWindowTest, RememberedNameOutsideProjectsOpensNothing)
{
    // The three names resolve to PROJECTS itself, the program folder and the MASTER folder, and
    // none of them may be opened as a project.
    for (const char* name : {"..", ".", "../MASTER"}) {
        dir.write(QStringLiteral("Kelvan.xml"), QByteArray("<Conf_Settings><lastproj><projectname>") + name +
                                                    "</projectname></lastproj></Conf_Settings>");
        // The targets exist, so a rejection cannot come from a missing folder.
        QDir().mkpath(dir.file(QStringLiteral("PROJECTS")));
        QDir().mkpath(dir.file(QStringLiteral("MASTER")));
        start();
        EXPECT_FALSE(dir.ctx().project.isOpen()) << name;
        EXPECT_EQ(label("L_Name_Conf"), QStringLiteral("None Configuration Opened ")) << name;
        // The window is rebuilt for each name, since the remembered name is only read at
        // construction.
        stop();
    }
}

// Step 6 writes the report of the open project where the user says.
TEST_F(MainWindowTest, ReportStepWritesTheReport)
{
    start();
    createThroughDialog(QStringLiteral("Line A"));
    const QString out = dir.file(QStringLiteral("handover.html"));
    // Queues the answer the save-file prompt will return when the report step asks where to write.
    scripted->saveFiles << out;
    click("Btn_Report");
    ASSERT_TRUE(QFile::exists(out));
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains(QStringLiteral("Line A")));
    EXPECT_EQ(scripted->shown.last().kind, QStringLiteral("information"));
    EXPECT_TRUE(scripted->lastText().contains(QStringLiteral("handover.html")));
}

TEST_F(MainWindowTest, RememberedProjectIsReopened)
{
    QDir().mkpath(dir.file(QStringLiteral("PROJECTS/Kept")));
    // An existing remembered project, with internet and updates enabled, is reopened and starts
    // the update timer.
    dir.write(QStringLiteral("Kelvan.xml"),
              "<Conf_Settings><lastproj><projectname>Kept</projectname></lastproj><lastinternet>"
              "<enable_internet>1</enable_internet><enable_update>1</enable_update></lastinternet></Conf_Settings>");
    start();
    EXPECT_TRUE(dir.ctx().project.isOpen());
    EXPECT_EQ(label("L_Name_Conf_L2"), QStringLiteral("Kept"));
    EXPECT_EQ(dir.ctx().project.ioLinkSlaveFile(),
              dir.ctx().folders.projects + QStringLiteral("/Kept/IOLink_Slave.xml"));
    EXPECT_TRUE(updateTimer()->isActive());
    // The timer fires every 60000 ms, once a minute.
    EXPECT_EQ(updateTimer()->interval(), 60000);
}

TEST_F(MainWindowTest, ClosingByTheCloseBoxOrButtonWritesTheSettings)
{
    start();
    main->show();
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("Kelvan.xml"))));
    main->close();  // the window's own close box
    // Even with no project open, closing writes the settings file, with an empty projectname
    // element.
    EXPECT_TRUE(dir.read(QStringLiteral("Kelvan.xml")).startsWith("<Conf_Settings><lastproj><projectname/>"));
    QFile::remove(dir.file(QStringLiteral("Kelvan.xml")));
    main->show();
    createThroughDialog(QStringLiteral("P"));
    click("Btn_Close");
    EXPECT_FALSE(main->isVisible());
    EXPECT_TRUE(dir.read(QStringLiteral("Kelvan.xml")).contains("<projectname>P</projectname>"));
}

TEST_F(MainWindowTest, AFailingSettingsWriteIsReported)
{
    start();
    // A folder in the way of the settings file's temporary neighbour cannot be
    // replaced: make Kelvan.xml a folder.
    QDir().mkpath(dir.file(QStringLiteral("Kelvan.xml")));
    // Writing over a folder fails. Closing reports this once as an error naming the settings file.
    main->close();
    ASSERT_EQ(scripted->shown.size(), 1);
    EXPECT_EQ(scripted->shown[0].kind, QStringLiteral("error"));
    EXPECT_TRUE(scripted->shown[0].text.contains(QStringLiteral("Kelvan.xml")));
}

TEST_F(MainWindowTest, OptionsCancelWritesNothing)
{
    start();
    // Cancelling the options dialog writes no settings file; accepting it writes one.
    whenModal([](QWidget* d) { static_cast<QDialog*>(d)->reject(); });
    click("Btn_Opz");
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("Kelvan.xml"))));
    whenModal([](QWidget* d) { static_cast<QDialog*>(d)->accept(); });
    click("Btn_Opz");
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("Kelvan.xml"))));
}

TEST_F(MainWindowTest, AboutBoxAndHomePage)
{
    start();
    // The previous opener is kept and put back after the click, so tests that follow get the
    // original behaviour.
    const auto previous = Os::setUrlOpener(&recordUrl);
    QString code, version, size, dataFolder;
    bool linkInside = false, dataFolderInside = false;
    whenModal([&](QWidget* d) {
        code = d->findChild<QLabel*>(QStringLiteral("Label9"))->text();
        const QLabel* data = d->findChild<QLabel*>(QStringLiteral("LabelDataFolder"));
        dataFolder = data->text();
        // The data-folder label must fit inside the dialog both horizontally and vertically.
        dataFolderInside = data->geometry().right() <= d->width() && data->geometry().bottom() <= d->height();
        const QLabel* link = d->findChild<QLabel*>(QStringLiteral("Label4"));
        linkInside = link->geometry().right() <= d->width();
        version = d->findChild<QLabel*>(QStringLiteral("Label10"))->text();
        // Clicking the link label calls the installed opener with the home-page address, which
        // carries the program code as a query value.
        QTest::mouseClick(d->findChild<QLabel*>(QStringLiteral("Label4")), Qt::LeftButton);
        d->findChild<QPushButton*>(QStringLiteral("LbButton1"))->click();
    });
    click("Btn_Info");
    Os::setUrlOpener(previous);
    EXPECT_EQ(code, QStringLiteral("CX40217"));
    EXPECT_TRUE(linkInside);
    EXPECT_EQ(version, QStringLiteral("1.000"));
    // A writable program folder keeps the user's files beside the program.
    EXPECT_EQ(dataFolder, QStringLiteral("Data folder: ") + dir.path());
    EXPECT_TRUE(dataFolderInside);
    EXPECT_EQ(g_opened, QStringLiteral("http://www.talvex.example/HOME/default.asp?frompg=CX40217"));
}

TEST_F(MainWindowTest, AnExceptionInAHandlerIsReportedAndTheProgramGoesOn)
{
    start();
    // The throw comes from an event-loop callback, and qWait(50) lets it run. The message shown
    // joins the file and the detail with ": ", and the test goes on to its checks.
    QTimer::singleShot(0, [] { throw FileError(QStringLiteral("/x/ParGen.xml"), QStringLiteral("line 1: bad")); });
    QTest::qWait(50);
    ASSERT_EQ(scripted->shown.size(), 1);
    EXPECT_EQ(scripted->shown[0].kind, QStringLiteral("error"));
    EXPECT_EQ(scripted->shown[0].text, QStringLiteral("/x/ParGen.xml: line 1: bad"));
}

// Distance between two points, in pixels along the longer axis.
int off(QPoint a, QPoint b)
{
    // Chebyshev distance: for (10,10) and (13,11) the axis gaps are 3 and 1, so the result is 3.
    return qMax(qAbs(a.x() - b.x()), qAbs(a.y() - b.y()));
}

TEST_F(MainWindowTest, WindowsOpenCentred)
{
    start();
    main->show();
    const QPoint screenCentre = main->screen()->availableGeometry().center();
    // A tolerance of one pixel allows the centre to round differently when the window or screen
    // has an odd size.
    EXPECT_LE(off(main->geometry().center(), screenCentre), 1) << main->geometry().x() << "," << main->geometry().y();

    // The dialogs open centred over the main window, at the size they show with.
    for (const char* button : {"Btn_Info", "Btn_New", "Btn_Open"}) {
        QRect shown;
        whenModal([&](QWidget* d) {
            shown = d->geometry();
            static_cast<QDialog*>(d)->reject();
        });
        click(button);
        // Measured from the geometry taken while shown, so the check covers the size the dialog
        // actually opens with.
        EXPECT_LE(off(shown.center(), main->geometry().center()), 1)
            << button << " at " << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height();
    }
}

TEST_F(MainWindowTest, OpenListFillsDownToTheButtonPanel)
{
    start();
    // Two sizes show that the list grows with the dialog rather than keeping a fixed height.
    for (const QSize size : {QSize(377, 351), QSize(500, 420)}) {
        QRect list, panel;
        whenModal([&](QWidget* d) {
            d->resize(size);
            list = d->findChild<QWidget*>(QStringLiteral("ListBox1"))->geometry();
            panel = d->findChild<QWidget*>(QStringLiteral("P_Button"))->geometry();
            static_cast<QDialog*>(d)->reject();
        });
        click("Btn_Open");
        EXPECT_EQ(list.topLeft(), QPoint(16, 94));
        // QRect::bottom is top + height - 1, so adding one yields the first row below the list,
        // which must be the panel's top.
        EXPECT_EQ(list.bottom() + 1, panel.top()) << size.width();
        EXPECT_EQ(panel.bottom() + 1, size.height());
    }
}

// The window system hiding and showing a dialog again (minimised and
// restored) is no new opening: what the user typed or chose stays.
TEST_F(MainWindowTest, RestoringADialogKeepsWhatTheUserDid)
{
    QDir().mkpath(dir.file(QStringLiteral("PROJECTS/one")));
    QDir().mkpath(dir.file(QStringLiteral("PROJECTS/two")));
    start();
    // Events are processed after each state change so that the window system's hide and show
    // actually reach the dialog before it is read again.
    const auto restore = [](QWidget* d) {
        d->showMinimized();
        QApplication::processEvents();
        d->showNormal();
        QApplication::processEvents();
    };
    QString typed;
    whenModal([&](QWidget* d) {
        auto* edit = d->findChild<QLineEdit*>(QStringLiteral("E_New_Proj"));
        edit->setText(QStringLiteral("Half typed"));
        restore(d);
        typed = edit->text();
        static_cast<QDialog*>(d)->reject();
    });
    click("Btn_New");
    EXPECT_EQ(typed, QStringLiteral("Half typed"));

    QString chosen, shownAfter;
    whenModal([&](QWidget* d) {
        auto* list = d->findChild<QListWidget*>(QStringLiteral("ListBox1"));
        // Row 1 is the second listed project, so the choice differs from the preselected first
        // entry.
        list->setCurrentRow(1);
        chosen = list->currentItem()->text();
        restore(d);
        shownAfter = list->currentItem()->text();
        d->findChild<QPushButton*>(QStringLiteral("Btn_OK"))->click();
    });
    click("Btn_Open");
    EXPECT_EQ(shownAfter, chosen);
    EXPECT_EQ(dir.ctx().project.name, chosen);

    // A real opening still starts afresh.
    whenModal([&](QWidget* d) {
        typed = d->findChild<QLineEdit*>(QStringLiteral("E_New_Proj"))->text();
        static_cast<QDialog*>(d)->reject();
    });
    click("Btn_New");
    // After a real reopening the name field is empty again, even though text was typed in the
    // earlier session.
    EXPECT_TRUE(typed.isEmpty());
}

TEST_F(MainWindowTest, MessageBoxesSpeakTheLanguageInUse)
{
    start();
    EXPECT_EQ(dialogs().words().yes, QStringLiteral("Yes"));
    EXPECT_EQ(dialogs().words().error, QStringLiteral("Error"));
    // Overwrites two entries of the string table. applyLanguage must then push the new words into
    // the dialogs, as the following checks show.
    dir.ctx().strings.setText(1506, QStringLiteral("Errore"));
    dir.ctx().strings.setText(1510, QStringLiteral("S\u00EC"));
    main->applyLanguage();
    EXPECT_EQ(dialogs().words().error, QStringLiteral("Errore"));
    EXPECT_EQ(dialogs().words().yes, QStringLiteral("S\u00EC"));

    // The real boxes carry those words (built, not shown).
    WidgetDialogs real;
    real.setWords(dialogs().words());
    // makeBox builds a box without showing it. Only the error title and the yes word were
    // overwritten, so "Confirm", "No" and "OK" keep their English text.
    const auto question = real.makeBox(nullptr, QMessageBox::Question, QStringLiteral("q?"));
    EXPECT_EQ(question->windowTitle(), QStringLiteral("Confirm"));
    EXPECT_EQ(question->button(QMessageBox::Yes)->text(), QStringLiteral("S\u00EC"));
    EXPECT_EQ(question->button(QMessageBox::No)->text(), QStringLiteral("No"));
    // A question box defaults to No, so pressing Enter does not confirm by accident.
    EXPECT_EQ(question->defaultButton(), question->button(QMessageBox::No));
    const auto error = real.makeBox(nullptr, QMessageBox::Critical, QStringLiteral("e"));
    EXPECT_EQ(error->windowTitle(), QStringLiteral("Errore"));
    EXPECT_EQ(error->text(), QStringLiteral("e"));
    EXPECT_EQ(error->button(QMessageBox::Ok)->text(), QStringLiteral("OK"));
}

}  // namespace
