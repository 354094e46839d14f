#pragma once

#include <QApplication>

// The application object: an exception escaping an event handler is shown
// in the general error report, and the program goes on.
class KelvanApplication : public QApplication {
    Q_OBJECT
public:
    KelvanApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Shows the general error report for an exception's text.
void showGeneralError(const QString& text);
