#pragma once

#include "core/AppContext.h"

#include <QList>
#include <QString>
#include <QStringList>

// Shared pieces of the report tests: fixture projects with their outputs,
// and the PDF read back through poppler's tools.
namespace ReportTest {

// Copies the documents of tests/data/iodd/<fixture> into the open project.
void copyFixture(const QString& fixture, const QString& projectDir);
// Writes the IODD (on `date`, yyyy-MM-dd) and both banks of the open
// project; returns the IODD's CRC.
quint32 makeOutputs(AppContext& ctx, const QString& date);

// `pdftotext -layout` of the whole file, or of page `page` (1-based).
QString pdfText(const QString& pdf, int page = 0);
// The page count `pdfinfo` gives.
int pdfPages(const QString& pdf);
// The pages `pdfimages -list` finds a picture on.
QList<int> pdfImagePages(const QString& pdf);
// The text a browser would show of an HTML file (tags and entities gone).
QString htmlText(const QByteArray& html);

}  // namespace ReportTest
