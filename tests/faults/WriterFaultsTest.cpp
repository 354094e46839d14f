// Every document writer against a missing folder, a read-only folder and a
// full disk: the error names the file and the system's reason, and the
// previous file is intact.
#include "SmallFs.h"
#include "core/AppContext.h"
#include "core/Conversions.h"
#include "core/comm/ParGenDocument.h"
#include "core/iolink/IOLinkSlaveDocument.h"
#include "core/output/BankCompiler.h"
#include "core/output/IoddGenerator.h"
#include "core/output/UpdateJob.h"
#include "core/settings/Settings.h"
#include "platform/Errors.h"
#include "platform/os/Files.h"
#include "platform/xml/XmlDocument.h"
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

IOLinkSlaveTables bigTables()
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
void ioddRunInto(const QString& ioddFolder, const QString& archiveFolder)
{
    static QTemporaryDir spare;
    const QString project = spare.path() + QStringLiteral("/project");
    const QString iodd = ioddFolder.isEmpty() ? spare.path() + QStringLiteral("/iodd") : ioddFolder;
    const QString archive = archiveFolder.isEmpty() ? spare.path() + QStringLiteral("/archive") : archiveFolder;
    for (const QString& d :
         {project, spare.path() + QStringLiteral("/iodd"), spare.path() + QStringLiteral("/archive")})
        QDir().mkpath(d);
    writeIOLinkSlave(project + QStringLiteral("/IOLink_Slave.xml"), bigTables());
    // The images the archive takes from the IODD folder.
    if (Files::dirExists(iodd))
        for (const char* img : {"Talvex-pic.png", "Talvex-icon.png", "Talvex-logo.png"})
            QFile::copy(QStringLiteral(KELVAN_IODD_IMAGES) + QLatin1Char('/') + QLatin1String(img),
                        iodd + QLatin1Char('/') + QLatin1String(img));
    generateIoddFiles(project, iodd, archive, kIoddDate);
}

std::vector<Writer> writers()
{
    return {
        {"settings", "Kelvan.xml",
         [](const QString& folder) {
             AppContext ctx(folder);
             ctx.project.name = QString(2000, QLatin1Char('p'));
             Settings::write(ctx);
         }},
        {"ParGen", "ParGen.xml",
         [](const QString& folder) {
             ParGenDocument d = ParGenDocument::defaults();
             d[Eth_Conn_Device_Name] = QString(4000, QLatin1Char('n'));
             writeParGen(folder + QStringLiteral("/ParGen.xml"), d);
         }},
        {"IOLink_Slave", "IOLink_Slave.xml",
         [](const QString& folder) { writeIOLinkSlave(folder + QStringLiteral("/IOLink_Slave.xml"), bigTables()); }},
        {"bank files", "bin/bank1.bin",
         [](const QString& folder) {
             // The images of a project without documents; the project is the
             // folder, with its bin folder as a new project has it.
             if (Files::dirExists(folder))
                 QDir().mkpath(folder + QStringLiteral("/bin"));
             const BankCompiler::Records r = BankCompiler::compile(QStringLiteral("/nonexistent/ParGen.xml"),
                                                                   QStringLiteral("/nonexistent/IOLink_Slave.xml"));
             BankCompiler::Records copy = r;
             BankCompiler::save(folder, BankCompiler::encodeBank1(copy.general),
                                BankCompiler::encodeBank2(copy.device));
         }},
        {"job file", "Ethernet_Update.xml",
         [](const QString& folder) {
             UpdateJob::Job job;
             job.ipText = QStringLiteral("127.0.0.1");
             job.masterDir = folder + QStringLiteral("/MASTER");
             job.projectDir = folder + QStringLiteral("/PROJECTS/") + QString(3000, QLatin1Char('j'));
             XmlDocument xml;
             UpdateJob::build(xml, job);
             xml.save(UpdateJob::jobPath(folder));
         }},
        {"IODD file", ioddBaseName(kIoddDate) + QStringLiteral(".xml"),
         [](const QString& folder) {
             // The IODD folder is the folder under test; the archive goes to
             // a folder that always has room, so only the IODD file can fail.
             ioddRunInto(folder, QString());
         }},
        {"IODD archive", ioddBaseName(kIoddDate) + QStringLiteral(".zip"),
         [](const QString& folder) { ioddRunInto(QString(), folder); }},
    };
}

// The write fails with a FileError naming the file (for a missing folder:
// a file inside it) and giving the system's reason.
void expectFailure(const Writer& w, const QString& folder, const char* situation, bool exactPath = true)
{
    const QString path = folder + QLatin1Char('/') + w.file;
    try {
        w.write(folder);
        ADD_FAILURE() << w.name << " (" << situation << "): no error";
    } catch (const FileError& e) {
        if (exactPath)
            EXPECT_EQ(e.path(), path) << w.name << " (" << situation << ")";
        else
            EXPECT_TRUE(e.path().startsWith(folder + QLatin1Char('/'))) << w.name << ": " << e.text().toStdString();
        EXPECT_FALSE(e.reason().isEmpty()) << w.name << " (" << situation << ")";
    }
}

// Writes once for real (so that everything the writer reads is in place),
// then puts a known previous content into the target file.
QString prepareTarget(const Writer& w, const QString& folder)
{
    EXPECT_NO_THROW(w.write(folder)) << w.name;
    const QString path = folder + QLatin1Char('/') + w.file;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << w.name;
    f.write("previous");
    return path;
}

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

QStringList temporaries(const QString& folder)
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
    for (const Writer& w : writers()) {
        TempExeDir dir;
        expectFailure(w, dir.file(QStringLiteral("gone")), "missing folder", false);
    }
}

TEST(WriterFaults, ReadOnlyFolderKeepsThePreviousFile)
{
    for (const Writer& w : writers()) {
        TempExeDir dir;
        SmallFs fs(2048);
        if (!fs.available())
            GTEST_SKIP() << fs.why().toStdString();
        const QString path = prepareTarget(w, fs.path());
        fs.readOnly(true);
        expectFailure(w, fs.path(), "read-only folder");
        fs.readOnly(false);
        EXPECT_EQ(contents(path), QByteArray("previous")) << w.name;
    }
}

TEST(WriterFaults, FullDiskKeepsThePreviousFileAndLeavesNoTemporary)
{
    for (const Writer& w : writers()) {
        TempExeDir dir;
        SmallFs fs(2048);
        if (!fs.available())
            GTEST_SKIP() << fs.why().toStdString();
        const QString path = prepareTarget(w, fs.path());
        fs.fill();
        expectFailure(w, fs.path(), "full disk");
        EXPECT_EQ(contents(path), QByteArray("previous")) << w.name;
        EXPECT_EQ(temporaries(fs.path()), QStringList()) << w.name;
        // With room again the same write succeeds.
        fs.unfill();
        EXPECT_NO_THROW(w.write(fs.path())) << w.name;
        EXPECT_NE(contents(path), QByteArray("previous")) << w.name;
    }
}

}  // namespace
