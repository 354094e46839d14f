#include "app/Application.h"
#include "app/Forms.h"
#include "app/UKelvaneFirmWare.h"
#include "common/UComon.h"
#include "platform/ui/WidgetDialogs.h"
#include "platform/ui/WindowLook.h"

#include <QIcon>

int main(int argc, char** argv)
{
    KelvanApplication app(argc, argv);
    KelvanApplication::setApplicationName(ProgramName);
    KelvanApplication::setWindowIcon(QIcon(Look::Logo(64, 64)));
    SetDialogs(std::make_unique<WidgetDialogs>());
    CreateForms(KelvanApplication::applicationDirPath());
    Forms.KelvaneFirmWare->show();
    const int rc = KelvanApplication::exec();
    DestroyForms();
    return rc;
}
