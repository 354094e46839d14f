// The commissioning report: what the PDF and the HTML file show for the
// golden projects, a long table over several pages, an empty project, the
// picture, the IODD stamp and the bank checksums, and the files' errors.
#include "report/ReportBuilder.h"
#include "report/ReportMapPicture.h"
#include "report/ReportTestSupport.h"

#include "core/iolink/IOLinkSlaveDocument.h"
#include "core/output/IoddGenerator.h"
#include "platform/Errors.h"
#include "support/IoddTestSupport.h"
#include "support/TempExeDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>

using namespace ReportTest;

namespace {

// This fixed date is passed to every collectReport call and appears in the report as 2024-03-05,
// which the golden test expects.
const QDate kDate(2024, 3, 5);

// Each test gets a fresh temporary folder with an empty project named Tank, made in SetUp. pdf_
// and html_ are only set once writeBoth or a test assigns them.
class Report : public ::testing::Test {
protected:
    void SetUp() override { project_ = exe_.makeProject(QStringLiteral("Tank")); }

    // With the map as the program draws it.
    ReportData collect() const
    {
        const StringTable& strings = exe_.ctx().strings;
        // The map is drawn from the read tables with the program's own string table. The overload
        // below accepts any AreaMapSource, including nullptr, which leaves the picture out.
        return collect([&strings](const IOLinkSlaveTables& t) { return reportMapPicture(t, strings); });
    }
    ReportData collect(const AreaMapSource& map) const
    {
        // collectReport reads the project folder and the IODD folder. It throws FileError when a
        // project document cannot be parsed, as the last test shows.
        return collectReport(project_, exe_.ctx().folders.iodd, exe_.ctx().strings, kDate, map);
    }
    // Writes both formats; gives the PDF's text and the HTML's bytes.
    void writeBoth(const ReportData& data)
    {
        pdf_ = exe_.file(QStringLiteral("report.pdf"));
        html_ = exe_.file(QStringLiteral("report.html"));
        // The format follows the path's suffix, so these two calls give a PDF and an HTML file
        // from the same data. Either call may throw FileError.
        ReportBuilder::write(pdf_, data, exe_.ctx().strings);
        ReportBuilder::write(html_, data, exe_.ctx().strings);
    }
    QString pdfAll() const { return pdfText(pdf_); }
    QString htmlAll() const { return htmlText(IoddTest::read(html_)); }

