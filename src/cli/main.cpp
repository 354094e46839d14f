// kelvan-cli: the command-line companion over the configurator's core.
#include "cli/Commands.h"

#include <QCoreApplication>
#ifdef KELVAN_WITH_REPORT
#include <QGuiApplication>
#endif

#include <memory>

#ifdef KELVAN_WITH_REPORT
namespace {

QtMessageHandler qtHandler = nullptr;

// Qt's note that the session has no runtime folder (a bare terminal, a
// script, root) says nothing about the report and would be the only line
// on stderr of a call that worked.
void withoutRuntimeFolderNote(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    qtHandler(type, context, message);
}

}  // namespace
#endif

int main(int argc, char** argv)
{
    std::unique_ptr<QCoreApplication> app;
#ifdef KELVAN_WITH_REPORT
    // The report lays out text, which needs a GUI application; without a
    // display it draws offscreen, so the command works on a bare terminal.
    if (argc > 1 && qstrcmp(argv[1], "report") == 0) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        qtHandler = qInstallMessageHandler(withoutRuntimeFolderNote);
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
#endif
    if (!app)
        app = std::make_unique<QCoreApplication>(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    return runCli(args, QCoreApplication::applicationDirPath());
}
