// The update window through its widgets: layout and texts, the remembered
// address and options, "." navigation, the echo check against 127.0.0.1,
// the job file and the start of the updater, the waits beside the event
// loop, and every message it shows.
#include "gui/output/DeviceUpdateDialog.h"
#include "../AddressFieldCases.h"
#include "core/output/UpdateJob.h"
#include "gui/output/OutputActions.h"
#include "platform/net/EchoClient.h"
#include "support/EchoChildProcess.h"
#include "support/ScriptedDialogs.h"
#include "support/TempExeDir.h"
#include "support/UpdaterFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Can this process send ICMP echo at all? (Otherwise the checks that need
// an answer are skipped with the reason.)
QString echoUnavailable()
{
    // Sends one echo with payload "probe" to loopback. Any outcome other than Reply returns the
    // client's error text, which the tests that need an answer use as their skip reason.
    Net::EchoClient c;
    c.setHost(QStringLiteral("127.0.0.1"));
    const Net::EchoClient::Result r = c.ping("probe", 0);
    return r.status == Net::EchoClient::Status::Reply ? QString() : r.error;
}

// Every test gets a program folder with project Plant and a new update window. updaterLimitMs is
// static, so SetUp saves it and TearDown puts it back after a test lowers it.
class DeviceUpdateDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        project = dir.makeProject(QStringLiteral("Plant"));
        savedLimit = DeviceUpdateDialog::updaterLimitMs;
        boot = std::make_unique<DeviceUpdateDialog>(dir.ctx());
    }
    void TearDown() override
    {
        // The window is destroyed before the limit is restored; destroying it also ends an updater
        // that is still running (see ClosingDuringTheUpdaterWaitLeavesNoProcess).
        boot.reset();
        DeviceUpdateDialog::updaterLimitMs = savedLimit;
    }

    template<typename T = QWidget> T* child(const char* name)
    {
        // EXPECT, not ASSERT: a missing widget marks the test failed and returns null, since a
        // helper that returns a value cannot use ASSERT.
        T* c = boot->findChild<T*>(QLatin1String(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // Object names E_IP1 to E_IP4. The Latin-1 buffer is a temporary that lives until the end of
    // this full expression, which covers the whole child call.
    QLineEdit* ip(int n) { return child<QLineEdit>(QStringLiteral("E_IP%1").arg(n).toLatin1().constData()); }
    void setAddress(const QString& a, const QString& b, const QString& c, const QString& d)
    {
        ip(1)->setText(a);
        ip(2)->setText(b);
        ip(3)->setText(c);
        ip(4)->setText(d);
    }
    void show()
    {
        boot->show();
        QApplication::processEvents();
    }
    QPushButton* updateButton() { return child<QPushButton>("Btn_Update"); }
    QPushButton* cancelButton() { return child<QPushButton>("Btn_Cancel"); }
    // The window waits (for the echo check or the updater) exactly while
    // Update cannot be pressed.
    bool waiting() { return !updateButton()->isEnabled(); }
    // qWaitFor runs the event loop until Update is enabled again or the limit passes, so checks
    // and updaters end inside it.
    void waitUntilIdle(int limitMs = 15000)
    {
        EXPECT_TRUE(QTest::qWaitFor([this] { return !waiting(); }, limitMs)) << "the window still waits";
    }
    // Presses Update and lets the event loop run until the check and the
    // updater are over.
    void pressUpdate()
    {
        updateButton()->click();
        waitUntilIdle();
    }
    // The shared options: the window restores them on a real opening and saves them when an update
    // goes ahead.
    Options& options() { return dir.ctx().options; }
    // With the default folders the job file is written beside the program.
    QByteArray jobFile() const { return dir.read(QStringLiteral("Ethernet_Update.xml")); }
    bool jobFileExists() const { return QFile::exists(dir.file(QStringLiteral("Ethernet_Update.xml"))); }

    TempExeDir dir;
    ScopedScriptedDialogs dialogs;
    QString project;
    int savedLimit = 0;
    std::unique_ptr<DeviceUpdateDialog> boot;
};

TEST_F(DeviceUpdateDialogTest, LayoutAndTexts)
{
    // With no remembered address the four fields keep their initial "0".
    options().deviceIpAddress.clear();  // nothing remembered: the fields keep "0"
    show();
    EXPECT_EQ(boot->size(), QSize(449, 230));
    EXPECT_EQ(boot->windowTitle(), QStringLiteral("Update Device by Ethernet (UDP)"));
    EXPECT_EQ(child<QLabel>("L_SW_Code")->text(), QStringLiteral("CX40217"));
    EXPECT_EQ(child<QLabel>("L_SW_Desc")->text(), QStringLiteral("Update Device Using the Ethernet Port"));
    EXPECT_EQ(child<QLabel>("L_IP_Address")->text(), QStringLiteral("Insert the IP Address of Device"));
    EXPECT_EQ(child<QLabel>("L_Update_Option")->text(), QStringLiteral("Select Update Options"));
    auto* options = child<QComboBox>("CB_Update_Options");
    ASSERT_EQ(options->count(), 3);
    EXPECT_EQ(options->itemText(0), QStringLiteral("Firmware + Configuration"));
    EXPECT_EQ(options->itemText(1), QStringLiteral("Firmware"));
    EXPECT_EQ(options->itemText(2), QStringLiteral("Configuration"));
    EXPECT_FALSE(options->isEditable());
    EXPECT_EQ(options->toolTip(), QStringLiteral("Select the operation to do in update"));
    auto* readBack = child<QCheckBox>("CB_Update_Option_Read_Back");
    EXPECT_EQ(readBack->text(), QStringLiteral("Read Back"));
    EXPECT_EQ(readBack->toolTip(),
              QStringLiteral("Enable or disable the possibility to read back the Firmware/Configuration"));
    EXPECT_EQ(child<QPushButton>("Btn_Cancel")->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(child<QPushButton>("Btn_Cancel")->toolTip(), QStringLiteral("Exit without to do the Update"));
    EXPECT_EQ(child<QPushButton>("Btn_Update")->text(), QStringLiteral("Execute Update Firmware"));
    EXPECT_EQ(child<QPushButton>("Btn_Update")->toolTip(), QStringLiteral("Start the update of Device"));
    const char* hints[] = {"Insert first byte of IP Address", "Insert second byte of IP Address",
                           "Insert third byte of IP Address", "Insert fourth byte of IP Address"};
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(ip(i)->toolTip(), QString::fromLatin1(hints[i - 1]));
        EXPECT_EQ(ip(i)->width(), 41);
        EXPECT_EQ(ip(i)->text(), QStringLiteral("0")) << "first opening";
    }
    // Address panel, then options, docked under the title; search and serial hidden.
    EXPECT_EQ(child("P_IP_Address")->geometry(), QRect(0, 69, 449, 49));
    EXPECT_EQ(child("P_Options")->geometry(), QRect(0, 118, 449, 72));
    EXPECT_EQ(child("P_Button")->geometry(), QRect(0, 190, 449, 40));
    EXPECT_TRUE(child("P_IP_Address")->isVisible());
    EXPECT_TRUE(child("P_Options")->isVisible());
    EXPECT_EQ(boot->findChild<QWidget*>(QStringLiteral("P_Search")), nullptr);
    EXPECT_EQ(boot->findChild<QWidget*>(QStringLiteral("P_Serial")), nullptr);
    EXPECT_EQ(boot->focusWidget(), ip(1));
}

TEST_F(DeviceUpdateDialogTest, OpeningRestoresTheRememberedChoices)
{
    options().deviceIpAddress = QStringLiteral("192.168.2.205");
    options().updateOptionIndex = 2;
    options().updateReadBack = false;
    show();
    EXPECT_EQ(ip(1)->text() + ip(2)->text() + ip(3)->text() + ip(4)->text(), QStringLiteral("1921682205"));
    EXPECT_EQ(child<QComboBox>("CB_Update_Options")->currentIndex(), 2);
    EXPECT_FALSE(child<QCheckBox>("CB_Update_Option_Read_Back")->isChecked());
    boot->hide();

    // A remembered address with a part above 255 leaves the fields alone;
    // a language change meanwhile does not lose the remembered option.
    setAddress(QStringLiteral("10"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("9"));
    // 300 is above 255, so the address is not used and the fields keep 10.1.1.9. The option index
    // and read-back are still restored.
    options().deviceIpAddress = QStringLiteral("192.168.2.300");
    options().updateOptionIndex = 1;
    options().updateReadBack = true;
    dir.ctx().strings.setText(1616, QStringLiteral("Nur Firmware"));
    boot->retranslate();
    show();
    EXPECT_EQ(ip(1)->text() + ip(2)->text() + ip(3)->text() + ip(4)->text(), QStringLiteral("10119"));
    // After retranslate the combo shows the new text at the remembered index 1, so rebuilding the
    // items does not lose the restored choice.
    EXPECT_EQ(child<QComboBox>("CB_Update_Options")->currentText(), QStringLiteral("Nur Firmware"));
    EXPECT_TRUE(child<QCheckBox>("CB_Update_Option_Read_Back")->isChecked());
}

TEST_F(DeviceUpdateDialogTest, RestoringFromMinimizedKeepsWhatTheUserChanged)
{
    options().deviceIpAddress = QStringLiteral("192.168.2.205");
    options().updateOptionIndex = 0;
    options().updateReadBack = true;
    show();
    setAddress(QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("7"));
    child<QComboBox>("CB_Update_Options")->setCurrentIndex(2);
    child<QCheckBox>("CB_Update_Option_Read_Back")->setChecked(false);
    // The window system hides and shows it again: that is no new opening.
    boot->showMinimized();
    QApplication::processEvents();
    boot->showNormal();
    QApplication::processEvents();
    EXPECT_EQ(ip(1)->text() + QLatin1Char('.') + ip(2)->text() + QLatin1Char('.') + ip(3)->text() + QLatin1Char('.') +
                  ip(4)->text(),
              QStringLiteral("10.0.0.7"));
    EXPECT_EQ(child<QComboBox>("CB_Update_Options")->currentIndex(), 2);
    EXPECT_FALSE(child<QCheckBox>("CB_Update_Option_Read_Back")->isChecked());
    // A real opening still restores the remembered choices.
    boot->hide();
    show();
    EXPECT_EQ(ip(1)->text() + ip(4)->text(), QStringLiteral("192205"));
    EXPECT_EQ(child<QComboBox>("CB_Update_Options")->currentIndex(), 0);
    EXPECT_TRUE(child<QCheckBox>("CB_Update_Option_Read_Back")->isChecked());
}

TEST_F(DeviceUpdateDialogTest, DotMovesToTheNextField)
{
    show();
    for (int i = 1; i <= 4; ++i)
        ip(i)->clear();
    ip(1)->setFocus();
    QTest::keyClicks(ip(1), QStringLiteral("19"));
    // The "." moves focus to the next field and is not inserted, so the field keeps "19".
    QTest::keyClick(ip(1), '.');
    EXPECT_EQ(ip(1)->text(), QStringLiteral("19"));
    EXPECT_EQ(boot->focusWidget(), ip(2));
    // The key is sent straight to field 3, so the move goes from the field that gets the key,
    // whatever field has focus.
    QTest::keyClick(ip(3), '.');
    EXPECT_EQ(boot->focusWidget(), ip(4));
    // In the last field the "." is dropped and the focus stays.
    QTest::keyClicks(ip(4), QStringLiteral("7"));
    QTest::keyClick(ip(4), '.');
    EXPECT_EQ(ip(4)->text(), QStringLiteral("7"));
    EXPECT_EQ(boot->focusWidget(), ip(4));
    // No filtering of other characters.
    QTest::keyClicks(ip(2), QStringLiteral("a "));
    EXPECT_EQ(ip(2)->text(), QStringLiteral("a "));
    // Field 3 stays empty because no "." was typed into field 2.
    EXPECT_EQ(ip(3)->text(), QString());
}

TEST_F(DeviceUpdateDialogTest, AddressFieldsTypePasteAndGoBack)
{
    show();
    const std::array<QLineEdit*, 4> fields {ip(1), ip(2), ip(3), ip(4)};
    // The shared address cases from AddressFieldCases.h run against this window's four fields.
    for (const AddressCase& c : kAddressCases)
        runAddressCase(boot.get(), fields, c);
    // Esc leaves without starting anything.
    QTest::keyClick(ip(1), Qt::Key_Escape);
    EXPECT_FALSE(boot->isVisible());
    EXPECT_FALSE(jobFileExists());
    EXPECT_TRUE(dialogs->shown.isEmpty());
}

TEST_F(DeviceUpdateDialogTest, UpdateAgainstLoopbackWritesTheJobAndStartsTheUpdater)
{
    const QString why = echoUnavailable();
    if (!why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    ASSERT_TRUE(UpdaterFixture::install(dir.path()));
    show();
    // Written as typed: a blank before the first part stays.
    setAddress(QStringLiteral(" 127"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1"));
    child<QComboBox>("CB_Update_Options")->setCurrentIndex(1);
    child<QCheckBox>("CB_Update_Option_Read_Back")->setChecked(false);
    pressUpdate();

    EXPECT_TRUE(dialogs->shown.isEmpty()) << dialogs->lastText().toStdString();
    EXPECT_EQ(boot->echoOutcome(), DeviceUpdateDialog::EchoOutcome::Answered);
    // Job fields in order: address, option index, read-back, master folder, project.
    const QByteArray job =
        UpdateJob::compose({QStringLiteral(" 127.0.0.1"), 1, false, dir.ctx().folders.master, project});
    EXPECT_EQ(jobFile(), job);
    // The record holds the updater's argument count and then the job it found; without a data
    // folder it gets no arguments.
    EXPECT_EQ(UpdaterFixture::record(dir.path()), "args=0\n" + job);
    EXPECT_EQ(options().deviceIpAddress, QStringLiteral(" 127.0.0.1"));
    EXPECT_EQ(options().updateOptionIndex, 1);
    EXPECT_FALSE(options().updateReadBack);
    EXPECT_TRUE(boot->isVisible()) << "the window stays open for another update";

    // Again with the other options: the job follows the window.
    QFile::remove(dir.file(QStringLiteral("updater_record.txt")));
    child<QComboBox>("CB_Update_Options")->setCurrentIndex(2);
    child<QCheckBox>("CB_Update_Option_Read_Back")->setChecked(true);
    pressUpdate();
    const QByteArray job2 =
        UpdateJob::compose({QStringLiteral(" 127.0.0.1"), 2, true, dir.ctx().folders.master, project});
    EXPECT_EQ(jobFile(), job2);
    EXPECT_EQ(UpdaterFixture::record(dir.path()), "args=0\n" + job2);
}

// Installed, the program's folder takes no files: the job goes to the data
// folder and the updater (still beside the program) is given its path.
TEST_F(DeviceUpdateDialogTest, InstalledTheUpdaterIsToldWhereTheJobIs)
{
    // The data folder's name contains a space, so the job path must reach the updater as one
    // argument: the record shows one argument, "job=" and that path.
    const QString why = echoUnavailable();
    if (!why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    ASSERT_TRUE(UpdaterFixture::install(dir.path()));
    const QTemporaryDir data(QDir::tempPath() + QStringLiteral("/kelvan data XXXXXX"));
    ASSERT_TRUE(data.isValid());
    dir.ctx().folders = Folders::withData(dir.path(), data.path());
    // Rebuilt so that the window uses the changed folders.
    boot = std::make_unique<DeviceUpdateDialog>(dir.ctx());
    show();
    setAddress(QStringLiteral("127"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1"));
    pressUpdate();

    EXPECT_TRUE(dialogs->shown.isEmpty()) << dialogs->lastText().toStdString();
    const QString jobPath = UpdateJob::jobPath(data.path());
    // Index and read-back are read from the options after the press; they are what the window
    // restored on opening and saved again when it went ahead.
    const QByteArray job = UpdateJob::compose({QStringLiteral("127.0.0.1"), options().updateOptionIndex,
                                               options().updateReadBack, dir.ctx().folders.master, project});
    QFile written(jobPath);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), job);
    EXPECT_FALSE(jobFileExists()) << "nothing beside the program";
    EXPECT_EQ(UpdaterFixture::record(dir.path()), "args=1\njob=" + QFile::encodeName(jobPath) + "\n" + job);
}

TEST_F(DeviceUpdateDialogTest, CancelDuringTheCheckStartsNothing)
{
    const QString why = echoUnavailable();
    if (!why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    ASSERT_TRUE(UpdaterFixture::install(dir.path()));
    options().deviceIpAddress = QStringLiteral("192.168.2.205");
    options().updateOptionIndex = 0;
    show();
    setAddress(QStringLiteral("127"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1"));
    child<QComboBox>("CB_Update_Options")->setCurrentIndex(1);
    // "Cancel" pressed while the check runs: its first attempt is still on
    // its way when the window closes.
    updateButton()->click();
    cancelButton()->click();
    waitUntilIdle();
    EXPECT_FALSE(boot->isVisible());
    EXPECT_TRUE(dialogs->shown.isEmpty()) << dialogs->lastText().toStdString();
    EXPECT_FALSE(jobFileExists());
    EXPECT_TRUE(UpdaterFixture::record(dir.path()).isEmpty()) << "the updater is not started";
    EXPECT_EQ(options().deviceIpAddress, QStringLiteral("192.168.2.205"));
    EXPECT_EQ(options().updateOptionIndex, 0);

    // The next opening works as before.
    show();
    setAddress(QStringLiteral("127"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1"));
    pressUpdate();
    EXPECT_TRUE(jobFileExists());
    EXPECT_FALSE(UpdaterFixture::record(dir.path()).isEmpty());
}

TEST_F(DeviceUpdateDialogTest, UpdaterMissingOrNotStartable)
{
    const QString why = echoUnavailable();
    if (!why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    show();
    setAddress(QStringLiteral("127"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1"));
    // Path where the updater is looked for; no fixture is installed, so the first start finds
    // nothing there.
    const QString updater = dir.file(QStringLiteral("Ethernet_Update"));
    // Enter in an address byte starts the update as the button does.
    QTest::keyClick(ip(4), Qt::Key_Return);
    waitUntilIdle();
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_EQ(dialogs->shown[0].kind, QStringLiteral("error"));
    EXPECT_EQ(dialogs->shown[0].text,
              QStringLiteral("The updater Ethernet_Update was not found. It must be in the configurator's folder: ") +
                  dir.ctx().folders.exe);
    // The job is on disk even though the start failed.
    EXPECT_TRUE(jobFileExists()) << "the job is written before the start";

    // A file that is not a program.
    dir.write(QStringLiteral("Ethernet_Update"), "not a program");
    // Read and write for the owner only, with no execute bit, so the start fails and the message
    // begins with the updater's path and ": ".
    QFile::setPermissions(updater, QFile::ReadOwner | QFile::WriteOwner);
    dialogs->shown.clear();
    pressUpdate();
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_TRUE(dialogs->shown[0].text.startsWith(updater + QStringLiteral(": "))) << dialogs->lastText().toStdString();
}

TEST_F(DeviceUpdateDialogTest, AddressThatIsNoAddress)
{
    options().deviceIpAddress = QStringLiteral("192.168.2.205");
    options().updateOptionIndex = 0;
    show();
    // "a" cannot be an address part. The check is never tried (outcome Unknown), no job is
    // written, and the options keep their earlier values.
    setAddress(QStringLiteral("a"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1"));
    child<QComboBox>("CB_Update_Options")->setCurrentIndex(2);
    pressUpdate();
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_EQ(dialogs->shown[0].kind, QStringLiteral("error"));
    EXPECT_EQ(dialogs->shown[0].text, QStringLiteral("Error!!! Check the Ip Address"));
    EXPECT_EQ(boot->echoOutcome(), DeviceUpdateDialog::EchoOutcome::Unknown);
    EXPECT_FALSE(jobFileExists());
    EXPECT_EQ(options().deviceIpAddress, QStringLiteral("192.168.2.205"));
    EXPECT_EQ(options().updateOptionIndex, 0);
}

TEST_F(DeviceUpdateDialogTest, JobFileThatCannotBeSaved)
{
    const QString why = echoUnavailable();
    if (!why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    ASSERT_TRUE(UpdaterFixture::install(dir.path()));
    // A folder where the job file belongs: the save fails whoever we are.
    QDir().mkpath(dir.file(QStringLiteral("Ethernet_Update.xml")));
    show();
    setAddress(QStringLiteral("127"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1"));
    pressUpdate();
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_EQ(dialogs->shown[0].kind, QStringLiteral("error"));
    EXPECT_TRUE(
        dialogs->shown[0].text.startsWith(dir.file(QStringLiteral("Ethernet_Update.xml")) + QStringLiteral(": ")))
        << dialogs->lastText().toStdString();
    // The address is saved before the job write is tried, so it changes even though the update
    // then stops.
    EXPECT_EQ(options().deviceIpAddress, QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(UpdaterFixture::record(dir.path()).isEmpty()) << "the updater is not started";
}

// --- the waits beside the event loop ------------------------------------------

TEST_F(DeviceUpdateDialogTest, WaitsKeepTheWindowResponsiveAndIgnoreASecondRun)
{
    // The fixture updater sleeps 1500 ms. The ticker counts 50 ms ticks only while both buttons
    // are disabled, which is the updater phase, so a count of ten or more shows that the event
    // loop kept running during it.
    const QString why = echoUnavailable();
    if (!why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    ASSERT_TRUE(UpdaterFixture::install(dir.path()));
    dir.write(QStringLiteral("updater_sleep_ms"), "1500");
    show();
    setAddress(QStringLiteral("127"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1"));
    child<QComboBox>("CB_Update_Options")->setCurrentIndex(1);
    int ticksWhileUpdaterRuns = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout,
                     [&] { ticksWhileUpdaterRuns += waiting() && !cancelButton()->isEnabled() ? 1 : 0; });
    ticker.start(50);

    // The press comes back while the check runs: Update waits with its
    // caption, Cancel stays usable, a second press does nothing.
    updateButton()->click();
    // During the check Update is disabled but keeps its caption, Cancel stays usable and the
    // cursor is BusyCursor. The second click is ignored.
    EXPECT_TRUE(waiting());
    EXPECT_TRUE(cancelButton()->isEnabled());
    EXPECT_EQ(updateButton()->text(), QStringLiteral("Execute Update Firmware"));
    EXPECT_EQ(boot->cursor().shape(), Qt::BusyCursor);
    updateButton()->click();

    // The updater runs: both buttons wait, and neither a press nor Escape
    // nor the close box ends the wait or starts another run.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !cancelButton()->isEnabled(); }, 5000))
        << dialogs->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(waiting());
    EXPECT_EQ(boot->cursor().shape(), Qt::WaitCursor);
    // Index 2 chosen during the wait must not reach the job; only the first press's index 1 is
    // used.
    child<QComboBox>("CB_Update_Options")->setCurrentIndex(2);
    updateButton()->click();
    cancelButton()->click();
    QTest::keyClick(boot.get(), Qt::Key_Escape);
    boot->close();
    // None of the presses, Esc or close ended the wait or hid the window.
    EXPECT_TRUE(boot->isVisible());

    waitUntilIdle();
    EXPECT_GE(ticksWhileUpdaterRuns, 10) << "the event loop ran while the updater ran";
    EXPECT_TRUE(boot->isVisible()) << "the window stays open for another update";
    EXPECT_TRUE(cancelButton()->isEnabled());
    EXPECT_EQ(boot->cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(dialogs->shown.isEmpty()) << dialogs->lastText().toStdString();
    // One start in total, so neither the second press nor the presses during the wait started
    // another run.
    EXPECT_EQ(UpdaterFixture::starts(dir.path()), 1);
    const QByteArray job =
        UpdateJob::compose({QStringLiteral("127.0.0.1"), 1, true, dir.ctx().folders.master, project});
    EXPECT_EQ(jobFile(), job) << "one job, from the first press";
    EXPECT_EQ(UpdaterFixture::record(dir.path()), "args=0\n" + job);
}

TEST_F(DeviceUpdateDialogTest, ClosingDuringTheUpdaterWaitLeavesNoProcess)
{
    const QString why = echoUnavailable();
    if (!why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    ASSERT_TRUE(UpdaterFixture::install(dir.path()));
    // The updater sleeps 60000 ms, far longer than the test, so it is certainly still running when
    // the window is destroyed.
    dir.write(QStringLiteral("updater_sleep_ms"), "60000");
    show();
    setAddress(QStringLiteral("127"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1"));
    updateButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return UpdaterFixture::pid(dir.path()) > 0; }, 5000))
        << dialogs->texts().join(QLatin1Char('|')).toStdString();
    const auto pid = static_cast<pid_t>(UpdaterFixture::pid(dir.path()));
    EXPECT_TRUE(waiting());
    // kill with signal 0 sends nothing and only checks that the process exists.
    ASSERT_EQ(::kill(pid, 0), 0) << "the updater runs";

    // The main window goes, and the update window with it.
    boot.reset();
    // An unreaped child still answers kill(pid, 0), so ESRCH shows the process both ended and was
    // reaped. If not, it is killed so that nothing is left running.
    const bool gone = ::kill(pid, 0) != 0 && errno == ESRCH;
    EXPECT_TRUE(gone) << "ended and reaped";
    if (!gone)
        UpdaterFixture::kill(pid);
}

TEST_F(DeviceUpdateDialogTest, UpdaterOutlivingTheLimitIsLeftRunning)
{
    const QString why = echoUnavailable();
    if (!why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    ASSERT_TRUE(UpdaterFixture::install(dir.path()));
    dir.write(QStringLiteral("updater_sleep_ms"), "60000");
    // With the limit at 300 ms the wait ends on its own while the 60000 ms updater runs on; the
    // press returns no sooner than 300 ms, with no message, and the process is still alive.
    DeviceUpdateDialog::updaterLimitMs = 300;
    show();
    setAddress(QStringLiteral("127"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1"));
    QElapsedTimer t;
    t.start();
    pressUpdate();
    EXPECT_GE(t.elapsed(), 300);
    EXPECT_TRUE(boot->isVisible());
    EXPECT_TRUE(cancelButton()->isEnabled());
    EXPECT_TRUE(dialogs->shown.isEmpty()) << dialogs->lastText().toStdString();
    const qint64 pid = UpdaterFixture::pid(dir.path());
    ASSERT_GT(pid, 0);
    EXPECT_EQ(::kill(static_cast<pid_t>(pid), 0), 0) << "still running";
    // Ends the updater that was left running so that it does not outlive the test.
    UpdaterFixture::kill(pid);
}

// --- a silent device and a system without ICMP sockets (child processes) --

// The inner cases run only in the child process that the table below starts
// in a network namespace set up for them.
using DeviceUpdateDialogInNamespace = DeviceUpdateDialogTest;

// Runs only in a child started with echo answers off. The second press at 1000 ms is ignored, the
// first press returns within 1000 ms, and the check gives up after 5000 to 7000 ms with a warning.
// Thirty or more 100 ms ticks show that events kept running, and no job or address is saved.
TEST_F(DeviceUpdateDialogInNamespace, SilentDevice)
{
    if (!EchoChild::inChild())
        GTEST_SKIP() << "runs inside the namespace made by UpdateWindowChild.InnerTestPasses/SilentDevice";
    ASSERT_TRUE(UpdaterFixture::install(dir.path()));
    options().deviceIpAddress = QStringLiteral("192.168.2.205");
    show();
    setAddress(QStringLiteral("127"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1"));
    // A second press while the check runs is ignored.
    QTimer::singleShot(1000, boot.get(), [this] { updateButton()->click(); });
    // The event loop keeps running during the check.
    int ticksWhileChecking = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ticksWhileChecking += waiting() ? 1 : 0; });
    ticker.start(100);
    QElapsedTimer t;
    t.start();
    updateButton()->click();
    EXPECT_LT(t.elapsed(), 1000) << "the press does not wait for the check";
    waitUntilIdle();
    const qint64 ms = t.elapsed();
    ASSERT_EQ(dialogs->shown.size(), 1) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(dialogs->shown[0].kind, QStringLiteral("warning"));
    EXPECT_EQ(dialogs->shown[0].text, QStringLiteral("Device Not Found!"));
    EXPECT_EQ(boot->echoOutcome(), DeviceUpdateDialog::EchoOutcome::NoAnswer);
    EXPECT_GE(ms, 5000);
    EXPECT_LT(ms, 7000);
    EXPECT_GE(ticksWhileChecking, 30);
    EXPECT_FALSE(jobFileExists());
    EXPECT_TRUE(UpdaterFixture::record(dir.path()).isEmpty());
    EXPECT_EQ(options().deviceIpAddress, QStringLiteral("192.168.2.205"));
}

TEST_F(DeviceUpdateDialogInNamespace, CancelSilentCheck)
{
    if (!EchoChild::inChild())
        GTEST_SKIP() << "runs inside the namespace made by UpdateWindowChild.InnerTestPasses/CancelSilentCheck";
    ASSERT_TRUE(UpdaterFixture::install(dir.path()));
    show();
    setAddress(QStringLiteral("127"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1"));
    // Cancel at 500 ms must end the silent check well before its 5000 ms.
    QTimer::singleShot(500, boot.get(), [this] { cancelButton()->click(); });
    QElapsedTimer t;
    t.start();
    pressUpdate();
    EXPECT_LT(t.elapsed(), 3000) << "the check does not go on for its full 5000 ms";
    EXPECT_TRUE(dialogs->shown.isEmpty()) << dialogs->lastText().toStdString();
    EXPECT_FALSE(jobFileExists());
}

// Runs in a child with ping_group_range "1 0" and raw sockets off, so no echo socket can be
// opened. The error must name the setting to change.
TEST_F(DeviceUpdateDialogInNamespace, NoIcmpSockets)
{
    if (!EchoChild::inChild())
        GTEST_SKIP() << "runs in the child made by UpdateWindowChild.InnerTestPasses/NoIcmpSockets";
    show();
    setAddress(QStringLiteral("127"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1"));
    pressUpdate();
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_EQ(dialogs->shown[0].kind, QStringLiteral("error"));
    EXPECT_TRUE(dialogs->shown[0].text.contains(QLatin1String("net.ipv4.ping_group_range")))
        << dialogs->lastText().toStdString();
    EXPECT_FALSE(jobFileExists());
}

// One child run: the inner test's name, the sysctl settings for its namespace, and whether raw
// sockets are taken away.
struct ChildCase {
    const char* inner;  // the test of DeviceUpdateDialogInNamespace
    std::vector<std::string> sysctls;
    bool withoutRawSockets;
};

// Names the case in test listings (instead of its bytes).
void PrintTo(const ChildCase& c, std::ostream* out)
{
    *out << c.inner;
}

class UpdateWindowChild : public ::testing::TestWithParam<ChildCase> { };

// Runs DeviceUpdateDialogInNamespace.<inner> in a child inside a new network namespace. It skips
// with the child's reason when the namespace cannot be made, and otherwise requires that the inner
// test passed, printing the child's output if not.
TEST_P(UpdateWindowChild, InnerTestPasses)
{
    const std::string inner = std::string("DeviceUpdateDialogInNamespace.") + GetParam().inner;
    const EchoChild::Outcome o = EchoChild::runInNamespace(GetParam().sysctls, inner, GetParam().withoutRawSockets);
    if (!o.skipReason.empty())
        GTEST_SKIP() << o.skipReason;
    EXPECT_TRUE(o.passed(inner)) << o.output;
}

// A device that never answers is not found; Cancel ends its check early; a
// system without ICMP sockets names the remedy.
INSTANTIATE_TEST_SUITE_P(, UpdateWindowChild,
                         ::testing::Values(ChildCase {"SilentDevice", {"net.ipv4.icmp_echo_ignore_all=1"}, false},
                                           ChildCase {"CancelSilentCheck", {"net.ipv4.icmp_echo_ignore_all=1"}, false},
                                           ChildCase {"NoIcmpSockets", {"net.ipv4.ping_group_range=1 0"}, true}),
                         [](const ::testing::TestParamInfo<ChildCase>& testCase) {
                             // Names each instance after its inner test, e.g.
                             // InnerTestPasses/SilentDevice, which matches the skip messages of
                             // the inner tests.
                             return std::string(testCase.param.inner);
                         });

// --- compile and save before the window opens --------------------------------

TEST_F(DeviceUpdateDialogTest, CompileAndSaveBanksReportsWhatStopsIt)
{
    // With a good project the banks compile, no message is shown, and bank1.bin is 2048 bytes.
    EXPECT_TRUE(OutputActions::compileAndSaveBanks(dir.ctx(), nullptr));
    EXPECT_TRUE(dialogs->shown.isEmpty());
    EXPECT_EQ(dir.read(QStringLiteral("PROJECTS/Plant/bin/bank1.bin")).size(), 2048);

    // A bank file that cannot be written: which file and why.
    QDir(project + QStringLiteral("/bin")).removeRecursively();
    EXPECT_FALSE(OutputActions::compileAndSaveBanks(dir.ctx(), nullptr));
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_EQ(dialogs->shown[0].kind, QStringLiteral("error"));
    EXPECT_EQ(dialogs->shown[0].text, project + QStringLiteral("/bin/bank1.bin: No such file or directory"));

    // A document that is not well-formed: the parser's reason, nothing written.
    QDir().mkpath(project + QStringLiteral("/bin"));
    dir.write(QStringLiteral("PROJECTS/Plant/IOLink_Slave.xml"), "<IOLinkSlave>\n<Variables>\n</IOLinkSlave>");
    dialogs->shown.clear();
    EXPECT_FALSE(OutputActions::compileAndSaveBanks(dir.ctx(), nullptr));
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_TRUE(dialogs->shown[0].text.startsWith(dir.ctx().project.ioLinkSlaveFile() + QStringLiteral(": line 3: ")))
        << dialogs->lastText().toStdString();
    EXPECT_FALSE(QFile::exists(project + QStringLiteral("/bin/bank1.bin")));
}

}  // namespace