    TempExeDir exe_;
    QString project_;
    QString pdf_;
    QString html_;
};

// Each variable name of a project, as written in its document.
QStringList variableNames(const QString& projectDir)
{
    QStringList names;
    // Reads the stored document, converts it to the stored table form, and takes the name column
    // of each row writtenRows yields for the Index column.
    const IOLinkSlaveTables t = storedTablesFromRaw(readIOLinkSlave(projectDir + QStringLiteral("/IOLink_Slave.xml")));
    for (const QStringList& row : writtenRows(t.variables, VarIndex))
        names << row[VarName];
    return names;
}

QString hex8(quint32 v)
{
    // Eight upper-case hex digits, zero-padded on the left: 0x1a2b gives "00001A2B". This matches
    // how the report prints CRCs.
    return QStringLiteral("%1").arg(v, 8, 16, QLatin1Char('0')).toUpper();
}

// Each golden fixture gets its own temporary folder, an IODD dated 2024-01-31 and compiled banks.
// Every expected text must then appear in both formats. The IODD name carries the date as
// 20240131, its stamp is printed in decimal, and bank CRCs are printed in 8-digit hex.
TEST_F(Report, GoldenProjectsShowNameVariablesIoddStampAndBanks)
{
    const QString fixtures[] = {QStringLiteral("full"), QStringLiteral("no_process_data"),
                                QStringLiteral("no_variables"), QStringLiteral("octet_input"),
                                QStringLiteral("octet_variable")};
    for (const QString& fixture : fixtures) {
        SCOPED_TRACE(fixture.toStdString());
        TempExeDir exe;
        const QString dir = exe.makeProject(fixture);
        copyFixture(fixture, dir);
        // makeOutputs returns the stamp CRC of the IODD it generated, which the report must show
        // in decimal.
        const quint32 crc = makeOutputs(exe.ctx(), QStringLiteral("2024-01-31"));
        const ReportData data =
            collectReport(dir, exe.ctx().folders.iodd, exe.ctx().strings, kDate,
                          [&exe](const IOLinkSlaveTables& t) { return reportMapPicture(t, exe.ctx().strings); });
        const QString pdf = exe.file(QStringLiteral("r.pdf"));
        const QString html = exe.file(QStringLiteral("r.html"));
        ReportBuilder::write(pdf, data, exe.ctx().strings);
        ReportBuilder::write(html, data, exe.ctx().strings);

        const QString bank1Crc = hex8(IoddTest::referenceCrc(IoddTest::read(dir + QStringLiteral("/bin/bank1.bin"))));
        const QString bank2Crc = hex8(IoddTest::referenceCrc(IoddTest::read(dir + QStringLiteral("/bin/bank2.bin"))));
        const QStringList expected = QStringList {fixture,
                                                  QStringLiteral("Talvex-GX40217-20240131-IODD1.1.xml"),
                                                  QString::number(crc),
                                                  bank1Crc,
                                                  bank2Crc,
                                                  QStringLiteral("2024-03-05"),
                                                  QStringLiteral("Kelvan_IOLink_Slave 1.000")} +
                                     variableNames(dir);
        // simplified folds pdftotext's layout spacing and line breaks into single spaces, so
        // phrases can be matched across columns.
        const QString pdfWords = pdfText(pdf).simplified();
        const QString htmlWords = htmlText(IoddTest::read(html)).simplified();
        for (const QString& text : expected) {
            // A long name may wrap in its cell of the PDF: word by word there.
            for (const QString& word : text.split(QLatin1Char(' ')))
                EXPECT_TRUE(pdfWords.contains(word)) << word.toStdString();
            EXPECT_TRUE(htmlWords.contains(text)) << text.toStdString();
        }
    }
}

// The whole HTML file of the full project, byte for byte; the picture
// (checked on its own) stands as @MAP@ in the expected file.
TEST_F(Report, HtmlFileOfTheFullProjectIsExact)
{
    copyFixture(QStringLiteral("full"), project_);
    makeOutputs(exe_.ctx(), QStringLiteral("2024-01-31"));
    // A small known picture (3x2 red, one blue pixel at 1,1) is passed as the map. The PNG decoded
    // back out of the HTML must then equal it pixel for pixel.
    QImage map(3, 2, QImage::Format_RGB32);
    map.fill(Qt::red);
    map.setPixel(1, 1, qRgb(0, 0, 255));
    writeBoth(collect([&map](const IOLinkSlaveTables&) { return map; }));

    QByteArray bytes = IoddTest::read(html_);
    const QByteArray mark = "data:image/png;base64,";
    const qsizetype from = bytes.indexOf(mark);
    ASSERT_GE(from, 0);
    // The base64 payload runs from just after the data URI prefix to the closing quote of the src
    // attribute.
    const qsizetype to = bytes.indexOf('"', from);
    const QByteArray png = QByteArray::fromBase64(bytes.mid(from + mark.size(), to - from - mark.size()));
    EXPECT_TRUE(png.startsWith("\x89PNG"));
    EXPECT_EQ(QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32), map);
    // Only the payload is swapped for @MAP@, keeping its prefix, so everything else is compared
    // byte for byte with full.html.
    bytes.replace(from + mark.size(), to - from - mark.size(), "@MAP@");
    const QByteArray expected = IoddTest::read(QStringLiteral(KELVAN_REPORT_DATA "/full.html"));
    EXPECT_TRUE(bytes == expected) << bytes.toStdString();
}

