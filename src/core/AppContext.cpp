/*
 * Decides where the program keeps its files and holds the state of the open project and the
 * language. Folders::forProgram probes the executable's folder: a writable, unpackaged one holds
 * everything, otherwise the user's files go to userDataDir(). useProgramFolder() combines that
 * choice with copyShippedFiles(), which gives a separate data folder the language and IODD files
 * it lacks. openProject() builds a project's folder under the projects folder, and Project derives
 * its two document paths from that folder.
 */
#include "core/AppContext.h"

#include "core/Product.h"
#include "core/output/IoddGenerator.h"
#include "platform/Errors.h"
#include "platform/os/Files.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QUuid>

#include <fcntl.h>
#include <unistd.h>

QString Product::homePageUrl()
{
    return QStringLiteral("http://") + MakerHost + QStringLiteral("/HOME/default.asp?frompg=") + SoftwareCode;
}

Folders Folders::beside(const QString& exeDir)
{
    return withData(exeDir, exeDir);
}

Folders Folders::withData(const QString& exeDir, const QString& dataDir)
{
    Folders f;
    f.exe = exeDir;
    f.data = dataDir;
    f.master = Files::join(dataDir, QStringLiteral("MASTER"));
    f.projects = Files::join(dataDir, QStringLiteral("PROJECTS"));
    f.language = Files::join(dataDir, QStringLiteral("LANGUAGE"));
    f.iodd = Files::join(dataDir, QStringLiteral("IODD"));
    return f;
}

Folders Folders::choose(const QString& exeDir, const QString& dataDir, bool exeDirWritable)
{
    return exeDirWritable ? beside(exeDir) : withData(exeDir, dataDir);
}

Folders Folders::forProgram(const QString& exeDir)
{
    // A packaged program folder is the system's even for root, who could
    // write into it; the package marks it.
    const bool writable = !Files::exists(Files::join(exeDir, kPackagedMarker)) && folderTakesFiles(exeDir);
    return choose(exeDir, writable ? exeDir : userDataDir(), writable);
}

bool folderTakesFiles(const QString& dir)
{
    // A fresh UUID in the name keeps the probe from meeting an existing file.
    const QString probe =
        Files::join(dir, QStringLiteral(".kelvan-probe-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
    const QByteArray name = QFile::encodeName(probe);
    // O_EXCL makes the call fail rather than open an existing file; the created file is closed and
    // removed at once.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlink(name.constData());
    return true;
}

QString userDataDir()
{
    // The generic location, not the application's: the configurator and
    // kelvan-cli must agree whatever names their Qt application objects carry.
    return Files::join(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation), QStringLiteral("kelvan"));
}

namespace {

void copyMissing(const QString& fromDir, const QString& toDir, const QStringList& names)
{
    // When the target folder is neither there nor creatable, nothing is copied.
    if (!Files::dirExists(toDir) && !Files::forceDirs(toDir))
        return;
    for (const QString& name : names) {
        const QString target = Files::join(toDir, name);
        // An existing file is kept, so the user's own files survive every start.
        if (Files::exists(target))
            continue;
        try {
            Files::writeAtomic(target, Files::readAll(Files::join(fromDir, name)));
        } catch (const FileError&) {
            // Left out; see copyShippedFiles.
        }
    }
}

}  // namespace

void copyShippedFiles(const Folders& folders)
{
    // In a portable folder data and exe are the same, so the shipped folders already are the data
    // folders.
    if (folders.isPortable())
        return;
    const QString shippedLanguage = Files::join(folders.exe, QStringLiteral("LANGUAGE"));
    copyMissing(
        shippedLanguage, folders.language,
        QDir(shippedLanguage).entryList({QStringLiteral("*.lng"), QStringLiteral("*.bmp")}, QDir::Files, QDir::Name));
    // The IODD step archives the images of the folder it writes into.
    copyMissing(Files::join(folders.exe, QStringLiteral("IODD")), folders.iodd, kIoddImages);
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
    // An empty name clears dir, which closes the project; no check is made that the folder exists.
    project.dir = name.isEmpty() ? QString() : Files::join(folders.projects, name);
}

void AppContext::loadLanguage()
{
    // On a failed load the remembered language becomes English.
    if (!strings.load(folders.language, options.language))
        options.language = QStringLiteral("English");
}

void AppContext::useProgramFolder(const QString& exeDir)
{
    folders = Folders::forProgram(exeDir);
    copyShippedFiles(folders);
}
