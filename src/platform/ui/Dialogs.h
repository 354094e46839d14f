#pragma once

#include <QString>
#include <memory>

class QWidget;

// Every message box and file dialog goes through this one service, so that
// tests can replace it with a scripted one that records the texts and gives
// the answers.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Error icon, one OK button.
    virtual void Error(QWidget* parent, const QString& text) = 0;
    // Warning icon, one OK button.
    virtual void Warning(QWidget* parent, const QString& text) = 0;
    // Information icon, one OK button.
    virtual void Information(QWidget* parent, const QString& text) = 0;
    // Question icon, Yes and No; true on Yes.
    virtual bool Question(QWidget* parent, const QString& text) = 0;
    // Folder picker starting at a folder; empty when cancelled.
    virtual QString PickFolder(QWidget* parent, const QString& title, const QString& startDir) = 0;
};

// The service in use. Until one is installed, every call is answered as a
// user who presses OK / No / Cancel would.
Dialogs& Dlg();
// Installs a service; returns the previous one.
std::unique_ptr<Dialogs> SetDialogs(std::unique_ptr<Dialogs> d);
