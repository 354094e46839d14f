#include "core/AppContext.h"

#include "core/Product.h"
#include "platform/os/Files.h"

QString Product::homePageUrl()
{
    return QStringLiteral("http://") + MakerHost + QStringLiteral("/HOME/default.asp?frompg=") + SoftwareCode;
}

Folders Folders::beside(const QString& exeDir)
{
    Folders f;
    f.exe = exeDir;
    f.master = Files::join(exeDir, QStringLiteral("MASTER"));
    f.projects = Files::join(exeDir, QStringLiteral("PROJECTS"));
    f.language = Files::join(exeDir, QStringLiteral("LANGUAGE"));
    f.iodd = Files::join(exeDir, QStringLiteral("IODD"));
    return f;
}

QString Project::parGenFile() const
{
    return Files::join(dir, QStringLiteral("ParGen.xml"));
}

QString Project::ioLinkSlaveFile() const
{
    return Files::join(dir, QStringLiteral("IOLink_Slave.xml"));
}

void AppContext::openProject(const QString& name)
{
    project.name = name;
    project.dir = name.isEmpty() ? QString() : Files::join(folders.projects, name);
}

void AppContext::loadLanguage()
{
    if (!strings.load(folders.language, options.language))
        options.language = QStringLiteral("English");
}
