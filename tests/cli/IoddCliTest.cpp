// kelvan-cli iodd PROJECT_DIR OUT_DIR [--date YYYY-MM-DD]: the IODD file into
// the IODD folder beside the program, the archive into OUT_DIR.
#include "support/IoddTestSupport.h"

#include "cli/Commands.h"
#include "core/Conversions.h"
#include "support/CliCapture.h"
#include "support/TempExeDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace IoddTest;

namespace {

// The names the command gives the fixture's files for the date 2024-01-31. The date is part of the
// name, so the tests that look for these files pass --date.
const QString kXml = QStringLiteral("Talvex-GX40217-20240131-IODD1.1.xml");
const QString kZip = QStringLiteral("Talvex-GX40217-20240131-IODD1.1.zip");

// Each test gets a fresh program folder, whose IODD folder holds the installed images, and an
// empty out folder inside it.
class IoddCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Afterwards the IODD folder holds three entries, the count the packaged case expects to
        // find unchanged.
        installImages(exe_.file(QStringLiteral("IODD")));
        out_ = exe_.file(QStringLiteral("out"));
        QDir().mkpath(out_);
    }
    // Puts the iodd command in front of the arguments; a CliCapture made before the call collects
    // what it writes.
    int run(const QStringList& args) { return runCli(QStringList {QStringLiteral("iodd")} + args, exe_.path()); }

    TempExeDir exe_;
    QString out_;
};

TEST_F(IoddCli, WritesTheFileBesideTheProgramAndTheArchiveIntoOutDir)
{
    CliCapture cap;
    ASSERT_EQ(run({fixture(QStringLiteral("full")), out_, QStringLiteral("--date"), QStringLiteral("2024-01-31")}), 0)
        << cap.err().toStdString();
    const QString xml = exe_.file(QStringLiteral("IODD/") + kXml);
    // The generated XML must match the fixture's expected file byte for byte.
    EXPECT_TRUE(read(xml) == read(fixture(QStringLiteral("full/expected.xml"))));
    // A ZIP archive starts with the local file header signature PK 03 04.
    EXPECT_TRUE(read(out_ + QLatin1Char('/') + kZip).startsWith("PK\x03\x04"));
    // stdout names the two written files, the XML first, each on its own line.
    EXPECT_EQ(cap.out(), xml + QLatin1Char('\n') + out_ + QLatin1Char('/') + kZip + QLatin1Char('\n'));
    EXPECT_EQ(cap.err(), QString());
}

// An installed program folder (marked as the package does): the IODD file
// goes to the user's data folder, with the shipped images copied there, and
// the program folder stays as it was.
TEST_F(IoddCli, APackagedProgramWritesIntoTheUsersDataFolder)
{
    // An empty marker file is enough to make the folder count as an installed one.
    write(exe_.file(kPackagedMarker), "");
    QTemporaryDir home;
    // The old value is put back straight after the run, before any assertion can end the test, so
    // later tests see the environment as it was.
    const QByteArray previous = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    CliCapture cap;
    const int status =
        run({fixture(QStringLiteral("full")), out_, QStringLiteral("--date"), QStringLiteral("2024-01-31")});
    qputenv("XDG_DATA_HOME", previous);
    ASSERT_EQ(status, 0) << cap.err().toStdString();
    // The data folder is XDG_DATA_HOME/kelvan. Its IODD folder receives the new XML and copies of
    // the three images.
    const QString data = home.path() + QStringLiteral("/kelvan");
    const QString xml = data + QStringLiteral("/IODD/") + kXml;
    EXPECT_TRUE(read(xml) == read(fixture(QStringLiteral("full/expected.xml"))));
    EXPECT_EQ(cap.out(), xml + QLatin1Char('\n') + out_ + QLatin1Char('/') + kZip + QLatin1Char('\n'));
    EXPECT_EQ(entries(data + QStringLiteral("/IODD")),
              (QStringList {kXml, QStringLiteral("Talvex-icon.png"), QStringLiteral("Talvex-logo.png"),
                            QStringLiteral("Talvex-pic.png")}));
    // Neither the XML nor anything else is added to the IODD folder beside the program.
    EXPECT_EQ(entries(exe_.file(QStringLiteral("IODD"))).size(), 3) << "nothing new beside the program";
    EXPECT_FALSE(QFile::exists(exe_.file(QStringLiteral("Kelvan.xml"))));
}

TEST_F(IoddCli, ReplacesAnExistingArchiveWithoutAsking)
{
    write(out_ + QLatin1Char('/') + kZip, "old archive");
    CliCapture cap;
    // The --date option may come before the two folders.
    ASSERT_EQ(run({QStringLiteral("--date"), QStringLiteral("2024-01-31"), fixture(QStringLiteral("full")), out_}), 0);
    EXPECT_TRUE(read(out_ + QLatin1Char('/') + kZip).startsWith("PK\x03\x04"));
}

TEST_F(IoddCli, WrongCallsWriteNothing)
{
    const QString p = fixture(QStringLiteral("full"));
    // Each call must give status 2. The calls are: missing or extra arguments, --date without a
    // value, month 13, a dotted date, a one-digit month, and a project folder or out folder that
    // does not exist.
    const QStringList calls[] = {
        {},
        {p},
        {p, out_, QStringLiteral("extra")},
        {p, out_, QStringLiteral("--date")},
        {p, out_, QStringLiteral("--date"), QStringLiteral("2024-13-01")},
        {p, out_, QStringLiteral("--date"), QStringLiteral("31.01.2024")},
        {p, out_, QStringLiteral("--date"), QStringLiteral("2024-1-31")},
        {exe_.file(QStringLiteral("no-project")), out_},
        {p, exe_.file(QStringLiteral("no-out"))},
    };
    for (const QStringList& args : calls) {
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        CliCapture cap;
        EXPECT_EQ(run(args), 2);
        EXPECT_FALSE(cap.err().isEmpty());
        EXPECT_EQ(cap.out(), QString());
    }
    // After all the calls the out folder is empty, and no XML was written beside the program.
    EXPECT_EQ(entries(out_), QStringList());
    EXPECT_EQ(entries(exe_.file(QStringLiteral("IODD"))).filter(QStringLiteral(".xml")), QStringList());
}

