#include "cli/Commands.h"

#include "common/UComon.h"
#include "output/UIOLinkSlaveIODD.h"
#include "platform/Errors.h"
#include "platform/os/Files.h"

#include <QDate>
#include <QRegularExpression>

// kelvan-cli iodd PROJECT_DIR OUT_DIR [--date YYYY-MM-DD]: the IODD file into
// the IODD folder beside the program, the archive into OUT_DIR (replacing
// one of the same name), as the main window's button does. --date fixes
// the date for reproducible output.
int CmdIodd(const QStringList& args)
{
    QStringList positional;
    QDate date = QDate::currentDate();
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--date")) {
            if (i + 1 >= args.size())
                return Usage();
            const QString text = args[++i];
            static const QRegularExpression form(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
            date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
            if (!form.match(text).hasMatch() || !date.isValid()) {
                CliErr() << text << ": not a date of the form YYYY-MM-DD\n";
                CliErr().flush();
                return 2;
            }
        } else {
            positional << args[i];
        }
    }
    if (positional.size() != 2)
        return Usage();
    for (const QString& dir : positional) {
        if (!Files::DirExists(dir)) {
            CliErr() << dir << ": not a folder\n";
            CliErr().flush();
            return 2;
        }
    }
    try {
        const IoddResult r = GenerateIoddFiles(positional[0], IoddDir, positional[1], date);
        CliOut() << r.ioddFile << "\n" << r.archiveFile << "\n";
        CliOut().flush();
    } catch (const FileError& e) {
        CliErr() << e.Text() << "\n";
        CliErr().flush();
        return 1;
    }
    return 0;
}
