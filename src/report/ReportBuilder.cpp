/*
 * Builds the commissioning report as one HTML text and typesets that same text as a PDF. The Html
 * helper collects markup section by section (fact tables, row tables, headings, paragraphs) from
 * string-table texts, escaping every text it takes. html() calls the section writers in page order
 * and either embeds the area picture as a data URI or refers to a document resource. pdfFile()
 * loads that HTML into a QTextDocument laid out in 96-dpi pixels, marks table headers to repeat,
 * moves lone headings onto the next page, then paints each page scaled to the writer with a
 * page-number foot. write() picks the format from the file's suffix.
 */
#include "report/ReportBuilder.h"

#include "core/Conversions.h"
#include "core/Product.h"
#include "core/iolink/CellReading.h"
#include "core/iolink/IOLinkSlaveChecks.h"
#include "core/strings/StringTable.h"
#include "platform/Errors.h"
#include "platform/os/Files.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

namespace {

using Cells::enabled;

// String-table entries of the report.
constexpr int kTitle = 2120;
constexpr int kProject = 2121;
constexpr int kDate = 2122;
constexpr int kProgram = 2123;
constexpr int kCommunication = 2124;
constexpr int kDeviceName = 2125;
constexpr int kDhcpCable = 2126;
constexpr int kDhcpWifi = 2127;
constexpr int kDns = 2128;
constexpr int kPrimaryDns = 2129;
constexpr int kSecondaryDns = 2130;
constexpr int kBaudRate = 2131;
constexpr int kAddress = 2132;
constexpr int kMask = 2133;
constexpr int kGateway = 2134;
constexpr int kUseGateway = 2135;
constexpr int kInputBytes = 2136;
constexpr int kOutputBytes = 2137;
constexpr int kYes = 2138;
constexpr int kNo = 2139;
constexpr int kInputTable = 2140;
constexpr int kOutputTable = 2141;
constexpr int kVariablesTable = 2142;
constexpr int kRow = 2143;
constexpr int kEnabled = 2144;
constexpr int kName = 2145;
constexpr int kIndex = 2146;
constexpr int kAccess = 2147;
constexpr int kLength = 2148;
constexpr int kGradient = 2149;
constexpr int kOffset = 2150;
constexpr int kUnitCode = 2151;
constexpr int kDefaultValue = 2152;
constexpr int kPosition = 2153;
constexpr int kStartBit = 2154;
constexpr int kReadPlace = 2155;
constexpr int kWritePlace = 2156;
constexpr int kDescription = 2159;
constexpr int kNoRows = 2160;
constexpr int kAreaMap = 2161;
constexpr int kChecks = 2162;
constexpr int kChecksPass = 2163;
constexpr int kRules = 2164;
constexpr int kSeverity = 2165;
constexpr int kTable = 2166;
constexpr int kMessage = 2167;
constexpr int kNoFindings = 2168;
constexpr int kIodd = 2169;
constexpr int kFile = 2170;
constexpr int kCrcStamp = 2171;
constexpr int kStampMatches = 2172;
constexpr int kNoIodd = 2173;
constexpr int kBanks = 2174;
constexpr int kSize = 2175;
constexpr int kCrc32 = 2176;
constexpr int kChecksum = 2177;
constexpr int kChecksumOk = 2178;
constexpr int kChecksumBad = 2179;
constexpr int kNoBanks = 2180;
constexpr int kPageOf = 2181;
constexpr int kNotReportFile = 2185;

// The baud rates the communication window offers; it shows any other text
// as the first.
const QStringList kBaudRates = {QStringLiteral("COM1"), QStringLiteral("COM2"), QStringLiteral("COM3")};

// Every label and cell value goes through this, so a name holding "<" or "&" shows as text instead
// of changing the markup.
QString esc(const QString& text)
{
    return text.toHtmlEscaped();
}

// Appends markup to m_out with each call, and text() hands back the whole. It keeps a reference to
// the string table, so the table must outlive the writer.
class Html {
public:
    Html(const StringTable& strings) : m_strings(strings) { }

    const QString& t(int entry) const { return m_strings.text(entry); }
    QString yesNo(bool value) const { return t(value ? kYes : kNo); }

