// Every document writer against a missing folder, a read-only folder and a
// full disk: the error names the file and the system's reason, and the
// previous file is intact.
#include "SmallFs.h"
#include "comm/ParGenDocument.h"
#include "common/UComon.h"
#include "iolink/IOLinkSlaveDocument.h"
#include "platform/Errors.h"
#include "settings/Settings.h"
#include "support/TempExeDir.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace {

struct Writer {
    const char* name;
    const char* file;
    std::function<void(const QString& folder)> write;  // writes <folder>/<file>
};

IOLinkSlaveTables BigTables()
{
    IOLinkSlaveTables t;
    for (int i = 0; i < 512; ++i) {
        t.variables << QStringList{QStringLiteral("Y"), QString::number(60 + i), QStringLiteral("Variable with a long name"),
                                   QStringLiteral("Read Write"), QStringLiteral("16"), QStringLiteral("0,5"),
                                   QStringLiteral("0"), QStringLiteral("1000"), QStringLiteral("0"),
                                   QStringLiteral("100"), QStringLiteral("0"), QStringLiteral("100"),
                                   QStringLiteral("0"), QStringLiteral("Description"), QStringLiteral("M")};
    }
    return t;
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
    };
}

void ExpectFailure(const Writer& w, const QString& folder, const char* situation)
{
    const QString path = folder + QLatin1Char('/') + QLatin1String(w.file);
    try {
        w.write(folder);
        ADD_FAILURE() << w.name << " (" << situation << "): no error";
    } catch (const FileError& e) {
        EXPECT_EQ(e.Path(), path) << w.name << " (" << situation << ")";
        EXPECT_FALSE(e.Reason().isEmpty()) << w.name << " (" << situation << ")";
    }
}

TEST(WriterFaults, MissingFolder)
{
    for (const Writer& w : Writers()) {
        TempExeDir dir;
        ExpectFailure(w, dir.File(QStringLiteral("gone")), "missing folder");
    }
}

TEST(WriterFaults, ReadOnlyFolderKeepsThePreviousFile)
{
    for (const Writer& w : Writers()) {
        TempExeDir dir;
        SmallFs fs;
        if (!fs.Available())
            GTEST_SKIP() << fs.Why().toStdString();
        const QString path = fs.Path() + QLatin1Char('/') + QLatin1String(w.file);
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("previous");
        }
        fs.ReadOnly(true);
        ExpectFailure(w, fs.Path(), "read-only folder");
        fs.ReadOnly(false);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("previous")) << w.name;
    }
}

TEST(WriterFaults, FullDiskKeepsThePreviousFileAndLeavesNoTemporary)
{
    for (const Writer& w : Writers()) {
        TempExeDir dir;
        SmallFs fs(1024);
        if (!fs.Available())
            GTEST_SKIP() << fs.Why().toStdString();
        const QString path = fs.Path() + QLatin1Char('/') + QLatin1String(w.file);
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("previous");
        }
        fs.Fill();
        ExpectFailure(w, fs.Path(), "full disk");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("previous")) << w.name;
        EXPECT_EQ(QDir(fs.Path()).entryList(QDir::Files | QDir::Hidden),
                  (QStringList{QStringLiteral("ballast"), QLatin1String(w.file)}))
            << w.name;
        // With room again the same write succeeds.
        fs.Unfill();
        EXPECT_NO_THROW(w.write(fs.Path())) << w.name;
    }
}

}  // namespace
