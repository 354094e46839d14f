#include "gui/output/OutputActions.h"

#include "core/AppContext.h"
#include "core/output/BankCompiler.h"
#include "core/output/IoddGenerator.h"
#include "platform/Errors.h"
#include "platform/os/Files.h"
#include "platform/ui/Dialogs.h"

#include <QDate>

namespace OutputActions {

bool compileAndSaveBanks(const AppContext& ctx, QWidget* parent)
{
    // A document that cannot be read ends the action with the parser's
    // reason; an image that cannot be written must not let the updater send
    // a stale or missing file.
    try {
        BankCompiler::compileAndSave(ctx.project);
    } catch (const FileError& e) {
        dialogs().error(parent, e.text());
        return false;
    }
    return true;
}

void generateIodd(const AppContext& ctx, QWidget* parent)
{
    const QString folder = dialogs().pickFolder(parent, ctx.text(26), ctx.project.dir);
    if (folder.isEmpty())
        return;
    // One date for the whole run: file names and release date agree even
    // across midnight.
    const QDate today = QDate::currentDate();
    const QString archive = Files::join(folder, ioddBaseName(today) + QStringLiteral(".zip"));
    if (Files::exists(archive) && !dialogs().question(parent, ctx.text(1505)))
        return;
    try {
        generateIoddFiles(ctx.project.dir, ctx.folders.iodd, folder, today);
    } catch (const FileError& e) {
        dialogs().error(parent, e.text());
    }
}

}  // namespace OutputActions
