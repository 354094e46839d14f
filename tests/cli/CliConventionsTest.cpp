// The companion's conventions: help and version on stdout with status 0, a
// wrong call's usage on stderr with status 2, whatever the command.
#include "core/Product.h"
#include "support/CliCapture.h"
#include "support/TempExeDir.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

// One call of the companion and what it must give back: the exit status, how stdout starts, and
// whether stderr starts with the usage.
struct CallCase {
    QStringList args;
    int status;
    const char* outStart;  // what stdout starts with ("" when nothing is printed)
    // True when stderr must start with the usage's first line. False means it must not start with
    // it, and the loop checks that as strictly as the true case.
    bool usageOnStderr;
};

// Runs every case through one CliCapture. Its run returns the exit status, and its out() and err()
// then hold that call's two streams.
TEST(CliConventions, HelpVersionAndWrongCalls)
{
    // The first six calls succeed. The three help spellings print the same opening line, "help
    // COMMAND" prints that command's usage and a blank line, and --version prints only the name
    // and version. Every other call is wrong and must give status 2, nothing on stdout and the
    // usage on stderr. These are: no arguments, an unknown command, help for an unknown command,
    // an extra argument after help, --help or --version, and a command with too few or too many
    // arguments.
    const CallCase cases[] = {
        {{QStringLiteral("--help")}, 0, "kelvan-cli 1.000: the command-line companion", false},
        {{QStringLiteral("-h")}, 0, "kelvan-cli 1.000: the command-line companion", false},
        {{QStringLiteral("help")}, 0, "kelvan-cli 1.000: the command-line companion", false},
        {{QStringLiteral("help"), QStringLiteral("iodd")},
         0,
         "usage: kelvan-cli iodd PROJECT_DIR OUT_DIR [--date YYYY-MM-DD]\n\n",
         false},
        {{QStringLiteral("help"), QStringLiteral("check")},
         0,
         "usage: kelvan-cli check PROJECT_DIR [--json]\n\n",
         false},
        {{QStringLiteral("--version")}, 0, "kelvan-cli 1.000\n", false},
        {{}, 2, "", true},
        {{QStringLiteral("nonsense")}, 2, "", true},
        {{QStringLiteral("help"), QStringLiteral("nonsense")}, 2, "", true},
        {{QStringLiteral("help"), QStringLiteral("iodd"), QStringLiteral("x")}, 2, "", true},
        {{QStringLiteral("--help"), QStringLiteral("x")}, 2, "", true},
        {{QStringLiteral("--version"), QStringLiteral("x")}, 2, "", true},
        {{QStringLiteral("check")}, 2, "", true},
        {{QStringLiteral("inspect"), QStringLiteral("a"), QStringLiteral("b")}, 2, "", true},
    };
    TempExeDir dir;
    CliCapture cli;
    for (const CallCase& c : cases) {
        // Joined with spaces for the failure messages, so a failing case can be told apart; the
        // empty call shows as an empty string.
        const QString call = c.args.join(QLatin1Char(' '));
        EXPECT_EQ(cli.run(c.args, dir.path()), c.status) << call.toStdString();
        const QString out = cli.out();
        const QString err = cli.err();
        // An empty outStart cannot go through startsWith, since every string starts with "". Here
        // it means that stdout must be empty.
        if (*c.outStart) {
            EXPECT_TRUE(out.startsWith(QString::fromUtf8(c.outStart)))
                << call.toStdString() << ": " << out.toStdString();
        } else {
            EXPECT_TRUE(out.isEmpty()) << call.toStdString() << ": " << out.toStdString();
        }
        // Compares the result with usageOnStderr both ways: a successful call must not print the
        // usage, and a wrong call must print it first.
        EXPECT_EQ(err.startsWith(QLatin1String("usage: kelvan-cli strings [LANGUAGE]\n")), c.usageOnStderr)
            << call.toStdString() << ": " << err.toStdString();
        // A successful call must leave stderr empty altogether, not merely free of the usage.
        if (c.status == 0) {
            EXPECT_TRUE(err.isEmpty()) << call.toStdString();
        }
    }
}

// Checks the full help text: every command with its first arguments and the exit-status legend.
// The version comes from Product::ProgramVersion rather than a literal, so the check follows the
// program's version.
TEST(CliConventions, HelpListsEveryCommandAndTheExitStatus)
{
    TempExeDir dir;
    CliCapture cli;
    ASSERT_EQ(cli.run({QStringLiteral("--help")}, dir.path()), 0);
    const QString out = cli.out();
    // Only containment is checked, so this fixes neither the order of the commands nor their
    // trailing options.
    for (const char* command : {"strings [LANGUAGE]", "check PROJECT_DIR", "compile PROJECT_DIR", "inspect FILE",
                                "job PROJECT_DIR --ip TEXT", "iodd PROJECT_DIR OUT_DIR"})
        EXPECT_TRUE(out.contains(QLatin1String(command))) << command;
    // The legend's first line must follow its heading directly, and the line for status 2 must
    // begin a line of its own.
    EXPECT_TRUE(out.contains(QLatin1String("exit status:\n  0  done")));
    EXPECT_TRUE(out.contains(QLatin1String("\n  2  a wrong call")));
    // The version is the one the program shows.
    EXPECT_TRUE(out.startsWith(QStringLiteral("kelvan-cli ") + Product::ProgramVersion + QLatin1Char(':')));
}

