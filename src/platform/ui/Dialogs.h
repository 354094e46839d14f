#pragma once

#include <QString>
#include <memory>

class QWidget;

// The words of the message boxes themselves, in the language in use.
struct DialogWords {
    QString error = QStringLiteral("Error");
    QString warning = QStringLiteral("Warning");
    QString information = QStringLiteral("Information");
    QString confirm = QStringLiteral("Confirm");
    QString yes = QStringLiteral("Yes");
    QString no = QStringLiteral("No");
    QString ok = QStringLiteral("OK");
};

// Every message box and file dialog goes through this one service, so that
// tests can replace it with a scripted one that records the texts and gives
// the answers.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Error icon, one OK button.
    virtual void error(QWidget* parent, const QString& text) = 0;
    // Warning icon, one OK button.
    virtual void warning(QWidget* parent, const QString& text) = 0;
    // Question icon, Yes and No; true on Yes.
    virtual bool question(QWidget* parent, const QString& text) = 0;
    // Folder picker starting at a folder; empty when cancelled.
    virtual QString pickFolder(QWidget* parent, const QString& title, const QString& startDir) = 0;
    // File to save, starting at a path, offering the filter ("Pictures
    // (*.png *.svg)"); empty when cancelled.
    virtual QString pickSaveFile(QWidget* parent, const QString& title, const QString& startPath,
                                 const QString& filter) = 0;
    // Titles and button texts of the boxes, set again at each language change.
    virtual void setWords(const DialogWords& words) { m_words = words; }
    const DialogWords& words() const { return m_words; }

private:
    DialogWords m_words;
};

// The service in use. Until one is installed, every call is answered as a
// user who presses OK / No / Cancel would.
Dialogs& dialogs();
// Installs a service; returns the previous one.
std::unique_ptr<Dialogs> setDialogs(std::unique_ptr<Dialogs> d);
