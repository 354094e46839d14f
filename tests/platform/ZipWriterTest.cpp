// The zip writer: entries under bare names, deflated, in order; a failure
// names the file and leaves no partial archive.
#include "support/IoddTestSupport.h"

#include "platform/Errors.h"
#include "platform/zip/ZipWriter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <zip.h>

using namespace IoddTest;

namespace {

// One entry as read back. method stays -1 until it is filled from the archive.
struct Entry {
    QString name;
    QByteArray data;
    int method = -1;
};

// Entries come back in archive index order, with ZIP_CHECKCONS asking for a consistency check on
// open. An archive that cannot be opened yields an empty list, so the callers' size asserts fail
// instead of crashing.
QList<Entry> readBack(const QString& path)
{
    QList<Entry> out;
    int err = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
    if (za == nullptr)
        return out;
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &st);
        Entry e;
        e.name = QString::fromUtf8(st.name);
        e.method = st.comp_method;
        e.data.resize(static_cast<qsizetype>(st.size));
        if (zip_file_t* f = zip_fopen_index(za, static_cast<zip_uint64_t>(i), 0)) {
            zip_fread(f, e.data.data(), st.size);
            zip_fclose(f);
        }
        out.append(e);
    }
    zip_close(za);
    return out;
}

class ZipWriterTest : public ::testing::Test {
protected:
    // Builds a path inside this test's temporary folder.
    QString P(const char* name) const { return tmp_.path() + QLatin1Char('/') + QLatin1String(name); }
    QTemporaryDir tmp_;
};

TEST_F(ZipWriterTest, EntriesUnderBareNamesDeflatedInOrder)
{
    // The source sits two folders deep, but its entry is named b.txt alone.
    QDir().mkpath(P("sub/deeper"));
    write(P("sub/deeper/b.txt"), QByteArray(5000, 'b'));
    write(P("a.bin"), QByteArray("\x00\x01\x02", 3));
    ZipWriter zip(P("out.zip"));
    zip.addFile(P("sub/deeper/b.txt"));
    // Data added between two files shows that entries keep the order of the add calls, whether
    // file or data.
    zip.addData(QStringLiteral("first.txt"), "hello", QDateTime::currentDateTime());
    zip.addFile(P("a.bin"));
    zip.commit();
    const QList<Entry> e = readBack(P("out.zip"));
    ASSERT_EQ(e.size(), 3);
    EXPECT_EQ(e[0].name, QStringLiteral("b.txt"));
    EXPECT_EQ(e[1].name, QStringLiteral("first.txt"));
    EXPECT_EQ(e[2].name, QStringLiteral("a.bin"));
    EXPECT_TRUE(e[0].data == QByteArray(5000, 'b'));
    EXPECT_TRUE(e[1].data == QByteArray("hello"));
    EXPECT_TRUE(e[2].data == QByteArray("\x00\x01\x02", 3));
    // Every entry is deflated, even the 3-byte one.
    for (const Entry& x : e)
        EXPECT_EQ(x.method, ZIP_CM_DEFLATE) << x.name.toStdString();
    // The folder holds only the sources and out.zip, so no temporary file stays behind after a
    // commit.
    EXPECT_EQ(entries(tmp_.path()),
              (QStringList {QStringLiteral("a.bin"), QStringLiteral("out.zip"), QStringLiteral("sub")}));
}

TEST_F(ZipWriterTest, ReplacesAnOlderArchive)
{
    // The existing file is not a zip, and the commit replaces it instead of opening it.
    write(P("out.zip"), "not a zip at all");
    ZipWriter zip(P("out.zip"));
    zip.addData(QStringLiteral("x"), "y", QDateTime());
    zip.commit();
    const QList<Entry> e = readBack(P("out.zip"));
    ASSERT_EQ(e.size(), 1);
    EXPECT_EQ(e[0].name, QStringLiteral("x"));
}

TEST_F(ZipWriterTest, MissingSourceFileNamesIt)
{
    ZipWriter zip(P("out.zip"));
    try {
        zip.addFile(P("nothere.png"));
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_EQ(e.path(), P("nothere.png"));
        // The reason carries the system's "No such file" text. No archive is created, since
        // nothing was committed.
        EXPECT_TRUE(e.reason().contains(QStringLiteral("No such file"))) << e.what();
    }
    EXPECT_FALSE(QFile::exists(P("out.zip")));
}

TEST_F(ZipWriterTest, FailedWriteLeavesNoPartialArchive)
{
    ZipWriter missingFolder(P("gone/out.zip"));
    missingFolder.addData(QStringLiteral("x"), "y", QDateTime());
    // The target's folder does not exist, so the commit fails.
    EXPECT_THROW(missingFolder.commit(), FileError);

    // A folder where the archive should go: the replace fails, no temporary
    // file stays behind.
    QDir().mkpath(P("out.zip/keep"));
    ZipWriter blocked(P("out.zip"));
    // The data is large enough that a temporary archive has content when the replace step fails.
    blocked.addData(QStringLiteral("x"), QByteArray(100000, 'x'), QDateTime());
    try {
        blocked.commit();
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_EQ(e.path(), P("out.zip"));
    }
    // Only the blocking folder remains, with no temporary file beside it.
    EXPECT_EQ(entries(tmp_.path()), QStringList {QStringLiteral("out.zip")});
}

TEST_F(ZipWriterTest, DuplicateEntryNameIsAnErrorWithoutArchive)
{
    ZipWriter zip(P("out.zip"));
    zip.addData(QStringLiteral("same"), "1", QDateTime());
    // Both adds are accepted. The duplicate name only fails at commit, which names the archive and
    // leaves no file behind.
    zip.addData(QStringLiteral("same"), "2", QDateTime());
    try {
        zip.commit();
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_EQ(e.path(), P("out.zip"));
        EXPECT_FALSE(e.reason().isEmpty());
    }
    EXPECT_FALSE(QFile::exists(P("out.zip")));
}

}  // namespace
