#include "cli/Commands.h"

#include "core/AppContext.h"
#include "core/comm/NetworkSanity.h"
#include "core/comm/ParGenChecks.h"
#include "core/comm/ParGenDocument.h"
#include "core/iolink/IOLinkSlaveChecks.h"
#include "core/rules/ProjectRules.h"
#include "platform/Errors.h"
#include "platform/os/Files.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QJsonValue tableName(IOLinkTable table)
{
    switch (table) {
    case IOLinkTable::Variables:
        return QStringLiteral("variables");
    case IOLinkTable::ProcessDataInput:
        return QStringLiteral("input");
    case IOLinkTable::ProcessDataOutput:
        return QStringLiteral("output");
    }
    return QJsonValue::Null;
}

QJsonValue severityName(ProjectRules::Severity severity)
{
    switch (severity) {
    case ProjectRules::Severity::Error:
        return QStringLiteral("error");
    case ProjectRules::Severity::IoddError:
        return QStringLiteral("iodd-error");
    case ProjectRules::Severity::Warning:
        return QStringLiteral("warning");
    }
    return QJsonValue::Null;
}

// 0 stands for "no row" or "no column" in the findings.
QJsonValue position(int n)
{
    return n > 0 ? QJsonValue(n) : QJsonValue(QJsonValue::Null);
}

QJsonObject finding(const QJsonValue& severity, const QJsonValue& table, int row, int column, int entry,
                    const QString& message)
{
    return {{QStringLiteral("severity"), severity}, {QStringLiteral("table"), table},
            {QStringLiteral("row"), position(row)}, {QStringLiteral("column"), position(column)},
            {QStringLiteral("entry"), entry},       {QStringLiteral("message"), message}};
}

// kelvan-cli check PROJECT_DIR --json: the same checks and exit status as the
// text output, as one JSON array on stdout for scripts. A failing check of a
// window is an error; the communication settings have no rows.
int checkAsJson(const QStringList& args, const AppContext& ctx)
{
    QStringList rest = args;
    rest.removeAll(QStringLiteral("--json"));
    if (rest.size() != 1)
        return usage();
    const QString dir = rest[0];
    if (!Files::dirExists(dir)) {
        cliErr() << dir << ": not a folder\n";
        cliErr().flush();
        return 2;
    }
    QList<ParGenFailure> parGen;
    QList<NetworkSanity::Warning> network;
    QList<IOLinkSlaveFailure> ioLink;
    QList<ProjectRules::Finding> findings;
    try {
        const QString ioLinkSlave = Files::join(dir, QStringLiteral("IOLink_Slave.xml"));
        const ParGenDocument doc = readParGen(Files::join(dir, QStringLiteral("ParGen.xml")));
        parGen = parGenCheck(doc, ctx.strings);
        network = NetworkSanity::findings(doc, ctx.strings);
        ioLink = ioLinkSlaveFileCheck(ioLinkSlave, ctx.strings);
        findings = ProjectRules::checkFile(ioLinkSlave, ctx.strings);
    } catch (const FileError& e) {
        cliErr() << e.text() << "\n";
        cliErr().flush();
        return 2;
    }
    const QJsonValue error = severityName(ProjectRules::Severity::Error);
    QJsonArray out;
    for (const ParGenFailure& f : parGen)
        out.append(finding(error, QStringLiteral("communication"), 0, 0, f.entry, f.message));
    for (const IOLinkSlaveFailure& f : ioLink)
        out.append(finding(error, tableName(f.table), f.row, f.column, f.entry, f.message));
    // In the order of the text output: the warnings about the network come
    // after the checks' failures.
    const QJsonValue warning = severityName(ProjectRules::Severity::Warning);
    for (const NetworkSanity::Warning& w : network)
        out.append(finding(warning, QStringLiteral("communication"), 0, 0, w.entry, w.message));
    for (const ProjectRules::Finding& f : findings)
        out.append(finding(severityName(f.severity), tableName(f.table), f.row, f.column, f.entry, f.message));
    // One line: a script reads it whole, a person pipes it through a formatter.
    cliOut() << QString::fromUtf8(QJsonDocument(out).toJson(QJsonDocument::Compact)) << "\n";
    cliOut().flush();
    const bool blocking = ProjectRules::hasErrors(findings) || ProjectRules::hasIoddErrors(findings);
    return parGen.isEmpty() && ioLink.isEmpty() && !blocking ? 0 : 1;
}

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
    if (args.contains(QStringLiteral("--json")))
        return checkAsJson(args, ctx);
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
