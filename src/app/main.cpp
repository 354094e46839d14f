/*
 * Starts the desktop program: a GUI application with the product's name and logo, dialogs shown as
 * widgets, and a context rooted in the program's folder. The main window is built on that context
 * and shown before the event loop runs.
 */
#include "app/Application.h"
#include "core/AppContext.h"
#include "core/Product.h"
#include "gui/MainWindow.h"
#include "platform/ui/WidgetDialogs.h"
#include "platform/ui/WindowLook.h"

#include <QIcon>
#include <QTimer>

int main(int argc, char** argv)
{
    KelvanApplication app(argc, argv);
    KelvanApplication::setApplicationName(Product::ProgramName);
    KelvanApplication::setWindowIcon(QIcon(Look::logo(64, 64)));
    setDialogs(std::make_unique<WidgetDialogs>());
    AppContext ctx;
    ctx.useProgramFolder(KelvanApplication::applicationDirPath());
    MainWindow window(ctx);
    window.show();
    // Start-up measurements end the program once its window is shown.
    if (qEnvironmentVariableIsSet("KELVAN_QUIT_WHEN_SHOWN"))
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return KelvanApplication::exec();
}
