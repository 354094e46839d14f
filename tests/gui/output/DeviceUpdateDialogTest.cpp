// The update window through its widgets: layout and texts, the remembered
// address and options, "." navigation, the echo check against 127.0.0.1,
// the job file and the start of the updater, and every message it shows.
#include "support/EchoChildProcess.h"
#include "support/UpdaterFixture.h"
#include "core/Conversions.h"
#include "core/strings/StringTable.h"
#include "gui/output/DeviceUpdateDialog.h"
#include "core/output/BankCompiler.h"
#include "gui/output/OutputActions.h"
#include "core/output/UpdateJob.h"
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
QString echoUnavailable()
{
    Net::EchoClient c;
    c.setHost(QStringLiteral("127.0.0.1"));
    const Net::EchoClient::Result r = c.ping("probe", 0);
    return r.status == Net::EchoClient::Status::Reply ? QString() : r.error;
}

class DeviceUpdateDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        project = dir.makeProject(QStringLiteral("Plant"));
        boot = std::make_unique<DeviceUpdateDialog>();
    }
    void TearDown() override { boot.reset(); }

    template<typename T = QWidget> T* child(const char* name)
    {
        T* c = boot->findChild<T*>(QLatin1String(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    QLineEdit* ip(int n) { return Child<QLineEdit>(QStringLiteral("E_IP%1").arg(n).toLatin1().constData()); }
    void setAddress(const QString& a, const QString& b, const QString& c, const QString& d)
    {
        ip(1)->setText(a);
        ip(2)->setText(b);
        ip(3)->setText(c);
        ip(4)->setText(d);
    }
    void show()
    {
        boot->Form_Type = 1;
        boot->show();
        QApplication::processEvents();
    }
    QByteArray jobFile() const { return dir.read(QStringLiteral("Ethernet_Update.xml")); }
    bool jobFileExists() const { return QFile::exists(dir.file(QStringLiteral("Ethernet_Update.xml"))); }

    TempExeDir dir;
    ScopedScriptedDialogs dialogs;
    QString project;
    std::unique_ptr<DeviceUpdateDialog> boot;
};

TEST_F(DeviceUpdateDialogTest, LayoutAndTexts)
{
    DeviceIpAddress.clear();  // nothing remembered: the fields keep "0"
    show();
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
    EXPECT_FALSE(child("P_Search")->isVisible());
    EXPECT_FALSE(child("P_Serial")->isVisible());
    EXPECT_EQ(boot->focusWidget(), ip(1));
}

TEST_F(DeviceUpdateDialogTest, OpeningRestoresTheRememberedChoices)
{
    DeviceIpAddress = QStringLiteral("192.168.2.205");
    UpdateOptionIndex = 2;
    UpdateReadBack = false;
    show();
    EXPECT_EQ(ip(1)->text() + ip(2)->text() + ip(3)->text() + ip(4)->text(), QStringLiteral("1921682205"));
    EXPECT_EQ(Child<QComboBox>("CB_Update_Options")->currentIndex(), 2);
    EXPECT_FALSE(Child<QCheckBox>("CB_Update_Option_Read_Back")->isChecked());
    boot->hide();

    // A remembered address with a part above 255 leaves the fields alone;
    // a language change meanwhile does not lose the remembered option.
    setAddress(QStringLiteral("10"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("9"));
    DeviceIpAddress = QStringLiteral("192.168.2.300");
    UpdateOptionIndex = 1;
    UpdateReadBack = true;
    StringTable[1616] = QStringLiteral("Nur Firmware");
    boot->retranslate();
    show();
    EXPECT_EQ(ip(1)->text() + ip(2)->text() + ip(3)->text() + ip(4)->text(), QStringLiteral("10119"));
    EXPECT_EQ(Child<QComboBox>("CB_Update_Options")->currentText(), QStringLiteral("Nur Firmware"));
    EXPECT_TRUE(Child<QCheckBox>("CB_Update_Option_Read_Back")->isChecked());
}

TEST_F(DeviceUpdateDialogTest, RestoringFromMinimizedKeepsWhatTheUserChanged)
{
    DeviceIpAddress = QStringLiteral("192.168.2.205");
    UpdateOptionIndex = 0;
    UpdateReadBack = true;
    show();
    setAddress(QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("7"));
    Child<QComboBox>("CB_Update_Options")->setCurrentIndex(2);
    Child<QCheckBox>("CB_Update_Option_Read_Back")->setChecked(false);
    // The window system hides and shows it again: that is no new opening.
    boot->showMinimized();
    QApplication::processEvents();
    boot->showNormal();
    QApplication::processEvents();
    EXPECT_EQ(ip(1)->text() + QLatin1Char('.') + ip(2)->text() + QLatin1Char('.') + ip(3)->text() + QLatin1Char('.') +
                  ip(4)->text(),
              QStringLiteral("10.0.0.7"));
    EXPECT_EQ(Child<QComboBox>("CB_Update_Options")->currentIndex(), 2);
    EXPECT_FALSE(Child<QCheckBox>("CB_Update_Option_Read_Back")->isChecked());
    // A real opening still restores the remembered choices.
    boot->hide();
    show();
    EXPECT_EQ(ip(1)->text() + ip(4)->text(), QStringLiteral("192205"));
    EXPECT_EQ(Child<QComboBox>("CB_Update_Options")->currentIndex(), 0);
    EXPECT_TRUE(Child<QCheckBox>("CB_Update_Option_Read_Back")->isChecked());
}

TEST_F(DeviceUpdateDialogTest, DotMovesToTheNextField)
{
    show();
    for (int i = 1; i <= 4; ++i)
        ip(i)->clear();
    ip(1)->setFocus();
    QTest::keyClicks(ip(1), QStringLiteral("19"));
    QTest::keyClick(ip(1), '.');
    EXPECT_EQ(ip(1)->text(), QStringLiteral("19"));
    EXPECT_EQ(boot->focusWidget(), ip(2));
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
    EXPECT_EQ(ip(3)->text(), QString());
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
    Child<QComboBox>("CB_Update_Options")->setCurrentIndex(1);
    Child<QCheckBox>("CB_Update_Option_Read_Back")->setChecked(false);
    Child<QPushButton>("Btn_Update")->click();

    EXPECT_TRUE(dialogs->shown.isEmpty()) << dialogs->lastText().toStdString();
    EXPECT_EQ(boot->ping_res, 1);
    const QByteArray job = UpdateJob::compose({QStringLiteral(" 127.0.0.1"), 1, false, MasterDir, project});
    EXPECT_EQ(jobFile(), job);
    EXPECT_EQ(UpdaterFixture::record(dir.path()), "args=0\n" + job);
    EXPECT_EQ(DeviceIpAddress, QStringLiteral(" 127.0.0.1"));
    EXPECT_EQ(UpdateOptionIndex, 1);
    EXPECT_FALSE(UpdateReadBack);
    EXPECT_TRUE(boot->isVisible()) << "the window stays open for another update";

    // Again with the other options: the job follows the window.
    QFile::remove(dir.file(QStringLiteral("updater_record.txt")));
    Child<QComboBox>("CB_Update_Options")->setCurrentIndex(2);
    Child<QCheckBox>("CB_Update_Option_Read_Back")->setChecked(true);
    Child<QPushButton>("Btn_Update")->click();
    const QByteArray job2 = UpdateJob::compose({QStringLiteral(" 127.0.0.1"), 2, true, MasterDir, project});
    EXPECT_EQ(jobFile(), job2);
    EXPECT_EQ(UpdaterFixture::record(dir.path()), "args=0\n" + job2);
}

TEST_F(DeviceUpdateDialogTest, CancelDuringTheCheckStartsNothing)
{
    const QString why = echoUnavailable();
    if (!why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    ASSERT_TRUE(UpdaterFixture::install(dir.path()));
    DeviceIpAddress = QStringLiteral("192.168.2.205");
    UpdateOptionIndex = 0;
    show();
    setAddress(QStringLiteral("127"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1"));
    Child<QComboBox>("CB_Update_Options")->setCurrentIndex(1);
    // "Cancel" pressed while the check pauses between its echo attempts.
    QTimer::singleShot(0, boot.get(), [this] { Child<QPushButton>("Btn_Cancel")->click(); });
    Child<QPushButton>("Btn_Update")->click();
    EXPECT_FALSE(boot->isVisible());
    EXPECT_TRUE(dialogs->shown.isEmpty()) << dialogs->lastText().toStdString();
    EXPECT_FALSE(jobFileExists());
    EXPECT_TRUE(UpdaterFixture::record(dir.path()).isEmpty()) << "the updater is not started";
    EXPECT_EQ(DeviceIpAddress, QStringLiteral("192.168.2.205"));
    EXPECT_EQ(UpdateOptionIndex, 0);

    // The next opening works as before.
    show();
    setAddress(QStringLiteral("127"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1"));
    Child<QPushButton>("Btn_Update")->click();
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
    const QString updater = dir.file(QStringLiteral("Ethernet_Update"));
    Child<QPushButton>("Btn_Update")->click();
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_EQ(dialogs->shown[0].kind, QStringLiteral("error"));
    EXPECT_EQ(dialogs->shown[0].text, updater + QStringLiteral(": No such file or directory"));
    EXPECT_TRUE(jobFileExists()) << "the job is written before the start";

    // A file that is not a program.
    dir.write(QStringLiteral("Ethernet_Update"), "not a program");
    QFile::setPermissions(updater, QFile::ReadOwner | QFile::WriteOwner);
    dialogs->shown.clear();
    Child<QPushButton>("Btn_Update")->click();
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_TRUE(dialogs->shown[0].text.startsWith(updater + QStringLiteral(": "))) << dialogs->lastText().toStdString();
}

TEST_F(DeviceUpdateDialogTest, AddressThatIsNoAddress)
{
    DeviceIpAddress = QStringLiteral("192.168.2.205");
    UpdateOptionIndex = 0;
    show();
    setAddress(QStringLiteral("a"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1"));
    Child<QComboBox>("CB_Update_Options")->setCurrentIndex(2);
    Child<QPushButton>("Btn_Update")->click();
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_EQ(dialogs->shown[0].kind, QStringLiteral("error"));
    EXPECT_EQ(dialogs->shown[0].text, QStringLiteral("Error!!! Check the Ip Address"));
    EXPECT_EQ(boot->ping_res, 0);
    EXPECT_FALSE(jobFileExists());
    EXPECT_EQ(DeviceIpAddress, QStringLiteral("192.168.2.205"));
    EXPECT_EQ(UpdateOptionIndex, 0);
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
    Child<QPushButton>("Btn_Update")->click();
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_EQ(dialogs->shown[0].kind, QStringLiteral("error"));
    EXPECT_TRUE(
        dialogs->shown[0].text.startsWith(dir.file(QStringLiteral("Ethernet_Update.xml")) + QStringLiteral(": ")))
        << dialogs->lastText().toStdString();
    EXPECT_EQ(DeviceIpAddress, QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(UpdaterFixture::record(dir.path()).isEmpty()) << "the updater is not started";
}

// --- a silent device and a system without ICMP sockets (child processes) --

TEST_F(DeviceUpdateDialogTest, InnerSilentDevice)
{
    if (!EchoChild::inChild())
        GTEST_SKIP() << "runs inside the namespace made by BootWindow.SilentDeviceIsNotFound";
    ASSERT_TRUE(UpdaterFixture::install(dir.path()));
    DeviceIpAddress = QStringLiteral("192.168.2.205");
    show();
    setAddress(QStringLiteral("127"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1"));
    // A second press while the check runs is ignored.
    QTimer::singleShot(1000, boot.get(), [this] { Child<QPushButton>("Btn_Update")->click(); });
    QElapsedTimer t;
    t.start();
    Child<QPushButton>("Btn_Update")->click();
    const qint64 ms = t.elapsed();
    ASSERT_EQ(dialogs->shown.size(), 1) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(dialogs->shown[0].kind, QStringLiteral("warning"));
    EXPECT_EQ(dialogs->shown[0].text, QStringLiteral("Device Not Found!"));
    EXPECT_EQ(boot->ping_res, 2);
    EXPECT_GE(ms, 5000);
    EXPECT_LT(ms, 7000);
    EXPECT_FALSE(jobFileExists());
    EXPECT_TRUE(UpdaterFixture::record(dir.path()).isEmpty());
    EXPECT_EQ(DeviceIpAddress, QStringLiteral("192.168.2.205"));
}

TEST(BootWindowSilent, SilentDeviceIsNotFound)
{
    const EchoChild::Outcome o =
        EchoChild::runInNamespace({"net.ipv4.icmp_echo_ignore_all=1"}, "BootWindow.InnerSilentDevice");
    if (!o.skipReason.empty())
        GTEST_SKIP() << o.skipReason;
    EXPECT_TRUE(o.passed("BootWindow.InnerSilentDevice")) << o.output;
}

TEST_F(DeviceUpdateDialogTest, InnerCancelSilentCheck)
{
    if (!EchoChild::inChild())
        GTEST_SKIP() << "runs inside the namespace made by BootWindow.CancelEndsTheCheckOfASilentDevice";
    ASSERT_TRUE(UpdaterFixture::install(dir.path()));
    show();
    setAddress(QStringLiteral("127"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1"));
    QTimer::singleShot(500, boot.get(), [this] { Child<QPushButton>("Btn_Cancel")->click(); });
    QElapsedTimer t;
    t.start();
    Child<QPushButton>("Btn_Update")->click();
    EXPECT_LT(t.elapsed(), 3000) << "the check does not go on for its full 5000 ms";
    EXPECT_TRUE(dialogs->shown.isEmpty()) << dialogs->lastText().toStdString();
    EXPECT_FALSE(jobFileExists());
}

TEST(BootWindowSilent, CancelEndsTheCheckOfASilentDevice)
{
    const EchoChild::Outcome o =
        EchoChild::runInNamespace({"net.ipv4.icmp_echo_ignore_all=1"}, "BootWindow.InnerCancelSilentCheck");
    if (!o.skipReason.empty())
        GTEST_SKIP() << o.skipReason;
    EXPECT_TRUE(o.passed("BootWindow.InnerCancelSilentCheck")) << o.output;
}

TEST_F(DeviceUpdateDialogTest, InnerNoIcmpSockets)
{
    if (!EchoChild::inChild())
        GTEST_SKIP() << "runs in the child made by BootWindow.NoIcmpSocketsNamesTheRemedy";
    show();
    setAddress(QStringLiteral("127"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1"));
    Child<QPushButton>("Btn_Update")->click();
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_EQ(dialogs->shown[0].kind, QStringLiteral("error"));
    EXPECT_TRUE(dialogs->shown[0].text.contains(QLatin1String("net.ipv4.ping_group_range")))
        << dialogs->lastText().toStdString();
    EXPECT_FALSE(jobFileExists());
}

TEST(BootWindowSilent, NoIcmpSocketsNamesTheRemedy)
{
    const EchoChild::Outcome o =
        EchoChild::runInNamespace({"net.ipv4.ping_group_range=1 0"}, "BootWindow.InnerNoIcmpSockets", true);
    if (!o.skipReason.empty())
        GTEST_SKIP() << o.skipReason;
    EXPECT_TRUE(o.passed("BootWindow.InnerNoIcmpSockets")) << o.output;
}

// --- compile and save before the window opens --------------------------------

TEST_F(DeviceUpdateDialogTest, CompileAndSaveBanksReportsWhatStopsIt)
{
    EXPECT_TRUE(compileAndSaveBanks(nullptr));
    EXPECT_TRUE(dialogs->shown.isEmpty());
    EXPECT_EQ(dir.read(QStringLiteral("PROJECTS/Plant/bin/bank1.bin")).size(), 2048);

    // A bank file that cannot be written: which file and why.
    QDir(project + QStringLiteral("/bin")).removeRecursively();
    EXPECT_FALSE(compileAndSaveBanks(nullptr));
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_EQ(dialogs->shown[0].kind, QStringLiteral("error"));
    EXPECT_EQ(dialogs->shown[0].text, project + QStringLiteral("/bin/bank1.bin: No such file or directory"));

    // A document that is not well-formed: the parser's reason, nothing written.
    QDir().mkpath(project + QStringLiteral("/bin"));
    dir.write(QStringLiteral("PROJECTS/Plant/IOLink_Slave.xml"), "<IOLinkSlave>\n<Variables>\n</IOLinkSlave>");
    dialogs->shown.clear();
    EXPECT_FALSE(compileAndSaveBanks(nullptr));
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_TRUE(dialogs->shown[0].text.startsWith(IOLinkSlaveFile + QStringLiteral(": line 3: ")))
        << dialogs->lastText().toStdString();
    EXPECT_FALSE(QFile::exists(project + QStringLiteral("/bin/bank1.bin")));
}

}  // namespace
