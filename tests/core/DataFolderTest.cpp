// Where the program keeps the user's files: beside itself when that folder
// takes files, otherwise in the user's data folder. Root writes into any
// folder whatever its mode, so the read-only case goes through the decision
// itself (Folders::choose); the probe is checked on its own.
#include "core/AppContext.h"
#include "core/output/IoddGenerator.h"
#include "core/projects/Projects.h"
#include "core/settings/Settings.h"
#include "support/IoddTestSupport.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Joins the temporary folder's path and `rel` with a '/', without normalising. Expected values
// such as "kelvan/PROJECTS" therefore compare as plain strings against the paths the code under
// test builds.
QString at(const QTemporaryDir& d, const char* rel)
{
    return d.path() + QLatin1Char('/') + QLatin1String(rel);
}

// Creates every missing parent folder before writing, so a file can be placed several levels deep
// in an empty temporary folder. For example, "kelvan/LANGUAGE/English.lng" can be written under a
// bare home folder.
void put(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    IoddTest::write(path, bytes);
}

TEST(DataFolder, TheProbeCreatesAFileAndLeavesNothingBehind)
{
    QTemporaryDir dir;
    EXPECT_TRUE(folderTakesFiles(dir.path()));
    // The probe must both report a writable folder and remove its own file. If the probe file
    // stayed, the folder would not be empty.
    EXPECT_TRUE(QDir(dir.path()).isEmpty()) << "the probe file is removed";
    // A folder that cannot take a file, even for root: it does not exist.
    EXPECT_FALSE(folderTakesFiles(at(dir, "missing")));
    // A failed probe must not create the folder it asked about, or asking would change the answer
    // for the next probe.
    EXPECT_FALSE(QFile::exists(at(dir, "missing")));
}

TEST(DataFolder, UserDataFolderFollowsXdgDataHome)
{
    QTemporaryDir home;
    // The variable is restored right after the call and before any expectation. A failing check
    // therefore cannot leave other tests running with the changed data home.
    const QByteArray previous = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    const QString data = userDataDir();
    qputenv("XDG_DATA_HOME", previous);
    EXPECT_EQ(data, at(home, "kelvan"));
}

TEST(DataFolder, AWritableProgramFolderKeepsEverythingBesideIt)
{
    QTemporaryDir exe;
    // A fresh temporary folder takes files and carries no marker, so forProgram picks the portable
    // layout. Data is the program folder itself, and each upper-case subfolder sits beside it.
    const Folders f = Folders::forProgram(exe.path());
    EXPECT_TRUE(f.isPortable());
    EXPECT_EQ(f.data, exe.path());
    EXPECT_EQ(f.projects, at(exe, "PROJECTS"));
    EXPECT_EQ(f.master, at(exe, "MASTER"));
    EXPECT_EQ(f.language, at(exe, "LANGUAGE"));
    EXPECT_EQ(f.iodd, at(exe, "IODD"));
    // With the portable layout, copying shipped files must create nothing. The folder stays empty
    // because source and target are the same place.
    copyShippedFiles(f);
    EXPECT_TRUE(QDir(exe.path()).isEmpty()) << "nothing is copied in a portable folder";
}

TEST(DataFolder, APackagedProgramFolderCountsAsReadOnlyEvenForRoot)
{
    QTemporaryDir exe, home;
    // An empty "kelvan.packaged" marker makes the folder count as read-only even when the test can
    // write there. The non-portable branch then runs without changing folder permissions.
    put(at(exe, "kelvan.packaged"), "");
    const QByteArray previous = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    const Folders f = Folders::forProgram(exe.path());
    qputenv("XDG_DATA_HOME", previous);
    // Only exe keeps pointing at the program folder; data and projects move under the data home's
    // "kelvan" folder.
    EXPECT_EQ(f.exe, exe.path());
    EXPECT_EQ(f.data, at(home, "kelvan"));
    EXPECT_EQ(f.projects, at(home, "kelvan/PROJECTS"));
}

// A program folder as the package installs it, and a user's data folder.
class ReadOnlyProgramFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Builds the folder as installed: two language files, a flag image, and a text file that
        // is no language file. The IODD images come from installImages.
        put(at(exe, "LANGUAGE/English.lng"), "shipped English\r\n");
        put(at(exe, "LANGUAGE/German.lng"), "shipped German\r\n");
        put(at(exe, "LANGUAGE/German.bmp"), "BMflag");
        put(at(exe, "LANGUAGE/notes.txt"), "not a language");
        IoddTest::installImages(at(exe, "IODD"));
        // choose gets false as its third argument, so the non-portable branch runs whatever rights
        // the test user has in the folder.
        ctx.folders = Folders::choose(exe.path(), at(home, "kelvan"), false);
        ctx.strings.fillDefaults();
    }

    QTemporaryDir exe;
    QTemporaryDir home;
    AppContext ctx;
};