    void heading(int entry) { m_out += QStringLiteral("<h2>") + esc(t(entry)) + QStringLiteral("</h2>\n"); }
    void paragraph(int entry) { m_out += QStringLiteral("<p>") + esc(t(entry)) + QStringLiteral("</p>\n"); }

    // Label and value pairs, `perRow` pairs a row (a short page for a
    // project with empty tables).
    void facts(const QList<std::pair<int, QString>>& pairs, int perRow = 1)
    {
        m_out += QStringLiteral("<table class=\"facts\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\n");
        // Steps through the pairs `perRow` at a time. For example, 13 pairs with perRow 2 give
        // seven rows, and the last row holds one pair.
        for (qsizetype i = 0; i < pairs.size(); i += perRow) {
            m_out += QStringLiteral("<tr>");
            // std::min stops the last row at the end of the list, so a short last row is left
            // shorter instead of reading past the pairs.
            for (qsizetype j = i; j < std::min(i + perRow, pairs.size()); ++j)
                m_out += QStringLiteral("<th>") + esc(t(pairs[j].first)) + QStringLiteral("</th><td>") +
                         esc(pairs[j].second) + QStringLiteral("</td>");
            m_out += QStringLiteral("</tr>\n");
        }
        m_out += QStringLiteral("</table>\n");
    }

    // A table with its header row, or `emptyEntry` when it has no rows.
    // Only the cells of the columns in `wrapping` (free texts) break their
    // lines, so the numbers keep their width and the texts take what is left.
    void table(const QList<int>& headers, const QList<QStringList>& rows, int emptyEntry, const QList<int>& wrapping)
    {
        // An empty table gets only the paragraph, with no header row, so the page says there are
        // no rows instead of showing a bare header.
        if (rows.isEmpty()) {
            paragraph(emptyEntry);
            return;
        }
        m_out += QStringLiteral("<table class=\"rows\" border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\n"
                                "<thead><tr>");
        for (int h : headers)
            m_out += QStringLiteral("<th>") + esc(t(h)) + QStringLiteral("</th>");
        m_out += QStringLiteral("</tr></thead>\n<tbody>\n");
        for (const QStringList& cells : rows) {
            m_out += QStringLiteral("<tr>");
            // The number of cells comes from each row, not from the headers. Any column not listed
            // in `wrapping` gets class "n", which the style sheet keeps on one line.
            for (qsizetype c = 0; c < cells.size(); ++c)
                m_out += cellTag(c, wrapping) + esc(cells[c]) + QStringLiteral("</td>");
            m_out += QStringLiteral("</tr>\n");
        }
        m_out += QStringLiteral("</tbody>\n</table>\n");
    }

    void raw(const QString& html) { m_out += html; }

