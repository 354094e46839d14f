// The main window's "IO-Link IODD File" run: the folder picker, the
// overwrite question, and the errors, all through the dialogs service.
#include "support/IoddTestSupport.h"

#include "core/rules/ProjectRules.h"
#include "gui/output/OutputActions.h"
#include "support/ScriptedDialogs.h"
#include "support/TempExeDir.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>

using namespace IoddTest;

namespace {

class IoddRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The project is named "Tank"; project_ holds its directory, which the folder-picker test
        // expects as the picker's starting folder.
        project_ = exe_.makeProject(QStringLiteral("Tank"));
        // Both documents the run reads are copied from the full fixture; QFile::copy returns false
        // rather than overwriting, so the ASSERT stops the test if either copy fails.
        for (const char* doc : {"ParGen.xml", "IOLink_Slave.xml"})
            ASSERT_TRUE(QFile::copy(fixture(QStringLiteral("full/")) + QLatin1String(doc),
                                    project_ + QLatin1Char('/') + QLatin1String(doc)));
        // The images go into the IODD folder next to the XML the run writes; the missing-image
        // test deletes one of them again.
        installImages(ioddDir());
        out_ = exe_.file(QStringLiteral("out"));
        // out_ starts empty, so the overwrite question appears only when a test writes archive_
        // there first.
        QDir().mkpath(out_);
        // The run reads today's date; so do the expectations, spelt out.
        const QDate today = QDate::currentDate();
        // Year, month and day are zero-padded to four, two and two digits, so the date part is
        // always eight characters; base_ names both the archive in out_ and the XML in the IODD
        // folder.
        base_ = QString::asprintf("Talvex-GX40217-%04d%02d%02d-IODD1.1", today.year(), today.month(), today.day());
        // The dashed form of the same date, matched against the releaseDate attribute in the
        // written XML.
        releaseDate_ = QString::asprintf("%04d-%02d-%02d", today.year(), today.month(), today.day());
        archive_ = out_ + QLatin1Char('/') + base_ + QStringLiteral(".zip");
        xml_ = ioddDir() + QLatin1Char('/') + base_ + QStringLiteral(".xml");
    }

    // The run writes the XML here rather than in the picked folder, which is why writtenXml looks
    // here.
    QString ioddDir() const { return exe_.ctx().folders.iodd; }
    QString slaveFile() const { return exe_.ctx().project.ioLinkSlaveFile(); }

    // A document that would stop any run that reads it.
    void breakSlaveDocument() const { write(slaveFile(), "<IOLinkSlave><Variables>"); }

    // Returns the kind of each dialog in the order it was shown, so tests check the sequence as
    // well as the count.
    QStringList kinds()
    {
        QStringList k;
        for (const ScriptedDialogs::Shown& s : dlg_->shown)
            k << s.kind;
        return k;
    }
    // Keeps only names in the IODD folder that contain ".xml"; an empty list means the run wrote
    // no description.
    QStringList writtenXml() const { return entries(ioddDir()).filter(QStringLiteral(".xml")); }

    TempExeDir exe_;
    // Tests queue folders and answers on it before a run; with no folder queued the picker acts as
    // cancelled.
    ScopedScriptedDialogs dlg_;
    QString project_;
    QString out_;
    QString base_;
    QString archive_;
    QString xml_;
    QString releaseDate_;
};

// The slave document is broken, so a run that read it would show an error; seeing only "folder"
// proves cancelling stops before any read.
TEST_F(IoddRun, PickerStartsAtTheProjectAndCancelReadsAndWritesNothing)
{
    breakSlaveDocument();
    OutputActions::generateIodd(exe_.ctx(), nullptr);
    EXPECT_EQ(kinds(), QStringList {QStringLiteral("folder")});
    // folderStarts records the starting directory of every folder picker opened.
    EXPECT_EQ(dlg_->folderStarts, QStringList {project_});
    EXPECT_EQ(writtenXml(), QStringList());
    EXPECT_EQ(entries(out_), QStringList());
}

