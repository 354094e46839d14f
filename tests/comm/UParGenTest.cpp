/*
 * Drives the communication settings window TFParGen with real widgets and clicks. It runs on a
 * temporary program folder holding project P and checks what the window shows, what it refuses and
 * what it writes to the project's ParGen.xml. The fixture builds a fresh window per test after the
 * folder exists, and dlg_ scripts message boxes so that each one's kind and text land in its shown
 * list. The helpers find children by object name and type, and click and type as a user would.
 * Most tests prepare or remove the file, show the window, act, then compare the file's bytes with
 * ComposeParGen of an expected ParGenDocument.
 */
#include "comm/UParGen.h"
#include "comm/ParGenDocument.h"
#include "common/UComon.h"
#include "i18n/ULanguage.h"
#include "platform/ui/CollapsibleSection.h"
#include "support/ScriptedDialogs.h"
#include "support/TempExeDir.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <sys/resource.h>

namespace {

// The EtherNet/IP IP address, subnet mask and gateway, four bytes each, in that order. DHCP for
// the cable disables exactly these twelve fields.
const char* const kTwelveAddressFields[12] = {
    "E_EtherNetIP_IP1",  "E_EtherNetIP_IP2",  "E_EtherNetIP_IP3",  "E_EtherNetIP_IP4",
    "E_EtherNetIP_SM1",  "E_EtherNetIP_SM2",  "E_EtherNetIP_SM3",  "E_EtherNetIP_SM4",
    "E_EtherNetIP_GAT1", "E_EtherNetIP_GAT2", "E_EtherNetIP_GAT3", "E_EtherNetIP_GAT4",
};

// The primary DNS bytes, then the secondary ones.
const char* const kDnsFields[8] = {
    "E_EthConn_Pri_DNS_IP1", "E_EthConn_Pri_DNS_IP2", "E_EthConn_Pri_DNS_IP3", "E_EthConn_Pri_DNS_IP4",
    "E_EthConn_Sec_DNS_IP1", "E_EthConn_Sec_DNS_IP2", "E_EthConn_Sec_DNS_IP3", "E_EthConn_Sec_DNS_IP4",
};

// The checked fields in the order of the checks, with their messages.
struct CheckedField {
    const char* field;
    const char* message;
};
// The 22 OK checks in the order they run: DNS first, then IP, mask, gateway, then the two byte
// counts. The cases below pick messages by index: 0 is the first DNS byte, 8 and 9 the first IP
// bytes, 18 the third gateway byte, 20 and 21 the byte counts.
const CheckedField kChecks[22] = {
    {"E_EthConn_Pri_DNS_IP1", "Error Primary DNS!! DNS 1 must be between 0 and 255"},
    {"E_EthConn_Pri_DNS_IP2", "Error Primary DNS!! DNS 2 must be between 0 and 255"},
    {"E_EthConn_Pri_DNS_IP3", "Error Primary DNS!! DNS 3 must be between 0 and 255"},
    {"E_EthConn_Pri_DNS_IP4", "Error Primary DNS!! DNS 4 must be between 0 and 255"},
    {"E_EthConn_Sec_DNS_IP1", "Error Secondary DNS!! DNS 1 must be between 0 and 255"},
    {"E_EthConn_Sec_DNS_IP2", "Error Secondary DNS!! DNS 2 must be between 0 and 255"},
    {"E_EthConn_Sec_DNS_IP3", "Error Secondary DNS!! DNS 3 must be between 0 and 255"},
    {"E_EthConn_Sec_DNS_IP4", "Error Secondary DNS!! DNS 4 must be between 0 and 255"},
    {"E_EtherNetIP_IP1", "Error EtherNet/IP!! IP Address 1 must be between 0 and 255"},
    {"E_EtherNetIP_IP2", "Error EtherNet/IP!! IP Address 2 must be between 0 and 255"},
    {"E_EtherNetIP_IP3", "Error EtherNet/IP!! IP Address 3 must be between 0 and 255"},
    {"E_EtherNetIP_IP4", "Error EtherNet/IP!! IP Address 4 must be between 0 and 255"},
    {"E_EtherNetIP_SM1", "Error EtherNet/IP!! SUBNET Mask 1 must be between 0 and 255"},
    {"E_EtherNetIP_SM2", "Error EtherNet/IP!! SUBNET Mask 2 must be between 0 and 255"},
    {"E_EtherNetIP_SM3", "Error EtherNet/IP!! SUBNET Mask 3 must be between 0 and 255"},
    {"E_EtherNetIP_SM4", "Error EtherNet/IP!! SUBNET Mask 4 must be between 0 and 255"},
    {"E_EtherNetIP_GAT1", "Error EtherNet/IP!! GATEWAY IP 1 must be between 0 and 255"},
    {"E_EtherNetIP_GAT2", "Error EtherNet/IP!! GATEWAY IP 2 must be between 0 and 255"},
    {"E_EtherNetIP_GAT3", "Error EtherNet/IP!! GATEWAY IP 3 must be between 0 and 255"},
    {"E_EtherNetIP_GAT4", "Error EtherNet/IP!! GATEWAY IP 4 must be between 0 and 255"},
    {"E_EtherNetIP_NByte_In", "Error EtherNet/IP!! Number Byte Input must be between 0 and 496"},
    {"E_EtherNetIP_NByte_Out", "Error EtherNet/IP!! Number Byte Output must be between 0 and 496"},
};

// Makes every write to a regular file beyond a few bytes fail for its
// lifetime (EFBIG), so that a save fails even for a privileged user.
class FileSizeLimit {
public:
    // Lowers the soft file-size limit to 16 bytes. Going past the limit raises SIGXFSZ, which by
    // default ends the process, so the signal is ignored first and the write fails with EFBIG
    // instead. The destructor puts back the limit, then the old handler.
    FileSizeLimit()
    {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = old_;
        // Only the soft limit changes, so putting back the old one needs no privilege.
        small.rlim_cur = 16;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_ {};
    void (*oldHandler_)(int) = nullptr;
};

// The window is made after the program folder and project P exist.
class ParGenWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        project_ = dir_.MakeProject(QStringLiteral("P"));
        w_ = std::make_unique<TFParGen>();
    }

