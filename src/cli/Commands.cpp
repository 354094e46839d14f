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

    void sendTo(QString* text)
    {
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
    static CliStream s(stdout);
    return s;
}

CliStream& errStream()
{
    static CliStream s(stderr);
    return s;
}

}  // namespace

QTextStream& cliOut()
{
    return *outStream().current;
}

QTextStream& cliErr()
{
    return *errStream().current;
}

void redirectCli(QString* out, QString* err)
{
    outStream().sendTo(out);
    errStream().sendTo(err);
}

int usage()
{
    cliErr() << "usage: kelvan-cli strings [LANGUAGE]\n"
                "       kelvan-cli check PROJECT_DIR\n"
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
    cliErr().flush();
    return 2;
}

namespace {

struct CommandHelp {
    const char* name;
    const char* synopsis;
    const char* summary;
};

constexpr CommandHelp kCommands[] = {
    {"strings", "strings [LANGUAGE]",
     "Prints the whole string table as a language file (UTF-8, STR<n> = \xC2\xB6<text>\xC2\xB6), in\n"
     "LANGUAGE from the LANGUAGE folder beside the program (English when it is\n"
     "missing): the starting point of a translation."},
    {"check", "check PROJECT_DIR",
     "Runs the windows' checks on ParGen.xml and IOLink_Slave.xml, then the project\n"
     "rules, and prints every failing check and every finding with its severity."},
    {"compile", "compile PROJECT_DIR", "Writes bin/bank1.bin and bin/bank2.bin as the update step does."},
    {"inspect", "inspect FILE", "Decodes a bank1.bin or bank2.bin and verifies its checksum."},
    {"job", "job PROJECT_DIR --ip TEXT --option 0|1|2 --read-back 0|1",
     "Writes Ethernet_Update.xml beside the program, as the update window would."},
    {"iodd", "iodd PROJECT_DIR OUT_DIR [--date YYYY-MM-DD]",
     "Writes the IODD file into the IODD folder beside the program and its archive\n"
     "into OUT_DIR, as the IODD step does; --date fixes the date."},
    {"export", "export PROJECT_DIR TABLE FILE.csv",
     "Writes one table of IOLink_Slave.xml (TABLE: variables, input or output) as a\n"
     "CSV file: the attribute names, then the rows the document holds."},
    {"import", "import PROJECT_DIR TABLE FILE.csv [--append]",
     "Reads a CSV file into one table of IOLink_Slave.xml (TABLE: variables, input\n"
     "or output), replacing its rows or, with --append, after its last filled row;\n"
     "prints every problem with its line and saves only when there is no error."},
#ifdef KELVAN_WITH_REPORT
    {"report", "report PROJECT_DIR OUT.pdf|OUT.html",
     "Writes the commissioning report of the project (settings, tables, area map,\n"
     "findings, IODD stamp, bank checksums) as a PDF or an HTML file, by the suffix."},
#endif
};

const char* const kExitStatus = "exit status:\n"
                                "  0  done (check: nothing found, or warnings only)\n"
                                "  1  the command failed, check found a failing check or an error, or import\n"
                                "     found an error (nothing saved)\n"
                                "  2  a wrong call (the usage is printed on stderr), or a document that\n"
                                "     cannot be read\n";

const CommandHelp* findCommand(const QString& name)
{
    for (const CommandHelp& c : kCommands)
        if (name == QLatin1String(c.name))
            return &c;
    return nullptr;
}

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
        out << "usage: kelvan-cli " << c->synopsis << "\n\n" << c->summary << "\n\n" << kExitStatus;
    }
    out.flush();
    return 0;
}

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
    ctx.options.language = args.isEmpty() ? QStringLiteral("English") : args[0];
    ctx.loadLanguage();
    cliOut().flush();
    const QByteArray bytes = writeLanguageFile(ctx.strings.entries());
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fflush(stdout);
    return 0;
}

int runCli(const QStringList& args, const QString& exeDir)
{
    // The messages are the windows' texts, in English.
    AppContext ctx(exeDir);
    ctx.strings.fillDefaults();
    return runCli(args, ctx);
}

int runCli(const QStringList& args, AppContext& ctx)
{
    if (args.isEmpty())
        return usage();
    const QString cmd = args[0];
    const QStringList rest = args.mid(1);
    if (cmd == QLatin1String("help"))
        return help(rest);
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
    return usage();
}