// The archive already exists, so the question follows the picker; answering No must stop before
// the broken document is read.
TEST_F(IoddRun, NoToOverwriteReadsAndWritesNothing)
{
    breakSlaveDocument();
    write(archive_, "old archive");
    dlg_->folders << out_;
    dlg_->answers << false;
    OutputActions::generateIodd(exe_.ctx(), nullptr);
    EXPECT_EQ(kinds(), (QStringList {QStringLiteral("folder"), QStringLiteral("question")}));
    // The question names the full archive path.
    EXPECT_EQ(dlg_->lastText(),
              QStringLiteral("The file ") + archive_ + QStringLiteral(" already exists. Do you want to overwrite it?"));
    EXPECT_TRUE(read(archive_) == QByteArray("old archive"));
    EXPECT_EQ(writtenXml(), QStringList());
}

// The document is intact here, so after Yes the whole run completes and replaces the old text.
TEST_F(IoddRun, YesToOverwriteReplacesTheArchive)
{
    write(archive_, "old archive");
    dlg_->folders << out_;
    dlg_->answers << true;
    OutputActions::generateIodd(exe_.ctx(), nullptr);
    EXPECT_EQ(kinds(), (QStringList {QStringLiteral("folder"), QStringLiteral("question")}));
    // A zip archive begins with the local-file signature, which the old text did not.
    EXPECT_TRUE(read(archive_).startsWith("PK\x03\x04"));
    EXPECT_EQ(writtenXml(), QStringList {base_ + QStringLiteral(".xml")});
}

// There is no existing archive, so no question is shown, and the run succeeds, so no message is
// shown; the returned result feeds the status line.
TEST_F(IoddRun, NewArchiveWithoutQuestionOrMessage)
{
    dlg_->folders << out_;
    const std::optional<IoddResult> result = OutputActions::generateIodd(exe_.ctx(), nullptr);
    EXPECT_EQ(kinds(), QStringList {QStringLiteral("folder")});
    // The picked folder holds only the archive, because the XML goes to the IODD folder.
    EXPECT_EQ(entries(out_), QStringList {base_ + QStringLiteral(".zip")});
    const QByteArray doc = read(xml_);
    // The account for the status line names both files and the stamped CRC.
    ASSERT_TRUE(result.has_value());
    // The CRC in the result must appear as a quoted attribute value in the written XML.
    EXPECT_TRUE(doc.contains("\"" + QByteArray::number(result->crc) + "\""));
    EXPECT_EQ(OutputActions::ioddResultText(exe_.ctx(), *result),
              QStringLiteral("IODD file ") + xml_ + QStringLiteral(" and archive ") + archive_ +
                  QStringLiteral(" written, CRC ") + QString::number(result->crc));
    EXPECT_TRUE(doc.contains("releaseDate=\"" + releaseDate_.toLatin1() + "\""));
    EXPECT_TRUE(doc.contains("bitrate=\"COM2\""));
}

// The folder is picked and the document then fails to read; the error is prefixed with the
// document's path and ": ".
TEST_F(IoddRun, BrokenDocumentIsShownWithItsFileAndWritesNothing)
{
    breakSlaveDocument();
    dlg_->folders << out_;
    OutputActions::generateIodd(exe_.ctx(), nullptr);
    ASSERT_EQ(kinds(), (QStringList {QStringLiteral("folder"), QStringLiteral("error")}));
    EXPECT_TRUE(dlg_->lastText().startsWith(slaveFile() + QStringLiteral(": "))) << dlg_->lastText().toStdString();
    // A length greater than the path plus two characters for ": " proves the message has text
    // after the prefix.
    EXPECT_GT(dlg_->lastText().size(), slaveFile().size() + 2);
    EXPECT_EQ(writtenXml(), QStringList());
    EXPECT_EQ(entries(out_), QStringList());
}

TEST_F(IoddRun, MissingImageIsShownWithItsFileAndWritesNothing)
{
    // SetUp installed this image; removing it makes the run fail before it writes anything.
    const QString logo = ioddDir() + QStringLiteral("/Talvex-logo.png");
    ASSERT_TRUE(QFile::remove(logo));
    dlg_->folders << out_;
    OutputActions::generateIodd(exe_.ctx(), nullptr);
    ASSERT_EQ(kinds(), (QStringList {QStringLiteral("folder"), QStringLiteral("error")}));
    EXPECT_TRUE(dlg_->lastText().startsWith(logo + QStringLiteral(": No such file"))) << dlg_->lastText().toStdString();
    EXPECT_EQ(writtenXml(), QStringList());
    EXPECT_EQ(entries(out_), QStringList());
}