    // A missing child is recorded as a failure that names it.
    template<class T> T* Find(const char* name) const
    {
        T* c = w_->findChild<T*>(QLatin1String(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    QLineEdit* Edit(const char* name) const { return Find<QLineEdit>(name); }
    QCheckBox* Check(const char* name) const { return Find<QCheckBox>(name); }
    QComboBox* Baud() const { return Find<QComboBox>("CB_IOLink_Slave_Baudrate"); }

    void WriteFile(const QByteArray& bytes) const { dir_.Write(QStringLiteral("PROJECTS/P/ParGen.xml"), bytes); }
    QByteArray FileBytes() const { return dir_.Read(QStringLiteral("PROJECTS/P/ParGen.xml")); }
    // ParGenFile is the path the window's own messages name, as the save and load cases check.
    bool FileExists() const { return QFile::exists(ParGenFile); }

    void Show() const
    {
        w_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w_.get()));
    }
    void Click(const char* button) const { QTest::mouseClick(Find<QPushButton>(button), Qt::LeftButton); }
    // A click on the box of a check box, as the user makes it.
    void Toggle(const char* name) const
    {
        QCheckBox* cb = Check(name);
        // x 6 at mid height lies on the indicator, whatever the caption's length.
        QTest::mouseClick(cb, Qt::LeftButton, {}, QPoint(6, cb->height() / 2));
    }
    void Type(const char* name, const QString& text) const
    {
        QLineEdit* e = Edit(name);
        // Cleared first so the typed text replaces the old one. keyClicks goes through the field's
        // typing rules, such as its length limit.
        e->clear();
        QTest::keyClicks(e, text);
    }
    // Types into whichever field has the focus, key by key.
    void TypeIntoFocus(const QString& text) const
    {
        // The focus is read again for every key, so once a key moves the focus, the next key goes
        // to the new field.
        for (QChar c : text)
            QTest::keyClick(w_->focusWidget(), c.toLatin1());
    }

    TempExeDir dir_;
    ScopedScriptedDialogs dlg_;
    QString project_;
    std::unique_ptr<TFParGen> w_;
};

TEST_F(ParGenWindow, ProjectWithoutFileShowsTheDefaults)
{
    Show();
    EXPECT_EQ(Edit("E_EthConn_Device_Name")->text(), QString());
    EXPECT_FALSE(Check("CB_EthConn_En_DHCP_Cable")->isChecked());
    EXPECT_FALSE(Check("CB_EthConn_Enable_DNS")->isChecked());
    EXPECT_FALSE(Check("CB_EtherNetIP_GAT")->isChecked());
    EXPECT_TRUE(Check("CB_EthConn_En_DHCP_WiFi")->isHidden());
    const QStringList dns = {"8", "8", "8", "8", "8", "8", "4", "4"};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Edit(kDnsFields[i])->text(), dns[i]) << kDnsFields[i];
    const QStringList address = {"192", "168", "0", "5", "255", "255", "255", "0", "192", "168", "0", "1"};
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(Edit(kTwelveAddressFields[i])->text(), address[i]) << kTwelveAddressFields[i];
        EXPECT_TRUE(Edit(kTwelveAddressFields[i])->isEnabled());
    }
    EXPECT_EQ(Baud()->currentText(), QStringLiteral("COM1"));
    EXPECT_EQ(Edit("E_EtherNetIP_NByte_In")->text(), QStringLiteral("496"));
    EXPECT_EQ(Edit("E_EtherNetIP_NByte_Out")->text(), QStringLiteral("496"));
    EXPECT_EQ(Edit("E_EtherNetIP_TunnelPort")->text(), QStringLiteral("44818"));
    // The tunnel port is shown but cannot be edited.
    EXPECT_FALSE(Edit("E_EtherNetIP_TunnelPort")->isEnabled());
    EXPECT_TRUE(dlg_->shown.isEmpty());

    // Whatever the list showed before, the next showing starts at COM1.
    Baud()->setCurrentIndex(2);
    Click("Btn_Cancel");
    Show();
    EXPECT_EQ(Baud()->currentText(), QStringLiteral("COM1"));

    // OK without changes writes the default document.
    Click("Btn_OK");
    EXPECT_FALSE(w_->isVisible());
    EXPECT_EQ(FileBytes(), ComposeParGen(ParGenDocument::Defaults()));
}