TEST_F(Report, ManyVariablesRunOverPagesWithHeadersAndPageNumbers)
{
    IOLinkSlaveTables tables;
    // Makes 512 rows named Var001 to Var512 with Index 60 upwards. Each reads and writes at byte
    // (i-1)/8, bit (i-1)%8; for example, Var010 sits at byte 1, bit 1. That fills 64 bytes
    // exactly.
    for (int i = 1; i <= 512; ++i)
        tables.variables.append({QStringLiteral("Y"), QString::number(59 + i),
                                 QStringLiteral("Var%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("Read Write"),
                                 QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1000"),
                                 QStringLiteral("0"), QString::number((i - 1) / 8), QString::number((i - 1) % 8),
                                 QString::number((i - 1) / 8), QString::number((i - 1) % 8), QString(), QString()});
    writeIOLinkSlave(project_ + QStringLiteral("/IOLink_Slave.xml"), tables);
    writeBoth(collect());

    const int pages = pdfPages(pdf_);
    // More than two pages are needed so that the table crosses at least one page break.
    ASSERT_GT(pages, 2);
    int first = 0;
    int last = 0;
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE(page);
        const QString text = pdfText(pdf_, page);
        // Every page carries "Page N of M". first and last record the pages holding the table's
        // first and last rows.
        EXPECT_TRUE(text.contains(QStringLiteral("Page %1 of %2").arg(page).arg(pages)));
        if (text.contains(QStringLiteral("Var001")))
            first = page;
        if (text.contains(QStringLiteral("Var512")))
            last = page;
    }
    ASSERT_GT(first, 0);
    ASSERT_GT(last, first);
    // Every page the table runs onto starts it with its header row.
    for (int page = first; page <= last; ++page) {
        SCOPED_TRACE(page);
        // "Write at (byte.bit)" is a column header, so finding it on each page proves the header
        // row is repeated there.
        EXPECT_TRUE(pdfText(pdf_, page).contains(QStringLiteral("Write at (byte.bit)")));
    }
    const QString all = pdfAll();
    const QString html = htmlAll();
    for (int i = 1; i <= 512; ++i) {
        const QString name = QStringLiteral("Var%1").arg(i, 3, 10, QLatin1Char('0'));
        ASSERT_TRUE(all.contains(name)) << name.toStdString();
        ASSERT_TRUE(html.contains(name)) << name.toStdString();
    }
    // The HTML file has a single table head; repetition happens only in the PDF.
    EXPECT_EQ(IoddTest::read(html_).count("<thead>"), 1);
}

// Whatever the length of the variables table, no page ends on a heading
// whose table or picture starts the next page. (The picture has no text:
// its heading may end a page that shows the picture.)
TEST_F(Report, NoHeadingIsLeftAtTheFootOfAPage)
{
    const StringTable& strings = exe_.ctx().strings;
    QStringList headings;
    // These string-table entries are the headings checked below. Entry 2161 is kept apart because
    // it may end a page that also holds the picture.
    for (int entry : {2124, 2140, 2141, 2142, 2162, 2164, 2169, 2174})
        headings << strings.text(entry);
    const QString mapHeading = strings.text(2161);
    pdf_ = exe_.file(QStringLiteral("report.pdf"));
    int mapStartsAPage = 0;
    // count runs 1, 4, 7 … 58, twenty lengths, so the later headings land at many different
    // heights on the page.
    for (int count = 1; count <= 58; count += 3) {
        IOLinkSlaveTables tables;
        for (int i = 1; i <= count; ++i)
            tables.variables.append({QStringLiteral("Y"), QString::number(59 + i), QStringLiteral("V%1").arg(i),
                                     QStringLiteral("Read"), QStringLiteral("1"), QStringLiteral("1"),
                                     QStringLiteral("0"), QStringLiteral("1000"), QString(), QString::number(i),
                                     QStringLiteral("0"), QString(), QString(), QString(), QString()});
        writeIOLinkSlave(project_ + QStringLiteral("/IOLink_Slave.xml"), tables);
        ReportBuilder::write(pdf_, collect(), strings);
        // pdftotext ends each page with a form feed. Empty pieces, such as the one after the last
        // feed, are dropped.
        const QStringList pages = pdfText(pdf_).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        const QList<int> picturePages = pdfImagePages(pdf_);
        // The picture is on one page only.
        EXPECT_EQ(picturePages.size(), 1) << count << " variables";
        for (qsizetype page = 0; page < pages.size(); ++page) {
            SCOPED_TRACE(QStringLiteral("%1 variables, page %2").arg(count).arg(page + 1).toStdString());
            QStringList lines = pages[page].split(QLatin1Char('\n'));
            // Blank lines are removed, so every page must keep at least a content line and its
            // page number.
            lines.removeIf([](const QString& l) { return l.trimmed().isEmpty(); });
            ASSERT_GE(lines.size(), 2);
            // Counts pages that open with the map heading; at least one length must push it onto a
            // new page.
            if (lines.first().trimmed() == mapHeading)
                ++mapStartsAPage;
            // The last line is the page number.
            const QString last = lines[lines.size() - 2].trimmed();
            EXPECT_FALSE(headings.contains(last)) << last.toStdString();
            if (last == mapHeading) {
                // pdfImagePages gives 1-based page numbers, while page here is 0-based.
                EXPECT_TRUE(picturePages.contains(static_cast<int>(page + 1)));
            }
        }
    }
    // Some lengths did move the picture's heading onto the next page.
    EXPECT_GT(mapStartsAPage, 0);
}

