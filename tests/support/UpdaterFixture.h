#pragma once

#include <QFile>
#include <QString>

#include <csignal>
#include <sys/wait.h>

// The test updater (built beside the tests) placed where the program looks
// for the external updater, and what it recorded.
namespace UpdaterFixture {

inline bool install(const QString& exeDir)
{
    const QString target = exeDir + QStringLiteral("/Ethernet_Update");
    QFile::remove(target);
    return QFile::copy(QStringLiteral(KELVAN_FAKE_UPDATER), target) &&
           QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                             QFile::ExeGroup);
}

// "args=<n>\n" and the job file the updater saw; empty when it did not run.
inline QByteArray record(const QString& exeDir)
{
    QFile f(exeDir + QStringLiteral("/updater_record.txt"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// How many times the updater has started.
inline int starts(const QString& exeDir)
{
    QFile f(exeDir + QStringLiteral("/updater_starts.txt"));
    return f.open(QIODevice::ReadOnly) ? static_cast<int>(f.readAll().count('\n')) : 0;
}

// The process id of the updater's last start; 0 when it has not started.
inline qint64 pid(const QString& exeDir)
{
    QFile f(exeDir + QStringLiteral("/updater.pid"));
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toLongLong() : 0;
}

// Stops a test updater left running and reaps it.
inline void kill(qint64 pid)
{
    if (pid <= 0)
        return;
    ::kill(static_cast<pid_t>(pid), SIGKILL);
    int st = 0;
    ::waitpid(static_cast<pid_t>(pid), &st, 0);
}

}  // namespace UpdaterFixture