// The real program, with its real streams: each call's whole stdout, stderr
// and exit status.
TEST(CliConventions, TheProgramsStreamsAndExitStatus)
{
    // The folder only supplies paths for the cases; the program itself is started from
    // KELVAN_BIN_DIR.
    TempExeDir dir;
    const QString project = dir.makeProject(QStringLiteral("P"));
    // A path inside the folder that is never created, used for the "not a folder" answers.
    const QString missing = dir.file(QStringLiteral("missing"));
    const QString bank = dir.file(QStringLiteral("bank1.bin"));
    // Content that is no bank image, so inspect answers with status 1 and names the file.
    dir.write(QStringLiteral("bank1.bin"), "not a bank");
    // The whole usage, compared byte for byte with stderr, so any change to a usage line has to be
    // made here as well. The report line is added only in builds with KELVAN_WITH_REPORT.
    QString usage = QStringLiteral("usage: kelvan-cli strings [LANGUAGE]\n"
                                   "       kelvan-cli check PROJECT_DIR [--json]\n"
                                   "       kelvan-cli compile PROJECT_DIR\n"
                                   "       kelvan-cli inspect FILE\n"
                                   "       kelvan-cli job PROJECT_DIR --ip TEXT --option 0|1|2 --read-back 0|1\n"
                                   "       kelvan-cli iodd PROJECT_DIR OUT_DIR [--date YYYY-MM-DD]\n"
                                   "       kelvan-cli export PROJECT_DIR TABLE FILE.csv\n"
                                   "       kelvan-cli import PROJECT_DIR TABLE FILE.csv [--append]\n");
#ifdef KELVAN_WITH_REPORT
    // The widget-free build has no report.
    usage += QStringLiteral("       kelvan-cli report PROJECT_DIR OUT.pdf|OUT.html\n");
#endif
    // Each stream is compared whole, and an empty QString means the stream must be empty. A
    // project without findings prints nothing for check, and "[]" with --json. A missing folder
    // gives status 2 for check and iodd but 1 for compile. A date of the right form that is no
    // real day (February 30) is refused. A misspelt option, and a job call without --option and
    // --read-back, both get the full usage.
    const struct {
        QStringList args;
        QString out;
        QString err;
        int status;
    } cases[] = {
        {{QStringLiteral("--version")}, QStringLiteral("kelvan-cli 1.000\n"), {}, 0},
        {{QStringLiteral("help"), QStringLiteral("inspect")},
         QStringLiteral("usage: kelvan-cli inspect FILE\n\n"
                        "Decodes a bank1.bin or bank2.bin and verifies its checksum.\n\n"
                        "exit status:\n"
                        "  0  decoded, the checksum matches\n"
                        "  1  unreadable, not a bank image, or a checksum that does not match\n"
                        "  2  a wrong call\n"),
         {},
         0},
        {{QStringLiteral("check"), project}, {}, {}, 0},
        {{QStringLiteral("check"), project, QStringLiteral("--json")}, QStringLiteral("[]\n"), {}, 0},
        {{QStringLiteral("check"), missing, QStringLiteral("--json")},
         {},
         missing + QStringLiteral(": not a folder\n"),
         2},
        {{QStringLiteral("check"), project, QStringLiteral("--jsn")}, {}, usage, 2},
        {{QStringLiteral("inspect"), bank},
         {},
         bank + QStringLiteral(": neither a bank1.bin nor a bank2.bin image\n"),
         1},
        {{QStringLiteral("compile"), missing}, {}, missing + QStringLiteral(": not a folder\n"), 1},
        {{QStringLiteral("iodd"), project, missing}, {}, missing + QStringLiteral(": not a folder\n"), 2},
        {{QStringLiteral("iodd"), project, project, QStringLiteral("--date"), QStringLiteral("2024-02-30")},
         {},
         QStringLiteral("2024-02-30: not a date of the form YYYY-MM-DD\n"),
         2},
        {{QStringLiteral("job"), project, QStringLiteral("--ip"), QStringLiteral("1.2.3.4")}, {}, usage, 2},
        {{}, {}, usage, 2},
    };
    for (const auto& c : cases) {
        const std::string call = c.args.join(QLatin1Char(' ')).toStdString();
        QProcess p;
        // Started with the test's own environment and working folder.
        p.start(QStringLiteral(KELVAN_BIN_DIR "/kelvan-cli"), c.args);
        // ASSERT stops the test when the program has not ended within 30 seconds, so no half-read
        // streams are compared.
        ASSERT_TRUE(p.waitForFinished(30000)) << call;
        // A crash also leaves an exit code; requiring a normal exit keeps a crash from passing as
        // a status.
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << call;
        EXPECT_EQ(p.exitCode(), c.status) << call;
        EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()), c.out) << call;
        EXPECT_EQ(QString::fromUtf8(p.readAllStandardError()), c.err) << call;
    }
}

}  // namespace
