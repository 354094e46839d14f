/*
 * Gives the command-line companion its entry point, its help texts and the streams every command
 * prints through. runCli(args, exeDir) picks the folders and fills the string table, then
 * runCli(args, ctx) matches the first argument and hands the rest to one command function, which
 * returns the exit status. Commands write through cliOut() and cliErr(), each backed by a
 * process-wide CliStream that redirectCli() points at a caller's string or back at stdout and
 * stderr. A wrong call ends in usage(), which prints on stderr and returns 2.
 */
#include "cli/Commands.h"

#include "core/AppContext.h"
#include "core/Product.h"

#include <cstdio>

namespace {

// A standard stream and, while a caller wants the output, the caller's text.
// Each QTextStream keeps its target for good: Qt's setDevice() connects to
// the device on every call and never drops the earlier connection, so one
// stream switched between a string and stdout grew by some hundred bytes a
// switch, without end in a loop that captures each run.
struct CliStream {
    explicit CliStream(FILE* file) : toFile(file) { }

    // Rebinds only toText and moves the pointer `current`; toFile is never rebound, and a null
    // `text` sends output back to the standard stream.
    void sendTo(QString* text)
    {
        // Flushes first so that text written before the switch reaches the target it was written
        // for.
        current->flush();
        toText.setString(text);
        current = text ? &toText : &toFile;
    }

    QTextStream toFile;
    QTextStream toText;
    QTextStream* current = &toFile;
};

CliStream& outStream()
{
    // A function-local static, built on first use and kept for the whole process, so every command
    // and every redirect works on the same pair of streams.
    static CliStream s(stdout);
    return s;
}

CliStream& errStream()
{
    static CliStream s(stderr);
    return s;
}

}  // namespace

// Returns the stream chosen at the time of the call; a reference held across redirectCli() still
// writes to the earlier target, so fetch it again after a redirect.
QTextStream& cliOut()
{
    return *outStream().current;
}

QTextStream& cliErr()
{
    return *errStream().current;
}

// The two arguments are independent: redirectCli(&out, nullptr) captures standard output while
// errors still go to stderr.
void redirectCli(QString* out, QString* err)
{
    outStream().sendTo(out);
    errStream().sendTo(err);
}

// The report line exists only in builds with KELVAN_WITH_REPORT, matching kCommands and the
// dispatch in runCli.
int usage()
{
    cliErr() << "usage: kelvan-cli strings [LANGUAGE]\n"
                "       kelvan-cli check PROJECT_DIR [--json]\n"
                "       kelvan-cli compile PROJECT_DIR\n"
                "       kelvan-cli inspect FILE\n"
                "       kelvan-cli job PROJECT_DIR --ip TEXT --option 0|1|2 --read-back 0|1\n"
                "       kelvan-cli iodd PROJECT_DIR OUT_DIR [--date YYYY-MM-DD]\n"
                "       kelvan-cli export PROJECT_DIR TABLE FILE.csv\n"
                "       kelvan-cli import PROJECT_DIR TABLE FILE.csv [--append]\n"
#ifdef KELVAN_WITH_REPORT
                "       kelvan-cli report PROJECT_DIR OUT.pdf|OUT.html\n"
#endif
        ;
    // Flushed so the text is out before the status is returned, whether the target is stderr or a
    // test's string.
    cliErr().flush();
    return 2;
}

