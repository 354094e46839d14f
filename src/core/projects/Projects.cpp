#include "core/projects/Projects.h"

#include "core/AppContext.h"
#include "platform/os/Files.h"

namespace Projects {

namespace {

// Upper-cases a-z only, as the listing comparison does.
QString upperAscii(const QString& s)
{
    QString out = s;
    for (QChar& c : out)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    return out;
}

}  // namespace

bool usableName(const QString& name)
{
    // A name that would place the folder outside PROJECTS, or inside another
    // project, is no project name; neither is one with control characters,
    // which the settings file cannot hold.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (QChar c : name)
        if (c.unicode() < 32)
            return false;
    return true;
}

CreateResult create(AppContext& ctx, const QString& name)
{
    if (name.isEmpty())
        return CreateResult::EmptyName;
    if (!usableName(name))
        return CreateResult::NotCreated;
    const QString dir = Files::join(ctx.folders.projects, name);
    if (Files::dirExists(dir))
        return CreateResult::AlreadyExists;
    if (!Files::createDir(dir))
        return CreateResult::NotCreated;
    Files::forceDirs(Files::join(dir, QStringLiteral("bin")));
    ctx.openProject(name);
    return CreateResult::Created;
}

int messageEntry(CreateResult r)
{
    switch (r) {
    case CreateResult::EmptyName:
        return 107;
    case CreateResult::AlreadyExists:
        return 106;
    case CreateResult::NotCreated:
        return 105;
    case CreateResult::Created:
        break;
    }
    return -1;
}

QStringList list(const Folders& folders)
{
    return Files::listDirs(folders.projects);
}

int search(const QStringList& list, const QString& name)
{
    const QString key = upperAscii(name);
    for (int i = 0; i < list.size(); ++i)
        if (upperAscii(list[i]) == key)
            return i;
    return -1;
}

}  // namespace Projects