// The directory makes archive_ exist, so the question is shown; after Yes the replace fails and
// the error names the archive.
TEST_F(IoddRun, ArchiveThatCannotBeWrittenIsShownAndLeavesNoPartialFile)
{
    // After Yes, a folder stands where the archive goes: the replace fails.
    QDir().mkpath(archive_ + QStringLiteral("/inside"));
    dlg_->folders << out_;
    dlg_->answers << true;
    OutputActions::generateIodd(exe_.ctx(), nullptr);
    ASSERT_EQ(kinds(), (QStringList {QStringLiteral("folder"), QStringLiteral("question"), QStringLiteral("error")}));
    EXPECT_TRUE(dlg_->lastText().startsWith(archive_ + QStringLiteral(": "))) << dlg_->lastText().toStdString();
    // Only the directory entry remains in out_, so no temporary or partial file was left beside
    // it.
    EXPECT_EQ(entries(out_), QStringList {base_ + QStringLiteral(".zip")});
    // The directory and its contents are left as they were.
    EXPECT_EQ(entries(archive_), QStringList {QStringLiteral("inside")});
}

// Two enabled variables with one Index: the description would be invalid,
// so the run lists what the rules found and writes nothing, an archive that
// the user agreed to replace included.
TEST_F(IoddRun, RuleErrorsStopTheRunAndAreListed)
{
    // Changing Index 103 to 100 gives two variables the same Index; the ASSERT catches a fixture
    // that no longer contains 103.
    QByteArray doc = read(slaveFile());
    ASSERT_TRUE(doc.contains("Index=\"103\""));
    write(slaveFile(), doc.replace("Index=\"103\"", "Index=\"100\""));
    // The expected text is built from the same rule check, so the test follows the rule messages
    // instead of fixing their wording.
    const QList<ProjectRules::Finding> findings = ProjectRules::checkFile(slaveFile(), exe_.ctx().strings);
    // Either flag is accepted, so the test holds whichever severity a duplicate Index gets.
    ASSERT_TRUE(ProjectRules::hasIoddErrors(findings) || ProjectRules::hasErrors(findings));
    QStringList listed;
    // Warnings are left out of the listing, and every other finding appears with its severity
    // text.
    for (const ProjectRules::Finding& f : findings)
        if (f.severity != ProjectRules::Severity::Warning)
            listed << ProjectRules::severityText(f.severity, exe_.ctx().strings) + QStringLiteral(": ") + f.message;

    // Two passes run in one fixture, and shown is cleared so kinds() covers only the current pass.
    // The second pass adds an existing archive and a Yes: the question comes before the rule
    // check, and the old archive must still be untouched.
    for (bool archiveExists : {false, true}) {
        SCOPED_TRACE(archiveExists ? "over an archive" : "new archive");
        dlg_->shown.clear();
        if (archiveExists) {
            write(archive_, "old archive");
            dlg_->answers << true;
        }
        dlg_->folders << out_;
        OutputActions::generateIodd(exe_.ctx(), nullptr);
        const QStringList expectedKinds =
            archiveExists ? QStringList {"folder", "question", "error"} : QStringList {"folder", "error"};
        ASSERT_EQ(kinds(), expectedKinds);
        EXPECT_EQ(dlg_->lastText(), QStringLiteral("The IODD file cannot be generated:\n") + listed.join('\n'));
        EXPECT_EQ(writtenXml(), QStringList());
        // After the first pass out_ stays empty; after the second it holds only the untouched old
        // archive.
        EXPECT_EQ(entries(out_), archiveExists ? QStringList {base_ + QStringLiteral(".zip")} : QStringList());
        if (archiveExists) {
            EXPECT_TRUE(read(archive_) == QByteArray("old archive"));
        }
    }
}

}  // namespace
