// "Update Device UDP" from a fresh program folder through the real windows:
// new project, communication settings OK, IO-Link tables OK, update against
// 127.0.0.1 with the test updater in the program's folder.
#include "core/output/UpdateJob.h"
#include "core/rules/ProjectRules.h"
#include "gui/MainWindow.h"
#include "gui/output/DeviceUpdateDialog.h"
#include "platform/net/EchoClient.h"
#include "support/Modal.h"
#include "support/ScriptedDialogs.h"
#include "support/TempExeDir.h"
#include "support/UpdaterFixture.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Builds the main window on the temporary folder's context; TearDown closes any modal still open
// before the window is destroyed.
class UpdateEndToEnd : public ::testing::Test {
protected:
    void SetUp() override { main = std::make_unique<MainWindow>(dir.ctx()); }
    void TearDown() override
    {
        closeOpenModals();
        main.reset();
    }
    // Finds a button by object name; a failed ASSERT returns only from this helper, so the calling
    // test carries on and its later checks report the failure.
    void click(QWidget* w, const char* name)
    {
        auto* b = w->findChild<QPushButton*>(QLatin1String(name));
        ASSERT_NE(b, nullptr) << name;
        b->click();
    }
    // Presses a step button and, in the window it opens, acts and presses OK;
    // a window still open afterwards is cancelled and reported.
    void stepWithOk(const char* button, std::function<void(QWidget*)> fill = {})
    {
        // opened shows that the button opened a window, and closed shows that pressing OK alone
        // closed it. The handler is expected to run during click, because both flags are read
        // right after it.
        bool opened = false;
        bool closed = false;
        whenModal([&](QWidget* d) {
            opened = true;
            if (fill)
                fill(d);
            if (auto* ok = d->findChild<QPushButton*>(QStringLiteral("Btn_OK")))
                ok->click();
            // Visibility is read before the forced close, so a window that refused OK, for example
            // after showing an error, is reported along with the last dialog text.
            closed = !d->isVisible();
            if (!closed)
                d->close();
        });
        click(main.get(), button);
        EXPECT_TRUE(opened) << button;
        EXPECT_TRUE(closed) << button << ": " << dialogs->lastText().toStdString();
    }

    TempExeDir dir;
    ScopedScriptedDialogs dialogs;
    std::unique_ptr<MainWindow> main;
};

