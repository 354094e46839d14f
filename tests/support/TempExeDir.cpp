#include "support/TempExeDir.h"

#include "common/UComon.h"
#include "i18n/ULanguage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TempExeDir::TempExeDir()
{
    ResetSharedState();
    SetExeDir(dir_.path());
    FillDefaultStrings();
}

TempExeDir::~TempExeDir()
{
    ResetSharedState();
}

QString TempExeDir::File(const QString& rel) const
{
    return dir_.path() + QLatin1Char('/') + rel;
}

void TempExeDir::Write(const QString& rel, const QByteArray& data) const
{
    const QString path = File(rel);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(data);
}

QByteArray TempExeDir::Read(const QString& rel) const
{
    QFile f(File(rel));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QString TempExeDir::MakeProject(const QString& name) const
{
    const QString dir = ProjectsDir + QLatin1Char('/') + name;
    QDir().mkpath(dir + QStringLiteral("/bin"));
    ActiveProjectName = name;
    ActiveProjectDir = dir;
    Set_Files();
    return dir;
}