    static QString cellTag(qsizetype column, const QList<int>& wrapping)
    {
        return wrapping.contains(static_cast<int>(column)) ? QStringLiteral("<td>")
                                                           : QStringLiteral("<td class=\"n\">");
    }
    const QString& text() const { return m_out; }

private:
    const StringTable& m_strings;
    QString m_out;
};

// Joins the four consecutive document fields starting at `first` with dots, so the four parts of
// an address must have consecutive field numbers. Fields a, b, c and d give "a.b.c.d".
QString dotted(const ParGenDocument& d, int first)
{
    return QStringList {d[first], d[first + 1], d[first + 2], d[first + 3]}.join(QLatin1Char('.'));
}

void communication(Html& h, const ParGenDocument& d)
{
    // Trimmed before the lookup, so spaces around a listed value do not make it fall back to the
    // first.
    const QString rate = d[IOLink_Slave_Baudrate].trimmed();
    h.heading(kCommunication);
    // Two pairs a row, so the thirteen facts take seven rows.
    h.facts(
        {
            {kDeviceName, d[Eth_Conn_Device_Name]},
            {kBaudRate, kBaudRates.contains(rate) ? rate : kBaudRates.first()},
            {kInputBytes, d[EtherNetIP_NB_Input]},
            {kOutputBytes, d[EtherNetIP_NB_Output]},
            {kDhcpCable, h.yesNo(d.checked(Eth_Conn_DHCP_Cable))},
            {kDhcpWifi, h.yesNo(d.checked(Eth_Conn_DHCP_WiFi))},
            {kAddress, dotted(d, EtherNetIP_IP1)},
            {kMask, dotted(d, EtherNetIP_SM1)},
            {kUseGateway, h.yesNo(d.checked(EtherNetIP_EN_GAT))},
            {kGateway, dotted(d, EtherNetIP_GAT1)},
            {kDns, h.yesNo(d.checked(Eth_Conn_Enable_DNS))},
            {kPrimaryDns, dotted(d, Eth_Conn_Primary_DNS1)},
            {kSecondaryDns, dotted(d, Eth_Conn_Secondary_DNS1)},
        },
        2);
}

// A stored row may have fewer cells than the column asked for; a missing cell reads as empty
// instead of indexing past the list.
QString cell(const QStringList& cells, int column)
{
    return column < cells.size() ? cells[column] : QString();
}

void processData(Html& h, int title, const QList<QStringList>& rows)
{
    QList<QStringList> shown;
    // The shown row number counts from 1 over the rows given, so it is the row's place in the
    // table and not a stored field.
    int n = 0;
    for (const QStringList& r : rows)
        shown.append({QString::number(++n), h.yesNo(enabled(cell(r, PdEnable))), cell(r, PdName), cell(r, PdLength),
                      cell(r, PdGradient), cell(r, PdOffset), cell(r, PdUnitCode), cell(r, PdPosition),
                      cell(r, PdStartBit), cell(r, PdDescription)});
    h.heading(title);
    // Columns 2 and 9 of each shown row are the name and the description, the only free texts that
    // may wrap.
    h.table({kRow, kEnabled, kName, kLength, kGradient, kOffset, kUnitCode, kPosition, kStartBit, kDescription}, shown,
            kNoRows, {2, 9});
}

// "byte.bit" of a variable's place in an area.
QString bytePlace(const QString& position, const QString& startBit)
{
    // Position "3" and start bit "5" give "3.5"; two empty cells give ".".
    return position + QLatin1Char('.') + startBit;
}

void variables(Html& h, const QList<QStringList>& rows)
{
    QList<QStringList> shown;
    int n = 0;
    for (const QStringList& r : rows)
        shown.append({QString::number(++n), h.yesNo(enabled(cell(r, VarEnable))), cell(r, VarIndex), cell(r, VarName),
                      cell(r, VarAccess), cell(r, VarLength), cell(r, VarGradient), cell(r, VarOffset),
                      cell(r, VarUnitCode), cell(r, VarDefaultValue),
                      bytePlace(cell(r, VarPositionRead), cell(r, VarStartBitRead)),
                      bytePlace(cell(r, VarPositionWrite), cell(r, VarStartBitWrite))});
    h.heading(kVariablesTable);
    // Columns 3 and 4 of the shown row are the name and the access text; all other columns stay
    // one line wide.
    h.table({kRow, kEnabled, kIndex, kName, kAccess, kLength, kGradient, kOffset, kUnitCode, kDefaultValue, kReadPlace,
             kWritePlace},
            shown, kNoRows, {3, 4});
}

// Encodes the image as PNG into the `png` bytes through the buffer, then as Base64 text ready for
// a data: URI.
QString pngBase64(const QImage& image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(png.toBase64());
}

int tableEntry(IOLinkTable table)
{
    // Variables, and any value the switch does not name, fall through to kVariablesTable.
    switch (table) {
    case IOLinkTable::ProcessDataInput:
        return kInputTable;
    case IOLinkTable::ProcessDataOutput:
        return kOutputTable;
    case IOLinkTable::Variables:
        break;
    }
    return kVariablesTable;
}

void findings(Html& h, const ReportData& data, const StringTable& strings)
{
    // Two sections. First come the checks' failures, numbered from 1, or the kChecksPass text when
    // there are none. Then come the rule findings with their severity and table.
    h.heading(kChecks);
    QList<QStringList> failures;
    for (int i = 0; i < data.checkFailures.size(); ++i)
        failures.append({QString::number(i + 1), data.checkFailures[i]});
    h.table({kRow, kMessage}, failures, kChecksPass, {1});

    h.heading(kRules);
    QList<QStringList> rows;
    for (const ProjectRules::Finding& f : data.findings)
        rows.append({ProjectRules::severityText(f.severity, strings), h.t(tableEntry(f.table)),
                     f.row > 0 ? QString::number(f.row) : QString(), f.message});
    h.table({kSeverity, kTable, kRow, kMessage}, rows, kNoFindings, {3});
}

QString hex8(quint32 v)
{
    // Eight upper-case hex digits with leading zeros: 0x1A2B gives "00001A2B".
    return QStringLiteral("%1").arg(v, 8, 16, QLatin1Char('0')).toUpper();
}

void outputs(Html& h, const ReportData& data)
{
    h.heading(kIodd);
    // Without an IODD file the section holds only the kNoIodd paragraph, not an empty fact table.
    if (data.iodd)
        h.facts({{kFile, data.iodd->fileName},
                 {kCrcStamp, data.iodd->crc},
                 {kStampMatches, h.yesNo(data.iodd->crcMatches)}});
    else
        h.paragraph(kNoIodd);

    h.heading(kBanks);
    QList<QStringList> rows;
    for (const ReportBank& b : data.banks) {
        QString own;
        // Only a bank that carries its own checksum (bank 1 of the full size) fills this cell, as
        // "0x" plus eight hex digits and the ok or bad text. Otherwise the cell stays empty.
        if (b.ownChecksum)
            own = QStringLiteral("0x") + hex8(*b.ownChecksum) + QLatin1Char(' ') +
                  h.t(b.ownChecksumOk ? kChecksumOk : kChecksumBad);
        // The file is listed under the bin/ folder, with its size in bytes and its CRC-32.
        rows.append({QStringLiteral("bin/") + b.fileName, QString::number(b.size), hex8(b.crc32), own});
    }
    // No column wraps here: file names and numbers keep their width.
    h.table({kFile, kSize, kCrc32, kChecksum}, rows, kNoBanks, {});
}

// The style sheet that both the HTML file and the PDF use. td.n is the class cellTag gives to
// cells that must not wrap.
const char* const kStyle = "body{font-family:sans-serif;font-size:10pt;color:#000;background:#fff}\n"
                           "h1{font-size:16pt;margin-bottom:6px}\n"
                           "h2{font-size:11pt;margin-top:8px;margin-bottom:3px}\n"
                           "p{margin-top:2px;margin-bottom:2px}\n"
                           "table{border-collapse:collapse;margin-bottom:6px}\n"
                           "th,td{border:1px solid #888;text-align:left;vertical-align:top}\n"
                           "thead th{background:#e4e4e4}\n"
                           "table.facts th{background:#f2f2f2;font-weight:normal}\n"
                           "table.rows{font-size:8pt}\n"
                           "td.n{white-space:nowrap}\n"
                           "img.map{max-width:100%}\n"
                           "thead{display:table-header-group}\n";

// Every table of the document repeats its first row as the header on each
// page it runs onto.
void repeatHeaders(QTextDocument& doc)
{
    // Only the direct child frames of the root frame are visited, so a table nested inside another
    // frame is left as it is.
    const QList<QTextFrame*> frames = doc.rootFrame()->childFrames();
    for (QTextFrame* f : frames) {
        auto* table = qobject_cast<QTextTable*>(f);
        // A table with fewer than two rows has nothing below its header to repeat, so it is
        // skipped.
        if (!table || table->rows() < 2)
            continue;
        QTextTableFormat format = table->format();
        format.setHeaderRowCount(1);
        table->setFormat(format);
    }
}

// Where the middle of the first line of `block` lies on the laid-out
// document. A line that does not fit at a page's foot is drawn on the next
// page while its block, and even the line's own top, may still lie above
// the page's end.
qreal firstLineMiddle(const QTextDocument& doc, const QTextBlock& block)
{
    // The line's y is relative to the block, so the block's top is added to place the line on the
    // whole document.
    const QRectF rect = doc.documentLayout()->blockBoundingRect(block);
    const QTextLayout* layout = block.layout();
    // A block with no laid-out lines falls back to the middle of its bounding rectangle.
    if (!layout || layout->lineCount() == 0)
        return rect.center().y();
    const QTextLine line = layout->lineAt(0);
    return rect.top() + line.y() + line.height() / 2;
}

// A heading left alone at a page's foot, its table or picture on the next
// page, is moved there too. Headings are taken in order, each move laying
// out what follows anew.
void keepHeadingsWithWhatFollows(QTextDocument& doc, qreal pageHeight)
{
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        // Skips ordinary blocks and the level-1 title; only the level-2 headings written by
        // Html::heading are kept with what follows.
        if (block.blockFormat().headingLevel() < 2)
            continue;
        // The block that starts just past the heading's end. At the document's end findBlock gives
        // the heading itself, which the next check catches.
        const QTextBlock next = doc.findBlock(block.position() + block.length());
        if (!next.isValid() || next == block)
            continue;
        // The page index is the integer part of y over the page height. With pageHeight 700, y 690
        // is page 0 and y 720 is page 1.
        const auto page = [pageHeight](qreal y) { return static_cast<int>(y / pageHeight); };
        // Heading and follower on the same page need nothing; otherwise the heading gets a break
        // before it and joins the next page.
        if (page(firstLineMiddle(doc, block)) == page(firstLineMiddle(doc, next)))
            continue;
        QTextBlockFormat format;
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        QTextCursor(block).mergeBlockFormat(format);
        // Qt lays out what follows a new page break wrongly unless it is
        // all laid out anew.
        doc.markContentsDirty(block.position(), doc.characterCount() - block.position());
    }
}

}  // namespace

