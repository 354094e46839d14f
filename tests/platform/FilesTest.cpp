/*
 * Tests of the file helpers: writeAtomic replaces a file's content, leaves no temporary behind,
 * and on failure throws a FileError that names the path and a reason while keeping whatever stood
 * there. createDir makes one folder level and returns false when the folder exists or its parent
 * is missing; listDirs returns only folders and nothing for a missing path, and dirExists and
 * fileExists tell folders from files.
 */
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
    const QString path = dir.file(QStringLiteral("doc.xml"));
    Files::writeAtomic(path, "first");
    Files::writeAtomic(path, "second");
    EXPECT_EQ(dir.read(QStringLiteral("doc.xml")), QByteArray("second"));
    // No temporary file remains beside the target.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList {QStringLiteral("doc.xml")});
}

TEST(Files, FailedWriteKeepsThePreviousFileAndNamesIt)
{
    TempExeDir dir;
    // A missing folder, and a target that is a folder: both fail.
    try {
        Files::writeAtomic(dir.file(QStringLiteral("nope/doc.xml")), "x");
        // Reached only if no exception was thrown.
        FAIL();
    } catch (const FileError& e) {
        EXPECT_EQ(e.path(), dir.file(QStringLiteral("nope/doc.xml")));
        EXPECT_FALSE(e.reason().isEmpty());
    }
    QDir().mkpath(dir.file(QStringLiteral("folder.xml")));
    EXPECT_THROW(Files::writeAtomic(dir.file(QStringLiteral("folder.xml")), "x"), FileError);
    EXPECT_TRUE(QFileInfo(dir.file(QStringLiteral("folder.xml"))).isDir());
    // The folder stays a folder and no temporary is left in its parent.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
}

TEST(Files, ListDirsAndCreateDir)
{
    TempExeDir dir;
    EXPECT_TRUE(Files::createDir(dir.file(QStringLiteral("A"))));
    EXPECT_FALSE(Files::createDir(dir.file(QStringLiteral("A"))));
    EXPECT_FALSE(Files::createDir(dir.file(QStringLiteral("x/y"))));  // one level only
    dir.write(QStringLiteral("file"), "f");
    EXPECT_EQ(Files::listDirs(dir.path()), QStringList {QStringLiteral("A")});
    EXPECT_TRUE(Files::listDirs(dir.file(QStringLiteral("missing"))).isEmpty());
    EXPECT_TRUE(Files::dirExists(dir.file(QStringLiteral("A"))));
    EXPECT_FALSE(Files::fileExists(dir.file(QStringLiteral("A"))));
    EXPECT_TRUE(Files::fileExists(dir.file(QStringLiteral("file"))));
}

}  // namespace
