#pragma once

#include "platform/ui/Dialogs.h"

#include <QList>
#include <QString>
#include <QStringList>

// Dialogs for tests: records every message and answers from a script.
class ScriptedDialogs : public Dialogs {
public:
    struct Shown {
        QString kind;  // "error", "warning", "information", "question", "folder", "save", "open"
        QString text;
    };

    void error(QWidget* parent, const QString& text) override;
    void warning(QWidget* parent, const QString& text) override;
    bool question(QWidget* parent, const QString& text) override;
    QString pickFolder(QWidget* parent, const QString& title, const QString& startDir) override;
    void information(QWidget* parent, const QString& text) override;
    // Recorded as kind "save" with the title; answers from saveFiles.
    QString saveFileName(QWidget* parent, const QString& title, const QString& suggested,
                         const QString& filter) override;
    // Recorded as kind "open" with the title; answers from openFiles.
    QString openFileName(QWidget* parent, const QString& title, const QString& startDir,
                         const QString& filter) override;

    QList<Shown> shown;
    QList<bool> answers;        // next answers to questions (No when empty)
    QStringList folders;        // next folders picked (cancel when empty)
    QStringList folderStarts;   // the start folder of every picker shown
    QStringList saveFiles;      // next files chosen to save (cancel when empty)
    QStringList saveSuggested;  // the suggested path of every save picker shown
    QStringList saveFilters;    // the filter of every save picker shown
    QStringList openFiles;      // next files chosen to open (cancel when empty)

    QStringList texts() const;
    QString lastText() const { return shown.isEmpty() ? QString() : shown.last().text; }
};

// Installs a ScriptedDialogs for the lifetime of a test.
class ScopedScriptedDialogs {
public:
    ScopedScriptedDialogs();
    ~ScopedScriptedDialogs();
    ScriptedDialogs* operator->() { return d_; }
    ScriptedDialogs& operator*() { return *d_; }

private:
    ScriptedDialogs* d_;
    std::unique_ptr<Dialogs> previous_;
};
