#include "app/Application.h"

#include "platform/ui/Dialogs.h"

#include <exception>

KelvanApplication::KelvanApplication(int& argc, char** argv) : QApplication(argc, argv)
{
}

void ShowGeneralError(const QString& text)
{
    Dlg().Error(QApplication::activeWindow(), text);
}

bool KelvanApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ShowGeneralError(QString::fromUtf8(e.what()));
    } catch (...) {
        ShowGeneralError(QStringLiteral("Unknown error"));
    }
    return false;
}
