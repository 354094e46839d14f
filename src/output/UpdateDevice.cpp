#include "output/UpdateDevice.h"

#include "output/USaveBincc.h"
#include "platform/Errors.h"
#include "platform/ui/Dialogs.h"

bool CompileAndSaveBanks(QWidget* parent)
{
    // A document that cannot be read ends the action with the parser's
    // reason; an image that cannot be written must not let the updater send
    // a stale or missing file.
    try {
        Compile_Bank_Files();
        Save_Bank_Files();
    } catch (const FileError& e) {
        Dlg().Error(parent, e.Text());
        return false;
    }
    return true;
}
