/*
 * Drives CommunicationDialog through real Qt Test clicks and keys, with one project "P" in a
 * temporary executable directory, and checks both the widgets and the exact bytes of the
 * ParGen.xml the dialog writes. Message boxes never block. Each answer is queued in
 * m_dialogs->answers before the click that raises a box, and every box shown is recorded with its
 * kind and text. The fixture builds the directory, the scripted dialogs, the project and the
 * dialog in that order. Each showing reloads from the file, so most tests edit, close and show
 * again. Reading, writing and modal execution are exercised, as are validation order, warnings,
 * discard prompts, failed saves, wheel scrolling, layout, tab order and captions.
 */
#include "gui/comm/CommunicationDialog.h"
#include "../AddressFieldCases.h"
#include "core/comm/ParGenDocument.h"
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
#include <sys/resource.h>

namespace {

// The twelve EtherNet/IP address bytes, in IP, mask and gateway order. These are the fields
// expected to follow the DHCP-for-cable box, while every other field stays enabled.
const char* const kTwelveAddressFields[12] = {
    "E_EtherNetIP_IP1",  "E_EtherNetIP_IP2",  "E_EtherNetIP_IP3",  "E_EtherNetIP_IP4",
    "E_EtherNetIP_SM1",  "E_EtherNetIP_SM2",  "E_EtherNetIP_SM3",  "E_EtherNetIP_SM4",
    "E_EtherNetIP_GAT1", "E_EtherNetIP_GAT2", "E_EtherNetIP_GAT3", "E_EtherNetIP_GAT4",
};

// Compared whole against the recorded box text, so any change in wording or punctuation breaks the
// discard tests.
const QString kDiscardQuestion = QStringLiteral("The changes have not been saved. Discard them?");

// Primary DNS bytes first, then secondary. This is also the path a typed "." takes as it moves
// focus from field to field.
const char* const kDnsFields[8] = {
    "E_EthConn_Pri_DNS_IP1", "E_EthConn_Pri_DNS_IP2", "E_EthConn_Pri_DNS_IP3", "E_EthConn_Pri_DNS_IP4",
    "E_EthConn_Sec_DNS_IP1", "E_EthConn_Sec_DNS_IP2", "E_EthConn_Sec_DNS_IP3", "E_EthConn_Sec_DNS_IP4",
};

// The checked fields in the order of the checks, with their messages.
struct CheckedField {
    // Object name of the edit whose text is checked.
    const char* field;
    // Error text expected verbatim in the box that reports this field.
    const char* message;
};
// Position is meaning. The first-failure test expects the i-th click to raise entry i, and the
// range test picks entries 0, 8, 9, 18, 20 and 21 by index, so reordering breaks both. Byte fields
// are bounded 0 to 255 and the two byte counts 0 to 496.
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
    // Saves the current limit and SIGXFSZ handler, then lowers only the soft file-size limit to 16
    // bytes. The hard limit is kept, so the destructor may raise the soft limit back.
    FileSizeLimit()
    {
        // Read first so the destructor can restore the real value rather than a zeroed one.
        getrlimit(RLIMIT_FSIZE, &m_oldLimit);
        // Exceeding the limit sends SIGXFSZ, whose default action ends the process. Ignoring it
        // turns the oversized write into an ordinary write error the dialog can report.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = m_oldLimit;
        // Only rlim_cur changes; rlim_max stays as read.
        small.rlim_cur = 16;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    // Restores the limit before the handler, so no write in between can raise the signal with no
    // handler to catch it. The failed-save test scopes the object to the click, so later reads and
    // mkpath run with the normal limit.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_oldLimit);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    // Filled by getrlimit in the constructor and written back unchanged in the destructor.
    rlimit m_oldLimit {};
    // The previous SIGXFSZ disposition as returned by std::signal.
    void (*m_oldHandler)(int) = nullptr;
};

class CommunicationDialogTest : public ::testing::Test {
protected:
    // The path the project context reports. writeFile and fileBytes use a relative path under the
    // temporary directory and rely on it naming this same file.
    QString parGenFile() const { return m_dir.ctx().project.parGenFile(); }