// The rules run first: an error or an IODD error writes nothing and says
// why on stderr; warnings alone are said and the files written.
TEST_F(IoddCli, RulesRefuseErrorsAndPassWarnings)
{
    // A Variables table with one enabled row, then the opening of the process data input. Each
    // case puts its input rows between head and tail.
    const QByteArray head = "<IOLinkSlave><Variables>"
                            "<row Enable=\"Y\" Index=\"100\" Name=\"A\" Access=\"Read Only\" Length=\"8\""
                            " Gradient=\"1\" Offset=\"0\" UnitCode=\"1000\" DefaultValue=\"0\" PositionRead=\"100\""
                            " StartBitRead=\"0\" PositionWrite=\"100\" StartBitWrite=\"0\"/>"
                            "</Variables><Process_Data><Process_Data_Input>";
    const QByteArray tail = "</Process_Data_Input></Process_Data></IOLinkSlave>";
    // The cases are as follows. 200 + 64 = 264 bits is over 256; the second row sits at Position
    // 25, right after the first row's 200 bits. An empty Name fails the window's check before any
    // rule runs. 70 bits is over 64, and 70 mod 8 = 6, so it is no whole number of octets. 72 bits
    // is 9 whole octets, so only the stale Position 1 against the packed 0 is warned, with status
    // 0.
    const struct {
        const char* name;
        QByteArray items;
        int status;
        const char* err;
    } cases[] = {
        {"over 256 bits",
         "<row Enable=\"Y\" Name=\"I\" Gradient=\"1\" Offset=\"0\" UnitCode=\"1000\" Length=\"200\" Position=\"0\" "
         "StartBit=\"0\"/>"
         "<row Enable=\"Y\" Name=\"J\" Gradient=\"1\" Offset=\"0\" UnitCode=\"1000\" Length=\"64\" Position=\"25\" "
         "StartBit=\"0\"/>",
         1, "Error: Process data input: the enabled items hold 264 bits, more than the 256 a device exchanges\n"},
        // A file edited by hand can fail the window's own checks: those come first.
        {"a failing window check",
         "<row Enable=\"Y\" Name=\"\" Gradient=\"1\" Offset=\"0\" UnitCode=\"1000\" Length=\"8\" Position=\"0\" "
         "StartBit=\"0\"/>",
         1, "Error row 1!! [Process Data Input] Name Cannot be Empty\n"},
        {"enabled item without a Length", "<row Enable=\"Y\" Name=\"I\" Position=\"0\" StartBit=\"0\"/>", 1,
         "Error: Process data input, row 1: the Length is empty, so the list ends here: saving would drop the filled "
         "rows 1\n"},
        {"70 bits",
         "<row Enable=\"Y\" Name=\"I\" Gradient=\"1\" Offset=\"0\" UnitCode=\"1000\" Length=\"70\" Position=\"0\" "
         "StartBit=\"0\"/>",
         1,
         "IODD error: Process data input, row 1: Length 70 is over 64 bits and not a whole number of octets: no IODD "
         "datatype holds it\n"},
        {"stale position",
         "<row Enable=\"Y\" Name=\"I\" Gradient=\"1\" Offset=\"0\" UnitCode=\"1000\" Length=\"72\" Position=\"1\" "
         "StartBit=\"0\"/>",
         0,
         "Warning: Process data input, row 1: Position 1, Start Bit 0 differ from the packed place: Position 0, Start "
         "Bit 0\n"},
    };
    const QString project = exe_.file(QStringLiteral("project"));
    QDir().mkpath(project);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The out folder and the XML are cleared for each case, so whatever is found afterwards
        // comes from that case alone.
        QDir(out_).removeRecursively();
        QDir().mkpath(out_);
        QFile::remove(exe_.file(QStringLiteral("IODD/") + kXml));
        write(project + QStringLiteral("/IOLink_Slave.xml"), head + c.items + tail);
        CliCapture cap;
        EXPECT_EQ(run({project, out_, QStringLiteral("--date"), QStringLiteral("2024-01-31")}), c.status);
        EXPECT_EQ(cap.err(), QString::fromUtf8(c.err));
        // Files are written exactly when the status is 0, and only then does stdout name them.
        const bool written = c.status == 0;
        EXPECT_EQ(entries(out_), written ? QStringList {kZip} : QStringList());
        EXPECT_EQ(QFile::exists(exe_.file(QStringLiteral("IODD/") + kXml)), written);
        EXPECT_EQ(cap.out().isEmpty(), !written);
    }
}

// The document is cut off after its opening tags. The call gives status 1, stderr starts with the
// document's path, and no archive is made.
TEST_F(IoddCli, BrokenDocumentIsReportedWithItsFile)
{
    const QString project = exe_.file(QStringLiteral("project"));
    QDir().mkpath(project);
    write(project + QStringLiteral("/IOLink_Slave.xml"), "<IOLinkSlave><Variables>");
    CliCapture cap;
    EXPECT_EQ(run({project, out_}), 1);
    EXPECT_TRUE(cap.err().startsWith(project + QStringLiteral("/IOLink_Slave.xml: "))) << cap.err().toStdString();
    EXPECT_EQ(entries(out_), QStringList());
}

}  // namespace