TEST_F(ParGenWindow, StoredValuesShownAndWrittenBackAsTheyAre)
{
    // The file holds an unknown element, spaces around the name and the baud rate, a DNS byte out
    // of range, an empty element, a byte with a leading zero, and a gateway byte that is no
    // number.
    WriteFile("<Par_Gen><Unknown>1</Unknown><Eth_Conn_Device_Name> my gw </Eth_Conn_Device_Name>"
              "<Eth_Conn_DHCP_WiFi>1</Eth_Conn_DHCP_WiFi><Eth_Conn_Primary_DNS1>300</Eth_Conn_Primary_DNS1>"
              "<Eth_Conn_Secondary_DNS4/><IOLink_Slave_Baudrate> COM2 </IOLink_Slave_Baudrate>"
              "<EtherNetIP_IP3>010</EtherNetIP_IP3><EtherNetIP_GAT2>x</EtherNetIP_GAT2></Par_Gen>");
    Show();
    // The name keeps its spaces, the baud rate is shown without them, and 010 stays as written.
    EXPECT_EQ(Edit("E_EthConn_Device_Name")->text(), QStringLiteral(" my gw "));
    EXPECT_EQ(Edit("E_EthConn_Pri_DNS_IP1")->text(), QStringLiteral("300"));
    EXPECT_EQ(Baud()->currentText(), QStringLiteral("COM2"));
    EXPECT_EQ(Edit("E_EtherNetIP_IP3")->text(), QStringLiteral("010"));
    Click("Btn_OK");
    ASSERT_TRUE(dlg_->shown.isEmpty()) << dlg_->LastText().toStdString();

    // DNS and gateway are off: their odd bytes pass and are kept; the hidden
    // Wi-Fi flag is carried through.
    ParGenDocument expected = ParGenDocument::Defaults();
    expected[Eth_Conn_Device_Name] = QStringLiteral(" my gw ");
    expected[Eth_Conn_DHCP_WiFi] = QStringLiteral("1");
    expected[Eth_Conn_Primary_DNS1] = QStringLiteral("300");
    expected[Eth_Conn_Secondary_DNS4] = QString();
    expected[IOLink_Slave_Baudrate] = QStringLiteral("COM2");
    expected[EtherNetIP_IP3] = QStringLiteral("010");
    expected[EtherNetIP_GAT2] = QStringLiteral("x");
    // Only the seven values read from the file differ from the defaults. The unknown element is
    // not written back, and the baud rate is written without its spaces.
    EXPECT_EQ(FileBytes(), ComposeParGen(expected));
}

// The 31-character limit is on typing only: a longer stored name is shown
// whole and written back unchanged; it can be shortened, never lengthened.
TEST_F(ParGenWindow, DeviceNameLimitIsOnTypingOnly)
{
    const QString longName = QStringLiteral("gateway-hall-7-line-12-cell-40-east");  // 35 characters
    ASSERT_GT(longName.size(), 31);
    ParGenDocument stored = ParGenDocument::Defaults();
    stored[Eth_Conn_Device_Name] = longName;
    WriteParGen(ParGenFile, stored);
    const QByteArray before = FileBytes();

    Show();
    QLineEdit* name = Edit("E_EthConn_Device_Name");
    EXPECT_EQ(name->text(), longName);
    Click("Btn_OK");
    EXPECT_FALSE(w_->isVisible());
    // Shown whole, the long name passes OK and the file comes back byte for byte.
    EXPECT_EQ(FileBytes(), before);

    Show();
    name->setFocus();
    name->end(false);
    // Worked through: at 35 characters, typing "xy" adds nothing. Backspace leaves 34, still over
    // 31, so "z" is refused. Five more Backspaces leave 29, and of "zzz" only two fit, up to 31.
    QTest::keyClicks(name, QStringLiteral("xy"));
    EXPECT_EQ(name->text(), longName);
    QTest::keyClick(name, Qt::Key_Backspace);
    EXPECT_EQ(name->text(), longName.left(34));
    QTest::keyClicks(name, QStringLiteral("z"));
    EXPECT_EQ(name->text(), longName.left(34));
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(name, Qt::Key_Backspace);
    QTest::keyClicks(name, QStringLiteral("zzz"));
    EXPECT_EQ(name->text(), longName.left(29) + QStringLiteral("zz"));

    // A short stored name: typing stops at 31 characters.
    Click("Btn_Cancel");
    // Without the file, the next showing starts from the empty default name.
    QFile::remove(ParGenFile);
    Show();
    // Of 40 typed characters, 31 are kept.
    Type("E_EthConn_Device_Name", QString(40, QLatin1Char('a')));
    EXPECT_EQ(name->text(), QString(31, QLatin1Char('a')));
}

// Every checked field fails at once. Each OK shows only the first failing message, then that field
// is set to 0 so the next OK reaches the next check. Once all 22 are cleared, OK shows no dialog,
// closes the window and writes the file.
TEST_F(ParGenWindow, ChecksReportOnlyTheFirstFailureInOrder)
{
    Show();
    // The DNS and gateway boxes are off by default; switching them on brings their fields into the
    // checks.
    Toggle("CB_EthConn_Enable_DNS");
    Toggle("CB_EtherNetIP_GAT");
    // DHCP on: the address fields are disabled but still checked.
    Toggle("CB_EthConn_En_DHCP_Cable");
    for (const CheckedField& c : kChecks)
        Edit(c.field)->setText(QStringLiteral("x"));
    for (int i = 0; i < 22; ++i) {
        Click("Btn_OK");
        // Exactly one new dialog per click.
        ASSERT_EQ(dlg_->shown.size(), i + 1) << kChecks[i].field;
        EXPECT_EQ(dlg_->shown.last().kind, QStringLiteral("error"));
        EXPECT_EQ(dlg_->shown.last().text, QString::fromUtf8(kChecks[i].message));
        EXPECT_TRUE(w_->isVisible());
        // No file is written while any check fails.
        EXPECT_FALSE(FileExists());
        // Nothing else changes: the entries stay as typed.
        EXPECT_EQ(Edit(kChecks[i].field)->text(), QStringLiteral("x"));
        Edit(kChecks[i].field)->setText(QStringLiteral("0"));
    }
    Click("Btn_OK");
    EXPECT_EQ(dlg_->shown.size(), 22);
    EXPECT_FALSE(w_->isVisible());
    EXPECT_TRUE(FileExists());
}

