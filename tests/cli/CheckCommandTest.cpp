/*
 * Tests the "check" subcommand of the command-line tool against a project folder P inside a
 * temporary executable folder. The fixture runs runCli in this process, with "check" put in front
 * of the given arguments and both output streams captured into strings. Each test writes
 * ParGen.xml, IOLink_Slave.xml or both, then compares the exit status and the exact output. Status
 * 0 means no failures, even with warnings; 1 means failures; 2 means a wrong call or a document
 * that cannot be read. The last test runs the built program as a separate process.
 */
#include "cli/Commands.h"
#include "core/strings/StringTable.h"
#include "support/QtPrint.h"
#include "support/TempExeDir.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// DNS is enabled, so the secondary DNS value 256 is checked. The empty IP3 is reported as out of
// range, and 497 output bytes exceed 496.
const QByteArray kFailing =
    "<Par_Gen><Eth_Conn_Enable_DNS>1</Eth_Conn_Enable_DNS><Eth_Conn_Secondary_DNS2>256</Eth_Conn_Secondary_DNS2>"
    "<EtherNetIP_IP3></EtherNetIP_IP3><EtherNetIP_GAT1>999</EtherNetIP_GAT1>"
    "<EtherNetIP_NB_Output>497</EtherNetIP_NB_Output></Par_Gen>";

// The failures of kFailing: the gateway is off, so its byte is not checked.
const QString kFailingOut = QStringLiteral("Error Secondary DNS!! DNS 2 must be between 0 and 255\n"
                                           "Error EtherNet/IP!! IP Address 3 must be between 0 and 255\n"
                                           "Error EtherNet/IP!! Number Byte Output must be between 0 and 496\n");

// Runs the command in this process with its output captured.
class CheckCommand : public ::testing::Test {
protected:
    // The captured streams are released in TearDown, so later code prints normally again.
    void SetUp() override
    {
        project_ = dir_.makeProject(QStringLiteral("P"));
        redirectCli(&out_, &err_);
    }
    void TearDown() override { redirectCli(nullptr, nullptr); }
    int run(const QStringList& args)
    {
        // Both strings are cleared so that each expectation sees only its own run's output.
        out_.clear();
        err_.clear();
        QStringList all {QStringLiteral("check")};
        all << args;
        return runCli(all, dir_.path());
    }

    TempExeDir dir_;
    QString project_;
    QString out_;
    QString err_;
};

TEST_F(CheckCommand, ProjectWithoutDocumentsPasses)
{
    // A project with neither document passes and prints nothing.
    EXPECT_EQ(run({project_}), 0);
    EXPECT_EQ(out_, QString());
}

TEST_F(CheckCommand, PrintsEveryFailureNotOnlyTheFirst)
{
    dir_.write(QStringLiteral("PROJECTS/P/ParGen.xml"), kFailing);
    EXPECT_EQ(run({project_}), 1);
    EXPECT_EQ(out_, kFailingOut);
}

TEST_F(CheckCommand, NetworkWarningsAreListedAndDoNotFail)
{
    // Without DHCP: a mask with a hole, a broadcast address as the device's,
    // and a name no host may carry.
    dir_.write(QStringLiteral("PROJECTS/P/ParGen.xml"),
               "<Par_Gen><Eth_Conn_Device_Name>Line 1 GW #1</Eth_Conn_Device_Name>"
               "<EtherNetIP_IP4>255</EtherNetIP_IP4><EtherNetIP_SM2>0</EtherNetIP_SM2></Par_Gen>");
    EXPECT_EQ(run({project_}), 0);
    EXPECT_EQ(out_, QStringLiteral("Warning: The device name \"Line 1 GW #1\" is not a valid host name (letters, "
                                   "digits and hyphens; parts of 1 to 63 characters between dots, none starting or "
                                   "ending with a hyphen)\n"
                                   "Warning: The subnet mask 255.0.255.0 is not a run of ones followed by zeros\n"));

    // After the failing checks; the failures alone decide the status.
    dir_.write(QStringLiteral("PROJECTS/P/ParGen.xml"),
               "<Par_Gen><EtherNetIP_IP4>0</EtherNetIP_IP4><EtherNetIP_NB_Input>500</EtherNetIP_NB_Input></Par_Gen>");
    EXPECT_EQ(run({project_}), 1);
    EXPECT_EQ(out_, QStringLiteral("Error EtherNet/IP!! Number Byte Input must be between 0 and 496\n"
                                   "Warning: The IP address 192.168.0.0 is the network address of its subnet\n"));
}

