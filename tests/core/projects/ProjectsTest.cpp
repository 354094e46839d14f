/*
 * Checks that creating a project opens it at once and leaves only an empty bin folder inside it. A
 * refused name must change nothing: no file on disk, the same project list and the same open
 * project, and its result must map to a fixed message entry. Creating without the projects folder
 * must fail, and listing must return the subfolders, which search matches ignoring case for a-z
 * only.
 */
#include "core/projects/Projects.h"
#include "core/Conversions.h"
#include "support/TempExeDir.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

using Projects::CreateResult;

TEST(Projects, CreateMakesOnlyTheFolderAndBinAndOpensIt)
{
    TempExeDir dir;
    // create needs the projects folder to exist already; the test at the end of this file shows it
    // refuses otherwise.
    QDir().mkpath(dir.ctx().folders.projects);
    ASSERT_EQ(Projects::create(dir.ctx(), QStringLiteral("Line 1")), CreateResult::Created);
    EXPECT_EQ(dir.ctx().project.name, QStringLiteral("Line 1"));
    EXPECT_EQ(dir.ctx().project.dir, dir.ctx().folders.projects + QStringLiteral("/Line 1"));
    EXPECT_EQ(dir.ctx().project.parGenFile(), dir.ctx().folders.projects + QStringLiteral("/Line 1/ParGen.xml"));
    // The only entry is bin, so ParGen.xml is just the path the project reports, not a file that
    // create writes.
    EXPECT_EQ(QDir(dir.ctx().project.dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList {QStringLiteral("bin")});
    EXPECT_TRUE(QDir(dir.ctx().project.dir + QStringLiteral("/bin")).isEmpty());
}

TEST(Projects, RefusedNamesCreateNothingAndKeepTheOpenProject)
{
    // Each case pairs a refused name with the result create must give and the entry that
    // messageEntry maps that result to.
    struct Case {
        const char* name;
        CreateResult result;
        int entry;
    } cases[] = {
        {"", CreateResult::EmptyName, 107},           {"Existing", CreateResult::AlreadyExists, 106},
        {"..", CreateResult::NotCreated, 105},        {".", CreateResult::NotCreated, 105},
        {"a/b", CreateResult::NotCreated, 105},       {"../outside", CreateResult::NotCreated, 105},
        {"a\\b", CreateResult::NotCreated, 105},      {"/abs", CreateResult::NotCreated, 105},
        {"tab\tname", CreateResult::NotCreated, 105}, {"ctrl\x01", CreateResult::NotCreated, 105},
    };
    for (const Case& c : cases) {
        TempExeDir dir;
        // Existing is there so that name yields AlreadyExists; Open is opened so the test can show
        // that a refusal keeps it open.
        QDir().mkpath(dir.ctx().folders.projects + QStringLiteral("/Existing"));
        dir.makeProject(QStringLiteral("Open"));
        // The temp root is snapshotted, not just PROJECTS, so a name such as ../outside that wrote
        // beside the projects folder would also be caught.
        const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        const QStringList projectsBefore = Projects::list(dir.ctx().folders);
        EXPECT_EQ(Projects::create(dir.ctx(), QString::fromUtf8(c.name)), c.result) << c.name;
        EXPECT_EQ(Projects::messageEntry(c.result), c.entry) << c.name;
        EXPECT_EQ(dir.ctx().project.name, QStringLiteral("Open")) << c.name;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before) << c.name;
        QStringList after = Projects::list(dir.ctx().folders);
        // Sorted copies make the comparison independent of the order list returns.
        QStringList sortedBefore = projectsBefore;
        after.sort();
        sortedBefore.sort();
        EXPECT_EQ(after, sortedBefore) << c.name;
    }
}

TEST(Projects, MissingProjectsFolderRefusesWithEntry105)
{
    TempExeDir dir;  // PROJECTS not created
    EXPECT_EQ(Projects::create(dir.ctx(), QStringLiteral("A")), CreateResult::NotCreated);
    EXPECT_FALSE(dir.ctx().project.isOpen());
}

TEST(Projects, ListsEveryFolderAndSearchesIgnoringAsciiCase)
{
    TempExeDir dir;
    QDir().mkpath(dir.ctx().folders.projects + QStringLiteral("/alpha"));
    QDir().mkpath(dir.ctx().folders.projects + QStringLiteral("/Beta"));
    dir.write(QStringLiteral("PROJECTS/file.xml"), "x");
    QStringList list = Projects::list(dir.ctx().folders);
    list.sort();
    // Default sorting compares code points, so Beta comes before alpha, and file.xml is not listed
    // because it is a file, not a folder.
    EXPECT_EQ(list, (QStringList {QStringLiteral("Beta"), QStringLiteral("alpha")}));
    // search returns the index in the list it is given, here 1 for alpha after sorting, or -1 when
    // nothing matches.
    EXPECT_EQ(Projects::search(list, QStringLiteral("ALPHA")), 1);
    EXPECT_EQ(Projects::search(list, QStringLiteral("beta")), 0);
    EXPECT_EQ(Projects::search(list, QStringLiteral("gamma")), -1);
    // Only a-z fold: accented letters must match exactly.
    EXPECT_EQ(Projects::search({QStringLiteral("è")}, QStringLiteral("È")), -1);
}

}  // namespace
