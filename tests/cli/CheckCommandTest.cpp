#include "cli/Commands.h"
#include "core/strings/StringTable.h"
#include "support/TempExeDir.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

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
    void SetUp() override
    {
        project_ = dir_.makeProject(QStringLiteral("P"));
        redirectCli(&out_, &err_);
    }
    void TearDown() override { redirectCli(nullptr, nullptr); }
    int run(const QStringList& args)
    {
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
    EXPECT_EQ(run({project_}), 0);
    EXPECT_EQ(out_, QString());
}

TEST_F(CheckCommand, PrintsEveryFailureNotOnlyTheFirst)
{
    dir_.write(QStringLiteral("PROJECTS/P/ParGen.xml"), kFailing);
    EXPECT_EQ(run({project_}), 1);
    EXPECT_EQ(out_, kFailingOut);
}

TEST_F(CheckCommand, WrongCallsAndUnreadableFile)
{
    EXPECT_EQ(run({}), 2);
    EXPECT_TRUE(err_.contains(QStringLiteral("kelvan-cli check PROJECT_DIR")));
    EXPECT_EQ(run({project_, project_}), 2);
    EXPECT_EQ(run({project_ + QStringLiteral("/nothing")}), 2);
    EXPECT_EQ(out_, QString());

    dir_.write(QStringLiteral("PROJECTS/P/ParGen.xml"), "<Par_Gen><EtherNetIP_IP1>");
    EXPECT_EQ(run({project_}), 2);
    EXPECT_TRUE(err_.startsWith(project_ + QStringLiteral("/ParGen.xml: line 1: "))) << err_.toStdString();
    EXPECT_EQ(out_, QString());
}

// The real program: its table is filled by the command itself.
TEST(CheckCommandProgram, PrintsTheWindowsTexts)
{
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
