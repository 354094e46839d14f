// The companion's conventions: help and version on stdout with status 0, a
// wrong call's usage on stderr with status 2, whatever the command.
#include "core/Product.h"
#include "support/CliCapture.h"
#include "support/TempExeDir.h"

#include <gtest/gtest.h>

namespace {

struct CallCase {
    QStringList args;
    int status;
    const char* outStart;  // what stdout starts with ("" when nothing is printed)
    bool usageOnStderr;
};

TEST(CliConventions, HelpVersionAndWrongCalls)
{
    const CallCase cases[] = {
        {{QStringLiteral("--help")}, 0, "kelvan-cli 1.000: the command-line companion", false},
        {{QStringLiteral("-h")}, 0, "kelvan-cli 1.000: the command-line companion", false},
        {{QStringLiteral("help")}, 0, "kelvan-cli 1.000: the command-line companion", false},
        {{QStringLiteral("help"), QStringLiteral("iodd")},
         0,
         "usage: kelvan-cli iodd PROJECT_DIR OUT_DIR [--date YYYY-MM-DD]\n\n",
         false},
        {{QStringLiteral("help"), QStringLiteral("check")}, 0, "usage: kelvan-cli check PROJECT_DIR\n\n", false},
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
        const QString call = c.args.join(QLatin1Char(' '));
        EXPECT_EQ(cli.run(c.args, dir.path()), c.status) << call.toStdString();
        const QString out = cli.out();
        const QString err = cli.err();
        if (*c.outStart) {
            EXPECT_TRUE(out.startsWith(QString::fromUtf8(c.outStart)))
                << call.toStdString() << ": " << out.toStdString();
        } else {
            EXPECT_TRUE(out.isEmpty()) << call.toStdString() << ": " << out.toStdString();
        }
        EXPECT_EQ(err.startsWith(QLatin1String("usage: kelvan-cli strings [LANGUAGE]\n")), c.usageOnStderr)
            << call.toStdString() << ": " << err.toStdString();
        if (c.status == 0) {
            EXPECT_TRUE(err.isEmpty()) << call.toStdString();
        }
    }
}

TEST(CliConventions, HelpListsEveryCommandAndTheExitStatus)
{
    TempExeDir dir;
    CliCapture cli;
    ASSERT_EQ(cli.run({QStringLiteral("--help")}, dir.path()), 0);
    const QString out = cli.out();
    for (const char* command : {"strings [LANGUAGE]", "check PROJECT_DIR", "compile PROJECT_DIR", "inspect FILE",
                                "job PROJECT_DIR --ip TEXT", "iodd PROJECT_DIR OUT_DIR"})
        EXPECT_TRUE(out.contains(QLatin1String(command))) << command;
    EXPECT_TRUE(out.contains(QLatin1String("exit status:\n  0  done")));
    EXPECT_TRUE(out.contains(QLatin1String("\n  2  a wrong call")));
    // The version is the one the program shows.
    EXPECT_TRUE(out.startsWith(QStringLiteral("kelvan-cli ") + Product::ProgramVersion + QLatin1Char(':')));
}

}  // namespace
