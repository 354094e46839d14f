/*
 * Mounts a tmpfs of the given size over a fresh temporary folder and keeps the system's error text
 * when that fails. fill() and unfill() add and remove a ballast file that takes all free space,
 * and readOnly() remounts the same folder with or without write access.
 */
#include "SmallFs.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

SmallFs::SmallFs(int kilobytes)
{
    const QByteArray path = QFile::encodeName(dir_.path());
    const QByteArray opts = "size=" + QByteArray::number(kilobytes) + "k";
    if (::mount("tmpfs", path.constData(), "tmpfs", 0, opts.constData()) == 0)
        mounted_ = true;
    else
        why_ = QStringLiteral("cannot mount a small tmpfs here: ") + QString::fromLocal8Bit(std::strerror(errno));
}

SmallFs::~SmallFs()
{
    // The destructor body runs before the member dir_ is destroyed, so the mount is detached
    // before QTemporaryDir removes its folder.
    if (mounted_)
        ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
}

void SmallFs::fill()
{
    const QByteArray path = QFile::encodeName(dir_.path() + QStringLiteral("/ballast"));
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0)
        return;
    char block[4096];
    std::memset(block, 'b', sizeof block);
    while (::write(fd, block, sizeof block) > 0) { }
    // The last partial block too.
    while (::write(fd, block, 1) > 0) { }
    ::close(fd);
}

void SmallFs::unfill()
{
    ::unlink(QFile::encodeName(dir_.path() + QStringLiteral("/ballast")).constData());
}

void SmallFs::readOnly(bool on)
{
    unsigned long flags = MS_REMOUNT;
    if (on)
        flags |= MS_RDONLY;
    ::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", flags, nullptr);
}