TEST_F(UpdateEndToEnd, FreshFolderToUpdatedDevice)
{
    // The loopback echo is tried first; when no reply comes back the test is skipped rather than
    // failed.
    Net::EchoClient probe;
    probe.setHost(QStringLiteral("127.0.0.1"));
    const Net::EchoClient::Result echo = probe.ping("probe", 0);
    if (echo.status != Net::EchoClient::Status::Reply)
        GTEST_SKIP() << "no ICMP echo here: " << echo.error.toStdString();
    // Puts the test updater in the program folder; record() later returns the arguments and job it
    // was called with.
    ASSERT_TRUE(UpdaterFixture::install(dir.path()));

    // Step 1: a new project.
    whenModal([](QWidget* d) {
        d->findChild<QLineEdit*>(QStringLiteral("E_New_Proj"))->setText(QStringLiteral("Line 9"));
        d->findChild<QPushButton*>(QStringLiteral("Btn_OK"))->click();
        // If OK did not close the window it is closed here so click returns; the ASSERT on the
        // project folder then fails.
        if (d->isVisible())
            d->close();
    });
    click(main.get(), "Btn_New");
    // The new project lives in the projects folder under the name typed in the window.
    ASSERT_EQ(dir.ctx().project.dir, dir.ctx().folders.projects + QStringLiteral("/Line 9"));

    // Step 2: communication settings with a device name.
    stepWithOk("Btn_Prm_Gen", [](QWidget* d) {
        if (auto* name = d->findChild<QLineEdit*>(QStringLiteral("E_EthConn_Device_Name")))
            name->setText(QStringLiteral("e2e-gateway"));
    });
    // The file exists only if OK saved the settings; on failure every dialog text is printed.
    ASSERT_TRUE(QFile::exists(dir.ctx().project.parGenFile())) << dialogs->texts().join(QLatin1Char('|')).toStdString();

    // Step 3: the IO-Link tables as they open.
    stepWithOk("Btn_IOLink_Set_Access");
    ASSERT_TRUE(QFile::exists(dir.ctx().project.ioLinkSlaveFile()))
        << dialogs->texts().join(QLatin1Char('|')).toStdString();
    // Opening the tables with their defaults and accepting them must not show any dialog.
    ASSERT_TRUE(dialogs->shown.isEmpty()) << dialogs->texts().join(QLatin1Char('|')).toStdString();

    // Step 5: Update Device UDP, then "Execute Update Firmware" against 127.0.0.1.
    bool bootOpened = false;
    // The title is captured inside the handler and compared after click returns.
    QString bootTitle;
    whenModal([&](QWidget* d) {
        bootOpened = qobject_cast<DeviceUpdateDialog*>(d) != nullptr;
        bootTitle = d->windowTitle();
        // The address is typed into four separate fields, E_IP1 to E_IP4, one part each.
        const char* parts[] = {"127", "0", "0", "1"};
        for (int i = 0; i < 4; ++i)
            d->findChild<QLineEdit*>(QStringLiteral("E_IP%1").arg(i + 1))->setText(QLatin1String(parts[i]));
        auto* update = d->findChild<QPushButton*>(QStringLiteral("Btn_Update"));
        update->click();
        // The check and the updater run beside the event loop; Update is
        // back when both are over.
        EXPECT_TRUE(QTest::qWaitFor([update] { return update->isEnabled(); }, 15000));
        EXPECT_TRUE(d->isVisible()) << "the window stays open";
        // Cancel closes the window so click returns; if the 15000 ms wait timed out, the failed
        // EXPECT still lets the window close.
        d->findChild<QPushButton*>(QStringLiteral("Btn_Cancel"))->click();
    });
    click(main.get(), "Btn_CreateBin");
    EXPECT_TRUE(bootOpened);
    // The Ethernet variant of the window.
    EXPECT_EQ(bootTitle, QStringLiteral("Update Device by Ethernet (UDP)"));
    EXPECT_TRUE(dialogs->shown.isEmpty()) << dialogs->texts().join(QLatin1Char('|')).toStdString();

    // The update step compiles both banks into the project's bin folder.
    const QByteArray bank1 = dir.read(QStringLiteral("PROJECTS/Line 9/bin/bank1.bin"));
    const QByteArray bank2 = dir.read(QStringLiteral("PROJECTS/Line 9/bin/bank2.bin"));
    ASSERT_EQ(bank1.size(), 2048);
    // The device name typed in step 2 is stored with its terminator: 11 characters plus the
    // terminating zero make 12 bytes.
    EXPECT_EQ(bank1.mid(0x514, 12), QByteArray("e2e-gateway\0", 12));
    // Five characters plus the terminating zero make 6 bytes.
    EXPECT_EQ(bank1.mid(0x66C, 6), QByteArray("1.000\0", 6));
    ASSERT_EQ(bank2.size(), 28);
    EXPECT_EQ(bank2.left(2), QByteArray::fromHex("0150")) << "COM1, no process data";

    // The job is composed separately from the same inputs; it must match both the file in the
    // program folder and what the updater recorded after its argument line.
    const QByteArray job = UpdateJob::compose(
        {QStringLiteral("127.0.0.1"), 0, true, dir.path() + QStringLiteral("/MASTER"), dir.ctx().project.dir});
    EXPECT_EQ(dir.read(QStringLiteral("Ethernet_Update.xml")), job);
    EXPECT_EQ(UpdaterFixture::record(dir.path()), "args=0\n" + job);
    // The address typed in the update window is saved back to the options.
    EXPECT_EQ(dir.ctx().options.deviceIpAddress, QStringLiteral("127.0.0.1"));
}

// With the project's bin folder removed, writing bank1 fails; a single error names that path and
// the update window never opens.
TEST_F(UpdateEndToEnd, BankThatCannotBeWrittenKeepsTheUpdateWindowClosed)
{
    whenModal([](QWidget* d) {
        d->findChild<QLineEdit*>(QStringLiteral("E_New_Proj"))->setText(QStringLiteral("Line 10"));
        d->findChild<QPushButton*>(QStringLiteral("Btn_OK"))->click();
        if (d->isVisible())
            d->close();
    });
    click(main.get(), "Btn_New");
    ASSERT_FALSE(dir.ctx().project.dir.isEmpty());
    QDir(dir.ctx().project.dir + QStringLiteral("/bin")).removeRecursively();

    bool bootOpened = false;
    // The handler closes any window that does opt to open; the wait of 1600 ms is longer than the
    // 1500 passed to whenModal, so bootOpened is settled when it is checked.
    whenModal(
        [&](QWidget* d) {
            bootOpened = true;
            d->close();
        },
        1500);
    click(main.get(), "Btn_CreateBin");
    QTest::qWait(1600);
    EXPECT_FALSE(bootOpened);
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_EQ(dialogs->shown[0].kind, QStringLiteral("error"));
    EXPECT_EQ(dialogs->shown[0].text,
              dir.ctx().project.dir + QStringLiteral("/bin/bank1.bin: No such file or directory"));
}

