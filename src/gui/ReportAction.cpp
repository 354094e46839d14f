/*
 * Makes the report of the open project and saves it where the user chooses. Without an open
 * project it shows an error and asks nothing. Otherwise it proposes a PDF named after the project
 * folder, collects the report data with a per-slave map picture, writes the file through
 * ReportBuilder and shows the saved path. A FileError at either step is shown, and the action ends
 * without the closing message.
 */
#include "gui/ReportAction.h"

#include "core/AppContext.h"
#include "core/rules/ProjectRules.h"
#include "platform/Errors.h"
#include "platform/os/Files.h"
#include "platform/ui/Dialogs.h"
#include "report/ReportBuilder.h"
#include "report/ReportMapPicture.h"

#include <QDate>
#include <QFileInfo>

namespace {

constexpr int kNoProject = 18;
constexpr int kSaveTitle = 2182;
constexpr int kSaveFilter = 2183;
constexpr int kWritten = 2184;

}  // namespace

void makeReport(QWidget* parent, AppContext& ctx)
{
    if (!ctx.project.isOpen()) {
        dialogs().error(parent, ctx.text(kNoProject));
        return;
    }
    // For a project folder ending in Plant, the suggestion is Plant.pdf inside that same folder.
    const QString suggested =
        Files::join(ctx.project.dir, QFileInfo(ctx.project.dir).fileName() + QStringLiteral(".pdf"));
    QString path = dialogs().saveFileName(parent, ctx.text(kSaveTitle), suggested, ctx.text(kSaveFilter));
    // An empty answer from the picker ends the action with nothing written.
    if (path.isEmpty())
        return;
    // A name typed without a suffix gets the first type the picker offers.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    try {
        // The callback draws each IO-Link slave's map picture on demand with the same string
        // table.
        const ReportData data =
            collectReport(ctx.project.dir, ctx.folders.iodd, ctx.strings, QDate::currentDate(),
                          [&ctx](const IOLinkSlaveTables& t) { return reportMapPicture(t, ctx.strings); });
        ReportBuilder::write(path, data, ctx.strings);
    } catch (const FileError& e) {
        dialogs().error(parent, e.text());
        return;
    }
    // The message text is filled with the chosen path as its only argument.
    dialogs().information(parent, ProjectRules::formatMessage(ctx.text(kWritten), {path}, {}));
}
