#pragma once

#include "report/ReportData.h"

#include <QByteArray>
#include <QString>

class StringTable;

// The commissioning report laid out: HTML text for a browser, the same text
// typeset as an A4 PDF.
namespace ReportBuilder {

// Where the document's picture comes from.
enum class Picture {
    DataUri,   // embedded in the text as a PNG data: URI (the HTML file)
    Resource,  // the resource kMapResource of the QTextDocument (the PDF)
};
inline const QString kMapResource = QStringLiteral("report-area-map.png");

// The report as HTML. With Picture::Resource, `pictureWidth` is the width
// the picture is drawn at (the page's width); with DataUri the style sheet
// fits it to the window.
QString html(const ReportData& data, const StringTable& strings, Picture picture, int pictureWidth = 0);

// The self-contained HTML file: UTF-8, style sheet and picture inside.
QByteArray htmlFile(const ReportData& data, const StringTable& strings);
// The PDF file: A4 landscape, "Page n of m" at the foot of every page, table
// headers repeated on each page a table runs onto.
QByteArray pdfFile(const ReportData& data, const StringTable& strings);

enum class Format { Pdf, Html, Unknown };
// By the suffix of the name (".pdf", ".html", any case).
Format formatOf(const QString& path);

// Writes the report in the format of the file's suffix, atomically. Throws
// FileError (a write that fails, or a suffix that is neither).
void write(const QString& path, const ReportData& data, const StringTable& strings);

}  // namespace ReportBuilder
