#include "cli/Commands.h"

#include "core/AppContext.h"
#include "core/comm/NetworkSanity.h"
#include "core/comm/ParGenChecks.h"
#include "core/comm/ParGenDocument.h"
#include "core/iolink/IOLinkSlaveChecks.h"
#include "core/rules/ProjectRules.h"
#include "platform/Errors.h"
#include "platform/os/Files.h"

namespace {

// The network settings that may leave the device unreachable, as the
// communication window warns about them: "Warning: <message>" lines that
// never change the exit status.
QStringList networkWarningLines(const ParGenDocument& doc, const AppContext& ctx)
{
    QStringList lines;
    const QString severity = ProjectRules::severityText(ProjectRules::Severity::Warning, ctx.strings);
    for (const QString& w : NetworkSanity::warnings(doc, ctx.strings))
        lines << severity + QStringLiteral(": ") + w;
    return lines;
}

}  // namespace

// kelvan-cli check PROJECT_DIR: every failing check of the project's
// documents, one message per line, with the windows' texts, then every
// finding of the project rules as "<severity>: <message>". Exit 1 for a
// failing check, an error or an IODD error; warnings alone pass.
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
    QStringList networkWarnings;
    QList<ProjectRules::Finding> findings;
    try {
        const QString ioLinkSlave = Files::join(dir, QStringLiteral("IOLink_Slave.xml"));
        const ParGenDocument parGen = readParGen(Files::join(dir, QStringLiteral("ParGen.xml")));
        failures << parGenFailures(parGen, ctx.strings);
        networkWarnings = networkWarningLines(parGen, ctx);
        failures << checkIOLinkSlaveFile(ioLinkSlave, ctx.strings);
        findings = ProjectRules::checkFile(ioLinkSlave, ctx.strings);
    } catch (const FileError& e) {
        cliErr() << e.text() << "\n";
        cliErr().flush();
        return 2;
    }
    for (const QString& f : failures)
        cliOut() << f << "\n";
    for (const QString& w : networkWarnings)
        cliOut() << w << "\n";
    for (const ProjectRules::Finding& f : findings)
        cliOut() << ProjectRules::severityText(f.severity, ctx.strings) << ": " << f.message << "\n";
    cliOut().flush();
    const bool blocking = ProjectRules::hasErrors(findings) || ProjectRules::hasIoddErrors(findings);
    return failures.isEmpty() && !blocking ? 0 : 1;
}
