// kelvan-cli: the command-line companion over the configurator's core.
#include "cli/Commands.h"

#include <QCoreApplication>
#ifdef KELVAN_WITH_REPORT
#include <QGuiApplication>
#endif

#include <memory>

int main(int argc, char** argv)
{
    std::unique_ptr<QCoreApplication> app;
#ifdef KELVAN_WITH_REPORT
    // The report lays out text, which needs a GUI application; without a
    // display it draws offscreen, so the command works on a bare terminal.
    if (argc > 1 && qstrcmp(argv[1], "report") == 0) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
#endif
    if (!app)
        app = std::make_unique<QCoreApplication>(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    return runCli(args, QCoreApplication::applicationDirPath());
}