// With the bare Tank project, the report fits on one page and shows each section's empty text and
// the communication defaults.
TEST_F(Report, EmptyProjectGivesAShortReportOfDefaults)
{
    writeBoth(collect());
    EXPECT_EQ(pdfPages(pdf_), 1);
    for (const QString& text : {pdfAll().simplified(), htmlAll().simplified()}) {
        EXPECT_TRUE(text.contains(QStringLiteral("Tank")));
        EXPECT_TRUE(text.contains(QStringLiteral("No rows.")));
        EXPECT_TRUE(text.contains(QStringLiteral("Every check passes.")));
        EXPECT_TRUE(text.contains(QStringLiteral("No findings.")));
        EXPECT_TRUE(text.contains(QStringLiteral("No IODD file has been generated yet.")));
        EXPECT_TRUE(text.contains(QStringLiteral("No bank files have been compiled yet.")));
        // The communication window's defaults.
        EXPECT_TRUE(text.contains(QStringLiteral("EtherNet/IP address 192.168.0.5")));
        EXPECT_TRUE(text.contains(QStringLiteral("Input bytes 496")));
        EXPECT_TRUE(text.contains(QStringLiteral("IO-Link baud rate COM1")));
        // The HTML has no page footer, so either a "Page 1 of 1" or no "Page " text at all is
        // accepted.
        EXPECT_TRUE(text.contains(QStringLiteral("Page 1 of 1")) || !text.contains(QStringLiteral("Page ")));
    }
    EXPECT_TRUE(pdfAll().contains(QStringLiteral("Page 1 of 1")));
}