TEST_F(ParGenWindow, RangesAndConditionsThroughTheFields)
{
    struct Case {
        const char* field;
        const char* text;
        const char* toggle;   // check box clicked first, or nullptr
        const char* message;  // nullptr: accepted and written
    };
    // The cases work as follows. With DNS off, 300 and an empty byte pass; with DNS on, both fail
    // with the first DNS message. With the gateway off, "abc" passes; with it on, 256 fails. An IP
    // byte of 256 fails even with DHCP on, and "1.2" fails because the dot is plain text there. 0
    // and 496 are the byte counts' inclusive ends, while 497, -1, empty and a word fail. The
    // device name may be empty or hold spaces.
    const Case cases[] = {
        {"E_EthConn_Pri_DNS_IP1", "300", nullptr, nullptr},
        {"E_EthConn_Pri_DNS_IP1", "", nullptr, nullptr},
        {"E_EthConn_Pri_DNS_IP1", "300", "CB_EthConn_Enable_DNS", kChecks[0].message},
        {"E_EthConn_Pri_DNS_IP1", "", "CB_EthConn_Enable_DNS", kChecks[0].message},
        {"E_EtherNetIP_GAT3", "abc", nullptr, nullptr},
        {"E_EtherNetIP_GAT3", "256", "CB_EtherNetIP_GAT", kChecks[18].message},
        {"E_EtherNetIP_IP1", "256", "CB_EthConn_En_DHCP_Cable", kChecks[8].message},
        {"E_EtherNetIP_IP2", "1.2", nullptr, kChecks[9].message},
        {"E_EtherNetIP_NByte_In", "496", nullptr, nullptr},
        {"E_EtherNetIP_NByte_In", "0", nullptr, nullptr},
        {"E_EtherNetIP_NByte_In", "497", nullptr, kChecks[20].message},
        {"E_EtherNetIP_NByte_In", "-1", nullptr, kChecks[20].message},
        {"E_EtherNetIP_NByte_In", "", nullptr, kChecks[20].message},
        {"E_EtherNetIP_NByte_In", "many", nullptr, kChecks[20].message},
        {"E_EtherNetIP_NByte_Out", "497", nullptr, kChecks[21].message},
        {"E_EthConn_Device_Name", "", nullptr, nullptr},
        {"E_EthConn_Device_Name", "a b  c", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = '" + c.text + "'");
        // Each case starts without a file, from the defaults where all three boxes are off, so the
        // toggle switches one on.
        QFile::remove(ParGenFile);
        dlg_->shown.clear();
        Show();
        if (c.toggle)
            Toggle(c.toggle);
        Type(c.field, QString::fromUtf8(c.text));
        Click("Btn_OK");
        if (c.message) {
            ASSERT_EQ(dlg_->Texts(), QStringList {QString::fromUtf8(c.message)});
            EXPECT_TRUE(w_->isVisible());
            EXPECT_FALSE(FileExists());
            // A refused case is closed with Cancel before the next one.
            Click("Btn_Cancel");
        } else {
            EXPECT_TRUE(dlg_->shown.isEmpty()) << dlg_->LastText().toStdString();
            EXPECT_FALSE(w_->isVisible());
            // The file read back holds the same values as the window's fields.
            EXPECT_EQ(w_->FieldsToDocument().values, ReadParGen(ParGenFile).values);
        }
        // Either OK or Cancel has closed the window by now.
        EXPECT_FALSE(w_->isVisible());
    }
}

TEST_F(ParGenWindow, DhcpForCableDisablesTheTwelveAddressBytes)
{
    // The file sets only the DHCP flag; every other value is a default.
    WriteFile("<Par_Gen><Eth_Conn_DHCP_Cable>1</Eth_Conn_DHCP_Cable></Par_Gen>");
    Show();
    // Checks that only the twelve address bytes follow the DHCP box, while the DNS bytes and the
    // byte counts stay enabled in every state.
    const auto expectEnabled = [this](bool enabled) {
        for (const char* name : kTwelveAddressFields)
            EXPECT_EQ(Edit(name)->isEnabled(), enabled) << name;
        for (const char* name : kDnsFields)
            EXPECT_TRUE(Edit(name)->isEnabled()) << name;
        EXPECT_TRUE(Edit("E_EtherNetIP_NByte_In")->isEnabled());
        EXPECT_TRUE(Edit("E_EtherNetIP_NByte_Out")->isEnabled());
    };
    EXPECT_TRUE(Check("CB_EthConn_En_DHCP_Cable")->isChecked());
    expectEnabled(false);
    Toggle("CB_EthConn_En_DHCP_Cable");
    expectEnabled(true);
    Toggle("CB_EthConn_En_DHCP_Cable");
    expectEnabled(false);
    // DNS and gateway boxes change nothing else.
    Toggle("CB_EthConn_Enable_DNS");
    Toggle("CB_EtherNetIP_GAT");
    expectEnabled(false);
    Toggle("CB_EthConn_En_DHCP_Cable");
    Toggle("CB_EthConn_Enable_DNS");
    Toggle("CB_EtherNetIP_GAT");
    expectEnabled(true);

    // Cancel, and the stored state comes back with the next showing.
    Click("Btn_Cancel");
    // The next showing reads the file again, where DHCP is on.
    Show();
    expectEnabled(false);
}

TEST_F(ParGenWindow, DotMovesThroughTheDnsFieldsAndStopsAtTheLast)
{
    Show();
    for (const char* name : kDnsFields)
        Edit(name)->clear();
    // Typing "1.2.3.4.5.6.7.8.9" works like this. Each dot moves to the next DNS field, including
    // from the fourth primary byte to the first secondary one. In the last field the dot does
    // nothing, so 8 and 9 land together as "89", and the focus stays there.
    Edit(kDnsFields[0])->setFocus();
    TypeIntoFocus(QStringLiteral("1.2.3.4.5.6.7.8.9"));
    const QStringList expected = {"1", "2", "3", "4", "5", "6", "7", "89"};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Edit(kDnsFields[i])->text(), expected[i]) << kDnsFields[i];
    EXPECT_EQ(w_->focusWidget(), Edit(kDnsFields[7]));

    // Elsewhere the dot is plain text.
    Type("E_EtherNetIP_IP1", QStringLiteral("10.1"));
    // Here "10.1" stays in the IP field as typed; OK would refuse it.
    EXPECT_EQ(Edit("E_EtherNetIP_IP1")->text(), QStringLiteral("10.1"));
}

