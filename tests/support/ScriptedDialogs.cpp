#include "support/ScriptedDialogs.h"

void ScriptedDialogs::Error(QWidget*, const QString& text)
{
    shown.append({QStringLiteral("error"), text});
}

void ScriptedDialogs::Warning(QWidget*, const QString& text)
{
    shown.append({QStringLiteral("warning"), text});
}

void ScriptedDialogs::Information(QWidget*, const QString& text)
{
    shown.append({QStringLiteral("information"), text});
}

bool ScriptedDialogs::Question(QWidget*, const QString& text)
{
    shown.append({QStringLiteral("question"), text});
    return answers.isEmpty() ? false : answers.takeFirst();
}

QString ScriptedDialogs::PickFolder(QWidget*, const QString& title, const QString& startDir)
{
    shown.append({QStringLiteral("folder"), title});
    folderStarts << startDir;
    return folders.isEmpty() ? QString() : folders.takeFirst();
}

QStringList ScriptedDialogs::Texts() const
{
    QStringList out;
    for (const Shown& s : shown)
        out << s.text;
    return out;
}

ScopedScriptedDialogs::ScopedScriptedDialogs()
{
    auto d = std::make_unique<ScriptedDialogs>();
    d_ = d.get();
    previous_ = SetDialogs(std::move(d));
}

ScopedScriptedDialogs::~ScopedScriptedDialogs()
{
    SetDialogs(std::move(previous_));
}