TEST_F(Report, HtmlEmbedsTheAreaPictureAndLeavesItOutWithoutOne)
{
    copyFixture(QStringLiteral("full"), project_);
    writeBoth(collect());
    const QByteArray with = IoddTest::read(html_);
    EXPECT_TRUE(with.contains("<img class=\"map\" alt=\"\" src=\"data:image/png;base64,iVBORw0KGgo"));
    // No http source means the picture is embedded as data, not linked.
    EXPECT_FALSE(with.contains("src=\"http"));
    EXPECT_TRUE(with.startsWith("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">"));

    // No picture given, or nothing to map: no section.
    writeBoth(collect(nullptr));
    EXPECT_FALSE(IoddTest::read(html_).contains("<img"));
    EXPECT_FALSE(htmlAll().contains(QStringLiteral("Read and write areas")));
    QFile::remove(project_ + QStringLiteral("/IOLink_Slave.xml"));
    writeBoth(collect());
    EXPECT_FALSE(IoddTest::read(html_).contains("<img"));
}

TEST_F(Report, FindingsOfTheChecksAndTheRulesAreListed)
{
    // Row 1: an access text no rule accepts; rows 2 and 3 share an Index.
    IOLinkSlaveTables tables;
    // This is the template row, with Index 100 and name A. Row 0 then gets access "Sometimes" and
    // Index 99, leaving rows 1 and 2 sharing Index 100.
    const QStringList row = {QStringLiteral("Y"),
                             QStringLiteral("100"),
                             QStringLiteral("A"),
                             QStringLiteral("Read Only"),
                             QStringLiteral("8"),
                             QStringLiteral("1"),
                             QStringLiteral("0"),
                             QStringLiteral("1000"),
                             QStringLiteral("0"),
                             QStringLiteral("0"),
                             QStringLiteral("0"),
                             QStringLiteral("0"),
                             QStringLiteral("0"),
                             QString(),
                             QString()};
    tables.variables = {row, row, row};
    tables.variables[0][VarAccess] = QStringLiteral("Sometimes");
    tables.variables[0][VarIndex] = QStringLiteral("99");
    writeIOLinkSlave(project_ + QStringLiteral("/IOLink_Slave.xml"), tables);
    // ParGen.xml sets the input byte count to 497 instead of the default 496. Together with the
    // rows above, this must give both check failures and findings, which is asserted before
    // writing.
    exe_.write(QStringLiteral("PROJECTS/Tank/ParGen.xml"),
               "<Par_Gen><EtherNetIP_NB_Input>497</EtherNetIP_NB_Input></Par_Gen>");
    const ReportData data = collect();
    ASSERT_FALSE(data.checkFailures.isEmpty());
    ASSERT_FALSE(data.findings.isEmpty());
    writeBoth(data);
    for (const QString& text : {pdfAll().simplified(), htmlAll().simplified()}) {
        for (const QString& failure : data.checkFailures)
            EXPECT_TRUE(text.contains(failure.simplified())) << failure.toStdString();
        for (const ProjectRules::Finding& f : data.findings)
            EXPECT_TRUE(text.contains(ProjectRules::severityText(f.severity, exe_.ctx().strings) +
                                      QStringLiteral(" Variables %1 ").arg(f.row) + f.message.simplified()))
                << f.message.toStdString();
    }
}

TEST_F(Report, NewestIoddByDateAndItsStampChecked)
{
    copyFixture(QStringLiteral("full"), project_);
    const QString iodd = exe_.ctx().folders.iodd;
    IoddTest::installImages(iodd);
    QDir().mkpath(exe_.file(QStringLiteral("out")));
    // Two IODDs are made in the same folder, dated 2023-12-31 and 2024-02-01. newestIodd must pick
    // the later one by the date in its name.
    const IoddResult older = generateIoddFiles(project_, iodd, exe_.file(QStringLiteral("out")), QDate(2023, 12, 31));
    const IoddResult newer = generateIoddFiles(project_, iodd, exe_.file(QStringLiteral("out")), QDate(2024, 2, 1));
    // Near misses of the name are not IODD files of this program.
    IoddTest::write(iodd + QStringLiteral("/Talvex-GX40217-2025010-IODD1.1.xml"), "x");
    IoddTest::write(iodd + QStringLiteral("/Talvex-GX40217-20250101-IODD1.1.xml.bak"), "x");
    IoddTest::write(iodd + QStringLiteral("/Other-GX40217-20250101-IODD1.1.xml"), "x");

    std::optional<ReportIodd> found = newestIodd(iodd);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->fileName, QStringLiteral("Talvex-GX40217-20240201-IODD1.1.xml"));
    // crc is the stamp written into the file at generation, as a decimal string; crcMatches
    // compares it with the file's present contents.
    EXPECT_EQ(found->crc, QString::number(newer.crc));
    EXPECT_TRUE(found->crcMatches);
    EXPECT_NE(older.crc, 0u);

    // A file edited after it was stamped no longer matches its stamp.
    QByteArray doc = IoddTest::read(newer.ioddFile);
    // After an edit, the stamp read back is unchanged but no longer matches. The report then
    // prints "No" after the stamp-match label.
    doc.replace("Pump on", "Pump of");
    IoddTest::write(newer.ioddFile, doc);
    found = newestIodd(iodd);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->crc, QString::number(newer.crc));
    EXPECT_FALSE(found->crcMatches);
    writeBoth(collect());
    EXPECT_TRUE(htmlAll().simplified().contains(QStringLiteral("Stamp matches the file No")));

    // A folder that does not exist gives no result rather than an error.
    EXPECT_FALSE(newestIodd(exe_.file(QStringLiteral("nowhere"))));
}

