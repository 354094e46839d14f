#pragma once

#include "platform/ui/Dialogs.h"

#include <QList>
#include <QString>
#include <QStringList>

// Dialogs for tests: records every message and answers from a script.
class ScriptedDialogs : public Dialogs {
public:
    struct Shown {
        QString kind;  // "error", "warning", "information", "question", "folder", "save"
        QString text;
    };

    void error(QWidget* parent, const QString& text) override;
    void warning(QWidget* parent, const QString& text) override;
    bool question(QWidget* parent, const QString& text) override;
    QString pickFolder(QWidget* parent, const QString& title, const QString& startDir) override;
    QString pickSaveFile(QWidget* parent, const QString& title, const QString& startPath,
                         const QString& filter) override;

    QList<Shown> shown;
    QList<bool> answers;       // next answers to questions (No when empty)
    QStringList folders;       // next folders picked (cancel when empty)
    QStringList folderStarts;  // the start folder of every picker shown
    QStringList saveFiles;     // next files picked to save (cancel when empty)
    QStringList saveFilters;   // the filter of every save picker shown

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