TEST_F(ParGenWindow, CancelAndCloseBoxWriteNothingAndTheNextShowingRestores)
{
    ParGenDocument stored = ParGenDocument::Defaults();
    stored[Eth_Conn_Device_Name] = QStringLiteral("stored");
    WriteParGen(ParGenFile, stored);
    const QByteArray before = FileBytes();

    Show();
    Type("E_EthConn_Device_Name", QStringLiteral("edited"));
    Type("E_EtherNetIP_IP4", QStringLiteral("77"));
    Baud()->setCurrentIndex(1);
    Click("Btn_Cancel");
    EXPECT_FALSE(w_->isVisible());
    // Cancel ends the dialog as Rejected.
    EXPECT_EQ(w_->result(), QDialog::Rejected);
    EXPECT_EQ(FileBytes(), before);

    Show();
    // The next showing reloads the file: the stored name, the default 5 and COM1.
    EXPECT_EQ(Edit("E_EthConn_Device_Name")->text(), QStringLiteral("stored"));
    EXPECT_EQ(Edit("E_EtherNetIP_IP4")->text(), QStringLiteral("5"));
    EXPECT_EQ(Baud()->currentText(), QStringLiteral("COM1"));

    Type("E_EthConn_Device_Name", QStringLiteral("edited"));
    // close() acts as the close box: no dialog, and the file is unchanged.
    w_->close();
    EXPECT_FALSE(w_->isVisible());
    EXPECT_EQ(FileBytes(), before);
    EXPECT_TRUE(dlg_->shown.isEmpty());
}

TEST_F(ParGenWindow, FailedSaveKeepsTheWindowOpenAndTheOldFile)
{
    WriteParGen(ParGenFile, ParGenDocument::Defaults());
    const QByteArray before = FileBytes();
    Show();
    Type("E_EthConn_Device_Name", QStringLiteral("new name"));
    {
        // The limit holds only around the click, and its destructor restores it before the
        // assertions.
        FileSizeLimit limit;
        Click("Btn_OK");
    }
    ASSERT_EQ(dlg_->shown.size(), 1);
    EXPECT_EQ(dlg_->shown[0].kind, QStringLiteral("error"));
    // The error text starts with the file's path and ": ".
    EXPECT_TRUE(dlg_->shown[0].text.startsWith(ParGenFile + QStringLiteral(": "))) << dlg_->LastText().toStdString();
    EXPECT_TRUE(w_->isVisible());
    EXPECT_EQ(Edit("E_EthConn_Device_Name")->text(), QStringLiteral("new name"));
    EXPECT_EQ(FileBytes(), before);
    // The failed save leaves no other file in the project folder.
    EXPECT_EQ(QDir(project_).entryList(QDir::Files), QStringList {QStringLiteral("ParGen.xml")});

    // The project folder gone: the same, and OK works again once it is back.
    QDir(project_).removeRecursively();
    // Without the folder, OK fails again with a second error.
    Click("Btn_OK");
    EXPECT_EQ(dlg_->shown.size(), 2);
    EXPECT_TRUE(w_->isVisible());
    QDir().mkpath(project_);
    // Once the folder is back, OK writes without a further dialog and closes the window.
    Click("Btn_OK");
    EXPECT_EQ(dlg_->shown.size(), 2);
    EXPECT_FALSE(w_->isVisible());
    EXPECT_EQ(ReadParGen(ParGenFile)[Eth_Conn_Device_Name], QStringLiteral("new name"));
}

