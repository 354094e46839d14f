// kelvan-cli iodd PROJECT_DIR OUT_DIR [--date YYYY-MM-DD]: the IODD file into
// the IODD folder beside the program, the archive into OUT_DIR.
#include "IoddTestSupport.h"

#include "cli/Commands.h"
#include "common/UComon.h"
#include "support/CliCapture.h"
#include "support/TempExeDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace IoddTest;

namespace {

// The file names that --date 2024-01-31 yields; the date appears in both as 20240131, so they only
// hold for runs given that date.
const QString kXml = QStringLiteral("Talvex-GX40217-20240131-IODD1.1.xml");
const QString kZip = QStringLiteral("Talvex-GX40217-20240131-IODD1.1.zip");

// Each test gets its own program folder: the images are installed into its IODD folder, where the
// run also writes the document, and an empty out folder serves as OUT_DIR.
class IoddCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallImages(exe_.File(QStringLiteral("IODD")));
        out_ = exe_.File(QStringLiteral("out"));
        QDir().mkpath(out_);
    }
    // Prepends the iodd command and hands the temporary folder in as the program's folder, so the
    // IODD folder resolves there.
    int Run(const QStringList& args) { return RunCli(QStringList {QStringLiteral("iodd")} + args, exe_.Path()); }

    TempExeDir exe_;
    QString out_;
};

TEST_F(IoddCli, WritesTheFileBesideTheProgramAndTheArchiveIntoOutDir)
{
    CliCapture cap;
    ASSERT_EQ(Run({Fixture(QStringLiteral("full")), out_, QStringLiteral("--date"), QStringLiteral("2024-01-31")}), 0)
        << cap.Err().toStdString();
    const QString xml = exe_.File(QStringLiteral("IODD/") + kXml);
    EXPECT_TRUE(Read(xml) == Read(Fixture(QStringLiteral("full/expected.xml"))));
    // An archive is recognised by the zip signature at its start.
    EXPECT_TRUE(Read(out_ + QLatin1Char('/') + kZip).startsWith("PK\x03\x04"));
    // Standard output names the document first, then the archive, each on its own line.
    EXPECT_EQ(cap.Out(), xml + QLatin1Char('\n') + out_ + QLatin1Char('/') + kZip + QLatin1Char('\n'));
    EXPECT_EQ(cap.Err(), QString());
}

TEST_F(IoddCli, ReplacesAnExistingArchiveWithoutAsking)
{
    Write(out_ + QLatin1Char('/') + kZip, "old archive");
    CliCapture cap;
    // The option may come before the two folders.
    ASSERT_EQ(Run({QStringLiteral("--date"), QStringLiteral("2024-01-31"), Fixture(QStringLiteral("full")), out_}), 0);
    EXPECT_TRUE(Read(out_ + QLatin1Char('/') + kZip).startsWith("PK\x03\x04"));
}

TEST_F(IoddCli, WrongCallsWriteNothing)
{
    const QString p = Fixture(QStringLiteral("full"));
    // Each of these is a usage error that must exit with 2 and write nothing: missing or extra
    // arguments, --date without a value, a month of 13, another date format, an unpadded month,
    // and a project or out folder that does not exist.
    const QStringList calls[] = {
        {},
        {p},
        {p, out_, QStringLiteral("extra")},
        {p, out_, QStringLiteral("--date")},
        {p, out_, QStringLiteral("--date"), QStringLiteral("2024-13-01")},
        {p, out_, QStringLiteral("--date"), QStringLiteral("31.01.2024")},
        {p, out_, QStringLiteral("--date"), QStringLiteral("2024-1-31")},
        {exe_.File(QStringLiteral("no-project")), out_},
        {p, exe_.File(QStringLiteral("no-out"))},
    };
    for (const QStringList& args : calls) {
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        CliCapture cap;
        EXPECT_EQ(Run(args), 2);
        EXPECT_FALSE(cap.Err().isEmpty());
        EXPECT_EQ(cap.Out(), QString());
    }
    EXPECT_EQ(Entries(out_), QStringList());
    // The images stay in the IODD folder, so only documents are checked.
    EXPECT_EQ(Entries(exe_.File(QStringLiteral("IODD"))).filter(QStringLiteral(".xml")), QStringList());
}

TEST_F(IoddCli, BrokenDocumentIsReportedWithItsFile)
{
    const QString project = exe_.File(QStringLiteral("project"));
    QDir().mkpath(project);
    Write(project + QStringLiteral("/IOLink_Slave.xml"), "<IOLinkSlave><Variables>");
    CliCapture cap;
    // Exit code 1 marks a failure while reading the project, apart from the usage errors' 2.
    EXPECT_EQ(Run({project, out_}), 1);
    EXPECT_TRUE(cap.Err().startsWith(project + QStringLiteral("/IOLink_Slave.xml: "))) << cap.Err().toStdString();
    EXPECT_EQ(Entries(out_), QStringList());
}

}  // namespace
