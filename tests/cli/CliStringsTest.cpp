/*
 * Runs the real kelvan-cli from a copy in a temporary folder and checks its strings command. With
 * no argument it prints the English table, and reading that text back through
 * StringTable::applyText gives the same entries as fillDefaults. With a language it prints that
 * language's file from the LANGUAGE folder beside the copy, or English when no such file exists.
 * Wrong calls give status 2, the usage on stderr and nothing on stdout.
 */
#include "cli/Commands.h"
#include "core/Conversions.h"
#include "core/strings/StringTable.h"
#include "support/TempExeDir.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Runs the real kelvan-cli; returns exit status, stdout and stderr.
struct CliRun {
    int status;
    QByteArray out;
    QByteArray err;
};

// Copies the program into exeDir only when no copy is there yet, so several calls in one folder
// share one copy. A run that does not exit normally reports -1, which no case expects.
CliRun cli(const QStringList& args, const QString& exeDir)
{
    // The companion reads LANGUAGE beside itself: run a copy from exeDir.
    const QString exe = exeDir + QStringLiteral("/kelvan-cli");
    if (!QFile::exists(exe))
        QFile::copy(QStringLiteral(KELVAN_BIN_DIR "/kelvan-cli"), exe);
    QProcess p;
    p.start(exe, args);
    p.waitForFinished(30000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

TEST(CliStrings, PrintsTheEnglishTableThatReadsBackTheSame)
{
    TempExeDir dir;
    const CliRun r = cli({QStringLiteral("strings")}, dir.path());
    ASSERT_EQ(r.status, 0) << r.err.constData();
    // Each line is "STRn = ", then the text between pilcrow marks (UTF-8 bytes C2 B6), then CR LF.
    // The literal is split because a hex escape takes every hex digit after it, and "\xB6Be" would
    // run into "Be".
    EXPECT_TRUE(r.out.startsWith("STR0 = \xC2\xB6"
                                 "Begin\xC2\xB6\r\n"));
    EXPECT_TRUE(r.out.contains("STR9 = \xC2\xB6None Configuration Opened \xC2\xB6\r\n"));
    EXPECT_TRUE(r.out.endsWith("STR5499 = \xC2\xB6 \xC2\xB6\r\n"));
    // There is one newline per entry, so the count must equal the table size.
    EXPECT_EQ(r.out.count('\n'), StringTable::kSize);

    // Read back over a table of other texts: every entry comes back.
    StringTable table;
    table.fillDefaults();
    // Every entry is set to "x" first, so any entry the printed text failed to restore would still
    // read "x".
    for (int i = 0; i < StringTable::kSize; ++i)
        table.setText(i, QStringLiteral("x"));
    table.applyText(r.out);
    StringTable english;
    english.fillDefaults();
    EXPECT_EQ(table.entries(), english.entries());
}

TEST(CliStrings, NamedLanguageAndFallback)
{
    TempExeDir dir;
    dir.write(QStringLiteral("LANGUAGE/Italian.lng"), "STR0 = Inizio\r\n");
    const CliRun it = cli({QStringLiteral("strings"), QStringLiteral("Italian")}, dir.path());
    ASSERT_EQ(it.status, 0);
    EXPECT_TRUE(it.out.startsWith("STR0 = \xC2\xB6Inizio\xC2\xB6\r\n"));
    // A language with no file beside the copy still succeeds, and falls back to the English texts.
    const CliRun missing = cli({QStringLiteral("strings"), QStringLiteral("Klingon")}, dir.path());
    ASSERT_EQ(missing.status, 0);
    EXPECT_TRUE(missing.out.startsWith("STR0 = \xC2\xB6"
                                       "Begin\xC2\xB6\r\n"));
}

TEST(CliStrings, WrongCallsGiveUsageAndStatus2)
{
    TempExeDir dir;
    for (const QStringList& args :
         {QStringList {}, QStringList {QStringLiteral("nonsense")},
          QStringList {QStringLiteral("strings"), QStringLiteral("a"), QStringLiteral("b")}}) {
        const CliRun r = cli(args, dir.path());
        EXPECT_EQ(r.status, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.startsWith("usage: kelvan-cli")) << args.join(' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
}

}  // namespace