TEST_F(CheckCommand, WrongCallsAndUnreadableFile)
{
    // No arguments, two folders, or a path that is not a folder each give status 2.
    EXPECT_EQ(run({}), 2);
    EXPECT_TRUE(err_.contains(QStringLiteral("kelvan-cli check PROJECT_DIR")));
    EXPECT_EQ(run({project_, project_}), 2);
    EXPECT_EQ(run({project_ + QStringLiteral("/nothing")}), 2);
    EXPECT_EQ(out_, QString());

    // A truncated document gives status 2, with its path and line number at the start of stderr.
    dir_.write(QStringLiteral("PROJECTS/P/ParGen.xml"), "<Par_Gen><EtherNetIP_IP1>");
    EXPECT_EQ(run({project_}), 2);
    EXPECT_TRUE(err_.startsWith(project_ + QStringLiteral("/ParGen.xml: line 1: "))) << err_.toStdString();
    EXPECT_EQ(out_, QString());
}

// Two variables, each one byte at `read` in the read area: the second row's
// cells given.
QByteArray slaveDoc(const char* secondIndex, const char* secondLength, const char* secondRead)
{
    // Row A has Index 100, 8 bits, read at byte 10, that is, bits 80..87. A second row also read
    // at byte 10 overlaps it, and one read at 11 does not.
    return QByteArray("<IOLinkSlave><Variables>"
                      "<row Enable=\"Y\" Index=\"100\" Name=\"A\" Access=\"Read Only\" Length=\"8\" Gradient=\"1\""
                      " Offset=\"0\" UnitCode=\"1000\" DefaultValue=\"0\" PositionRead=\"10\" StartBitRead=\"0\""
                      " PositionWrite=\"10\" StartBitWrite=\"0\"/>"
                      "<row Enable=\"Y\" Index=\"") +
           secondIndex + "\" Name=\"B\" Access=\"Read Only\" Length=\"" + secondLength +
           "\" Gradient=\"1\" Offset=\"0\" UnitCode=\"1000\" DefaultValue=\"0\" PositionRead=\"" + secondRead +
           "\" StartBitRead=\"0\" PositionWrite=\"20\" StartBitWrite=\"0\"/>"
           "</Variables></IOLinkSlave>";
}

// The rules' findings follow the checks' failures, each with its severity;
// only warnings pass.
TEST_F(CheckCommand, PrintsTheRulesFindingsWithTheirSeverity)
{
    // The last case removes row 1's Access, so the window check and a rule both report it. Index
    // 59 falls below the window's range of 60..65535.
    const struct {
        const char* name;
        QByteArray doc;
        int status;
        const char* out;
    } cases[] = {
        {"clean", slaveDoc("101", "8", "11"), 0, ""},
        {"warning", slaveDoc("101", "8", "10"), 0,
         "Warning: Variables, row 2: its read bits 80..87 overlap those of row 1\n"},
        {"IODD error", slaveDoc("101", "70", "11"), 1,
         "IODD error: Variables, row 2: Length 70 is over 64 bits and not a whole number of octets: no IODD datatype "
         "holds it\n"},
        {"error", slaveDoc("100", "8", "10"), 1,
         "Error: Variables, row 2: Index 100 is also the Index of row 1\n"
         "Warning: Variables, row 2: its read bits 80..87 overlap those of row 1\n"},
        {"window failure and error", slaveDoc("59", "8", "11").replace("Name=\"A\" Access=\"Read Only\"", "Name=\"A\""),
         1,
         "Error row 1!! [Variables] Access Cannot be Empty\n"
         "Error row 2!! [Variables] Index must be between 60 and 65535\n"
         "Error: Variables, row 1: Access \"\" is not one of Read Only, Write Only, Read Write\n"},
    };
    for (const auto& c : cases) {
        // Names the case in any failure message from this pass.
        SCOPED_TRACE(c.name);
        dir_.write(QStringLiteral("PROJECTS/P/IOLink_Slave.xml"), c.doc);
        EXPECT_EQ(run({project_}), c.status) << err_.toStdString();
        EXPECT_EQ(out_, QString::fromUtf8(c.out));
    }
}

