/*
 * Asks for a target folder and confirms before an existing archive with today's name is replaced.
 * It then generates the IODD files there and shows any file error in a message box.
 */
#include "output/UpdateDevice.h"

#include "common/UComon.h"
#include "i18n/ULanguage.h"
#include "output/UIOLinkSlaveIODD.h"
#include "platform/Errors.h"
#include "platform/os/Files.h"
#include "platform/ui/Dialogs.h"

#include <QDate>

void GenerateIODD(QWidget* parent)
{
    // An empty folder ends the run with nothing written.
    const QString folder = Dlg().PickFolder(parent, Str(26), ActiveProjectDir);
    if (folder.isEmpty())
        return;
    // One date for the whole run: file names and release date agree even
    // across midnight.
    const QDate today = QDate::currentDate();
    const QString archive = Files::Join(folder, IoddBaseName(today) + QStringLiteral(".zip"));
    if (Files::Exists(archive) && !Dlg().Question(parent, Str(1505)))
        return;
    try {
        GenerateIoddFiles(ActiveProjectDir, IoddDir, folder, today);
    } catch (const FileError& e) {
        Dlg().Error(parent, e.Text());
    }
}
