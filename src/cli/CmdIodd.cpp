#include "cli/Commands.h"

#include "core/AppContext.h"
#include "core/iolink/IOLinkSlaveChecks.h"
#include "core/output/IoddGenerator.h"
#include "core/rules/ProjectRules.h"
#include "platform/Errors.h"
#include "platform/os/Files.h"

#include <QDate>
#include <QRegularExpression>

// kelvan-cli iodd PROJECT_DIR OUT_DIR [--date YYYY-MM-DD]: the IODD file into
// the IODD folder beside the program, the archive into OUT_DIR (replacing
// one of the same name), as the main window's button does. --date fixes
// the date for reproducible output. The project rules run first: an error
// or an IODD error refuses (exit 1, the findings on stderr, nothing
// written); warnings go to stderr and the files are written.
int cmdIodd(const QStringList& args, const AppContext& ctx)
{
    QStringList positional;
    QDate date = QDate::currentDate();
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--date")) {
            if (i + 1 >= args.size())
                return usage();
            const QString text = args[++i];
            static const QRegularExpression form(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
            date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
            if (!form.match(text).hasMatch() || !date.isValid()) {
                cliErr() << text << ": not a date of the form YYYY-MM-DD\n";
                cliErr().flush();
                return 2;
            }
        } else {
            positional << args[i];
        }
    }
    if (positional.size() != 2)
        return usage();
    for (const QString& dir : positional) {
        if (!Files::dirExists(dir)) {
            cliErr() << dir << ": not a folder\n";
            cliErr().flush();
            return 2;
        }
    }
    try {
        // The window's own checks first: a file edited by hand may fail them.
        const QStringList failures =
            checkIOLinkSlaveFile(Files::join(positional[0], QStringLiteral("IOLink_Slave.xml")), ctx.strings);
        for (const QString& f : failures)
            cliErr() << f << "\n";
        cliErr().flush();
        if (!failures.isEmpty())
            return 1;
        const QList<ProjectRules::Finding> findings =
            ProjectRules::checkFile(Files::join(positional[0], QStringLiteral("IOLink_Slave.xml")), ctx.strings);
        for (const ProjectRules::Finding& f : findings)
            cliErr() << ProjectRules::severityText(f.severity, ctx.strings) << ": " << f.message << "\n";
        cliErr().flush();
        if (ProjectRules::hasErrors(findings) || ProjectRules::hasIoddErrors(findings))
            return 1;
        const IoddResult r = generateIoddFiles(positional[0], ctx.folders.iodd, positional[1], date);
        cliOut() << r.ioddFile << "\n" << r.archiveFile << "\n";
        cliOut().flush();
    } catch (const FileError& e) {
        cliErr() << e.text() << "\n";
        cliErr().flush();
        return 1;
    }
    return 0;
}
