// Every document writer against a missing folder, a read-only folder and a
// full disk: the error names the file and the system's reason, and the
// previous file is intact.
#include "SmallFs.h"
#include "comm/ParGenDocument.h"
#include "common/UComon.h"
#include "iolink/IOLinkSlaveDocument.h"
#include "output/UIOLinkSlaveIODD.h"
#include "output/USaveBincc.h"
#include "output/UpdateJob.h"
#include "platform/Errors.h"
#include "platform/os/Files.h"
#include "platform/xml/XmlDocument.h"
#include "settings/Settings.h"
#include "support/TempExeDir.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

struct Writer {
    const char* name;
    QString file;
    std::function<void(const QString& folder)> write;  // writes <folder>/<file>
};

IOLinkSlaveTables BigTables()
{
    IOLinkSlaveTables t;
    for (int i = 0; i < 512; ++i) {
        t.variables << QStringList {
            QStringLiteral("Y"),          QString::number(60 + i),       QStringLiteral("Variable with a long name"),
            QStringLiteral("Read Write"), QStringLiteral("16"),          QStringLiteral("0,5"),
            QStringLiteral("0"),          QStringLiteral("1000"),        QStringLiteral("0"),
            QStringLiteral("100"),        QStringLiteral("0"),           QStringLiteral("100"),
            QStringLiteral("0"),          QStringLiteral("Description"), QStringLiteral("M")};
    }
    return t;
}

const QDate kIoddDate(2026, 12, 12);

// Runs the IODD generator on a project with 512 variables; the description
// goes to `ioddFolder` and the archive to `archiveFolder` (a spare folder
// with room when empty).
void IoddRunInto(const QString& ioddFolder, const QString& archiveFolder)
{
    static QTemporaryDir spare;
    const QString project = spare.path() + QStringLiteral("/project");
    const QString iodd = ioddFolder.isEmpty() ? spare.path() + QStringLiteral("/iodd") : ioddFolder;
    const QString archive = archiveFolder.isEmpty() ? spare.path() + QStringLiteral("/archive") : archiveFolder;
    for (const QString& d :
         {project, spare.path() + QStringLiteral("/iodd"), spare.path() + QStringLiteral("/archive")})
        QDir().mkpath(d);
    WriteIOLinkSlave(project + QStringLiteral("/IOLink_Slave.xml"), BigTables());
    // The images the archive takes from the IODD folder.
    if (Files::DirExists(iodd))
        for (const char* img : {"Talvex-pic.png", "Talvex-icon.png", "Talvex-logo.png"})
            QFile::copy(QStringLiteral(KELVAN_IODD_IMAGES) + QLatin1Char('/') + QLatin1String(img),
                        iodd + QLatin1Char('/') + QLatin1String(img));
    GenerateIoddFiles(project, iodd, archive, kIoddDate);
}

std::vector<Writer> Writers()
{
    return {
        {"settings", "Kelvan.xml",
         [](const QString& folder) {
             SetExeDir(folder);
             ActiveProjectName = QString(2000, QLatin1Char('p'));
             Settings::Write();
         }},
        {"ParGen", "ParGen.xml",
         [](const QString& folder) {
             ParGenDocument d = ParGenDocument::Defaults();
             d[Eth_Conn_Device_Name] = QString(4000, QLatin1Char('n'));
             WriteParGen(folder + QStringLiteral("/ParGen.xml"), d);
         }},
        {"IOLink_Slave", "IOLink_Slave.xml",
         [](const QString& folder) { WriteIOLinkSlave(folder + QStringLiteral("/IOLink_Slave.xml"), BigTables()); }},
        {"bank files", "bin/bank1.bin",
         [](const QString& folder) {
             // The images of a project without documents; the project is the
             // folder, with its bin folder as a new project has it.
             if (Files::DirExists(folder))
                 QDir().mkpath(folder + QStringLiteral("/bin"));
             const Bank::Records r = Bank::Compile(QStringLiteral("/nonexistent/ParGen.xml"),
                                                   QStringLiteral("/nonexistent/IOLink_Slave.xml"));
             Bank::Records copy = r;
             Bank::Save(folder, Bank::EncodeBank1(copy.general), Bank::EncodeBank2(copy.device));
         }},
        {"job file", "Ethernet_Update.xml",
         [](const QString& folder) {
             UpdateJob::Job job;
             job.ipText = QStringLiteral("127.0.0.1");
             job.masterDir = folder + QStringLiteral("/MASTER");
             job.projectDir = folder + QStringLiteral("/PROJECTS/") + QString(3000, QLatin1Char('j'));
             XmlDocument xml;
             UpdateJob::Build(xml, job);
             xml.Save(UpdateJob::JobPath(folder));
         }},
        {"IODD file", IoddBaseName(kIoddDate) + QStringLiteral(".xml"),
         [](const QString& folder) {
             // The IODD folder is the folder under test; the archive goes to
             // a folder that always has room, so only the IODD file can fail.
             IoddRunInto(folder, QString());
         }},
        {"IODD archive", IoddBaseName(kIoddDate) + QStringLiteral(".zip"),
         [](const QString& folder) { IoddRunInto(QString(), folder); }},
    };
}

