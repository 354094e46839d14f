/*
 * Validates, creates, lists and opens project folders under ProjectsDir; Create on success and
 * Open both set ActiveProjectName and ActiveProjectDir and then call Set_Files.
 */
#include "projects/Projects.h"

#include "common/UComon.h"
#include "platform/os/Files.h"

namespace Projects {

namespace {

// Upper-cases a-z only, as the listing comparison does.
QString UpperAscii(const QString& s)
{
    // Example: "Plant é" becomes "PLANT é"; non-ASCII letters keep their case.
    QString out = s;
    for (QChar& c : out)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    return out;
}

}  // namespace

bool UsableName(const QString& name)
{
    // A name that would place the folder outside PROJECTS, or inside another
    // project, is no project name; neither is one with control characters,
    // which the settings file cannot hold.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    // Only codes below 32 count here, so a name with a tab or newline is refused.
    for (QChar c : name)
        if (c.unicode() < 32)
            return false;
    return true;
}

CreateResult Create(const QString& name)
{
    // Checked before UsableName so an empty name gets its own result instead of NotCreated.
    if (name.isEmpty())
        return CreateResult::EmptyName;
    if (!UsableName(name))
        return CreateResult::NotCreated;
    const QString dir = Files::Join(ProjectsDir, name);
    // An existing folder is reported rather than reused.
    if (Files::DirExists(dir))
        return CreateResult::AlreadyExists;
    if (!Files::CreateDir(dir))
        return CreateResult::NotCreated;
    Files::ForceDirs(Files::Join(dir, QStringLiteral("bin")));
    ActiveProjectName = name;
    ActiveProjectDir = dir;
    Set_Files();
    return CreateResult::Created;
}

// Created has no message and gives -1.
int MessageEntry(CreateResult r)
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

QStringList List()
{
    return Files::ListDirs(ProjectsDir);
}

int Search(const QStringList& list, const QString& name)
{
    // Example: "alpha" matches "ALPHA" or "Alpha"; when several match, the first wins.
    const QString key = UpperAscii(name);
    for (int i = 0; i < list.size(); ++i)
        if (UpperAscii(list[i]) == key)
            return i;
    return -1;
}

QString OpenProjectName()
{
    if (ActiveProjectDir.isEmpty())
        return {};
    // Example: with ProjectsDir "P", "P/Alpha" gives "Alpha"; a folder outside ProjectsDir gives
    // an empty name.
    const QString prefix = ProjectsDir + QLatin1Char('/');
    if (ActiveProjectDir.startsWith(prefix))
        return ActiveProjectDir.mid(prefix.size());
    return {};
}

void Open(const QString& name)
{
    ActiveProjectName = name;
    ActiveProjectDir = name.isEmpty() ? QString() : Files::Join(ProjectsDir, name);
    Set_Files();
}

}  // namespace Projects
