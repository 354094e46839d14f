// kelvan-cli report PROJECT_DIR OUT.pdf|OUT.html: the commissioning report,
// its wrong calls and errors, and the real program on a bare terminal.
#include "report/ReportTestSupport.h"

#include "cli/Commands.h"
#include "support/CliCapture.h"
#include "support/IoddTestSupport.h"
#include "support/TempExeDir.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

using namespace ReportTest;

namespace {

// Each test gets a program folder with a project Tank filled from the "full" fixture. cap_ serves
// every run, and each run replaces what out() and err() hold.
class ReportCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        project_ = exe_.makeProject(QStringLiteral("Tank"));
        copyFixture(QStringLiteral("full"), project_);
    }
    int run(const QStringList& args) { return cap_.run(QStringList {QStringLiteral("report")} + args, exe_.path()); }

    TempExeDir exe_;
    QString project_;
    CliCapture cap_;
};

TEST_F(ReportCli, WritesPdfOrHtmlBySuffixWithTheIoddStamp)
{
    // makeOutputs produces the outputs for the date and returns the CRC that both reports must
    // show as their stamp.
    const quint32 crc = makeOutputs(exe_.ctx(), QStringLiteral("2024-01-31"));
    const QString pdf = exe_.file(QStringLiteral("Tank.pdf"));
    const QString html = exe_.file(QStringLiteral("Tank.html"));
    // The suffix alone picks the format.
    ASSERT_EQ(run({project_, pdf}), 0) << cap_.err().toStdString();
    EXPECT_EQ(cap_.out(), pdf + QLatin1Char('\n'));
    EXPECT_EQ(cap_.err(), QString());
    ASSERT_EQ(run({project_, html}), 0) << cap_.err().toStdString();
    EXPECT_EQ(cap_.out(), html + QLatin1Char('\n'));
    // Both texts are simplified, so line breaks and runs of spaces in either format do not matter.
    for (const QString& text : {pdfText(pdf).simplified(), htmlText(IoddTest::read(html)).simplified()}) {
        EXPECT_TRUE(text.contains(QStringLiteral("Project Tank")));
        EXPECT_TRUE(text.contains(QStringLiteral("CRC stamp ") + QString::number(crc)));
        EXPECT_TRUE(text.contains(QStringLiteral("Setpoint")));
    }
}

TEST_F(ReportCli, WrongCallsAndErrorsWriteNothing)
{
    struct Case {
        QStringList args;
        int status;
        QString err;  // the start of stderr
    };
    const QString out = exe_.file(QStringLiteral("r.pdf"));
    const QString missing = exe_.file(QStringLiteral("none"));
    const QString noFolder = exe_.file(QStringLiteral("gone/r.pdf"));
    // Only the usage's first words are kept, since the cases compare the start of stderr.
    const QString usage = QStringLiteral("usage: kelvan-cli strings");
    // Wrong calls give status 2: a wrong argument count, a suffix other than .pdf or .html (no
    // suffix counts too), or a missing project. An output whose folder does not exist gives status
    // 1. For that one only the path and ": " are checked, since the rest of the message comes from
    // the system.
    const Case cases[] = {
        {{}, 2, usage},
        {{project_}, 2, usage},
        {{project_, out, QStringLiteral("x")}, 2, usage},
        {{project_, exe_.file(QStringLiteral("r.txt"))},
         2,
         exe_.file(QStringLiteral("r.txt")) + QStringLiteral(": a report is written as a .pdf or a .html file\n")},
        {{project_, exe_.file(QStringLiteral("r"))},
         2,
         exe_.file(QStringLiteral("r")) + QStringLiteral(": a report is written as a .pdf or a .html file\n")},
        {{missing, out}, 2, missing + QStringLiteral(": not a folder\n")},
        {{project_, noFolder}, 1, noFolder + QStringLiteral(": ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        EXPECT_EQ(run(c.args), c.status);
        EXPECT_TRUE(cap_.err().startsWith(c.err)) << cap_.err().toStdString();
        EXPECT_EQ(cap_.out(), QString());
    }
    // The command in the usage and in the help.
    EXPECT_EQ(run({}), 2);
    // The usage carries the report line, and the help lists the command as well.
    EXPECT_TRUE(cap_.err().contains(QStringLiteral("       kelvan-cli report PROJECT_DIR OUT.pdf|OUT.html\n")));
    EXPECT_EQ(cap_.run({QStringLiteral("--help")}, exe_.path()), 0);
    EXPECT_TRUE(cap_.out().contains(QStringLiteral("  report PROJECT_DIR OUT.pdf|OUT.html\n")));

    // A document that is not well-formed cannot be read: status 2.
    exe_.write(QStringLiteral("PROJECTS/Tank/IOLink_Slave.xml"), "<IOLinkSlave>");
    // A project whose document is not well-formed gives status 2, names the document, and writes
    // no report.
    EXPECT_EQ(run({project_, out}), 2);
    EXPECT_TRUE(cap_.err().startsWith(project_ + QStringLiteral("/IOLink_Slave.xml: "))) << cap_.err().toStdString();
    EXPECT_FALSE(QFile::exists(out));
}

// The real program makes its own GUI application for the report, offscreen
// when no display is named, and says nothing on stderr when it works, also
// in a session without a runtime folder.
TEST_F(ReportCli, RealProgramWorksWithoutADisplay)
{
    const QString pdf = exe_.file(QStringLiteral("real.pdf"));
    QProcess p;
    // No platform or display is named, so the program has to choose offscreen by itself. Even
    // without XDG_RUNTIME_DIR, stderr must stay empty.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(KELVAN_BIN_DIR "/kelvan-cli"), {QStringLiteral("report"), project_, pdf});
    // A report through a GUI application gets 60 seconds, twice the other calls' wait.
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(p.readAllStandardError(), QByteArray());
    // The printed path, as bytes in the file-name encoding, followed by one newline.
    EXPECT_EQ(p.readAllStandardOutput(), QFile::encodeName(pdf) + '\n');
    EXPECT_GE(pdfPages(pdf), 1);
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("Setpoint")));
}

}  // namespace