// The write fails with a FileError naming the file (for a missing folder:
// a file inside it) and giving the system's reason.
void ExpectFailure(const Writer& w, const QString& folder, const char* situation, bool exactPath = true)
{
    const QString path = folder + QLatin1Char('/') + w.file;
    try {
        w.write(folder);
        ADD_FAILURE() << w.name << " (" << situation << "): no error";
    } catch (const FileError& e) {
        if (exactPath)
            EXPECT_EQ(e.Path(), path) << w.name << " (" << situation << ")";
        else
            EXPECT_TRUE(e.Path().startsWith(folder + QLatin1Char('/'))) << w.name << ": " << e.Text().toStdString();
        EXPECT_FALSE(e.Reason().isEmpty()) << w.name << " (" << situation << ")";
    }
}

// Writes once for real (so that everything the writer reads is in place),
// then puts a known previous content into the target file.
QString PrepareTarget(const Writer& w, const QString& folder)
{
    EXPECT_NO_THROW(w.write(folder)) << w.name;
    const QString path = folder + QLatin1Char('/') + w.file;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << w.name;
    f.write("previous");
    return path;
}

QByteArray Contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

QStringList Temporaries(const QString& folder)
{
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        if (it.next().contains(QLatin1String(".tmp-")))
            found << it.filePath();
    return found;
}

TEST(WriterFaults, MissingFolder)
{
    for (const Writer& w : Writers()) {
        TempExeDir dir;
        ExpectFailure(w, dir.File(QStringLiteral("gone")), "missing folder", false);
    }
}

TEST(WriterFaults, ReadOnlyFolderKeepsThePreviousFile)
{
    for (const Writer& w : Writers()) {
        TempExeDir dir;
        SmallFs fs(2048);
        if (!fs.Available())
            GTEST_SKIP() << fs.Why().toStdString();
        const QString path = PrepareTarget(w, fs.Path());
        fs.ReadOnly(true);
        ExpectFailure(w, fs.Path(), "read-only folder");
        fs.ReadOnly(false);
        EXPECT_EQ(Contents(path), QByteArray("previous")) << w.name;
    }
}

TEST(WriterFaults, FullDiskKeepsThePreviousFileAndLeavesNoTemporary)
{
    for (const Writer& w : Writers()) {
        TempExeDir dir;
        SmallFs fs(2048);
        if (!fs.Available())
            GTEST_SKIP() << fs.Why().toStdString();
        const QString path = PrepareTarget(w, fs.Path());
        fs.Fill();
        ExpectFailure(w, fs.Path(), "full disk");
        EXPECT_EQ(Contents(path), QByteArray("previous")) << w.name;
        EXPECT_EQ(Temporaries(fs.Path()), QStringList()) << w.name;
        // With room again the same write succeeds.
        fs.Unfill();
        EXPECT_NO_THROW(w.write(fs.Path())) << w.name;
        EXPECT_NE(Contents(path), QByteArray("previous")) << w.name;
    }
}

}  // namespace