// The project rules before the compile: an error stops the step with the
// list and writes no image; what stops only the IODD does not.
TEST_F(UpdateEndToEnd, RuleErrorsStopTheUpdateBeforeTheCompile)
{
    // One enabled variable row; the case data below is built from copies of it.
    const QByteArray variable = "<row Enable=\"Y\" Index=\"100\" Name=\"V\" Access=\"Read Only\" Length=\"8\""
                                " Gradient=\"1\" Offset=\"0\" UnitCode=\"1000\" DefaultValue=\"0\" PositionRead=\"0\""
                                " StartBitRead=\"0\" PositionWrite=\"0\" StartBitWrite=\"0\" Description=\"\""
                                " Mnemonic=\"\"/>";
    // QByteArray::replace changes the array in place, so the row is copied first and variable
    // stays unchanged.
    const QByteArray emptyIndex = QByteArray(variable).replace("Index=\"100\"", "Index=\"\"");
    struct Case {
        const char* name;
        QByteArray variables;
        // blocks says whether the rules report an error, and therefore whether the update must
        // stop.
        bool blocks;
    };
    const Case cases[] = {
        // The second variable would be lost behind the first's empty Index.
        {"row behind an empty Index", emptyIndex + variable, true},
        {"two variables on the same bits", variable + QByteArray(variable).replace("Index=\"100\"", "Index=\"101\""),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs->shown.clear();
        // The bank files are removed in each pass, so their presence afterwards proves this pass
        // compiled.
        const QString project = dir.makeProject(QStringLiteral("Rules"));
        QFile::remove(project + QStringLiteral("/bin/bank1.bin"));
        QFile::remove(project + QStringLiteral("/bin/bank2.bin"));
        // Replaces the slave document with only the case's rows.
        dir.write(QStringLiteral("PROJECTS/Rules/IOLink_Slave.xml"),
                  "<IOLinkSlave><Variables>" + c.variables + "</Variables></IOLinkSlave>");
        const QList<ProjectRules::Finding> findings =
            ProjectRules::checkFile(dir.ctx().project.ioLinkSlaveFile(), dir.ctx().strings);
        // Confirms the rules classify the case as expected before the window's behaviour is
        // checked.
        ASSERT_EQ(ProjectRules::hasErrors(findings), c.blocks);
        ASSERT_FALSE(findings.isEmpty());

        bool bootOpened = false;
        whenModal(
            [&](QWidget* d) {
                bootOpened = qobject_cast<DeviceUpdateDialog*>(d) != nullptr;
                d->close();
            },
            1500);
        click(main.get(), "Btn_CreateBin");
        QTest::qWait(1600);
        // The update window opens, and bank1 is written, only when nothing blocks the update.
        EXPECT_EQ(bootOpened, !c.blocks);
        EXPECT_EQ(QFile::exists(project + QStringLiteral("/bin/bank1.bin")), !c.blocks);
        // A finding that is not an error must pass without any dialog.
        if (!c.blocks) {
            EXPECT_TRUE(dialogs->shown.isEmpty()) << dialogs->lastText().toStdString();
            continue;
        }
        // The expected text is a heading followed by one "Error:" line per error finding, in
        // order; two errors would give three lines.
        QString expected = QStringLiteral("The device cannot be updated:");
        for (const ProjectRules::Finding& f : ProjectRules::ofSeverity(findings, ProjectRules::Severity::Error))
            expected += QStringLiteral("\nError: ") + f.message;
        ASSERT_EQ(dialogs->shown.size(), 1);
        EXPECT_EQ(dialogs->shown[0].kind, QStringLiteral("error"));
        EXPECT_EQ(dialogs->shown[0].text, expected);
    }
}

}  // namespace
