/*
 * Wraps POSIX calls and Qt file classes to test paths, create and list folders, read files and
 * write them atomically. Paths are converted with QFile::encodeName, and an empty encoded path
 * counts as failure before any system call. readAll and writeAtomic report failure by throwing
 * FileError with the path and the reason text. The other functions return false or an empty list
 * instead.
 */
#include "platform/os/Files.h"

#include "platform/Errors.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Files {

// No check for an existing separator: "a/" and "b" give "a//b".
QString join(const QString& dir, const QString& name)
{
    return dir + QLatin1Char('/') + name;
}

// stat follows symbolic links, so a link is judged by its target.
static bool statPath(const QString& path, struct stat& st)
{
    const QByteArray p = QFile::encodeName(path);
    return !p.isEmpty() && ::stat(p.constData(), &st) == 0;
}

bool exists(const QString& path)
{
    struct stat st { };
    return statPath(path, st);
}

bool fileExists(const QString& path)
{
    struct stat st { };
    return statPath(path, st) && S_ISREG(st.st_mode);
}

bool dirExists(const QString& path)
{
    struct stat st { };
    return statPath(path, st) && S_ISDIR(st.st_mode);
}

bool createDir(const QString& path)
{
    const QByteArray p = QFile::encodeName(path);
    // The process umask trims the 0777 mode.
    return !p.isEmpty() && ::mkdir(p.constData(), 0777) == 0;
}

bool forceDirs(const QString& path)
{
    return QDir().mkpath(path);
}

QStringList listDirs(const QString& dir)
{
    QStringList result;
    const QByteArray p = QFile::encodeName(dir);
    DIR* d = ::opendir(p.constData());
    if (d == nullptr)
        return result;
    while (dirent* e = ::readdir(d)) {
        const QString name = QFile::decodeName(e->d_name);
        if (name == QLatin1String(".") || name == QLatin1String(".."))
            continue;
        // Uses stat, so a link to a folder is listed as well; each entry costs one stat call.
        if (dirExists(join(dir, name)))
            result << name;
    }
    ::closedir(d);
    return result;
}

QString systemReason(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw FileError(path, f.errorString());
    QByteArray data = f.readAll();
    // Checked again after reading, because a read error does not show up in the returned bytes
    // alone.
    if (f.error() != QFileDevice::NoError)
        throw FileError(path, f.errorString());
    return data;
}

void writeAtomic(const QString& path, const QByteArray& data)
{
    const QByteArray target = QFile::encodeName(path);
    // mkstemp replaces the Xs with a unique name beside the target, keeping the rename on one file
    // system.
    QByteArray tmp = target + ".tmp-XXXXXX";
    const int fd = ::mkstemp(tmp.data());
    if (fd < 0)
        throw FileError(path, systemReason(errno));
    ::fchmod(fd, 0644);
    const char* p = data.constData();
    qsizetype left = data.size();
    int err = 0;
    // Partial writes continue from where they stopped. Example: 10000 bytes with a first write of
    // 4096 leave 5904 for the next call.
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            err = errno;
            break;
        }
        p += n;
        left -= n;
    }
    // The data reaches the disk before the rename points the target name at it.
    if (err == 0 && ::fsync(fd) != 0)
        err = errno;
    // A close error is recorded only when nothing failed before it.
    if (::close(fd) != 0 && err == 0)
        err = errno;
    if (err == 0 && ::rename(tmp.constData(), target.constData()) != 0)
        err = errno;
    // On any failure the temporary file is removed and the target is left as it was.
    if (err != 0) {
        ::unlink(tmp.constData());
        throw FileError(path, systemReason(err));
    }
}

}  // namespace Files
