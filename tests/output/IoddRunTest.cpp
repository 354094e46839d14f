// The main window's "IO-Link IODD File" run: the folder picker, the
// overwrite question, and the errors, all through the dialogs service.
#include "IoddTestSupport.h"

#include "common/UComon.h"
#include "i18n/ULanguage.h"
#include "output/UIOLinkSlaveIODD.h"
#include "output/UpdateDevice.h"
#include "support/ScriptedDialogs.h"
#include "support/TempExeDir.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>

using namespace IoddTest;

namespace {

// Each test builds project Tank from the two documents of the full fixture, installs the images
// into IoddDir and queues dialog answers on dlg_, whose shown list records every dialog in order.
class IoddRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        project_ = exe_.MakeProject(QStringLiteral("Tank"));
        for (const char* doc : {"ParGen.xml", "IOLink_Slave.xml"})
            ASSERT_TRUE(QFile::copy(Fixture(QStringLiteral("full/")) + QLatin1String(doc),
                                    project_ + QLatin1Char('/') + QLatin1String(doc)));
        InstallImages(IoddDir);
        out_ = exe_.File(QStringLiteral("out"));
        QDir().mkpath(out_);
        // The run reads today's date; so do the expectations.
        base_ = IoddBaseName(QDate::currentDate());
        // The archive goes into the picked folder and the document into IoddDir, both under
        // today's base name.
        archive_ = out_ + QLatin1Char('/') + base_ + QStringLiteral(".zip");
        xml_ = IoddDir + QLatin1Char('/') + base_ + QStringLiteral(".xml");
    }

    // A document that would stop any run that reads it.
    void BreakSlaveDocument() const { Write(IOLinkSlaveFile, "<IOLinkSlave><Variables>"); }

    // The kinds of the dialogs shown so far, in the order they appeared.
    QStringList Kinds()
    {
        QStringList k;
        for (const ScriptedDialogs::Shown& s : dlg_->shown)
            k << s.kind;
        return k;
    }
    // Only documents count, since the installed images share IoddDir.
    QStringList WrittenXml() const { return Entries(IoddDir).filter(QStringLiteral(".xml")); }

    TempExeDir exe_;
    ScopedScriptedDialogs dlg_;
    QString project_;
    QString out_;
    QString base_;
    QString archive_;
    QString xml_;
};

TEST_F(IoddRun, PickerStartsAtTheProjectAndCancelReadsAndWritesNothing)
{
    // With a broken document any read would end in an error dialog, so seeing only the picker
    // proves that cancelling reads nothing.
    BreakSlaveDocument();
    // No folder is queued, so the picker is cancelled.
    GenerateIODD(nullptr);
    EXPECT_EQ(Kinds(), QStringList {QStringLiteral("folder")});
    // The picker was opened once, in the project folder.
    EXPECT_EQ(dlg_->folderStarts, QStringList {project_});
    EXPECT_EQ(WrittenXml(), QStringList());
    EXPECT_EQ(Entries(out_), QStringList());
}

TEST_F(IoddRun, NoToOverwriteReadsAndWritesNothing)
{
    // Again the broken document shows that answering No stops before the project is read.
    BreakSlaveDocument();
    Write(archive_, "old archive");
    dlg_->folders << out_;
    dlg_->answers << false;
    GenerateIODD(nullptr);
    EXPECT_EQ(Kinds(), (QStringList {QStringLiteral("folder"), QStringLiteral("question")}));
    // String 1505 of the table is the overwrite question.
    EXPECT_EQ(dlg_->LastText(), Str(1505));
    EXPECT_EQ(dlg_->LastText(), QStringLiteral("File already exists. Do you want to overwrite?"));
    EXPECT_TRUE(Read(archive_) == QByteArray("old archive"));
    EXPECT_EQ(WrittenXml(), QStringList());
}

TEST_F(IoddRun, YesToOverwriteReplacesTheArchive)
{
    Write(archive_, "old archive");
    dlg_->folders << out_;
    dlg_->answers << true;
    GenerateIODD(nullptr);
    EXPECT_EQ(Kinds(), (QStringList {QStringLiteral("folder"), QStringLiteral("question")}));
    EXPECT_TRUE(Read(archive_).startsWith("PK\x03\x04"));
    EXPECT_EQ(WrittenXml(), QStringList {base_ + QStringLiteral(".xml")});
}

TEST_F(IoddRun, NewArchiveWithoutQuestionOrMessage)
{
    dlg_->folders << out_;
    GenerateIODD(nullptr);
    // A new archive needs no question, and success shows no message.
    EXPECT_EQ(Kinds(), QStringList {QStringLiteral("folder")});
    EXPECT_EQ(Entries(out_), QStringList {base_ + QStringLiteral(".zip")});
    const QByteArray doc = Read(xml_);
    // The document carries today's release date and the bitrate from the fixture.
    EXPECT_TRUE(
        doc.contains("releaseDate=\"" + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toLatin1() + "\""));
    EXPECT_TRUE(doc.contains("bitrate=\"COM2\""));
}

TEST_F(IoddRun, BrokenDocumentIsShownWithItsFileAndWritesNothing)
{
    BreakSlaveDocument();
    dlg_->folders << out_;
    GenerateIODD(nullptr);
    // ASSERT, so that LastText below is the error's text.
    ASSERT_EQ(Kinds(), (QStringList {QStringLiteral("folder"), QStringLiteral("error")}));
    EXPECT_TRUE(dlg_->LastText().startsWith(IOLinkSlaveFile + QStringLiteral(": "))) << dlg_->LastText().toStdString();
    // The path is followed by a reason, not left bare.
    EXPECT_GT(dlg_->LastText().size(), IOLinkSlaveFile.size() + 2);
    EXPECT_EQ(WrittenXml(), QStringList());
    EXPECT_EQ(Entries(out_), QStringList());
}

TEST_F(IoddRun, MissingImageIsShownWithItsFileAndWritesNothing)
{
    const QString logo = IoddDir + QStringLiteral("/Talvex-logo.png");
    // The run must fail on the missing logo before anything is written.
    ASSERT_TRUE(QFile::remove(logo));
    dlg_->folders << out_;
    GenerateIODD(nullptr);
    ASSERT_EQ(Kinds(), (QStringList {QStringLiteral("folder"), QStringLiteral("error")}));
    EXPECT_TRUE(dlg_->LastText().startsWith(logo + QStringLiteral(": No such file"))) << dlg_->LastText().toStdString();
    EXPECT_EQ(WrittenXml(), QStringList());
    EXPECT_EQ(Entries(out_), QStringList());
}

TEST_F(IoddRun, ArchiveThatCannotBeWrittenIsShownAndLeavesNoPartialFile)
{
    // After Yes, a folder stands where the archive goes: the replace fails.
    QDir().mkpath(archive_ + QStringLiteral("/inside"));
    dlg_->folders << out_;
    dlg_->answers << true;
    GenerateIODD(nullptr);
    // The question comes first; the error follows when the replace fails.
    ASSERT_EQ(Kinds(), (QStringList {QStringLiteral("folder"), QStringLiteral("question"), QStringLiteral("error")}));
    EXPECT_TRUE(dlg_->LastText().startsWith(archive_ + QStringLiteral(": "))) << dlg_->LastText().toStdString();
    // The failed replace leaves no temporary beside the archive's name.
    EXPECT_EQ(Entries(out_), QStringList {base_ + QStringLiteral(".zip")});
    // The folder in the way keeps its content.
    EXPECT_EQ(Entries(archive_), QStringList {QStringLiteral("inside")});
}

}  // namespace
