#include "cli/Commands.h"

#include "common/UComon.h"
#include "i18n/ULanguage.h"

#include <QFile>

#include <cstdio>

QTextStream& CliOut()
{
    static QTextStream s(stdout);
    return s;
}

QTextStream& CliErr()
{
    static QTextStream s(stderr);
    return s;
}

void RedirectCli(QString* out, QString* err)
{
    static QFile stdoutFile;
    static QFile stderrFile;
    CliOut().flush();
    CliErr().flush();
    if (out) {
        CliOut().setString(out);
    } else {
        if (!stdoutFile.isOpen())
            (void)stdoutFile.open(stdout, QIODevice::WriteOnly);
        CliOut().setDevice(&stdoutFile);
    }
    if (err) {
        CliErr().setString(err);
    } else {
        if (!stderrFile.isOpen())
            (void)stderrFile.open(stderr, QIODevice::WriteOnly);
        CliErr().setDevice(&stderrFile);
    }
}

int Usage()
{
    CliErr() << "usage: kelvan-cli strings [LANGUAGE]\n"
                "       kelvan-cli check PROJECT_DIR\n"
                "       kelvan-cli compile PROJECT_DIR\n"
                "       kelvan-cli inspect FILE\n"
                "       kelvan-cli job PROJECT_DIR --ip TEXT --option 0|1|2 --read-back 0|1\n"
                "       kelvan-cli iodd PROJECT_DIR OUT_DIR [--date YYYY-MM-DD]\n";
    CliErr().flush();
    return 2;
}

int CmdStrings(const QStringList& args)
{
    if (args.size() > 1)
        return Usage();
    LanguageName = args.isEmpty() ? QStringLiteral("English") : args[0];
    LoadLanguage();
    CliOut().flush();
    const QByteArray bytes = WriteLanguageFile(StringTable);
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fflush(stdout);
    return 0;
}

int RunCli(const QStringList& args, const QString& exeDir)
{
    SetExeDir(exeDir);
    if (args.isEmpty())
        return Usage();
    const QString cmd = args[0];
    const QStringList rest = args.mid(1);
    if (cmd == QLatin1String("strings"))
        return CmdStrings(rest);
    if (cmd == QLatin1String("check"))
        return CmdCheck(rest);
    if (cmd == QLatin1String("compile"))
        return CmdCompile(rest);
    if (cmd == QLatin1String("inspect"))
        return CmdInspect(rest);
    if (cmd == QLatin1String("job"))
        return CmdJob(rest);
    if (cmd == QLatin1String("iodd"))
        return CmdIodd(rest);
    return Usage();
}