TEST_F(ParGenWindow, MalformedFileIsReportedAndTheWindowNotShown)
{
    // The second line opens an element the file never closes.
    const QByteArray bad = "<Par_Gen><EtherNetIP_IP1>10</EtherNetIP_IP1>\n<Eth_Conn_Device_Name>";
    WriteFile(bad);
    // Execute reports the error and returns Rejected without showing the window.
    EXPECT_EQ(w_->Execute(), QDialog::Rejected);
    EXPECT_FALSE(w_->isVisible());
    ASSERT_EQ(dlg_->shown.size(), 1);
    EXPECT_EQ(dlg_->shown[0].kind, QStringLiteral("error"));
    EXPECT_TRUE(dlg_->shown[0].text.startsWith(ParGenFile + QStringLiteral(": line 2: ")))
        << dlg_->LastText().toStdString();
    // Loading the broken file does not change it.
    EXPECT_EQ(FileBytes(), bad);
}

TEST_F(ParGenWindow, ExecuteShowsModallyAndOkWrites)
{
    WriteFile("<Par_Gen><EtherNetIP_IP4>9</EtherNetIP_IP4></Par_Gen>");
    bool seen = false;
    // The zero-time timer fires inside Execute's modal loop, once the window is shown. It records
    // whether the stored 9 is on view, then types 12 and clicks OK, which ends Execute with
    // Accepted.
    QTimer::singleShot(0, w_.get(), [this, &seen] {
        seen = w_->isVisible() && Edit("E_EtherNetIP_IP4")->text() == QStringLiteral("9");
        Type("E_EtherNetIP_IP4", QStringLiteral("12"));
        Click("Btn_OK");
    });
    // Never hang: give up on the window after a generous while.
    QTimer::singleShot(20000, w_.get(), &QDialog::reject);
    EXPECT_EQ(w_->Execute(), QDialog::Accepted);
    EXPECT_TRUE(seen);
    EXPECT_EQ(ReadParGen(ParGenFile)[EtherNetIP_IP4], QStringLiteral("12"));
}

TEST_F(ParGenWindow, WheelScrollsTheSectionsBySystemLines)
{
    // Short enough to scroll, tall enough to show the baud-rate list.
    w_->resize(TFParGen::kClientWidth, 380);
    Show();
    auto* group = Find<CollapsibleGroup>("CPG");
    QScrollBar* bar = group->verticalScrollBar();
    // The scroll range must exceed ten line steps, so none of the moves below reaches an end of
    // the bar and gets cut short.
    ASSERT_GT(bar->maximum(), 10 * CollapsibleGroup::kLineStep);
    const int before = QApplication::wheelScrollLines();
    // Sends one wheel event straight to the widget at its centre and returns whether it was
    // accepted.
    const auto wheel = [](QWidget* target, int delta) {
        const QPointF pos(target->width() / 2.0, target->height() / 2.0);
        QWheelEvent ev(pos, target->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                       Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &ev);
        return ev.isAccepted();
    };

    // At three lines a notch, one notch down (-120) moves 3 line steps, over the baud list or an
    // edit alike, and one notch up moves back.
    QApplication::setWheelScrollLines(3);
    // Over a list, the wheel scrolls the group and leaves the choice alone.
    EXPECT_TRUE(wheel(Baud(), -120));
    EXPECT_EQ(bar->value(), 3 * CollapsibleGroup::kLineStep);
    EXPECT_EQ(Baud()->currentIndex(), 0);
    EXPECT_TRUE(wheel(Edit("E_EthConn_Device_Name"), -120));
    EXPECT_EQ(bar->value(), 6 * CollapsibleGroup::kLineStep);
    EXPECT_TRUE(wheel(group->viewport(), 120));
    EXPECT_EQ(bar->value(), 3 * CollapsibleGroup::kLineStep);

    // At one line, one notch up from 3 steps leaves 2.
    QApplication::setWheelScrollLines(1);
    EXPECT_TRUE(wheel(group->viewport(), 120));
    EXPECT_EQ(bar->value(), 2 * CollapsibleGroup::kLineStep);
    QApplication::setWheelScrollLines(before);

    // A setting below one line scrolls nothing; outside the group the event
    // is not the window's.
    const QPoint inside = group->viewport()->mapToGlobal(QPoint(5, 5));
    // FormMouseWheel takes the delta, a global point and the line setting. A setting of 0 or -1
    // scrolls nothing, yet the call counts as handled. Over the OK button, outside the group, it
    // returns false and scrolls nothing. With 2 lines, one notch down moves from 2 to 4 steps.
    EXPECT_TRUE(w_->FormMouseWheel(-120, inside, 0));
    EXPECT_TRUE(w_->FormMouseWheel(-120, inside, -1));
    EXPECT_EQ(bar->value(), 2 * CollapsibleGroup::kLineStep);
    QPushButton* ok = Find<QPushButton>("Btn_OK");
    EXPECT_FALSE(w_->FormMouseWheel(-120, ok->mapToGlobal(QPoint(5, 5)), 3));
    EXPECT_EQ(bar->value(), 2 * CollapsibleGroup::kLineStep);
    EXPECT_TRUE(w_->FormMouseWheel(-120, inside, 2));
    EXPECT_EQ(bar->value(), 4 * CollapsibleGroup::kLineStep);
}

