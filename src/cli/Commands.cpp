#include "cli/Commands.h"

#include "core/AppContext.h"

#include <QFile>

#include <cstdio>

QTextStream& cliOut()
{
    static QTextStream s(stdout);
    return s;
}

QTextStream& cliErr()
{
    static QTextStream s(stderr);
    return s;
}

void redirectCli(QString* out, QString* err)
{
    static QFile stdoutFile;
    static QFile stderrFile;
    cliOut().flush();
    cliErr().flush();
    if (out) {
        cliOut().setString(out);
    } else {
        if (!stdoutFile.isOpen())
            (void)stdoutFile.open(stdout, QIODevice::WriteOnly);
        cliOut().setDevice(&stdoutFile);
    }
    if (err) {
        cliErr().setString(err);
    } else {
        if (!stderrFile.isOpen())
            (void)stderrFile.open(stderr, QIODevice::WriteOnly);
        cliErr().setDevice(&stderrFile);
    }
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
