#include "gui/output/OutputActions.h"

#include "core/AppContext.h"
#include "core/iolink/IOLinkSlaveChecks.h"
#include "core/output/BankCompiler.h"
#include "core/output/IoddGenerator.h"
#include "core/rules/ProjectRules.h"
#include "platform/Errors.h"
#include "platform/os/Files.h"
#include "platform/ui/Dialogs.h"

#include <QDate>

namespace {

using ProjectRules::Finding;
using ProjectRules::Severity;

// The findings that stop a step, in the rules' order under the step's
// heading, one a line; warnings never stop a step and are left out.
QString refusal(const AppContext& ctx, int heading, const QList<Finding>& findings, bool withIoddErrors)
{
    QString text = ctx.text(heading);
    for (const Finding& f : findings)
        if (f.severity == Severity::Error || (withIoddErrors && f.severity == Severity::IoddError))
            text += QLatin1Char('\n') + ProjectRules::severityText(f.severity, ctx.strings) + QStringLiteral(": ") +
                    f.message;
    return text;
}

}  // namespace

namespace OutputActions {

bool compileAndSaveBanks(const AppContext& ctx, QWidget* parent)
{
    // A document that cannot be read ends the action with the parser's
    // reason; an image that cannot be written must not let the updater send
    // a stale or missing file.
    try {
        // What stops only the IODD does not concern the device.
        const QList<Finding> findings = ProjectRules::checkFile(ctx.project.ioLinkSlaveFile(), ctx.strings);
        if (ProjectRules::hasErrors(findings)) {
            dialogs().error(parent, refusal(ctx, 1993, findings, false));
            return false;
        }
        BankCompiler::compileAndSave(ctx.project);
    } catch (const FileError& e) {
        dialogs().error(parent, e.text());
        return false;
    }
    return true;
}

std::optional<IoddResult> generateIodd(const AppContext& ctx, QWidget* parent)
{
    const QString folder = dialogs().pickFolder(parent, ctx.text(26), ctx.project.dir);
    if (folder.isEmpty())
        return std::nullopt;
    // One date for the whole run: file names and release date agree even
    // across midnight.
    const QDate today = QDate::currentDate();
    const QString archive = Files::join(folder, ioddBaseName(today) + QStringLiteral(".zip"));
    if (Files::exists(archive) &&
        !dialogs().question(parent, ProjectRules::formatMessage(ctx.text(2011), {archive}, {})))
        return std::nullopt;
    try {
        // A file edited by hand may fail the window's own checks too; the
        // description of such a project would not be valid either.
        const QStringList failures = checkIOLinkSlaveFile(ctx.project.ioLinkSlaveFile(), ctx.strings);
        if (!failures.isEmpty()) {
            dialogs().error(parent, (QStringList(ctx.text(1992)) + failures).join(QLatin1Char('\n')));
            return std::nullopt;
        }
        const QList<Finding> findings = ProjectRules::checkFile(ctx.project.ioLinkSlaveFile(), ctx.strings);
        if (ProjectRules::hasErrors(findings) || ProjectRules::hasIoddErrors(findings)) {
            dialogs().error(parent, refusal(ctx, 1992, findings, true));
            return std::nullopt;
        }
        return generateIoddFiles(ctx.project.dir, ctx.folders.iodd, folder, today);
    } catch (const FileError& e) {
        dialogs().error(parent, e.text());
    }
    return std::nullopt;
}

QString ioddResultText(const AppContext& ctx, const IoddResult& result)
{
    // The CRC as the stamp in the file writes it.
    return ProjectRules::formatMessage(ctx.text(2010), {result.ioddFile, result.archiveFile},
                                       {static_cast<qint64>(result.crc)});
}

}  // namespace OutputActions
