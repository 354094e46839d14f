#include "cli/Commands.h"

#include "core/AppContext.h"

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
                "       kelvan-cli iodd PROJECT_DIR OUT_DIR [--date YYYY-MM-DD]\n";
    cliErr().flush();
    return 2;
}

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
    return usage();
}