TEST_F(ParGenWindow, WidthStaysFixedHeightFollows)
{
    Show();
    // Any requested width is replaced by kClientWidth, while the height follows the request.
    EXPECT_EQ(w_->width(), TFParGen::kClientWidth);
    EXPECT_EQ(w_->height(), TFParGen::kClientHeight);
    w_->resize(600, 500);
    EXPECT_EQ(w_->width(), TFParGen::kClientWidth);
    EXPECT_EQ(w_->height(), 500);
    w_->resize(300, 650);
    EXPECT_EQ(w_->width(), TFParGen::kClientWidth);
    EXPECT_EQ(w_->height(), 650);
}

TEST_F(ParGenWindow, SectionsHeadersPlacesAndCollapse)
{
    Show();
    auto* group = Find<CollapsibleGroup>("CPG");
    auto* eth = Find<CollapsibleSection>("CP_Ethernet_Connection");
    auto* iol = Find<CollapsibleSection>("CP_IOLink_Slave");
    auto* eip = Find<CollapsibleSection>("CP_EtherNetIP");
    EXPECT_EQ(eth->Caption(), QStringLiteral("1. Ethernet Connection"));
    EXPECT_EQ(iol->Caption(), QStringLiteral("2. IO-Link Slave"));
    EXPECT_EQ(eip->Caption(), QStringLiteral("3. EtherNet/IP"));
    const int header = group->HeaderHeight();
    EXPECT_EQ(eth->y(), 0);
    // Each expanded section is its content height plus the header plus 12: 142, 31 and 170. The
    // sections are stacked with no gap.
    EXPECT_EQ(eth->height(), 142 + header + 12);
    EXPECT_EQ(iol->y(), eth->height());
    EXPECT_EQ(iol->height(), 31 + header + 12);
    EXPECT_EQ(eip->y(), iol->y() + iol->height());
    EXPECT_EQ(eip->height(), 170 + header + 12);

    struct Place {
        const char* name;
        int x, y;
    };
    // Positions are relative to each widget's parent, which is why fields in different sections
    // share 191, 9. The four DNS bytes sit 61 apart, their width of 55 plus a 6-pixel gap: 191,
    // 252, 313, 374.
    const Place places[] = {
        {"L_EthConn_Device_Name", 14, 12},    {"E_EthConn_Device_Name", 191, 9},
        {"CB_EthConn_En_DHCP_Cable", 14, 40}, {"CB_EthConn_Enable_DNS", 14, 68},
        {"L_EthConn_Primary_DNS", 14, 96},    {"E_EthConn_Pri_DNS_IP1", 191, 93},
        {"E_EthConn_Pri_DNS_IP4", 374, 93},   {"L_EthConn_Secondary_DNS", 14, 124},
        {"E_EthConn_Sec_DNS_IP2", 252, 121},  {"E_EthConn_Sec_DNS_IP3", 313, 121},
        {"CB_IOLink_Slave_Baudrate", 191, 9}, {"E_EtherNetIP_IP1", 191, 9},
        {"E_EtherNetIP_SM4", 374, 37},        {"CB_EtherNetIP_GAT", 14, 68},
        {"E_EtherNetIP_GAT1", 191, 66},       {"E_EtherNetIP_TunnelPort", 191, 93},
        {"L_EtherNetIP_NByte_In", 14, 124},   {"E_EtherNetIP_NByte_Out", 191, 149},
    };
    for (const Place& p : places) {
        auto* c = Find<QWidget>(p.name);
        EXPECT_EQ(c->pos(), QPoint(p.x, p.y)) << p.name;
    }
    EXPECT_EQ(Edit("E_EthConn_Device_Name")->maxLength(), 31);
    EXPECT_EQ(Edit("E_EthConn_Pri_DNS_IP2")->width(), 55);

    // A click on a header collapses its section; the next one moves up.
    QTest::mouseClick(eth->Header(), Qt::LeftButton);
    EXPECT_FALSE(eth->IsExpanded());
    // Collapsed, the first section shows only its header, so the next one starts at the header's
    // height.
    EXPECT_EQ(iol->y(), header);
    QTest::mouseClick(eth->Header(), Qt::LeftButton);
    EXPECT_TRUE(eth->IsExpanded());
    EXPECT_EQ(iol->y(), eth->height());
    // A click on the header's caption text works the same.
    auto* caption = eip->Header()->findChild<QLabel*>();
    ASSERT_NE(caption, nullptr);
    QTest::mouseClick(caption, Qt::LeftButton);
    EXPECT_FALSE(eip->IsExpanded());
}

TEST_F(ParGenWindow, TabOrderFollowsSectionsAndTabPositions)
{
    Show();
    QStringList visited;
    // Walks the focus chain from the device name and keeps only widgets Tab can reach that are
    // enabled and visible. The cap of 60 ends a chain that never comes back to the start.
    QWidget* start = Edit("E_EthConn_Device_Name");
    QWidget* w = start;
    do {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisible())
            visited << w->objectName();
        w = w->nextInFocusChain();
    } while (w != start && visited.size() < 60);
    // After the gateway bytes, the order runs through the mask bytes from fourth to first, then
    // the IP bytes forwards. The tunnel port is missing because it is disabled, and the Wi-Fi box
    // because it is hidden.
    const QStringList expected = {
        "E_EthConn_Device_Name",
        "CB_EthConn_En_DHCP_Cable",
        "CB_EthConn_Enable_DNS",
        "E_EthConn_Pri_DNS_IP1",
        "E_EthConn_Pri_DNS_IP2",
        "E_EthConn_Pri_DNS_IP3",
        "E_EthConn_Pri_DNS_IP4",
        "E_EthConn_Sec_DNS_IP1",
        "E_EthConn_Sec_DNS_IP2",
        "E_EthConn_Sec_DNS_IP3",
        "E_EthConn_Sec_DNS_IP4",
        "CB_IOLink_Slave_Baudrate",
        "CB_EtherNetIP_GAT",
        "E_EtherNetIP_GAT1",
        "E_EtherNetIP_GAT2",
        "E_EtherNetIP_GAT3",
        "E_EtherNetIP_GAT4",
        "E_EtherNetIP_SM4",
        "E_EtherNetIP_SM3",
        "E_EtherNetIP_SM2",
        "E_EtherNetIP_SM1",
        "E_EtherNetIP_IP1",
        "E_EtherNetIP_IP2",
        "E_EtherNetIP_IP3",
        "E_EtherNetIP_IP4",
        "E_EtherNetIP_NByte_In",
        "E_EtherNetIP_NByte_Out",
        "Btn_OK",
        "Btn_Cancel",
    };
    EXPECT_EQ(visited, expected);
}