namespace {

// One help entry: the name matched against the command argument, the call form shown in the
// command list, and the texts that `help COMMAND` prints.
struct CommandHelp {
    const char* name;
    const char* synopsis;
    const char* summary;
    const char* exitStatus;  // what 0, 1 and 2 mean for this command
};

// The order here is the order of the command list in `help`; each cmd function that runCli
// dispatches to has an entry, so `help NAME` works for each.
constexpr CommandHelp kCommands[] = {
    {"strings", "strings [LANGUAGE]",
     "Prints the whole string table as a language file (UTF-8, STR<n> = \xC2\xB6<text>\xC2\xB6), in\n"
     "LANGUAGE from the LANGUAGE folder (English when it is missing): the starting\n"
     "point of a translation.",
     "  0  printed\n"
     "  2  a wrong call\n"},
    {"check", "check PROJECT_DIR [--json]",
     "Runs the windows' checks on ParGen.xml and IOLink_Slave.xml, then the project\n"
     "rules, and prints every failing check and every finding with its severity.\n"
     "--json prints them as one JSON array: severity (error, iodd-error, warning),\n"
     "table (variables, input, output, communication or null), row, column (from 1,\n"
     "or null), entry (the string-table index of the message) and message.",
     "  0  nothing found, or warnings only\n"
     "  1  a failing check, an error or an IODD error\n"
     "  2  a wrong call, not a folder, or a document that cannot be read\n"},
    {"compile", "compile PROJECT_DIR", "Writes bin/bank1.bin and bin/bank2.bin as the update step does.",
     "  0  both banks written\n"
     "  1  not a folder, a document that cannot be read, or a bank not written\n"
     "  2  a wrong call\n"},
    {"inspect", "inspect FILE", "Decodes a bank1.bin or bank2.bin and verifies its checksum.",
     "  0  decoded, the checksum matches\n"
     "  1  unreadable, not a bank image, or a checksum that does not match\n"
     "  2  a wrong call\n"},
    {"job", "job PROJECT_DIR --ip TEXT --option 0|1|2 --read-back 0|1",
     "Writes Ethernet_Update.xml into the data folder (beside the program when its\n"
     "folder is writable), as the update window would.",
     "  0  the job file written\n"
     "  1  not a folder, or the job file not written\n"
     "  2  a wrong call\n"},
    {"iodd", "iodd PROJECT_DIR OUT_DIR [--date YYYY-MM-DD]",
     "Writes the IODD file into the data folder's IODD folder and its archive into\n"
     "OUT_DIR, as the IODD step does; --date fixes the date.",
     "  0  the IODD file and the archive written\n"
     "  1  refused by a failing check, an error or an IODD error (nothing written),\n"
     "     or a file that cannot be read or written\n"
     "  2  a wrong call, a wrong date or not a folder\n"},
    {"export", "export PROJECT_DIR TABLE FILE.csv",
     "Writes one table of IOLink_Slave.xml (TABLE: variables, input or output) as a\n"
     "CSV file: the attribute names, then the rows the document holds.",
     "  0  the file written\n"
     "  1  the file cannot be written\n"
     "  2  a wrong call, a wrong TABLE, not a folder, or a document that cannot be read\n"},
    {"import", "import PROJECT_DIR TABLE FILE.csv [--append]",
     "Reads a CSV file into one table of IOLink_Slave.xml (TABLE: variables, input\n"
     "or output), replacing its rows or, with --append, after its last filled row;\n"
     "prints every problem with its line and saves only when there is no error.",
     "  0  the document saved (warnings may be printed)\n"
     "  1  an error in the file or in the result (nothing saved), or a failed write\n"
     "  2  a wrong call, a wrong TABLE, not a folder, or a file that cannot be read\n"},
#ifdef KELVAN_WITH_REPORT
    {"report", "report PROJECT_DIR OUT.pdf|OUT.html",
     "Writes the commissioning report of the project (settings, tables, area map,\n"
     "findings, IODD stamp, bank checksums) as a PDF or an HTML file, by the suffix.",
     "  0  the report written\n"
     "  1  the report cannot be written\n"
     "  2  a wrong call, a wrong suffix, not a folder, or a document that cannot be read\n"},
#endif
};

// Printed under the full command list; the kCommands entries give each command's own meanings.
const char* const kExitStatus = "exit status:\n"
                                "  0  done (check: nothing found, or warnings only)\n"
                                "  1  the command failed, check found a failing check or an error, or import\n"
                                "     found an error (nothing saved)\n"
                                "  2  a wrong call (the usage is printed on stderr), or a document that\n"
                                "     cannot be read\n"
                                "kelvan-cli help COMMAND tells what each status means for that command.\n";

// Linear search with an exact, case-sensitive match; "Check" or "--version" gives nullptr.
const CommandHelp* findCommand(const QString& name)
{
    for (const CommandHelp& c : kCommands)
        if (name == QLatin1String(c.name))
            return &c;
    return nullptr;
}

// No argument prints the full help and one argument prints that command's help, both returning 0;
// more arguments or an unknown command end in usage() and status 2.
int help(const QStringList& args)
{
    if (args.size() > 1)
        return usage();
    QTextStream& out = cliOut();
    if (args.isEmpty()) {
        out << "kelvan-cli " << Product::ProgramVersion << ": the command-line companion of the "
            << Product::ProgramName << " configurator\n\n"
            << "usage: kelvan-cli COMMAND [ARGUMENTS]\n"
               "       kelvan-cli help [COMMAND] | --help | -h\n"
               "       kelvan-cli --version\n\n"
               "commands:\n";
        for (const CommandHelp& c : kCommands)
            out << "  " << c.synopsis << "\n";
        out << "\n" << kExitStatus;
    } else {
        const CommandHelp* c = findCommand(args[0]);
        if (!c)
            return usage();
        out << "usage: kelvan-cli " << c->synopsis << "\n\n" << c->summary << "\n\nexit status:\n" << c->exitStatus;
    }
    out.flush();
    return 0;
}

// Takes no further argument, so `--version x` is a wrong call.
int version(const QStringList& args)
{
    if (!args.isEmpty())
        return usage();
    cliOut() << "kelvan-cli " << Product::ProgramVersion << "\n";
    cliOut().flush();
    return 0;
}

}  // namespace

