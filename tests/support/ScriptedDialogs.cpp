/*
 * Test double for Dialogs: every call appends its kind and its text or title to shown. Calls that
 * need an answer take the front of their queue, falling back to No, or to an empty string meaning
 * cancel.
 */
#include "support/ScriptedDialogs.h"

void ScriptedDialogs::error(QWidget*, const QString& text)
{
    shown.append({QStringLiteral("error"), text});
}

void ScriptedDialogs::warning(QWidget*, const QString& text)
{
    shown.append({QStringLiteral("warning"), text});
}

bool ScriptedDialogs::question(QWidget*, const QString& text)
{
    shown.append({QStringLiteral("question"), text});
    return answers.isEmpty() ? false : answers.takeFirst();
}

QString ScriptedDialogs::pickFolder(QWidget*, const QString& title, const QString& startDir)
{
    shown.append({QStringLiteral("folder"), title});
    // Recorded even when the picker is cancelled, so tests can check where it opened.
    folderStarts << startDir;
    return folders.isEmpty() ? QString() : folders.takeFirst();
}

void ScriptedDialogs::information(QWidget*, const QString& text)
{
    shown.append({QStringLiteral("information"), text});
}

QString ScriptedDialogs::saveFileName(QWidget*, const QString& title, const QString& suggested, const QString& filter)
{
    shown.append({QStringLiteral("save"), title});
    saveSuggested << suggested;
    saveFilters << filter;
    return saveFiles.isEmpty() ? QString() : saveFiles.takeFirst();
}

// The start folder and filter are not recorded.
QString ScriptedDialogs::openFileName(QWidget*, const QString& title, const QString&, const QString&)
{
    shown.append({QStringLiteral("open"), title});
    return openFiles.isEmpty() ? QString() : openFiles.takeFirst();
}

QStringList ScriptedDialogs::texts() const
{
    QStringList out;
    for (const Shown& s : shown)
        out << s.text;
    return out;
}

ScopedScriptedDialogs::ScopedScriptedDialogs()
{
    // The raw pointer is taken before the move empties d.
    auto d = std::make_unique<ScriptedDialogs>();
    d_ = d.get();
    previous_ = setDialogs(std::move(d));
}

ScopedScriptedDialogs::~ScopedScriptedDialogs()
{
    // Puts back whatever was installed before this object.
    setDialogs(std::move(previous_));
}
