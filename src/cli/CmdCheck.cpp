#include "cli/Commands.h"

#include "core/AppContext.h"
#include "core/comm/ParGenChecks.h"
#include "core/iolink/IOLinkSlaveChecks.h"
#include "platform/Errors.h"
#include "platform/os/Files.h"

// kelvan-cli check PROJECT_DIR: every failing check of the project's
// documents, one message per line, with the windows' texts.
int cmdCheck(const QStringList& args, const AppContext& ctx)
{
    if (args.size() != 1)
        return usage();
    const QString dir = args[0];
    if (!Files::dirExists(dir)) {
        cliErr() << dir << ": not a folder\n";
        cliErr().flush();
        return 2;
    }
    QStringList failures;
    try {
        failures << checkParGenFile(Files::join(dir, QStringLiteral("ParGen.xml")), ctx.strings);
        failures << checkIOLinkSlaveFile(Files::join(dir, QStringLiteral("IOLink_Slave.xml")), ctx.strings);
    } catch (const FileError& e) {
        cliErr() << e.text() << "\n";
        cliErr().flush();
        return 2;
    }
    for (const QString& f : failures)
        cliOut() << f << "\n";
    cliOut().flush();
    return failures.isEmpty() ? 0 : 1;
}