namespace ReportBuilder {

// Sections follow in page order: the header facts, communication, the two process-data tables, the
// variables, the map, the checks and rules, then the IODD and the banks.
QString html(const ReportData& data, const StringTable& strings, Picture picture, int pictureWidth)
{
    Html h(strings);
    const QString title = h.t(kTitle) + QStringLiteral(" - ") + data.projectName;
    h.raw(QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>") + esc(title) +
          QStringLiteral("</title>\n<style>\n") + QString::fromLatin1(kStyle) +
          QStringLiteral("</style>\n</head>\n<body>\n<h1>") + esc(h.t(kTitle)) + QStringLiteral("</h1>\n"));
    // Three pairs with perRow 3 give one row for the project, the date and the program.
    h.facts({{kProject, data.projectName},
             {kDate, data.date.toString(QStringLiteral("yyyy-MM-dd"))},
             {kProgram, Product::ProgramName + QLatin1Char(' ') + Product::ProgramVersion}},
            3);
    communication(h, data.communication);
    processData(h, kInputTable, data.tables.input);
    processData(h, kOutputTable, data.tables.output);
    variables(h, data.tables.variables);
    // Empty tables have nothing to map.
    const bool anyRows =
        !data.tables.variables.isEmpty() || !data.tables.input.isEmpty() || !data.tables.output.isEmpty();
    if (!data.areaMap.isNull() && anyRows) {
        h.heading(kAreaMap);
        // A data URI makes the HTML file stand alone. The resource form relies on pdfFile having
        // added kMapResource to the document, and it fixes the width in pixels.
        if (picture == Picture::DataUri)
            h.raw(QStringLiteral("<p><img class=\"map\" alt=\"\" src=\"data:image/png;base64,") +
                  pngBase64(data.areaMap) + QStringLiteral("\"></p>\n"));
        else
            h.raw(QStringLiteral("<p><img src=\"") + kMapResource + QStringLiteral("\" width=\"") +
                  QString::number(pictureWidth) + QStringLiteral("\"></p>\n"));
    }
    findings(h, data, strings);
    outputs(h, data);
    h.raw(QStringLiteral("</body>\n</html>\n"));
    return h.text();
}

QByteArray htmlFile(const ReportData& data, const StringTable& strings)
{
    // With DataUri the width argument is not used; the style sheet fits the picture to the window.
    return html(data, strings, Picture::DataUri).toUtf8();
}

QByteArray pdfFile(const ReportData& data, const StringTable& strings)
{
    // The writer renders into `bytes` through the buffer, so the finished PDF is in memory when
    // the painter ends.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // Landscape: the variables table has twelve columns of numbers.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(15, 10, 15, 8),
                                     QPageLayout::Millimeter));
    writer.setResolution(300);
    writer.setTitle(strings.text(kTitle) + QStringLiteral(" - ") + data.projectName);
    writer.setCreator(Product::ProgramName + QLatin1Char(' ') + Product::ProgramVersion);

    // The text is laid out in 96-dpi pixels and drawn scaled to the writer.
    const qreal scale = writer.resolution() / 96.0;
    const qreal width = writer.width() / scale;
    // Layout pixels kept free at each page's foot for the page number; the text area is the page
    // height less this.
    const qreal footer = 28;
    const qreal pageHeight = writer.height() / scale - footer;

    // The picture spans the page's width unless that makes it taller than a
    // page.
    int pictureWidth = static_cast<int>(width);
    if (!data.areaMap.isNull() && data.areaMap.width() > 0) {
        // The width at which the picture's height is pageHeight - 80, keeping its aspect. With
        // pageHeight 700 and an image 400 wide and 800 tall, tallest = 620 * 400 / 800 = 310.
        const qreal tallest = (pageHeight - 80) * data.areaMap.width() / data.areaMap.height();
        pictureWidth = static_cast<int>(std::min(width, tallest));
    }
    QTextDocument doc;
    doc.setDocumentMargin(0);
    // The resource is added before setHtml, so the img element finds the picture when the HTML is
    // loaded.
    doc.addResource(QTextDocument::ImageResource, QUrl(kMapResource), data.areaMap);
    doc.setHtml(html(data, strings, Picture::Resource, pictureWidth));
    repeatHeaders(doc);
    // The page size has to be set before headings are moved, because moving a heading reads the
    // laid-out pages.
    doc.setPageSize(QSizeF(width, pageHeight));
    keepHeadingsWithWhatFollows(doc, pageHeight);
    // Counted after the headings have moved, since each move can add a page.
    const int pages = doc.pageCount();

    QPainter painter(&writer);
    QFont footerFont = painter.font();
    footerFont.setPointSizeF(8);
    // The document is one long strip of pages; each pass paints the slice of page i.
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            writer.newPage();
        painter.save();
        painter.scale(scale, scale);
        // The view is the slice for page i. The translate lifts it to the paper's top, and the
        // clip keeps the next page's lines off this sheet.
        const QRectF view(0, i * pageHeight, width, pageHeight);
        painter.translate(0, -view.top());
        painter.setClipRect(view);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = view;
        // Text is forced to black so the PDF does not take the palette's text colour.
        context.palette.setColor(QPalette::Text, Qt::black);
        doc.documentLayout()->draw(&painter, context);
        // Restored before the foot, so the scale and clip of the page body do not reach it.
        painter.restore();
        // The foot is drawn unscaled: its point size then means the paper's.
        painter.setFont(footerFont);
        painter.setPen(Qt::black);
        // Fills the whole page rectangle in device units, centred at the bottom, with kPageOf
        // formatted from the page number (from 1) and the page count.
        painter.drawText(QRectF(0, 0, writer.width(), writer.height()), Qt::AlignHCenter | Qt::AlignBottom,
                         formatNumbers(strings.text(kPageOf), {i + 1, pages}));
    }
    painter.end();
    return bytes;
}

Format formatOf(const QString& path)
{
    // Lower-cased, so ".PDF" and ".Html" match too.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("pdf"))
        return Format::Pdf;
    if (suffix == QLatin1String("html"))
        return Format::Html;
    return Format::Unknown;
}

void write(const QString& path, const ReportData& data, const StringTable& strings)
{
    // Unknown breaks out of the switch and reaches the throw, so nothing is written for a suffix
    // that is neither.
    switch (formatOf(path)) {
    case Format::Pdf:
        Files::writeAtomic(path, pdfFile(data, strings));
        return;
    case Format::Html:
        Files::writeAtomic(path, htmlFile(data, strings));
        return;
    case Format::Unknown:
        break;
    }
    throw FileError(path, strings.text(kNotReportFile));
}

}  // namespace ReportBuilder