int cmdStrings(const QStringList& args, AppContext& ctx)
{
    if (args.size() > 1)
        return usage();
    // Without an argument English is taken; a language whose file cannot be loaded is reset to
    // English by loadLanguage().
    ctx.options.language = args.isEmpty() ? QStringLiteral("English") : args[0];
    ctx.loadLanguage();
    // Anything buffered in cliOut() goes out first, since the bytes below go straight to stdout
    // and would otherwise come out ahead of it.
    cliOut().flush();
    const QByteArray bytes = writeLanguageFile(ctx.strings.entries());
    // Raw bytes through stdio rather than cliOut(), so the file's encoding is written as produced;
    // redirectCli() does not capture this output.
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fflush(stdout);
    return 0;
}

int runCli(const QStringList& args, const QString& exeDir)
{
    // The messages are the windows' texts, in English.
    // The configurator's rule: beside the program unless that folder is
    // read-only, then the user's data folder (which help and the version
    // leave alone).
    AppContext ctx;
    // True for `help` and for any first argument starting with '-', unknown options such as `-x`
    // included; an empty list is not, so it copies the shipped files before printing the usage.
    const bool asksAboutItself =
        !args.isEmpty() && (args[0] == QLatin1String("help") || args[0].startsWith(QLatin1Char('-')));
    // Both branches choose the same folders; only useProgramFolder() also copies the shipped files
    // into a data folder.
    if (asksAboutItself)
        ctx.folders = Folders::forProgram(exeDir);
    else
        ctx.useProgramFolder(exeDir);
    // The built-in texts are in place before any command; `strings` loads a language file on top
    // of them.
    ctx.strings.fillDefaults();
    return runCli(args, ctx);
}

// Dispatches on the first argument with the rest passed on; inspect and export get no context.
int runCli(const QStringList& args, AppContext& ctx)
{
    if (args.isEmpty())
        return usage();
    const QString cmd = args[0];
    const QStringList rest = args.mid(1);
    if (cmd == QLatin1String("help"))
        return help(rest);
    // `--help` and `-h` take no further argument, whereas `help` takes a command name.
    if (cmd == QLatin1String("--help") || cmd == QLatin1String("-h"))
        return rest.isEmpty() ? help({}) : usage();
    if (cmd == QLatin1String("--version"))
        return version(rest);
    if (cmd == QLatin1String("strings"))
        return cmdStrings(rest, ctx);
    if (cmd == QLatin1String("check"))
        return cmdCheck(rest, ctx);
    if (cmd == QLatin1String("compile"))
        return cmdCompile(rest, ctx);
    if (cmd == QLatin1String("inspect"))
        return cmdInspect(rest);
    if (cmd == QLatin1String("job"))
        return cmdJob(rest, ctx);
    if (cmd == QLatin1String("iodd"))
        return cmdIodd(rest, ctx);
    if (cmd == QLatin1String("export"))
        return cmdExport(rest);
    if (cmd == QLatin1String("import"))
        return cmdImport(rest, ctx);
#ifdef KELVAN_WITH_REPORT
    if (cmd == QLatin1String("report"))
        return cmdReport(rest, ctx);
#endif
    // Any other first argument, an unknown option included, is a wrong call.
    return usage();
}