    // Looks a child of the dialog up by object name. A missing name records a non-fatal failure
    // carrying that name and still returns the null pointer.
    template<class T> T* find(const char* name) const
    {
        T* c = m_window.findChild<T*>(QLatin1String(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    QLineEdit* edit(const char* name) const { return find<QLineEdit>(name); }
    QCheckBox* check(const char* name) const { return find<QCheckBox>(name); }
    // The one baud-rate list in the dialog, looked up anew on each call.
    QComboBox* baud() const { return find<QComboBox>("CB_IOLink_Slave_Baudrate"); }

    // Raw bytes, not writeParGen, so tests can store partial, padded or malformed XML.
    void writeFile(const QByteArray& bytes) const { m_dir.write(QStringLiteral("PROJECTS/P/ParGen.xml"), bytes); }
    // Tests compare these bytes exactly with composeParGen output, so element order and whitespace
    // both count.
    QByteArray fileBytes() const { return m_dir.read(QStringLiteral("PROJECTS/P/ParGen.xml")); }
    // Used to tell "nothing written" from "written", since most tests remove the file before
    // showing.
    bool fileExists() const { return QFile::exists(parGenFile()); }

    // The ASSERT returns only from this helper, so a failed exposure is reported and the test goes
    // on.
    void show()
    {
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    }
    // A real mouse click at the button's centre, so the button's clicked handling runs as it would
    // for a user.
    void click(const char* button) const { QTest::mouseClick(find<QPushButton>(button), Qt::LeftButton); }
    // A click on the box of a check box, as the user makes it.
    void toggle(const char* name) const
    {
        QCheckBox* cb = check(name);
        // The click lands 6 pixels in from the left at half height, the check box's own box rather
        // than the middle of its caption.
        QTest::mouseClick(cb, Qt::LeftButton, {}, QPoint(6, cb->height() / 2));
    }
    // Clears first so the typed text replaces the old value. The keys go through the field's
    // length limit, which setText elsewhere bypasses; the 31-character test relies on this.
    void type(const char* name, const QString& text) const
    {
        QLineEdit* e = edit(name);
        e->clear();
        QTest::keyClicks(e, text);
    }
    // Types into whichever field has the focus, key by key.
    void typeIntoFocus(const QString& text) const
    {
        // focusWidget is read again for every key, so a key that moves focus, such as "." in an
        // address byte, sends the following keys to the new field. Only Latin-1 characters survive
        // toLatin1.
        for (QChar c : text)
            QTest::keyClick(m_window.focusWidget(), c.toLatin1());
    }

    // Declared first because the later members are initialized from it in declaration order.
    // m_project and m_window both read m_dir, and m_dialogs is in place before the dialog is
    // built.
    TempExeDir m_dir;
    ScopedScriptedDialogs m_dialogs;
    // The project folder path; the failed-save test deletes and recreates it.
    QString m_project = m_dir.makeProject(QStringLiteral("P"));
    // Built on the same context as m_dir, so it reads and writes the project's ParGen.xml.
    CommunicationDialog m_window {m_dir.ctx()};
};

TEST_F(CommunicationDialogTest, ProjectWithoutFileShowsTheDefaults)
{
    show();
    // With no file, the device name starts empty.
    EXPECT_EQ(edit("E_EthConn_Device_Name")->text(), QString());
    EXPECT_FALSE(check("CB_EthConn_En_DHCP_Cable")->isChecked());
    EXPECT_FALSE(check("CB_EthConn_Enable_DNS")->isChecked());
    EXPECT_FALSE(check("CB_EtherNetIP_GAT")->isChecked());
    // The Wi-Fi DHCP box exists but is hidden. Its stored value is still carried through on save,
    // as the next test shows.
    EXPECT_TRUE(check("CB_EthConn_En_DHCP_WiFi")->isHidden());
    const QStringList dns = {"8", "8", "8", "8", "8", "8", "4", "4"};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(edit(kDnsFields[i])->text(), dns[i]) << kDnsFields[i];
    const QStringList address = {"192", "168", "0", "5", "255", "255", "255", "0", "192", "168", "0", "1"};
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(edit(kTwelveAddressFields[i])->text(), address[i]) << kTwelveAddressFields[i];
        EXPECT_TRUE(edit(kTwelveAddressFields[i])->isEnabled());
    }
    EXPECT_EQ(baud()->currentText(), QStringLiteral("COM1"));
    EXPECT_EQ(edit("E_EtherNetIP_NByte_In")->text(), QStringLiteral("496"));
    EXPECT_EQ(edit("E_EtherNetIP_NByte_Out")->text(), QStringLiteral("496"));
    EXPECT_EQ(edit("E_EtherNetIP_TunnelPort")->text(), QStringLiteral("44818"));
    // The tunnel port is shown with its value but never editable.
    EXPECT_FALSE(edit("E_EtherNetIP_TunnelPort")->isEnabled());
    // Opening a project that has no file raises no message.
    EXPECT_TRUE(m_dialogs->shown.isEmpty());

    // Whatever the list showed before, the next showing starts at COM1.
    baud()->setCurrentIndex(2);
    // Changing the list counts as an edit, so Cancel asks the discard question; this queued true
    // answers Yes.
    m_dialogs->answers << true;  // discard the change
    click("Btn_Cancel");
    show();
    // The reload on showing resets the list even though index 2 was chosen before Cancel.
    EXPECT_EQ(baud()->currentText(), QStringLiteral("COM1"));

    // OK without changes writes the default document.
    click("Btn_OK");
    // OK with untouched defaults closes the window and creates the file holding exactly the
    // composed defaults.
    EXPECT_FALSE(m_window.isVisible());
    EXPECT_EQ(fileBytes(), composeParGen(ParGenDocument::defaults()));
}

TEST_F(CommunicationDialogTest, StoredValuesShownAndWrittenBackAsTheyAre)
{
    // Mixes text with blanks, an empty element, an out-of-range "300", a leading-zero "010" and a
    // non-numeric "x". These show the dialog neither trims, normalizes nor rejects stored text on
    // loading.
    writeFile("<Par_Gen><Unknown>1</Unknown><Eth_Conn_Device_Name> my gw </Eth_Conn_Device_Name>"
              "<Eth_Conn_DHCP_WiFi>1</Eth_Conn_DHCP_WiFi><Eth_Conn_Primary_DNS1>300</Eth_Conn_Primary_DNS1>"
              "<Eth_Conn_Secondary_DNS4/><IOLink_Slave_Baudrate> COM2 </IOLink_Slave_Baudrate>"
              "<EtherNetIP_IP3>010</EtherNetIP_IP3><EtherNetIP_GAT2>x</EtherNetIP_GAT2></Par_Gen>");
    show();
    // The device name keeps its blanks on loading.
    EXPECT_EQ(edit("E_EthConn_Device_Name")->text(), QStringLiteral(" my gw "));
    EXPECT_EQ(edit("E_EthConn_Pri_DNS_IP1")->text(), QStringLiteral("300"));
    EXPECT_EQ(baud()->currentText(), QStringLiteral("COM2"));
    EXPECT_EQ(edit("E_EtherNetIP_IP3")->text(), QStringLiteral("010"));
    // The name with blanks is no host name: only that warning, answered Yes.
    m_dialogs->answers << true;
    click("Btn_OK");
    ASSERT_EQ(m_dialogs->shown.size(), 1) << m_dialogs->lastText().toStdString();
    EXPECT_EQ(m_dialogs->shown[0].kind, QStringLiteral("question"));

    // DNS and gateway are off: their odd bytes pass and are kept; the hidden
    // Wi-Fi flag is carried through.
    ParGenDocument expected = ParGenDocument::defaults();
    expected[Eth_Conn_Device_Name] = QStringLiteral(" my gw ");
    expected[Eth_Conn_DHCP_WiFi] = QStringLiteral("1");
    expected[Eth_Conn_Primary_DNS1] = QStringLiteral("300");
    // The empty element comes back as an empty value, not as the default byte 4.
    expected[Eth_Conn_Secondary_DNS4] = QString();
    expected[IOLink_Slave_Baudrate] = QStringLiteral("COM2");
    expected[EtherNetIP_IP3] = QStringLiteral("010");
    expected[EtherNetIP_GAT2] = QStringLiteral("x");
    EXPECT_EQ(fileBytes(), composeParGen(expected));
}

// The 31-character limit is on typing only: a longer stored name is shown
// whole and written back unchanged; it can be shortened, never lengthened.
TEST_F(CommunicationDialogTest, DeviceNameLimitIsOnTypingOnly)
{
    // Counted: 7 + 1 + 4 + 1 + 1 + 1 + 4 + 1 + 2 + 1 + 4 + 1 + 2 + 1 + 4 = 35.
    const QString longName = QStringLiteral("gateway-hall-7-line-12-cell-40-east");  // 35 characters
    ASSERT_GT(longName.size(), 31);
    ParGenDocument stored = ParGenDocument::defaults();
    stored[Eth_Conn_Device_Name] = longName;
    // Written through writeParGen, so the stored name bypasses the typing limit.
    writeParGen(parGenFile(), stored);
    const QByteArray before = fileBytes();

    show();
    QLineEdit* name = edit("E_EthConn_Device_Name");
    EXPECT_EQ(name->text(), longName);
    click("Btn_OK");
    EXPECT_FALSE(m_window.isVisible());
    // OK with the long name untouched rewrites the same bytes.
    EXPECT_EQ(fileBytes(), before);

    show();
    name->setFocus();
    // Moves the cursor to the end without selecting, so keys append rather than replace.
    name->end(false);
    QTest::keyClicks(name, QStringLiteral("xy"));
    // At 35 characters, both typed keys are refused.
    EXPECT_EQ(name->text(), longName);
    QTest::keyClick(name, Qt::Key_Backspace);
    // Backspace still works, leaving the first 34 characters.
    EXPECT_EQ(name->text(), longName.left(34));
    QTest::keyClicks(name, QStringLiteral("z"));
    // 34 is still over 31, so "z" is refused too.
    EXPECT_EQ(name->text(), longName.left(34));
    // Five more backspaces take 34 down to 29. Of "zzz", only two fit before 31, giving the first
    // 29 characters plus "zz".
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(name, Qt::Key_Backspace);
    QTest::keyClicks(name, QStringLiteral("zzz"));
    EXPECT_EQ(name->text(), longName.left(29) + QStringLiteral("zz"));

    // A short stored name: typing stops at 31 characters.
    m_dialogs->answers << true;  // discard the typing
    // The typing counts as an edit, so Cancel asks; the queued answer above discards it.
    click("Btn_Cancel");
    // Without the file, the next showing starts with an empty name. The same widget is reused,
    // which is why name stays valid.
    QFile::remove(parGenFile());
    show();
    type("E_EthConn_Device_Name", QString(40, QLatin1Char('a')));
    // 40 typed characters stop at 31.
    EXPECT_EQ(name->text(), QString(31, QLatin1Char('a')));
}

TEST_F(CommunicationDialogTest, ChecksReportOnlyTheFirstFailureInOrder)
{
    show();
    // DNS and gateway on, so their bytes are checked as well.
    toggle("CB_EthConn_Enable_DNS");
    toggle("CB_EtherNetIP_GAT");
    // DHCP on: the address fields are disabled but still checked.
    toggle("CB_EthConn_En_DHCP_Cable");
    for (const CheckedField& c : kChecks)
        edit(c.field)->setText(QStringLiteral("x"));
    // Each OK reports only the first failing field in kChecks order and adds exactly one error
    // box. Setting that field to "0" makes the next entry the first failure on the next click.
    for (int i = 0; i < 22; ++i) {
        click("Btn_OK");
        ASSERT_EQ(m_dialogs->shown.size(), i + 1) << kChecks[i].field;
        EXPECT_EQ(m_dialogs->shown.last().kind, QStringLiteral("error"));
        EXPECT_EQ(m_dialogs->shown.last().text, QString::fromUtf8(kChecks[i].message));
        EXPECT_TRUE(m_window.isVisible());
        EXPECT_FALSE(fileExists());
        // Nothing else changes: the entries stay as typed.
        EXPECT_EQ(edit(kChecks[i].field)->text(), QStringLiteral("x"));
        edit(kChecks[i].field)->setText(QStringLiteral("0"));
    }
    // With all 22 at "0", the next OK adds no box, closes the window and writes the file.
    click("Btn_OK");
    EXPECT_EQ(m_dialogs->shown.size(), 22);
    EXPECT_FALSE(m_window.isVisible());
    EXPECT_TRUE(fileExists());
}

TEST_F(CommunicationDialogTest, RangesAndConditionsThroughTheFields)
{
    // An accepted entry changes no box, so the file holds the defaults with
    // the typed text in its key.
    struct Case {
        const char* field;
        ParGenKey key;
        const char* text;
        const char* toggle;   // check box clicked first, or nullptr
        const char* message;  // nullptr: accepted and written
    };
    // DNS "300" and "" are accepted while DNS is off and rejected once it is on. Gateway "abc"
    // passes while the gateway is off. IP1 "256" is rejected even with DHCP on, and IP2 "1a" with
    // no box clicked. Byte counts accept 0 and 496 and reject 497, -1, empty and non-numbers.
    // Empty and doubled-hyphen names pass with no warning.
    const Case cases[] = {
        {"E_EthConn_Pri_DNS_IP1", Eth_Conn_Primary_DNS1, "300", nullptr, nullptr},
        {"E_EthConn_Pri_DNS_IP1", Eth_Conn_Primary_DNS1, "", nullptr, nullptr},
        {"E_EthConn_Pri_DNS_IP1", Eth_Conn_Primary_DNS1, "300", "CB_EthConn_Enable_DNS", kChecks[0].message},
        {"E_EthConn_Pri_DNS_IP1", Eth_Conn_Primary_DNS1, "", "CB_EthConn_Enable_DNS", kChecks[0].message},
        {"E_EtherNetIP_GAT3", EtherNetIP_GAT3, "abc", nullptr, nullptr},
        {"E_EtherNetIP_GAT3", EtherNetIP_GAT3, "256", "CB_EtherNetIP_GAT", kChecks[18].message},
        {"E_EtherNetIP_IP1", EtherNetIP_IP1, "256", "CB_EthConn_En_DHCP_Cable", kChecks[8].message},
        {"E_EtherNetIP_IP2", EtherNetIP_IP2, "1a", nullptr, kChecks[9].message},
        {"E_EtherNetIP_NByte_In", EtherNetIP_NB_Input, "496", nullptr, nullptr},
        {"E_EtherNetIP_NByte_In", EtherNetIP_NB_Input, "0", nullptr, nullptr},
        {"E_EtherNetIP_NByte_In", EtherNetIP_NB_Input, "497", nullptr, kChecks[20].message},
        {"E_EtherNetIP_NByte_In", EtherNetIP_NB_Input, "-1", nullptr, kChecks[20].message},
        {"E_EtherNetIP_NByte_In", EtherNetIP_NB_Input, "", nullptr, kChecks[20].message},
        {"E_EtherNetIP_NByte_In", EtherNetIP_NB_Input, "many", nullptr, kChecks[20].message},
        {"E_EtherNetIP_NByte_Out", EtherNetIP_NB_Output, "497", nullptr, kChecks[21].message},
        {"E_EthConn_Device_Name", Eth_Conn_Device_Name, "", nullptr, nullptr},
        {"E_EthConn_Device_Name", Eth_Conn_Device_Name, "a-b--c", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = '" + c.text + "'");
        // Each case starts from no file, so the dialog shows defaults and only the typed key can
        // differ in what is written.
        QFile::remove(parGenFile());
        // Cleared so the assertions see only this case's boxes.
        m_dialogs->shown.clear();
        show();
        if (c.toggle)
            toggle(c.toggle);
        type(c.field, QString::fromUtf8(c.text));
        click("Btn_OK");
        if (c.message) {
            // The error must be the only box, with no warning or question before it.
            ASSERT_EQ(m_dialogs->texts(), QStringList {QString::fromUtf8(c.message)});
            EXPECT_TRUE(m_window.isVisible());
            EXPECT_FALSE(fileExists());
            // The typed entry is an edit, so Cancel asks the discard question; this answers Yes.
            m_dialogs->answers << true;  // discard the entry
            click("Btn_Cancel");
        } else {
            EXPECT_TRUE(m_dialogs->shown.isEmpty()) << m_dialogs->lastText().toStdString();
            EXPECT_FALSE(m_window.isVisible());
            // Accepted cases click no box, since a toggled box would change a written key as well.
            ASSERT_EQ(c.toggle, nullptr);
            ParGenDocument written = ParGenDocument::defaults();
            written[c.key] = QString::fromUtf8(c.text);
            // Compares the parsed values rather than bytes, so only the typed key may differ from
            // defaults.
            EXPECT_EQ(readParGen(parGenFile()).values, written.values);
        }
        // Both branches end with the window closed, so the next case's show reloads from the file.
        EXPECT_FALSE(m_window.isVisible());
    }
}

TEST_F(CommunicationDialogTest, DhcpForCableDisablesTheTwelveAddressBytes)
{
    // Only the DHCP flag is stored, so the dialog opens with DHCP for cable on and every other key
    // at its default.
    writeFile("<Par_Gen><Eth_Conn_DHCP_Cable>1</Eth_Conn_DHCP_Cable></Par_Gen>");
    show();
    // Checks that the twelve address bytes follow the given state while the DNS bytes and byte
    // counts stay enabled whatever it is.
    const auto expectEnabled = [this](bool enabled) {
        for (const char* name : kTwelveAddressFields)
            EXPECT_EQ(edit(name)->isEnabled(), enabled) << name;
        for (const char* name : kDnsFields)
            EXPECT_TRUE(edit(name)->isEnabled()) << name;
        EXPECT_TRUE(edit("E_EtherNetIP_NByte_In")->isEnabled());
        EXPECT_TRUE(edit("E_EtherNetIP_NByte_Out")->isEnabled());
    };
    EXPECT_TRUE(check("CB_EthConn_En_DHCP_Cable")->isChecked());
    expectEnabled(false);
    toggle("CB_EthConn_En_DHCP_Cable");
    expectEnabled(true);
    toggle("CB_EthConn_En_DHCP_Cable");
    expectEnabled(false);
    // DNS and gateway boxes change nothing else.
    toggle("CB_EthConn_Enable_DNS");
    toggle("CB_EtherNetIP_GAT");
    expectEnabled(false);
    // DHCP off again: all twelve come back even though the gateway box ends unchecked, so the
    // gateway box does not disable its bytes.
    toggle("CB_EthConn_En_DHCP_Cable");
    toggle("CB_EthConn_Enable_DNS");
    toggle("CB_EtherNetIP_GAT");
    expectEnabled(true);

    // Cancel, and the stored state comes back with the next showing.
    m_dialogs->answers << true;  // discard the changes
    // The box clicks count as edits, so Cancel asks and the queued answer discards them.
    click("Btn_Cancel");
    show();
    // The reload brings back the stored DHCP-on state with its disabled fields.
    expectEnabled(false);
}

TEST_F(CommunicationDialogTest, DotMovesThroughTheDnsFieldsAndStopsAtTheLast)
{
    show();
    for (const char* name : kDnsFields)
        edit(name)->clear();
    edit(kDnsFields[0])->setFocus();
    // Each "." moves focus to the next DNS byte. At the last field there is nowhere to go, so that
    // dot is dropped and "8" and "9" join as "89" with focus staying put.
    typeIntoFocus(QStringLiteral("1.2.3.4.5.6.7.8.9"));
    const QStringList expected = {"1", "2", "3", "4", "5", "6", "7", "89"};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(edit(kDnsFields[i])->text(), expected[i]) << kDnsFields[i];
    EXPECT_EQ(m_window.focusWidget(), edit(kDnsFields[7]));

    // The other addresses take it the same way; "." is never a byte's text.
    edit("E_EtherNetIP_IP1")->clear();
    edit("E_EtherNetIP_IP1")->setFocus();
    // "10" stays in IP1 and the dot carries "1" into IP2.
    typeIntoFocus(QStringLiteral("10.1"));
    EXPECT_EQ(edit("E_EtherNetIP_IP1")->text(), QStringLiteral("10"));
    EXPECT_EQ(edit("E_EtherNetIP_IP2")->text(), QStringLiteral("1"));
}

TEST_F(CommunicationDialogTest, AddressFieldsTypePasteAndGoBack)
{
    show();
    const char* const groups[5] = {"E_EtherNetIP_IP", "E_EtherNetIP_SM", "E_EtherNetIP_GAT", "E_EthConn_Pri_DNS_IP",
                                   "E_EthConn_Sec_DNS_IP"};
    // Set directly rather than clicked, so no mouse event is involved before the address cases
    // run.
    check("CB_EthConn_Enable_DNS")->setChecked(true);
    for (const char* prefix : groups) {
        std::array<QLineEdit*, 4> fields {};
        for (int i = 0; i < 4; ++i)
            fields[static_cast<size_t>(i)] = edit((QByteArray(prefix) + QByteArray::number(i + 1)).constData());
        for (const AddressCase& c : kAddressCases) {
            // A "." at the end of the primary DNS goes on to the secondary one.
            if (QByteArray(prefix) == "E_EthConn_Pri_DNS_IP" && QByteArray(c.keys).count('.') > 3 - c.startByte)
                continue;
            SCOPED_TRACE(prefix);
            // The shared case runner gets the dialog and the four fields in order.
            runAddressCase(&m_window, fields, c);
        }
    }
}

TEST_F(CommunicationDialogTest, NetworkWarningsAskBeforeSaving)
{
    struct Case {
        const char* what;
        const char* field;
        // Declared int so ParGenKey values convert without a cast when the expected document is
        // built.
        int key;
        const char* value;
        const char* warning;
    };
    const Case cases[] = {
        {"mask with a hole", "E_EtherNetIP_SM2", EtherNetIP_SM2, "0",
         "The subnet mask 255.0.255.0 is not a run of ones followed by zeros"},
        {"broadcast address", "E_EtherNetIP_IP4", EtherNetIP_IP4, "255",
         "The IP address 192.168.0.255 is the broadcast address of its subnet"},
        {"host name", "E_EthConn_Device_Name", Eth_Conn_Device_Name, "Line 1 GW #1",
         "The device name \"Line 1 GW #1\" is not a valid host name (letters, digits and hyphens; parts of 1 to 63 "
         "characters between dots, none starting or ending with a hyphen)"},
    };
    for (const Case& c : cases) {
        for (const bool yes : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (yes ? ", Yes" : ", No"));
            QFile::remove(parGenFile());
            show();
            type(c.field, QLatin1String(c.value));
            m_dialogs->shown.clear();
            // Replaces the queue with exactly one answer, for the warning question.
            m_dialogs->answers = {yes};
            click("Btn_OK");
            ASSERT_EQ(m_dialogs->shown.size(), 1);
            EXPECT_EQ(m_dialogs->shown[0].kind, QStringLiteral("question"));
            // The full question is a fixed lead line, the warning, a blank line and "Save
            // anyway?".
            EXPECT_EQ(m_dialogs->shown[0].text,
                      QStringLiteral("The network settings may leave the device unreachable:\n") +
                          QString::fromUtf8(c.warning) + QStringLiteral("\n\nSave anyway?"));
            // No keeps the window open and writes nothing; Yes closes it and saves.
            EXPECT_EQ(m_window.isVisible(), !yes);
            EXPECT_EQ(fileExists(), yes);
            if (yes) {
                ParGenDocument expected = ParGenDocument::defaults();
                expected[c.key] = QLatin1String(c.value);
                // After Yes, the file holds the defaults with the warned-about value as typed.
                EXPECT_EQ(fileBytes(), composeParGen(expected));
            } else {
                // After No the edit remains, so Cancel asks the discard question; this answers
                // Yes.
                m_dialogs->answers = {true};  // discard the edit
                click("Btn_Cancel");
            }
        }
    }
    // The gateway counts only while it is enabled.
    QFile::remove(parGenFile());
    show();
    type("E_EtherNetIP_GAT3", QStringLiteral("9"));
    m_dialogs->shown.clear();
    click("Btn_OK");
    EXPECT_TRUE(m_dialogs->shown.isEmpty());
    EXPECT_TRUE(fileExists());
}

TEST_F(CommunicationDialogTest, EnterSavesEscCancels)
{
    show();
    type("E_EtherNetIP_NByte_In", QStringLiteral("12"));
    // Return in an edit acts as OK: "12" is within 0 to 496, so the dialog saves and closes.
    QTest::keyClick(edit("E_EtherNetIP_NByte_In"), Qt::Key_Return);
    EXPECT_FALSE(m_window.isVisible());
    EXPECT_EQ(readParGen(parGenFile())[EtherNetIP_NB_Input], QStringLiteral("12"));

    show();
    // The keypad Enter key closes the dialog as well.
    QTest::keyClick(edit("E_EtherNetIP_IP1"), Qt::Key_Enter);
    EXPECT_FALSE(m_window.isVisible());

    // Esc leaves without a word when nothing changed, and writes nothing.
    QFile::remove(parGenFile());
    show();
    // Esc with no edits closes without asking and writes nothing.
    QTest::keyClick(edit("E_EtherNetIP_IP1"), Qt::Key_Escape);
    EXPECT_FALSE(m_window.isVisible());
    EXPECT_FALSE(fileExists());
    EXPECT_TRUE(m_dialogs->shown.isEmpty());
}

TEST_F(CommunicationDialogTest, CancelAndCloseBoxWriteNothingAndTheNextShowingRestores)
{
    ParGenDocument stored = ParGenDocument::defaults();
    stored[Eth_Conn_Device_Name] = QStringLiteral("stored");
    writeParGen(parGenFile(), stored);
    const QByteArray before = fileBytes();

    show();
    type("E_EthConn_Device_Name", QStringLiteral("edited"));
    type("E_EtherNetIP_IP4", QStringLiteral("77"));
    baud()->setCurrentIndex(1);
    // Two answers are queued, one for the question at Cancel and one for the question at close().
    m_dialogs->answers << true << true;  // discard, at Cancel and at the close box
    click("Btn_Cancel");
    EXPECT_FALSE(m_window.isVisible());
    // Cancel rejects the dialog.
    EXPECT_EQ(m_window.result(), QDialog::Rejected);
    EXPECT_EQ(fileBytes(), before);

    show();
    EXPECT_EQ(edit("E_EthConn_Device_Name")->text(), QStringLiteral("stored"));
    // The reload restores IP4 to 5 and the list to COM1, although index 1 was chosen before.
    EXPECT_EQ(edit("E_EtherNetIP_IP4")->text(), QStringLiteral("5"));
    EXPECT_EQ(baud()->currentText(), QStringLiteral("COM1"));

    type("E_EthConn_Device_Name", QStringLiteral("edited"));
    // close() goes through the same discard question as Cancel.
    m_window.close();
    EXPECT_FALSE(m_window.isVisible());
    EXPECT_EQ(fileBytes(), before);
    // Exactly two boxes were shown, both the discard question.
    EXPECT_EQ(m_dialogs->texts(), QStringList(2, kDiscardQuestion));
}

// Unsaved edits are dropped only when the user says so, whichever way the
// window is closed; a window without edits closes at once.
TEST_F(CommunicationDialogTest, ClosingWithEditsAsksBeforeDiscarding)
{
    ParGenDocument stored = ParGenDocument::defaults();
    stored[Eth_Conn_Device_Name] = QStringLiteral("stored");
    writeParGen(parGenFile(), stored);
    const QByteArray before = fileBytes();

    // Each kind of edit is paired with a different exit below, so every widget type and every exit
    // is covered.
    enum class Edit { None, Field, CheckBox, List };
    enum class Close { Cancel, Escape, CloseBox };
    struct Case {
        const char* name;
        Edit edit;
        Close close;
        bool answer;  // to the question, when asked
    };
    // No-edit cases try each exit once; edited cases are run with both answers.
    const Case cases[] = {
        {"no edit, Cancel", Edit::None, Close::Cancel, false},
        {"no edit, Esc", Edit::None, Close::Escape, false},
        {"no edit, close box", Edit::None, Close::CloseBox, false},
        {"field, Cancel, No", Edit::Field, Close::Cancel, false},
        {"field, Cancel, Yes", Edit::Field, Close::Cancel, true},
        {"check box, Esc, No", Edit::CheckBox, Close::Escape, false},
        {"check box, Esc, Yes", Edit::CheckBox, Close::Escape, true},
        {"list, close box, No", Edit::List, Close::CloseBox, false},
        {"list, close box, Yes", Edit::List, Close::CloseBox, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_dialogs->shown.clear();
        // Queued even for no-edit cases, where no box appears; the next case replaces it.
        m_dialogs->answers = {c.answer};
        show();
        switch (c.edit) {
        case Edit::None:
            break;
        case Edit::Field:
            type("E_EtherNetIP_IP4", QStringLiteral("77"));
            break;
        case Edit::CheckBox:
            toggle("CB_EthConn_Enable_DNS");
            break;
        case Edit::List:
            baud()->setCurrentIndex(2);
            break;
        }
        switch (c.close) {
        case Close::Cancel:
            click("Btn_Cancel");
            break;
        case Close::Escape:
            // Where the user is: the field or box just changed.
            QTest::keyClick(m_window.focusWidget() ? m_window.focusWidget() : &m_window, Qt::Key_Escape);
            break;
        case Close::CloseBox:
            m_window.close();
            break;
        }
        const bool edited = c.edit != Edit::None;
        // The question is asked only after an edit, and then exactly once.
        EXPECT_EQ(m_dialogs->texts(), edited ? QStringList(kDiscardQuestion) : QStringList());
        // value(0) yields a default entry when nothing was shown, so its kind compares equal to an
        // empty string.
        EXPECT_EQ(m_dialogs->shown.value(0).kind, edited ? QStringLiteral("question") : QString());
        // The window stays open only when there was an edit and the answer was No.
        EXPECT_EQ(m_window.isVisible(), edited && !c.answer);
        EXPECT_EQ(fileBytes(), before);
        // When kept open, the edit must still be in place; then a forced Yes closes the window.
        if (m_window.isVisible()) {
            // The edit is still there.
            EXPECT_EQ(edit("E_EtherNetIP_IP4")->text(), c.edit == Edit::Field ? "77" : "5");
            EXPECT_EQ(check("CB_EthConn_Enable_DNS")->isChecked(), c.edit == Edit::CheckBox);
            EXPECT_EQ(baud()->currentIndex(), c.edit == Edit::List ? 2 : 0);
            m_dialogs->answers = {true};
            click("Btn_Cancel");
            ASSERT_FALSE(m_window.isVisible());
        }
        // The next showing starts from the file, with nothing to discard.
        show();
        EXPECT_EQ(edit("E_EtherNetIP_IP4")->text(), QStringLiteral("5"));
        EXPECT_FALSE(check("CB_EthConn_Enable_DNS")->isChecked());
        EXPECT_EQ(baud()->currentIndex(), 0);
        m_dialogs->shown.clear();
        click("Btn_Cancel");
        EXPECT_FALSE(m_window.isVisible());
        EXPECT_TRUE(m_dialogs->shown.isEmpty());
    }
}

// Saving clears the mark: a Cancel after OK and a new showing asks nothing.
TEST_F(CommunicationDialogTest, SavedEditsAreNotAskedAbout)
{
    show();
    type("E_EthConn_Device_Name", QStringLiteral("saved"));
    click("Btn_OK");
    // Prints the last box's text if OK failed to close the window.
    ASSERT_FALSE(m_window.isVisible()) << m_dialogs->lastText().toStdString();
    show();
    EXPECT_EQ(edit("E_EthConn_Device_Name")->text(), QStringLiteral("saved"));
    // After the save, Cancel on a fresh showing closes without a question.
    click("Btn_Cancel");
    EXPECT_FALSE(m_window.isVisible());
    EXPECT_TRUE(m_dialogs->shown.isEmpty());
}

TEST_F(CommunicationDialogTest, FailedSaveKeepsTheWindowOpenAndTheOldFile)
{
    writeParGen(parGenFile(), ParGenDocument::defaults());
    const QByteArray before = fileBytes();
    show();
    type("E_EthConn_Device_Name", QStringLiteral("new-name"));
    {
        // The limit holds only across the click. Leaving the block restores it before the file is
        // read back and before mkpath.
        FileSizeLimit limit;
        click("Btn_OK");
    }
    ASSERT_EQ(m_dialogs->shown.size(), 1);
    EXPECT_EQ(m_dialogs->shown[0].kind, QStringLiteral("error"));
    // The error box text begins with the file path and ": ".
    EXPECT_TRUE(m_dialogs->shown[0].text.startsWith(parGenFile() + QStringLiteral(": ")))
        << m_dialogs->lastText().toStdString();
    EXPECT_TRUE(m_window.isVisible());
    // The typed name survives the failed save, so OK can be tried again.
    EXPECT_EQ(edit("E_EthConn_Device_Name")->text(), QStringLiteral("new-name"));
    EXPECT_EQ(fileBytes(), before);
    // After the failed write, ParGen.xml is the only file in the project folder.
    EXPECT_EQ(QDir(m_project).entryList(QDir::Files), QStringList {QStringLiteral("ParGen.xml")});

    // The project folder gone: the same, and OK works again once it is back.
    QDir(m_project).removeRecursively();
    click("Btn_OK");
    EXPECT_EQ(m_dialogs->shown.size(), 2);
    EXPECT_TRUE(m_window.isVisible());
    QDir().mkpath(m_project);
    // With the folder back, OK adds no box, closes the window and writes the name kept in the
    // field.
    click("Btn_OK");
    EXPECT_EQ(m_dialogs->shown.size(), 2);
    EXPECT_FALSE(m_window.isVisible());
    EXPECT_EQ(readParGen(parGenFile())[Eth_Conn_Device_Name], QStringLiteral("new-name"));
}

TEST_F(CommunicationDialogTest, MalformedFileIsReportedAndTheWindowNotShown)
{
    // The file ends inside an open element on the second line, after the newline.
    const QByteArray bad = "<Par_Gen><EtherNetIP_IP1>10</EtherNetIP_IP1>\n<Eth_Conn_Device_Name>";
    writeFile(bad);
    // editProject reports Rejected and never shows the window.
    EXPECT_EQ(m_window.editProject(), QDialog::Rejected);
    EXPECT_FALSE(m_window.isVisible());
    ASSERT_EQ(m_dialogs->shown.size(), 1);
    EXPECT_EQ(m_dialogs->shown[0].kind, QStringLiteral("error"));
    EXPECT_TRUE(m_dialogs->shown[0].text.startsWith(parGenFile() + QStringLiteral(": line 2: ")))
        << m_dialogs->lastText().toStdString();
    // A file that fails to load is left as it was.
    EXPECT_EQ(fileBytes(), bad);
}

TEST_F(CommunicationDialogTest, ExecuteShowsModallyAndOkWrites)
{
    writeFile("<Par_Gen><EtherNetIP_IP4>9</EtherNetIP_IP4></Par_Gen>");
    bool seen = false;
    // A zero-delay timer fires once the event loop runs inside editProject, so it acts while the
    // modal dialog is shown.
    QTimer::singleShot(0, &m_window, [this, &seen] {
        // Records whether the dialog was visible with the stored "9" already loaded.
        seen = m_window.isVisible() && edit("E_EtherNetIP_IP4")->text() == QStringLiteral("9");
        type("E_EtherNetIP_IP4", QStringLiteral("12"));
        click("Btn_OK");
    });
    // Never hang: give up on the window after a generous while.
    QTimer::singleShot(20000, &m_window, &QDialog::reject);
    EXPECT_EQ(m_window.editProject(), QDialog::Accepted);
    EXPECT_TRUE(seen);
    EXPECT_EQ(readParGen(parGenFile())[EtherNetIP_IP4], QStringLiteral("12"));
}

TEST_F(CommunicationDialogTest, WheelScrollsTheSectionsBySystemLines)
{
    // Short enough to scroll, tall enough to show the baud-rate list.
    m_window.resize(CommunicationDialog::kClientWidth, 380);
    show();
    auto* group = find<CollapsibleGroup>("CPG");
    QScrollBar* bar = group->verticalScrollBar();
    // At least 10 line steps of range, so the moves below, up to 6 steps, are never clamped at the
    // maximum.
    ASSERT_GT(bar->maximum(), 10 * CollapsibleGroup::kLineStep);
    // Saved so the application-wide setting can be restored at the end.
    const int before = QApplication::wheelScrollLines();
    // A turn of the wheel sent to a control with the pointer at a global
    // position; true when some widget took the event.
    const auto wheelAt = [](QWidget* target, int delta, const QPointF& global) {
        const QPointF pos(target->width() / 2.0, target->height() / 2.0);
        QWheelEvent ev(pos, global, QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // sendEvent delivers synchronously, so isAccepted reflects how the event was handled.
        QApplication::sendEvent(target, &ev);
        return ev.isAccepted();
    };
    // The pointer is placed over the target's own centre.
    const auto wheel = [&wheelAt](QWidget* target, int delta) {
        return wheelAt(target, delta, target->mapToGlobal(QPointF(target->width() / 2.0, target->height() / 2.0)));
    };

    // Three lines per notch: a notch down (-120) moves the bar by 3 line steps.
    QApplication::setWheelScrollLines(3);
    // Over a list, the wheel scrolls the group and leaves the choice alone.
    EXPECT_TRUE(wheel(baud(), -120));
    EXPECT_EQ(bar->value(), 3 * CollapsibleGroup::kLineStep);
    // Over the list, the group scrolls and the list's choice stays at index 0.
    EXPECT_EQ(baud()->currentIndex(), 0);
    EXPECT_TRUE(wheel(edit("E_EthConn_Device_Name"), -120));
    // A notch over an edit adds 3 more steps, for 6 in all.
    EXPECT_EQ(bar->value(), 6 * CollapsibleGroup::kLineStep);
    EXPECT_TRUE(wheel(group->viewport(), 120));
    // A notch up over the viewport takes the bar from 6 back to 3.
    EXPECT_EQ(bar->value(), 3 * CollapsibleGroup::kLineStep);

    QApplication::setWheelScrollLines(1);
    EXPECT_TRUE(wheel(group->viewport(), 120));
    // At one line per notch, a notch up goes from 3 to 2.
    EXPECT_EQ(bar->value(), 2 * CollapsibleGroup::kLineStep);

    // A setting below one line scrolls nothing (the application object
    // cannot be given one, hence the direct calls).
    const QPoint inside = group->viewport()->mapToGlobal(QPoint(5, 5));
    // scrollByWheel is called directly with 0 and -1 lines. Both return true, yet the bar stays at
    // 2.
    EXPECT_TRUE(m_window.scrollByWheel(-120, inside, 0));
    EXPECT_TRUE(m_window.scrollByWheel(-120, inside, -1));
    EXPECT_EQ(bar->value(), 2 * CollapsibleGroup::kLineStep);

    // With the pointer outside the group the event is not the window's: the
    // list it was sent to takes it and the group stays where it is.
    QApplication::setWheelScrollLines(3);
    // A global position over the OK button, outside the group.
    const QPoint overOk = find<QPushButton>("Btn_OK")->mapToGlobal(QPoint(5, 5));
    wheelAt(baud(), -120, overOk);
    EXPECT_EQ(bar->value(), 2 * CollapsibleGroup::kLineStep);
    // The list handles the event itself, moving from index 0 to 1, while the group stays at 2.
    EXPECT_EQ(baud()->currentIndex(), 1);

    QApplication::setWheelScrollLines(2);
    EXPECT_TRUE(wheel(group->viewport(), -120));
    // At two lines per notch, a notch down goes from 2 to 4.
    EXPECT_EQ(bar->value(), 4 * CollapsibleGroup::kLineStep);
    // Restored so later tests see the original application setting.
    QApplication::setWheelScrollLines(before);
}

TEST_F(CommunicationDialogTest, WidthStaysFixedHeightFollows)
{
    show();
    // The dialog opens at kClientWidth by kClientHeight.
    EXPECT_EQ(m_window.width(), CommunicationDialog::kClientWidth);
    EXPECT_EQ(m_window.height(), CommunicationDialog::kClientHeight);
    // A request for a new width is ignored while the requested height is taken.
    m_window.resize(600, 500);
    EXPECT_EQ(m_window.width(), CommunicationDialog::kClientWidth);
    EXPECT_EQ(m_window.height(), 500);
    m_window.resize(300, 650);
    EXPECT_EQ(m_window.width(), CommunicationDialog::kClientWidth);
    EXPECT_EQ(m_window.height(), 650);
}

TEST_F(CommunicationDialogTest, SectionsHeadersPlacesAndCollapse)
{
    show();
    auto* group = find<CollapsibleGroup>("CPG");
    auto* eth = find<CollapsibleSection>("CP_Ethernet_Connection");
    auto* iol = find<CollapsibleSection>("CP_IOLink_Slave");
    auto* eip = find<CollapsibleSection>("CP_EtherNetIP");
    EXPECT_EQ(eth->caption(), QStringLiteral("1. Ethernet Connection"));
    EXPECT_EQ(iol->caption(), QStringLiteral("2. IO-Link Slave"));
    EXPECT_EQ(eip->caption(), QStringLiteral("3. EtherNet/IP"));
    // Header height, as reported by the group and used for every section.
    const int header = group->headerHeight();
    EXPECT_EQ(eth->y(), 0);
    // Each section's height is a fixed body height (142, 31 and 170) plus the header plus 12.
    EXPECT_EQ(eth->height(), 142 + header + 12);
    // Sections are stacked with no gap, each starting where the previous one ends.
    EXPECT_EQ(iol->y(), eth->height());
    EXPECT_EQ(iol->height(), 31 + header + 12);
    EXPECT_EQ(eip->y(), iol->y() + iol->height());
    EXPECT_EQ(eip->height(), 170 + header + 12);

    struct Place {
        const char* name;
        int x, y;
    };
    // Positions are relative to each widget's parent, which is why several share y 9 across
    // sections. Byte fields sit 61 pixels apart: 191, 252, 313, 374.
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
        auto* c = find<QWidget>(p.name);
        EXPECT_EQ(c->pos(), QPoint(p.x, p.y)) << p.name;
    }
    EXPECT_EQ(edit("E_EthConn_Device_Name")->maxLength(), 31);
    // A byte field is 55 wide, leaving 6 pixels before the next one at 61-pixel spacing.
    EXPECT_EQ(edit("E_EthConn_Pri_DNS_IP2")->width(), 55);

    // A click on a header collapses its section; the next one moves up.
    QTest::mouseClick(eth->header(), Qt::LeftButton);
    EXPECT_FALSE(eth->isExpanded());
    EXPECT_EQ(iol->y(), header);
    QTest::mouseClick(eth->header(), Qt::LeftButton);
    EXPECT_TRUE(eth->isExpanded());
    EXPECT_EQ(iol->y(), eth->height());
    // A click on the header's caption text works the same.
    auto* caption = eip->header()->findChild<QLabel*>();
    ASSERT_NE(caption, nullptr);
    QTest::mouseClick(caption, Qt::LeftButton);
    EXPECT_FALSE(eip->isExpanded());
}

TEST_F(CommunicationDialogTest, TabOrderFollowsSectionsAndTabPositions)
{
    show();
    QStringList visited;
    QWidget* start = edit("E_EthConn_Device_Name");
    QWidget* w = start;
    // Walks the focus chain from the name field, keeping widgets that take Tab focus and are
    // enabled and visible. The walk stops on returning to the start or after 60 names, so an open
    // chain cannot loop forever.
    do {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisible())
            visited << w->objectName();
        w = w->nextInFocusChain();
    } while (w != start && visited.size() < 60);
    // The disabled tunnel port and the hidden Wi-Fi box are absent. The order runs by section,
    // then ends with OK and Cancel.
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
        "E_EtherNetIP_IP1",
        "E_EtherNetIP_IP2",
        "E_EtherNetIP_IP3",
        "E_EtherNetIP_IP4",
        "E_EtherNetIP_SM1",
        "E_EtherNetIP_SM2",
        "E_EtherNetIP_SM3",
        "E_EtherNetIP_SM4",
        "CB_EtherNetIP_GAT",
        "E_EtherNetIP_GAT1",
        "E_EtherNetIP_GAT2",
        "E_EtherNetIP_GAT3",
        "E_EtherNetIP_GAT4",
        "E_EtherNetIP_NByte_In",
        "E_EtherNetIP_NByte_Out",
        "Btn_OK",
        "Btn_Cancel",
    };
    EXPECT_EQ(visited, expected);
}

TEST_F(CommunicationDialogTest, CaptionsAndHintsFromTheTable)
{
    // Checked without show(), so the texts are set when the dialog is built.
    EXPECT_EQ(m_window.windowTitle(), QStringLiteral("Set Communication"));
    EXPECT_EQ(find<QLabel>("L_SW_Code")->text(), QStringLiteral("CX40217"));
    EXPECT_EQ(find<QLabel>("L_SW_Desc")->text(), QStringLiteral("Set Communication Setting"));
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
        auto* c = find<QWidget>(t.name);
        if (t.caption) {
            // Label text or button text; any other widget gives an empty caption, which fails a
            // non-null expectation.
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
    m_dir.ctx().strings.setText(1314, QStringLiteral("DNS attivo"));
    m_dir.ctx().strings.setText(1307, QStringLiteral("Connessione Ethernet"));
    m_window.retranslate();
    EXPECT_EQ(check("CB_EthConn_Enable_DNS")->text(), QStringLiteral("DNS attivo"));
    EXPECT_EQ(find<CollapsibleSection>("CP_Ethernet_Connection")->caption(), QStringLiteral("1. Connessione Ethernet"));
}

}  // namespace