TEST_F(ParGenWindow, CaptionsAndHintsFromTheTable)
{
    // The title and texts come from the current string table before any change.
    EXPECT_EQ(w_->windowTitle(), QStringLiteral("Set Communication"));
    EXPECT_EQ(Find<QLabel>("L_SW_Code")->text(), QStringLiteral("CX40217"));
    EXPECT_EQ(Find<QLabel>("L_SW_Desc")->text(), QStringLiteral("Set Communication Setting"));
    struct Text {
        const char* name;
        const char* caption;  // nullptr: none checked
        const char* hint;
    };
    const Text texts[] = {
        {"Btn_OK", "OK", "Confirm and Save the current configuration"},
        {"Btn_Cancel", "Cancel", "Exit and Discard the current configuration"},
        {"L_EthConn_Device_Name", "Device Name (Hostname)", nullptr},
        {"E_EthConn_Device_Name", nullptr, "Insert the Device Name (hostname)"},
        {"CB_EthConn_En_DHCP_Cable", "Obtain an IP Address Automatically (DHCP for Cable Connection)",
         "Obtain an IP Address Automatically from server DHCP for the connection via Cable"},
        {"CB_EthConn_Enable_DNS", "Enable DNS", "Enable/Disable the DNS"},
        {"L_EthConn_Primary_DNS", "Primary DNS", nullptr},
        {"E_EthConn_Pri_DNS_IP4", nullptr, "Insert Fourth byte of Primary DNS"},
        {"L_EthConn_Secondary_DNS", "Secondary DNS", nullptr},
        {"E_EthConn_Sec_DNS_IP1", nullptr, "Insert First byte of Secondary DNS"},
        {"L_IOLink_Slave_Baudrate", "Baudrate", nullptr},
        {"CB_IOLink_Slave_Baudrate", nullptr, "Select Baudrate to use in IO-Link Slave"},
        {"L_EtherNetIP_IP", "IP Address", nullptr},
        {"E_EtherNetIP_IP2", nullptr, "Insert Second byte of IP Address"},
        {"L_EtherNetIP_SM", "SubNet Mask", nullptr},
        {"E_EtherNetIP_SM3", nullptr, "Insert Third byte of SubNet Mask"},
        {"CB_EtherNetIP_GAT", "Gateway", "Enable/Disable the Default Gateway"},
        {"E_EtherNetIP_GAT4", nullptr, "Insert Fourth byte of Default Gateway"},
        {"L_EtherNetIP_TunnelPort", "Port", nullptr},
        {"E_EtherNetIP_TunnelPort", nullptr, "Insert the Tunneling Port for EtherNet/IP"},
        {"L_EtherNetIP_NByte_In", "Number Bytes Input", nullptr},
        {"E_EtherNetIP_NByte_In", nullptr, "Insert the Number Bytes in Input for the Converter, between 0 and 496"},
        {"L_EtherNetIP_NByte_Out", "Number Bytes Output", nullptr},
        {"E_EtherNetIP_NByte_Out", nullptr, "Insert the Number Bytes in Output from Converter, between 0 and 496"},
    };
    for (const Text& t : texts) {
        auto* c = Find<QWidget>(t.name);
        if (t.caption) {
            // The caption is read from a label or a button. Any other kind of widget gives an
            // empty text, which fails against a given caption.
            const QString caption = qobject_cast<QLabel*>(c)            ? qobject_cast<QLabel*>(c)->text()
                                    : qobject_cast<QAbstractButton*>(c) ? qobject_cast<QAbstractButton*>(c)->text()
                                                                        : QString();
            EXPECT_EQ(caption, QString::fromUtf8(t.caption)) << t.name;
        }
        if (t.hint) {
            EXPECT_EQ(c->toolTip(), QString::fromUtf8(t.hint)) << t.name;
        }
    }

    // A language change reaches every caption, the section headers too.
    StringTable[1314] = QStringLiteral("DNS attivo");
    StringTable[1307] = QStringLiteral("Connessione Ethernet");
    // Set_Lang reads the table again. The section header keeps its number in front of the new
    // text.
    w_->Set_Lang();
    EXPECT_EQ(Check("CB_EthConn_Enable_DNS")->text(), QStringLiteral("DNS attivo"));
    EXPECT_EQ(Find<CollapsibleSection>("CP_Ethernet_Connection")->Caption(), QStringLiteral("1. Connessione Ethernet"));
}

}  // namespace
