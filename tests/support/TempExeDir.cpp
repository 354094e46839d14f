#include "support/TempExeDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TempExeDir::TempExeDir() : ctx_(dir_.path())
{
    ctx_.strings.fillDefaults();
    // No test may ask the real version server: a closed port on loopback
    // answers every check that a test does not point elsewhere.
    ctx_.updateServer = {QStringLiteral("127.0.0.1"), 9};
}

QString TempExeDir::file(const QString& rel) const
{
    return dir_.path() + QLatin1Char('/') + rel;
}

void TempExeDir::write(const QString& rel, const QByteArray& data) const
{
    const QString path = file(rel);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(data);
}

QByteArray TempExeDir::read(const QString& rel) const
{
    QFile f(file(rel));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QString TempExeDir::makeProject(const QString& name)
{
    ctx_.openProject(name);
    QDir().mkpath(ctx_.project.dir + QStringLiteral("/bin"));
    return ctx_.project.dir;
}
