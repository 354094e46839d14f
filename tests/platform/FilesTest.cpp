#include "platform/os/Files.h"
#include "platform/Errors.h"
#include "support/TempExeDir.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

TEST(Files, AtomicWriteReplacesAndLeavesNoTemporary)
{
    TempExeDir dir;
    const QString path = dir.File(QStringLiteral("doc.xml"));
    Files::WriteAtomic(path, "first");
    Files::WriteAtomic(path, "second");
    EXPECT_EQ(dir.Read(QStringLiteral("doc.xml")), QByteArray("second"));
    EXPECT_EQ(QDir(dir.Path()).entryList(QDir::Files), QStringList {QStringLiteral("doc.xml")});
}

TEST(Files, FailedWriteKeepsThePreviousFileAndNamesIt)
{
    TempExeDir dir;
    // A missing folder, and a target that is a folder: both fail.
    try {
        Files::WriteAtomic(dir.File(QStringLiteral("nope/doc.xml")), "x");
        FAIL();
    } catch (const FileError& e) {
        EXPECT_EQ(e.Path(), dir.File(QStringLiteral("nope/doc.xml")));
        EXPECT_FALSE(e.Reason().isEmpty());
    }
    QDir().mkpath(dir.File(QStringLiteral("folder.xml")));
    EXPECT_THROW(Files::WriteAtomic(dir.File(QStringLiteral("folder.xml")), "x"), FileError);
    EXPECT_TRUE(QFileInfo(dir.File(QStringLiteral("folder.xml"))).isDir());
    EXPECT_EQ(QDir(dir.Path()).entryList(QDir::Files), QStringList());
}

TEST(Files, ListDirsAndCreateDir)
{
    TempExeDir dir;
    EXPECT_TRUE(Files::CreateDir(dir.File(QStringLiteral("A"))));
    EXPECT_FALSE(Files::CreateDir(dir.File(QStringLiteral("A"))));
    EXPECT_FALSE(Files::CreateDir(dir.File(QStringLiteral("x/y"))));  // one level only
    dir.Write(QStringLiteral("file"), "f");
    EXPECT_EQ(Files::ListDirs(dir.Path()), QStringList {QStringLiteral("A")});
    EXPECT_TRUE(Files::ListDirs(dir.File(QStringLiteral("missing"))).isEmpty());
    EXPECT_TRUE(Files::DirExists(dir.File(QStringLiteral("A"))));
    EXPECT_FALSE(Files::FileExists(dir.File(QStringLiteral("A"))));
    EXPECT_TRUE(Files::FileExists(dir.File(QStringLiteral("file"))));
}

}  // namespace
