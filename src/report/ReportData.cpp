/*
 * Gathers from the project folder and the IODD folder everything the report shows. collectReport
 * reads the communication and IO-Link documents and keeps the rows a save would write. It runs the
 * checks and the rules, finds the newest IODD file and the two bank images, and last passes the
 * kept rows to the caller's callback for the area picture.
 */
#include "report/ReportData.h"

#include "core/Conversions.h"
#include "core/comm/ParGenChecks.h"
#include "core/iolink/IOLinkSlaveChecks.h"
#include "core/output/BankCompiler.h"
#include "core/output/IoddGenerator.h"
#include "platform/os/Files.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// A missing file gives nullopt, so the bank is left out of the list. A present file gives its
// name, its size and its CRC-32.
std::optional<ReportBank> bankFile(const QString& path, bool carriesChecksum)
{
    if (!Files::fileExists(path))
        return std::nullopt;
    const QByteArray bytes = Files::readAll(path);
    ReportBank bank;
    bank.fileName = QFileInfo(path).fileName();
    bank.size = bytes.size();
    bank.crc32 = crc32Of(bytes);
    // Only a whole bank 1 image has its checksum at the fixed place.
    if (carriesChecksum && bytes.size() == BankCompiler::kBank1Size) {
        bank.ownChecksum = BankCompiler::stored32(bytes, BankCompiler::kOffChecksum);
        bank.ownChecksumOk = *bank.ownChecksum == BankCompiler::bank1Checksum(bytes);
    }
    return bank;
}

}  // namespace

// Stops at the first row whose key cell is missing or empty after trimLow, so filled rows after a
// gap are dropped. Keys "1", "" and "3" keep only the first row.
QList<QStringList> writtenRows(const QList<QStringList>& rows, int keyColumn)
{
    QList<QStringList> out;
    for (const QStringList& cells : rows) {
        if (keyColumn >= cells.size() || trimLow(cells[keyColumn]).isEmpty())
            break;
        out.append(cells);
    }
    return out;
}

std::optional<ReportIodd> newestIodd(const QString& ioddDir)
{
    // The name around the date comes from the generator, so both agree.
    const QDate probe(2000, 1, 1);
    const QString sample = ioddBaseName(probe) + QStringLiteral(".xml");
    const QString probeText = probe.toString(QStringLiteral("yyyyMMdd"));
    const qsizetype at = sample.indexOf(probeText);
    const QRegularExpression form(QLatin1Char('^') + QRegularExpression::escape(sample.left(at)) +
                                  QStringLiteral("\\d{8}") +
                                  QRegularExpression::escape(sample.mid(at + probeText.size())) + QLatin1Char('$'));
    QString newest;
    const QStringList names = QDir(ioddDir).entryList(QDir::Files, QDir::Name);
    // The list is in name order, so the last match wins.
    for (const QString& name : names)
        if (form.match(name).hasMatch())
            newest = name;  // sorted by name, so by date
    if (newest.isEmpty())
        return std::nullopt;

    const QByteArray document = Files::readAll(Files::join(ioddDir, newest));
    ReportIodd iodd;
    iodd.fileName = newest;
    static const QRegularExpression stamp(QStringLiteral("<Stamp crc=\"([^\"]*)\""));
    const QString text = QString::fromUtf8(document);
    const QRegularExpressionMatch m = stamp.match(text);
    if (m.hasMatch()) {
        iodd.crc = m.captured(1);
        QString blank = text;
        // Removes only the crc value, leaving crc="" in the text, then compares the decimal text
        // of ioddCrc over that with the stamp as written.
        blank.remove(m.capturedStart(1), m.capturedLength(1));
        iodd.crcMatches = QString::number(ioddCrc(blank.toUtf8())) == iodd.crc;
    }
    return iodd;
}

ReportData collectReport(const QString& projectDir, const QString& ioddDir, const StringTable& strings,
                         const QDate& date, const AreaMapSource& areaMap)
{
    ReportData r;
    // The absolute path first, so a relative folder such as "." still yields the folder's own
    // name.
    r.projectName = QFileInfo(QFileInfo(projectDir).absoluteFilePath()).fileName();
    r.date = date;
    r.communication = readParGen(Files::join(projectDir, QStringLiteral("ParGen.xml")));
    r.checkFailures = parGenFailures(r.communication, strings);

    const QString ioLinkFile = Files::join(projectDir, QStringLiteral("IOLink_Slave.xml"));
    if (Files::fileExists(ioLinkFile)) {
        const IOLinkSlaveTables stored = storedTablesFromRaw(readIOLinkSlave(ioLinkFile));
        r.tables.variables = writtenRows(stored.variables, VarIndex);
        r.tables.input = writtenRows(stored.input, PdLength);
        r.tables.output = writtenRows(stored.output, PdLength);
    }
    // Runs even when IOLink_Slave.xml is missing, so the check can report that; its failures
    // follow the communication ones.
    r.checkFailures += checkIOLinkSlaveFile(ioLinkFile, strings);
    r.findings = ProjectRules::checkFile(ioLinkFile, strings);

    r.iodd = newestIodd(ioddDir);
    if (std::optional<ReportBank> b = bankFile(BankCompiler::bank1Path(projectDir), true))
        r.banks.append(*b);
    if (std::optional<ReportBank> b = bankFile(BankCompiler::bank2Path(projectDir), false))
        r.banks.append(*b);
    // An empty callback leaves areaMap null, and html() then leaves out the map section.
    if (areaMap)
        r.areaMap = areaMap(r.tables);
    return r;
}