TEST_F(ReadOnlyProgramFolder, UserFilesGoToTheDataFolder)
{
    const QString data = at(home, "kelvan");
    EXPECT_FALSE(ctx.folders.isPortable());
    EXPECT_EQ(ctx.folders.exe, exe.path());
    EXPECT_EQ(ctx.folders.data, data);
    EXPECT_EQ(Settings::filePath(ctx.folders), data + QStringLiteral("/Kelvan.xml"));

    copyShippedFiles(ctx.folders);
    // The test creates the projects folder itself before Projects::create, rather than expecting
    // copyShippedFiles to make it.
    QDir().mkpath(ctx.folders.projects);
    // Later lines read ctx.project.dir, so a failed creation stops the test here instead of
    // checking paths of a missing project.
    ASSERT_EQ(Projects::create(ctx, QStringLiteral("Line 1")), Projects::CreateResult::Created);
    EXPECT_EQ(ctx.project.dir, data + QStringLiteral("/PROJECTS/Line 1"));
    EXPECT_TRUE(QDir(ctx.project.dir + QStringLiteral("/bin")).exists());

    QTemporaryDir out;
    // The fixed date keeps the file name stable: QDate(2024, 5, 17) gives "20240517" in the name.
    // The expected file lies in the data folder's IODD folder, not in out.
    const IoddResult r = generateIoddFiles(ctx.project.dir, ctx.folders.iodd, out.path(), QDate(2024, 5, 17));
    EXPECT_EQ(r.ioddFile, data + QStringLiteral("/IODD/Talvex-GX40217-20240517-IODD1.1.xml"));
    EXPECT_TRUE(QFile::exists(r.ioddFile));
    Settings::write(ctx);
    EXPECT_TRUE(QFile::exists(data + QStringLiteral("/Kelvan.xml")));

    // The program folder stays as shipped.
    EXPECT_EQ(IoddTest::entries(exe.path()), (QStringList {QStringLiteral("IODD"), QStringLiteral("LANGUAGE")}));
    // The program's IODD folder still holds exactly three entries, so generating and saving added
    // nothing there.
    EXPECT_EQ(IoddTest::entries(at(exe, "IODD")).size(), 3);
}

TEST_F(ReadOnlyProgramFolder, ShippedFilesAreCopiedOnceWithoutOverwritingTheUsers)
{
    // The user's own English file and logo exist before the first copy, so the copy must leave
    // them as they are.
    put(at(home, "kelvan/LANGUAGE/English.lng"), "the user's own English\r\n");
    put(at(home, "kelvan/IODD/Talvex-logo.png"), "the user's logo");
    copyShippedFiles(ctx.folders);

    // Only English.lng, German.bmp and German.lng arrive; notes.txt from the program folder is not
    // copied.
    EXPECT_EQ(
        IoddTest::entries(ctx.folders.language),
        (QStringList {QStringLiteral("English.lng"), QStringLiteral("German.bmp"), QStringLiteral("German.lng")}));
    EXPECT_EQ(IoddTest::read(at(home, "kelvan/LANGUAGE/English.lng")), QByteArray("the user's own English\r\n"));
    EXPECT_EQ(IoddTest::read(at(home, "kelvan/LANGUAGE/German.lng")), QByteArray("shipped German\r\n"));
    EXPECT_EQ(IoddTest::read(at(home, "kelvan/LANGUAGE/German.bmp")), QByteArray("BMflag"));
    EXPECT_EQ(IoddTest::read(at(home, "kelvan/IODD/Talvex-logo.png")), QByteArray("the user's logo"));
    // The images the user did not provide are copied byte for byte from the program's IODD folder.
    for (const char* image : {"Talvex-pic.png", "Talvex-icon.png"})
        EXPECT_EQ(IoddTest::read(ctx.folders.iodd + QLatin1Char('/') + QLatin1String(image)),
                  IoddTest::read(exe.path() + QStringLiteral("/IODD/") + QLatin1String(image)))
            << image;

    // A later start leaves a language file the user changed as it is.
    put(at(home, "kelvan/LANGUAGE/German.lng"), "edited\r\n");
    // On a second run German.lng already exists, so the user's edited text stays and no shipped
    // file replaces it.
    copyShippedFiles(ctx.folders);
    EXPECT_EQ(IoddTest::read(at(home, "kelvan/LANGUAGE/German.lng")), QByteArray("edited\r\n"));
}

}  // namespace
