/*
 * Wraps every event dispatch so that an exception leaving a handler is caught and shown in the
 * error report over the active window; such an event then counts as not handled.
 */
#include "app/Application.h"

#include "platform/ui/Dialogs.h"

#include <exception>

KelvanApplication::KelvanApplication(int& argc, char** argv) : QApplication(argc, argv)
{
}

void showGeneralError(const QString& text)
{
    dialogs().error(QApplication::activeWindow(), text);
}

bool KelvanApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        showGeneralError(QString::fromUtf8(e.what()));
    } catch (...) {
        showGeneralError(QStringLiteral("Unknown error"));
    }
    return false;
}