TEST_F(Report, BankSizesCrcsAndTheOwnChecksum)
{
    copyFixture(QStringLiteral("full"), project_);
    makeOutputs(exe_.ctx(), QStringLiteral("2024-01-31"));
    ReportData data = collect();
    ASSERT_EQ(data.banks.size(), 2);
    const QByteArray bank1 = IoddTest::read(project_ + QStringLiteral("/bin/bank1.bin"));
    const QByteArray bank2 = IoddTest::read(project_ + QStringLiteral("/bin/bank2.bin"));
    // bank1 is 2048 bytes and carries its own checksum, which must be correct. bank2 carries none.
    EXPECT_EQ(data.banks[0].size, 2048);
    EXPECT_EQ(data.banks[1].size, bank2.size());
    EXPECT_EQ(data.banks[0].crc32, IoddTest::referenceCrc(bank1));
    EXPECT_EQ(data.banks[1].crc32, IoddTest::referenceCrc(bank2));
    ASSERT_TRUE(data.banks[0].ownChecksum);
    EXPECT_TRUE(data.banks[0].ownChecksumOk);
    EXPECT_FALSE(data.banks[1].ownChecksum);

    // One byte changed behind the compiler's back.
    QByteArray broken = bank1;
    // Incrementing byte 0x40 breaks bank1's own checksum. Removing bank2 leaves a single bank
    // entry.
    broken[0x40] = static_cast<char>(broken[0x40] + 1);
    IoddTest::write(project_ + QStringLiteral("/bin/bank1.bin"), broken);
    QFile::remove(project_ + QStringLiteral("/bin/bank2.bin"));
    data = collect();
    ASSERT_EQ(data.banks.size(), 1);
    EXPECT_FALSE(data.banks[0].ownChecksumOk);
    writeBoth(data);
    // A wrong own checksum is printed as 0x, its eight hex digits and " wrong", in both formats.
    const QString sum = QStringLiteral("0x") + hex8(*data.banks[0].ownChecksum) + QStringLiteral(" wrong");
    EXPECT_TRUE(htmlAll().contains(sum));
    EXPECT_TRUE(pdfAll().contains(sum));
}

TEST_F(Report, InTheLanguageInUse)
{
    QDir().mkpath(exe_.ctx().folders.language);
    // The Italian language file is copied from the source tree into the language folder. The
    // option is set before loadLanguage so that the strings are read in Italian.
    QFile::copy(QStringLiteral(KELVAN_SOURCE_DIR "/resources/lang/Italian.lng"),
                exe_.ctx().folders.language + QStringLiteral("/Italian.lng"));
    exe_.ctx().options.language = QStringLiteral("Italian");
    exe_.ctx().loadLanguage();
    writeBoth(collect());
    EXPECT_TRUE(pdfAll().contains(QStringLiteral("Rapporto di messa in servizio")));
    EXPECT_TRUE(pdfAll().contains(QStringLiteral("Pagina 1 di 1")));
    EXPECT_TRUE(htmlAll().contains(QStringLiteral("Nessun file IODD è stato ancora generato.")));
}

// write itself refuses a path without a suffix. The .pdf added in the action test therefore comes
// from the picker side, not from write.
TEST_F(Report, FileErrorsNameTheFileAndTheReason)
{
    const ReportData data = collect();
    const StringTable& s = exe_.ctx().strings;
    struct Case {
        QString path;
        QString message;
    };
    const QString missing = exe_.file(QStringLiteral("no-folder/r.pdf"));
    const Case cases[] = {
        {exe_.file(QStringLiteral("r.txt")),
         exe_.file(QStringLiteral("r.txt")) + QStringLiteral(": a report is written as a .pdf or a .html file")},
        {exe_.file(QStringLiteral("r")),
         exe_.file(QStringLiteral("r")) + QStringLiteral(": a report is written as a .pdf or a .html file")},
        {missing, missing + QStringLiteral(": ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        try {
            ReportBuilder::write(c.path, data, s);
            ADD_FAILURE() << "no error";
        } catch (const FileError& e) {
            EXPECT_TRUE(e.text().startsWith(c.message)) << e.text().toStdString();
        }
        // No file is left behind after a refused or failed write.
        EXPECT_FALSE(QFile::exists(c.path));
    }
    // Upper-case suffixes are the same formats.
    ReportBuilder::write(exe_.file(QStringLiteral("R.HTML")), data, s);
    EXPECT_TRUE(IoddTest::read(exe_.file(QStringLiteral("R.HTML"))).startsWith("<!DOCTYPE html>"));

    // An unclosed element makes collect throw. The FileError's path names the project's
    // IOLink_Slave.xml.
    exe_.write(QStringLiteral("PROJECTS/Tank/IOLink_Slave.xml"), "<IOLinkSlave><Variables>");
    try {
        collect();
        ADD_FAILURE() << "no error";
    } catch (const FileError& e) {
        EXPECT_EQ(e.path(), project_ + QStringLiteral("/IOLink_Slave.xml"));
    }
}

}  // namespace
