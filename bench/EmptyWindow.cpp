// The start-up floor: one empty window of the main window's size, shown, and
// the program ends as the configurator does under the same variable.
#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(694, 440);
    window.show();
    if (qEnvironmentVariableIsSet("KELVAN_QUIT_WHEN_SHOWN"))
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return QApplication::exec();
}
