#include "cli/Commands.h"

#include "comm/ParGenChecks.h"
#include "common/UComon.h"
#include "i18n/ULanguage.h"
#include "iolink/IOLinkSlaveChecks.h"
#include "platform/Errors.h"
#include "platform/os/Files.h"

// kelvan-cli check PROJECT_DIR: every failing check of the project's
// documents, one message per line, with the windows' texts.
int CmdCheck(const QStringList& args)
{
    if (args.size() != 1)
        return Usage();
    const QString dir = args[0];
    if (!Files::DirExists(dir)) {
        CliErr() << dir << ": not a folder\n";
        CliErr().flush();
        return 2;
    }
    // The messages are the windows' texts: English unless a table is loaded.
    if (StringTable.isEmpty())
        FillDefaultStrings();
    QStringList failures;
    try {
        failures << CheckParGenFile(Files::Join(dir, QStringLiteral("ParGen.xml")));
        failures << CheckIOLinkSlaveFile(Files::Join(dir, QStringLiteral("IOLink_Slave.xml")));
    } catch (const FileError& e) {
        CliErr() << e.Text() << "\n";
        CliErr().flush();
        return 2;
    }
    for (const QString& f : failures)
        CliOut() << f << "\n";
    CliOut().flush();
    return failures.isEmpty() ? 0 : 1;
}
