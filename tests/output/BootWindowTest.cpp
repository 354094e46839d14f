// The update window through its widgets: layout and texts, the remembered
// address and options, "." navigation, the echo check against 127.0.0.1,
// the job file and the start of the updater, and every message it shows.
#include "EchoChildProcess.h"
#include "UpdaterFixture.h"
#include "common/UComon.h"
#include "i18n/ULanguage.h"
#include "output/UBoot.h"
#include "output/USaveBincc.h"
#include "output/UpdateDevice.h"
#include "output/UpdateJob.h"
#include "platform/net/EchoClient.h"
#include "support/ScriptedDialogs.h"
#include "support/TempExeDir.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Can this process send ICMP echo at all? (Otherwise the checks that need
// an answer are skipped with the reason.)
QString EchoUnavailable()
{
    // Sends one echo to 127.0.0.1. An empty result means a reply came; otherwise the client's
    // error text becomes the skip reason for tests that need an answer.
    Net::EchoClient c;
    c.SetHost(QStringLiteral("127.0.0.1"));
    const Net::EchoClient::Result r = c.Ping("probe", 0);
    return r.status == Net::EchoClient::Status::Reply ? QString() : r.error;
}

// Each test gets a new temp folder, project Plant and a new window. dialogs collects each message
// the window shows, with its kind and text, in dialogs->shown.
class BootWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        project = dir.MakeProject(QStringLiteral("Plant"));
        boot = std::make_unique<TFBoot>();
    }
    // The window is destroyed here, before the fixture's other members such as the temp folder and
    // the dialog capture go away.
    void TearDown() override { boot.reset(); }

    // Looks a child up by object name. A missing child adds a non-fatal failure naming it, and
    // null is returned.
    template<typename T = QWidget> T* Child(const char* name)
    {
        T* c = boot->findChild<T*>(QLatin1String(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // The address fields are named E_IP1 to E_IP4, with n counted from 1.
    QLineEdit* Ip(int n) { return Child<QLineEdit>(QStringLiteral("E_IP%1").arg(n).toLatin1().constData()); }
    // The four texts go in exactly as given, blanks and letters included, so tests can feed
    // invalid parts.
    void SetAddress(const QString& a, const QString& b, const QString& c, const QString& d)
    {
        Ip(1)->setText(a);
        Ip(2)->setText(b);
        Ip(3)->setText(c);
        Ip(4)->setText(d);
    }
    // Form_Type is set to 1 before each show. processEvents lets the events from showing run
    // before any check.
    void Show()
    {
        boot->Form_Type = 1;
        boot->show();
        QApplication::processEvents();
    }
    // The job file is expected at the top of the temp folder, not in the project.
    QByteArray JobFile() const { return dir.Read(QStringLiteral("Ethernet_Update.xml")); }
    bool JobFileExists() const { return QFile::exists(dir.File(QStringLiteral("Ethernet_Update.xml"))); }

    TempExeDir dir;
    ScopedScriptedDialogs dialogs;
    QString project;
    std::unique_ptr<TFBoot> boot;
};

TEST_F(BootWindow, LayoutAndTexts)
{
    // With nothing remembered, each address field must hold "0" on first opening.
    DeviceIpAddress.clear();  // nothing remembered: the fields keep "0"
    Show();
    EXPECT_EQ(boot->size(), QSize(449, 230));
    EXPECT_EQ(boot->windowTitle(), QStringLiteral("Update Device by Ethernet (UDP)"));
    EXPECT_EQ(Child<QLabel>("L_SW_Code")->text(), QStringLiteral("CX40217"));
    EXPECT_EQ(Child<QLabel>("L_SW_Desc")->text(), QStringLiteral("Update Device Using the Ethernet Port"));
    EXPECT_EQ(Child<QLabel>("L_IP_Address")->text(), QStringLiteral("Insert the IP Address of Device"));
    EXPECT_EQ(Child<QLabel>("L_Update_Option")->text(), QStringLiteral("Select Update Options"));
    auto* options = Child<QComboBox>("CB_Update_Options");
    ASSERT_EQ(options->count(), 3);
    EXPECT_EQ(options->itemText(0), QStringLiteral("Firmware + Configuration"));
    EXPECT_EQ(options->itemText(1), QStringLiteral("Firmware"));
    EXPECT_EQ(options->itemText(2), QStringLiteral("Configuration"));
    EXPECT_FALSE(options->isEditable());
    EXPECT_EQ(options->toolTip(), QStringLiteral("Select the operation to do in update"));
    auto* readBack = Child<QCheckBox>("CB_Update_Option_Read_Back");
    EXPECT_EQ(readBack->text(), QStringLiteral("Read Back"));
    EXPECT_EQ(readBack->toolTip(),
              QStringLiteral("Enable or disable the possibility to read back the Firmware/Configuration"));
    EXPECT_EQ(Child<QPushButton>("Btn_Cancel")->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(Child<QPushButton>("Btn_Cancel")->toolTip(), QStringLiteral("Exit without to do the Update"));
    EXPECT_EQ(Child<QPushButton>("Btn_Update")->text(), QStringLiteral("Execute Update Firmware"));
    EXPECT_EQ(Child<QPushButton>("Btn_Update")->toolTip(), QStringLiteral("Start the update of Device"));
    const char* hints[] = {"Insert first byte of IP Address", "Insert second byte of IP Address",
                           "Insert third byte of IP Address", "Insert fourth byte of IP Address"};
    // Each field's tooltip comes from hints in order, and each field is 41 pixels wide.
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(Ip(i)->toolTip(), QString::fromLatin1(hints[i - 1]));
        EXPECT_EQ(Ip(i)->width(), 41);
        EXPECT_EQ(Ip(i)->text(), QStringLiteral("0")) << "first opening";
    }
    // Address panel, then options, docked under the title; search and serial hidden.
    EXPECT_EQ(Child("P_IP_Address")->geometry(), QRect(0, 69, 449, 49));
    EXPECT_EQ(Child("P_Options")->geometry(), QRect(0, 118, 449, 72));
    EXPECT_EQ(Child("P_Button")->geometry(), QRect(0, 190, 449, 40));
    EXPECT_TRUE(Child("P_IP_Address")->isVisible());
    EXPECT_TRUE(Child("P_Options")->isVisible());
    EXPECT_FALSE(Child("P_Search")->isVisible());
    EXPECT_FALSE(Child("P_Serial")->isVisible());
    // The first address field gets the focus on opening.
    EXPECT_EQ(boot->focusWidget(), Ip(1));
}

TEST_F(BootWindow, OpeningRestoresTheRememberedChoices)
{
    // The remembered text is split at the dots into 192, 168, 2 and 205, and option 2 and the
    // read-back flag come back on the next show.
    DeviceIpAddress = QStringLiteral("192.168.2.205");
    UpdateOptionIndex = 2;
    UpdateReadBack = false;
    Show();
    EXPECT_EQ(Ip(1)->text() + Ip(2)->text() + Ip(3)->text() + Ip(4)->text(), QStringLiteral("1921682205"));
    EXPECT_EQ(Child<QComboBox>("CB_Update_Options")->currentIndex(), 2);
    EXPECT_FALSE(Child<QCheckBox>("CB_Update_Option_Read_Back")->isChecked());
    boot->hide();

    // A remembered address with a part above 255 leaves the fields alone;
    // a language change meanwhile does not lose the remembered option.
    SetAddress(QStringLiteral("10"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("9"));
    // One part is above 255, so the remembered address is ignored and the fields keep 10, 1, 1, 9
    // from before.
    DeviceIpAddress = QStringLiteral("192.168.2.300");
    UpdateOptionIndex = 1;
    UpdateReadBack = true;
    // Set_Lang reloads the texts and entry 1616 supplies option 1's text. Option 1 must still be
    // selected afterwards and show the new text.
    StringTable[1616] = QStringLiteral("Nur Firmware");
    boot->Set_Lang();
    Show();
    EXPECT_EQ(Ip(1)->text() + Ip(2)->text() + Ip(3)->text() + Ip(4)->text(), QStringLiteral("10119"));
    EXPECT_EQ(Child<QComboBox>("CB_Update_Options")->currentText(), QStringLiteral("Nur Firmware"));
    EXPECT_TRUE(Child<QCheckBox>("CB_Update_Option_Read_Back")->isChecked());
}

TEST_F(BootWindow, RestoringFromMinimizedKeepsWhatTheUserChanged)
{
    DeviceIpAddress = QStringLiteral("192.168.2.205");
    UpdateOptionIndex = 0;
    UpdateReadBack = true;
    Show();
    SetAddress(QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("7"));
    Child<QComboBox>("CB_Update_Options")->setCurrentIndex(2);
    Child<QCheckBox>("CB_Update_Option_Read_Back")->setChecked(false);
    // The window system hides and shows it again: that is no new opening.
    boot->showMinimized();
    QApplication::processEvents();
    boot->showNormal();
    QApplication::processEvents();
    EXPECT_EQ(Ip(1)->text() + QLatin1Char('.') + Ip(2)->text() + QLatin1Char('.') + Ip(3)->text() + QLatin1Char('.') +
                  Ip(4)->text(),
              QStringLiteral("10.0.0.7"));
    EXPECT_EQ(Child<QComboBox>("CB_Update_Options")->currentIndex(), 2);
    EXPECT_FALSE(Child<QCheckBox>("CB_Update_Option_Read_Back")->isChecked());
    // A real opening still restores the remembered choices.
    boot->hide();
    // After hide, the next show counts as a new opening and restores the remembered values.
    Show();
    EXPECT_EQ(Ip(1)->text() + Ip(4)->text(), QStringLiteral("192205"));
    EXPECT_EQ(Child<QComboBox>("CB_Update_Options")->currentIndex(), 0);
    EXPECT_TRUE(Child<QCheckBox>("CB_Update_Option_Read_Back")->isChecked());
}

TEST_F(BootWindow, DotMovesToTheNextField)
{
    Show();
    // The fields are cleared so only typed text is checked.
    for (int i = 1; i <= 4; ++i)
        Ip(i)->clear();
    Ip(1)->setFocus();
    QTest::keyClicks(Ip(1), QStringLiteral("19"));
    // The dot is not inserted, and focus moves from field 1 to field 2.
    QTest::keyClick(Ip(1), '.');
    EXPECT_EQ(Ip(1)->text(), QStringLiteral("19"));
    EXPECT_EQ(boot->focusWidget(), Ip(2));
    // The key is sent straight to field 3 while field 2 has focus, and focus still moves to field
    // 4. So the move follows the field that receives the key.
    QTest::keyClick(Ip(3), '.');
    EXPECT_EQ(boot->focusWidget(), Ip(4));
    // In the last field the "." is dropped and the focus stays.
    QTest::keyClicks(Ip(4), QStringLiteral("7"));
    QTest::keyClick(Ip(4), '.');
    EXPECT_EQ(Ip(4)->text(), QStringLiteral("7"));
    EXPECT_EQ(boot->focusWidget(), Ip(4));
    // No filtering of other characters.
    QTest::keyClicks(Ip(2), QStringLiteral("a "));
    EXPECT_EQ(Ip(2)->text(), QStringLiteral("a "));
    // Field 3 received nothing and stays empty.
    EXPECT_EQ(Ip(3)->text(), QString());
}

TEST_F(BootWindow, UpdateAgainstLoopbackWritesTheJobAndStartsTheUpdater)
{
    // Without a reply from loopback the check cannot succeed, so the test is skipped and the
    // reason is given.
    const QString why = EchoUnavailable();
    if (!why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    // Installs the updater in the temp folder; its record file later shows how it was started.
    ASSERT_TRUE(UpdaterFixture::Install(dir.Path()));
    Show();
    // Written as typed: a blank before the first part stays.
    SetAddress(QStringLiteral(" 127"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1"));
    // Option 1 with read-back off must appear in the job.
    Child<QComboBox>("CB_Update_Options")->setCurrentIndex(1);
    Child<QCheckBox>("CB_Update_Option_Read_Back")->setChecked(false);
    Child<QPushButton>("Btn_Update")->click();

    // Success shows no message, and ping_res 1 marks a device that answered.
    EXPECT_TRUE(dialogs->shown.isEmpty()) << dialogs->LastText().toStdString();
    EXPECT_EQ(boot->ping_res, 1);
    // The address is the four texts joined with dots, blank included. The job file and the
    // updater's record must match Compose byte for byte, with the record adding an args=0 line in
    // front.
    const QByteArray job = UpdateJob::Compose({QStringLiteral(" 127.0.0.1"), 1, false, MasterDir, project});
    EXPECT_EQ(JobFile(), job);
    EXPECT_EQ(UpdaterFixture::Record(dir.Path()), "args=0\n" + job);
    // The remembered choices take the values of this update.
    EXPECT_EQ(DeviceIpAddress, QStringLiteral(" 127.0.0.1"));
    EXPECT_EQ(UpdateOptionIndex, 1);
    EXPECT_FALSE(UpdateReadBack);
    EXPECT_TRUE(boot->isVisible()) << "the window stays open for another update";

    // Again with the other options: the job follows the window.
    QFile::remove(dir.File(QStringLiteral("updater_record.txt")));
    // The second press uses the changed options, so the job is composed anew on each press.
    Child<QComboBox>("CB_Update_Options")->setCurrentIndex(2);
    Child<QCheckBox>("CB_Update_Option_Read_Back")->setChecked(true);
    Child<QPushButton>("Btn_Update")->click();
    const QByteArray job2 = UpdateJob::Compose({QStringLiteral(" 127.0.0.1"), 2, true, MasterDir, project});
    EXPECT_EQ(JobFile(), job2);
    EXPECT_EQ(UpdaterFixture::Record(dir.Path()), "args=0\n" + job2);
}

TEST_F(BootWindow, CancelDuringTheCheckStartsNothing)
{
    const QString why = EchoUnavailable();
    if (!why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    ASSERT_TRUE(UpdaterFixture::Install(dir.Path()));
    DeviceIpAddress = QStringLiteral("192.168.2.205");
    UpdateOptionIndex = 0;
    Show();
    SetAddress(QStringLiteral("127"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1"));
    Child<QComboBox>("CB_Update_Options")->setCurrentIndex(1);
    // "Cancel" pressed while the check pauses between its echo attempts.
    QTimer::singleShot(0, boot.get(), [this] { Child<QPushButton>("Btn_Cancel")->click(); });
    // The click returns only after the check ends. The zero-delay timer fires while the check
    // waits and presses Cancel. Cancel must hide the window without any message, job file or
    // updater start, and must leave the remembered address and option unchanged.
    Child<QPushButton>("Btn_Update")->click();
    EXPECT_FALSE(boot->isVisible());
    EXPECT_TRUE(dialogs->shown.isEmpty()) << dialogs->LastText().toStdString();
    EXPECT_FALSE(JobFileExists());
    EXPECT_TRUE(UpdaterFixture::Record(dir.Path()).isEmpty()) << "the updater is not started";
    EXPECT_EQ(DeviceIpAddress, QStringLiteral("192.168.2.205"));
    EXPECT_EQ(UpdateOptionIndex, 0);

    // The next opening works as before.
    Show();
    // After a cancelled check, a new opening must run a full update again.
    SetAddress(QStringLiteral("127"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1"));
    Child<QPushButton>("Btn_Update")->click();
    EXPECT_TRUE(JobFileExists());
    EXPECT_FALSE(UpdaterFixture::Record(dir.Path()).isEmpty());
}

TEST_F(BootWindow, UpdaterMissingOrNotStartable)
{
    const QString why = EchoUnavailable();
    if (!why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    Show();
    SetAddress(QStringLiteral("127"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1"));
    // No updater is installed here. The job is still written, then starting fails and shows the
    // path followed by the system's reason.
    const QString updater = dir.File(QStringLiteral("Ethernet_Update"));
    Child<QPushButton>("Btn_Update")->click();
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_EQ(dialogs->shown[0].kind, QStringLiteral("error"));
    EXPECT_EQ(dialogs->shown[0].text, updater + QStringLiteral(": No such file or directory"));
    EXPECT_TRUE(JobFileExists()) << "the job is written before the start";

    // A file that is not a program.
    dir.Write(QStringLiteral("Ethernet_Update"), "not a program");
    // The owner can read and write the file but not execute it, so starting fails again. Only the
    // path at the front of the message is checked, since the reason depends on the system.
    QFile::setPermissions(updater, QFile::ReadOwner | QFile::WriteOwner);
    dialogs->shown.clear();
    Child<QPushButton>("Btn_Update")->click();
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_TRUE(dialogs->shown[0].text.startsWith(updater + QStringLiteral(": "))) << dialogs->LastText().toStdString();
}

TEST_F(BootWindow, AddressThatIsNoAddress)
{
    DeviceIpAddress = QStringLiteral("192.168.2.205");
    UpdateOptionIndex = 0;
    Show();
    // "a" is not a number, so the address check fails before any echo. ping_res stays 0, and no
    // job is written or remembered value changed; loopback echo is not needed for this test.
    SetAddress(QStringLiteral("a"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1"));
    Child<QComboBox>("CB_Update_Options")->setCurrentIndex(2);
    Child<QPushButton>("Btn_Update")->click();
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_EQ(dialogs->shown[0].kind, QStringLiteral("error"));
    EXPECT_EQ(dialogs->shown[0].text, QStringLiteral("Error!!! Check the Ip Address"));
    EXPECT_EQ(boot->ping_res, 0);
    EXPECT_FALSE(JobFileExists());
    EXPECT_EQ(DeviceIpAddress, QStringLiteral("192.168.2.205"));
    EXPECT_EQ(UpdateOptionIndex, 0);
}

TEST_F(BootWindow, JobFileThatCannotBeSaved)
{
    const QString why = EchoUnavailable();
    if (!why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    ASSERT_TRUE(UpdaterFixture::Install(dir.Path()));
    // A folder where the job file belongs: the save fails whoever we are.
    QDir().mkpath(dir.File(QStringLiteral("Ethernet_Update.xml")));
    // A folder sits where the job file belongs, so saving the job fails.
    Show();
    SetAddress(QStringLiteral("127"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1"));
    Child<QPushButton>("Btn_Update")->click();
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_EQ(dialogs->shown[0].kind, QStringLiteral("error"));
    EXPECT_TRUE(
        dialogs->shown[0].text.startsWith(dir.File(QStringLiteral("Ethernet_Update.xml")) + QStringLiteral(": ")))
        << dialogs->LastText().toStdString();
    // The address is remembered before the job is saved, so it changes even though saving fails,
    // and the updater is not started.
    EXPECT_EQ(DeviceIpAddress, QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(UpdaterFixture::Record(dir.Path()).isEmpty()) << "the updater is not started";
}

// --- a silent device and a system without ICMP sockets (child processes) --

TEST_F(BootWindow, InnerSilentDevice)
{
    // Runs only inside the child where echo requests are ignored; when run directly it is skipped.
    if (!EchoChild::InChild())
        GTEST_SKIP() << "runs inside the namespace made by BootWindow.SilentDeviceIsNotFound";
    ASSERT_TRUE(UpdaterFixture::Install(dir.Path()));
    DeviceIpAddress = QStringLiteral("192.168.2.205");
    Show();
    SetAddress(QStringLiteral("127"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1"));
    // A second press while the check runs is ignored.
    QTimer::singleShot(1000, boot.get(), [this] { Child<QPushButton>("Btn_Update")->click(); });
    // A second Update press at 1000 ms must be ignored. The whole check must take between 5000 and
    // 7000 ms and end with exactly one warning, ping_res 2, no job and the old remembered address.
    QElapsedTimer t;
    t.start();
    Child<QPushButton>("Btn_Update")->click();
    const qint64 ms = t.elapsed();
    ASSERT_EQ(dialogs->shown.size(), 1) << dialogs->Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(dialogs->shown[0].kind, QStringLiteral("warning"));
    EXPECT_EQ(dialogs->shown[0].text, QStringLiteral("Device Not Found!"));
    EXPECT_EQ(boot->ping_res, 2);
    EXPECT_GE(ms, 5000);
    EXPECT_LT(ms, 7000);
    EXPECT_FALSE(JobFileExists());
    EXPECT_TRUE(UpdaterFixture::Record(dir.Path()).isEmpty());
    EXPECT_EQ(DeviceIpAddress, QStringLiteral("192.168.2.205"));
}

TEST(BootWindowSilent, SilentDeviceIsNotFound)
{
    // Runs the inner test alone in a namespace where the sysctl makes the system ignore every echo
    // request. A skip reason means that environment could not be set up.
    const EchoChild::Outcome o =
        EchoChild::RunInNamespace({"net.ipv4.icmp_echo_ignore_all=1"}, "BootWindow.InnerSilentDevice");
    if (!o.skipReason.empty())
        GTEST_SKIP() << o.skipReason;
    EXPECT_TRUE(o.Passed("BootWindow.InnerSilentDevice")) << o.output;
}

TEST_F(BootWindow, InnerCancelSilentCheck)
{
    if (!EchoChild::InChild())
        GTEST_SKIP() << "runs inside the namespace made by BootWindow.CancelEndsTheCheckOfASilentDevice";
    ASSERT_TRUE(UpdaterFixture::Install(dir.Path()));
    Show();
    SetAddress(QStringLiteral("127"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1"));
    // Cancel at 500 ms must end the check in under 3000 ms, with no message and no job.
    QTimer::singleShot(500, boot.get(), [this] { Child<QPushButton>("Btn_Cancel")->click(); });
    QElapsedTimer t;
    t.start();
    Child<QPushButton>("Btn_Update")->click();
    EXPECT_LT(t.elapsed(), 3000) << "the check does not go on for its full 5000 ms";
    EXPECT_TRUE(dialogs->shown.isEmpty()) << dialogs->LastText().toStdString();
    EXPECT_FALSE(JobFileExists());
}

TEST(BootWindowSilent, CancelEndsTheCheckOfASilentDevice)
{
    const EchoChild::Outcome o =
        EchoChild::RunInNamespace({"net.ipv4.icmp_echo_ignore_all=1"}, "BootWindow.InnerCancelSilentCheck");
    if (!o.skipReason.empty())
        GTEST_SKIP() << o.skipReason;
    EXPECT_TRUE(o.Passed("BootWindow.InnerCancelSilentCheck")) << o.output;
}

TEST_F(BootWindow, InnerNoIcmpSockets)
{
    if (!EchoChild::InChild())
        GTEST_SKIP() << "runs in the child made by BootWindow.NoIcmpSocketsNamesTheRemedy";
    Show();
    SetAddress(QStringLiteral("127"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1"));
    // When no group may open ICMP sockets, the echo cannot start. One error must name
    // net.ipv4.ping_group_range, and no job is written.
    Child<QPushButton>("Btn_Update")->click();
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_EQ(dialogs->shown[0].kind, QStringLiteral("error"));
    EXPECT_TRUE(dialogs->shown[0].text.contains(QLatin1String("net.ipv4.ping_group_range")))
        << dialogs->LastText().toStdString();
    EXPECT_FALSE(JobFileExists());
}

TEST(BootWindowSilent, NoIcmpSocketsNamesTheRemedy)
{
    const EchoChild::Outcome o =
        EchoChild::RunInNamespace({"net.ipv4.ping_group_range=1 0"}, "BootWindow.InnerNoIcmpSockets", true);
    if (!o.skipReason.empty())
        GTEST_SKIP() << o.skipReason;
    EXPECT_TRUE(o.Passed("BootWindow.InnerNoIcmpSockets")) << o.output;
}

// --- compile and save before the window opens --------------------------------

TEST_F(BootWindow, CompileAndSaveBanksReportsWhatStopsIt)
{
    // With no parent, success shows nothing and writes a 2048-byte bank 1.
    EXPECT_TRUE(CompileAndSaveBanks(nullptr));
    EXPECT_TRUE(dialogs->shown.isEmpty());
    EXPECT_EQ(dir.Read(QStringLiteral("PROJECTS/Plant/bin/bank1.bin")).size(), 2048);

    // A bank file that cannot be written: which file and why.
    QDir(project + QStringLiteral("/bin")).removeRecursively();
    // Without the bin folder, saving fails. The call returns false and shows one error with the
    // path and the system's reason.
    EXPECT_FALSE(CompileAndSaveBanks(nullptr));
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_EQ(dialogs->shown[0].kind, QStringLiteral("error"));
    EXPECT_EQ(dialogs->shown[0].text, project + QStringLiteral("/bin/bank1.bin: No such file or directory"));

    // A document that is not well-formed: the parser's reason, nothing written.
    QDir().mkpath(project + QStringLiteral("/bin"));
    dir.Write(QStringLiteral("PROJECTS/Plant/IOLink_Slave.xml"), "<IOLinkSlave>\n<Variables>\n</IOLinkSlave>");
    dialogs->shown.clear();
    EXPECT_FALSE(CompileAndSaveBanks(nullptr));
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_TRUE(dialogs->shown[0].text.startsWith(IOLinkSlaveFile + QStringLiteral(": line 3: ")))
        << dialogs->LastText().toStdString();
    EXPECT_FALSE(QFile::exists(project + QStringLiteral("/bin/bank1.bin")));
}

}  // namespace
