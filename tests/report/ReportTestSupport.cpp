/*
 * Helpers for the report tests copy fixture documents into a project, generate its IODD and
 * compile its banks, then read the produced files back as text. PDF text, page counts and picture
 * pages come from running the pdftotext, pdfinfo and pdfimages tools through run. run returns an
 * angle-bracketed failure text instead of throwing, so a missing tool shows up as failed text
 * matches. HTML is turned into plain text with QTextDocument.
 */
#include "report/ReportTestSupport.h"

#include "core/output/BankCompiler.h"
#include "core/output/IoddGenerator.h"
#include "support/IoddTestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTextDocument>

namespace ReportTest {

void copyFixture(const QString& fixture, const QString& projectDir)
{
    // Only the documents a fixture has are copied. QFile::copy leaves an existing target file
    // unchanged.
    for (const char* doc : {"ParGen.xml", "IOLink_Slave.xml"}) {
        const QString from = IoddTest::fixture(fixture) + QLatin1Char('/') + QLatin1String(doc);
        if (QFile::exists(from))
            QFile::copy(from, projectDir + QLatin1Char('/') + QLatin1String(doc));
    }
}

quint32 makeOutputs(AppContext& ctx, const QString& date)
{
    IoddTest::installImages(ctx.folders.iodd);
    // Outputs go to an archive folder inside the project. The return value is the generated IODD's
    // stamp CRC.
    const QString out = ctx.project.dir + QStringLiteral("/archive");
    QDir().mkpath(out);
    const IoddResult r = generateIoddFiles(ctx.project.dir, ctx.folders.iodd, out,
                                           QDate::fromString(date, QStringLiteral("yyyy-MM-dd")));
    BankCompiler::compileAndSave(ctx.project);
    return r.crc;
}

namespace {

QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    // Waits up to 60 seconds; a timeout or a non-zero exit gives the failure text.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(program, QString::fromLocal8Bit(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

QString pdfText(const QString& pdf, int page)
{
    QStringList args {QStringLiteral("-layout")};
    // A positive page limits the output to that one page; otherwise the whole document is read.
    // The "-" argument sends the text to standard output.
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    // The PDF's fonts set "ff" and "fi" as ligatures; read them as letters.
    return run(QStringLiteral("pdftotext"), args << pdf << QStringLiteral("-"))
        .normalized(QString::NormalizationForm_KC);
}

int pdfPages(const QString& pdf)
{
    static const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)$"), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = pages.match(run(QStringLiteral("pdfinfo"), {pdf}));
    // Returns -1 when pdfinfo prints no Pages line.
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QList<int> pdfImagePages(const QString& pdf)
{
    // "page num type ..." then a rule, then a line an image.
    QList<int> pages;
    const QStringList lines = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split(QLatin1Char('\n'));
    // The first two lines are the header and its rule. Distinct page numbers are then collected in
    // the order first seen.
    for (qsizetype i = 2; i < lines.size(); ++i) {
        bool ok = false;
        const int page = lines[i].section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty).toInt(&ok);
        if (ok && !pages.contains(page))
            pages << page;
    }
    return pages;
}

QString htmlText(const QByteArray& html)
{
    QTextDocument doc;
    doc.setHtml(QString::fromUtf8(html));
    // Reduces the HTML to plain text, so tests match wording without its markup.
    return doc.toPlainText();
}

}  // namespace ReportTest