// --json: the same findings for scripts, each with its place and the
// string-table entry of its text, and the same exit status.
TEST_F(CheckCommand, JsonGivesEachFindingWithItsPlaceAndEntry)
{
    // Each object's keys appear in alphabetical order. Communication findings have null row and
    // column. The case with an empty "out" is checked only for the iodd-error severity.
    const struct {
        const char* name;
        QByteArray parGen;
        QByteArray slave;
        int status;
        const char* out;
    } cases[] = {
        {"nothing", {}, {}, 0, "[]\n"},
        {"communication",
         kFailing,
         {},
         1,
         "[{\"column\":null,\"entry\":1410,\"message\":\"Error Secondary DNS!! DNS 2 must be between 0 and 255\","
         "\"row\":null,\"severity\":\"error\",\"table\":\"communication\"},"
         "{\"column\":null,\"entry\":1154,\"message\":\"Error EtherNet/IP!! IP Address 3 must be between 0 and 255\","
         "\"row\":null,\"severity\":\"error\",\"table\":\"communication\"},"
         "{\"column\":null,\"entry\":1166,\"message\":\"Error EtherNet/IP!! Number Byte Output must be between 0 and "
         "496\",\"row\":null,\"severity\":\"error\",\"table\":\"communication\"}]\n"},
        {"warning only",
         {},
         slaveDoc("101", "8", "10"),
         0,
         "[{\"column\":10,\"entry\":1868,\"message\":\"Variables, row 2: its read bits 80..87 overlap those of row "
         "1\",\"row\":2,\"severity\":\"warning\",\"table\":\"variables\"}]\n"},
        {"IODD error", {}, slaveDoc("101", "70", "11"), 1, ""},
        {"window failures and an error",
         {},
         slaveDoc("59", "8", "11").replace("Name=\"A\" Access=\"Read Only\"", "Name=\"A\""),
         1,
         "[{\"column\":4,\"entry\":1796,\"message\":\"Error row 1!! [Variables] Access Cannot be Empty\",\"row\":1,"
         "\"severity\":\"error\",\"table\":\"variables\"},"
         "{\"column\":2,\"entry\":1794,\"message\":\"Error row 2!! [Variables] Index must be between 60 and 65535\","
         "\"row\":2,\"severity\":\"error\",\"table\":\"variables\"},"
         "{\"column\":4,\"entry\":1860,\"message\":\"Variables, row 1: Access \\\"\\\" is not one of Read Only, Write "
         "Only, Read Write\",\"row\":1,\"severity\":\"error\",\"table\":\"variables\"}]\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both documents are removed first so that no file is left over from an earlier case.
        QFile::remove(project_ + QStringLiteral("/ParGen.xml"));
        QFile::remove(project_ + QStringLiteral("/IOLink_Slave.xml"));
        if (!c.parGen.isEmpty())
            dir_.write(QStringLiteral("PROJECTS/P/ParGen.xml"), c.parGen);
        if (!c.slave.isEmpty())
            dir_.write(QStringLiteral("PROJECTS/P/IOLink_Slave.xml"), c.slave);
        EXPECT_EQ(run({project_, QStringLiteral("--json")}), c.status) << err_.toStdString();
        if (*c.out)
            EXPECT_EQ(out_, QString::fromUtf8(c.out));
        else
            EXPECT_TRUE(out_.contains(QLatin1String("\"severity\":\"iodd-error\""))) << out_.toStdString();
        EXPECT_EQ(err_, QString());
    }
    // --json before the folder, and its wrong calls.
    EXPECT_EQ(run({QStringLiteral("--json"), project_}), 1);
    EXPECT_EQ(run({QStringLiteral("--json")}), 2);
    // A lone --json is a wrong call: status 2 with usage text on stderr.
    EXPECT_TRUE(err_.startsWith(QLatin1String("usage: kelvan-cli strings")));
    EXPECT_EQ(run({QStringLiteral("--json"), project_ + QStringLiteral("/nothing")}), 2);
    // A path that is not a folder is named in the error, which ends with ": not a folder".
    EXPECT_EQ(err_, project_ + QStringLiteral("/nothing: not a folder\n"));
    EXPECT_EQ(out_, QString());
}

// The real program: its table is filled by the command itself.
TEST(CheckCommandProgram, PrintsTheWindowsTexts)
{
    // Runs the built kelvan-cli with up to 30 s to finish. Its stderr is printed if the status
    // does not match.
    TempExeDir dir;
    const QString project = dir.makeProject(QStringLiteral("P"));
    dir.write(QStringLiteral("PROJECTS/P/ParGen.xml"), kFailing);
    QProcess p;
    p.start(QStringLiteral(KELVAN_BIN_DIR "/kelvan-cli"), {QStringLiteral("check"), project});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 1) << p.readAllStandardError().constData();
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()), kFailingOut);
}

}  // namespace
