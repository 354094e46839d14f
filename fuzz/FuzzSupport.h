/*
 * Helpers shared by the fuzz targets: one private folder per process, a writer that puts the input
 * bytes into a named file there for readers that only take a path, and a wrapper that turns the
 * input into a QByteArray.
 */
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <unistd.h>

// A private folder in memory-backed storage for readers that take a path.
inline const QString& fuzzDir()
{
    // The lambda runs once per process; /dev/shm is used when it exists, otherwise the system temp
    // folder, and the process id in the name keeps parallel fuzzing processes apart.
    static const QString dir = [] {
        QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
        QString d = base + QStringLiteral("/kelvan-fuzz-") + QString::number(::getpid());
        QDir().mkpath(d);
        return d;
    }();
    return dir;
}

inline QString writeFuzzFile(const char* name, const uint8_t* data, size_t size)
{
    const QString path = fuzzDir() + QLatin1Char('/') + QLatin1String(name);
    QFile f(path);
    // Truncate makes a short input replace a longer earlier one; if opening fails nothing is
    // written, yet the path is still returned.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    return path;
}

inline QByteArray fuzzBytes(const uint8_t* data, size_t size)
{
    // The explicit size keeps embedded zero bytes, which a plain C-string constructor would stop
    // at.
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}
