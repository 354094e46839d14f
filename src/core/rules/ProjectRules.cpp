/*
 * Checks the three IO-Link slave tables and collects findings of severity Error, IoddError or
 * Warning. Each finding carries a place prefix and a message formatted from the string table. A
 * Checker holds the string table and one growing list. Each table call appends table-wide rules
 * first, then per-row rules over the enabled rows before the table's end, then stable-sorts just
 * its own block by row. AreaOwners records which row first took each bit of the read and write
 * areas so that overlaps are found. The remaining functions read a stored file, filter by severity
 * and substitute %s and %d placeholders.
 */
#include "core/rules/ProjectRules.h"

#include "core/Conversions.h"
#include "core/iolink/CellReading.h"
#include "core/output/IoddGenerator.h"
#include "core/strings/StringTable.h"
#include "platform/os/Files.h"

#include <QHash>

#include <algorithm>
#include <optional>
#include <vector>

namespace ProjectRules {

namespace {

using Cells::blank;
using Cells::enabled;
using Cells::endOf;
using Cells::intOf;
using Cells::lengthOf;

// String-table entries of the findings.
constexpr int kErrorName = 1850;
constexpr int kIoddErrorName = 1851;
constexpr int kWarningName = 1852;
constexpr int kVariablesName = 1853;
constexpr int kInputName = 1854;
constexpr int kOutputName = 1855;
constexpr int kRowPlace = 1856;    // "%s, row %d: "
constexpr int kTablePlace = 1857;  // "%s: "
constexpr int kDuplicateIndex = 1858;
constexpr int kTooManyBits = 1859;
constexpr int kUnknownAccess = 1860;
constexpr int kRowsLostAfterIndex = 1861;
constexpr int kRowsLostAfterLength = 1862;
constexpr int kTooManyRows = 1863;
constexpr int kLengthNotOctets = 1864;
constexpr int kDefaultNotBoolean = 1865;
constexpr int kDefaultOutsideUnsigned = 1866;
constexpr int kDefaultNotZeroOctets = 1867;
constexpr int kReadOverlap = 1868;
constexpr int kWriteOverlap = 1869;
constexpr int kReadPastArea = 1870;
constexpr int kWritePastArea = 1871;
constexpr int kPositionNotPacked = 1872;

// What a device exchanges as process data in either direction.
constexpr qint64 kMaxProcessDataBits = 256;
// Bytes of the read area and of the write area.
constexpr int kAreaBytes = 1400;
// The widest number the IODD types hold; above it only whole octets go.
constexpr int kWidestNumber = 64;

// A row with anything but its Enable cell filled.
bool filled(const QStringList& cells)
{
    // Starting at 1 skips the Enable cell, so a row with only Enable set counts as empty.
    for (qsizetype c = 1; c < cells.size(); ++c)
        if (!blank(cells[c]))
            return true;
    return false;
}

// "6, 8-10": 1-based rows, runs joined.
QString rowList(const QList<int>& rows)
{
    QStringList parts;
    // Expects ascending rows. {6, 8, 9, 10}: i=0 stops at j=0, giving "6"; i=1 extends j to 3,
    // giving "8-10"; joined "6, 8-10".
    for (qsizetype i = 0; i < rows.size();) {
        qsizetype j = i;
        while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1)
            ++j;
        parts << (j == i ? QString::number(rows[i])
                         : QString::number(rows[i]) + QLatin1Char('-') + QString::number(rows[j]));
        i = j + 1;
    }
    return parts.join(QStringLiteral(", "));
}

// Bits [first, last] of an area.
struct Span {
    qint64 first;
    qint64 last;
    int row;
};

// Which row first took each bit of an area, so that a stored file of many
// rows costs no more than a pass per row. Spans past the area's end are
// already warned about and rare: they are compared one by one.
class AreaOwners {
public:
    // One owner per bit of the area, 1400 * 8 = 11200 entries; rows are 1-based, so 0 can mean
    // free.
    AreaOwners() : m_owners(static_cast<size_t>(kAreaBytes) * 8, 0) { }

    // The first earlier row that holds a bit of the span (0 when none);
    // the span's free bits become its row's.
    int claim(const Span& span)
    {
        int first = 0;
        const auto keep = [&first](int row) {
            if (first == 0 || row < first)
                first = row;
        };
        // Clamps to the last bit, 11199; a span starting past it leaves the loop empty.
        const qint64 inside = qMin<qint64>(span.last, static_cast<qint64>(m_owners.size()) - 1);
        // Free bits take the span's row; bits already owned report their owner, and the smallest
        // such row is kept.
        for (qint64 bit = span.first; bit <= inside; ++bit) {
            int& owner = m_owners[static_cast<size_t>(bit)];
            if (owner == 0)
                owner = span.row;
            else
                keep(owner);
        }
        // A span reaching past the area is also compared whole against earlier such spans, then
        // stored. Earlier span of row 3 [11190, 11210], new span of row 5 [11205, 11220]: the loop
        // does nothing, the overlap test matches, 3 is returned.
        if (inside < span.last) {
            for (const Span& other : m_beyond)
                if (other.first <= span.last && span.first <= other.last)
                    keep(other.row);
            m_beyond << span;
        }
        return first;
    }

private:
    std::vector<int> m_owners;
    QList<Span> m_beyond;
};

class Checker {
public:
    explicit Checker(const StringTable& strings) : m_strings(strings) { }

    QList<Finding> findings() const { return m_findings; }

    void processData(const QList<QStringList>& rows, Table table)
    {
        // Marks where this table's findings begin, so sortByRow reorders only them.
        const qsizetype first = m_findings.size();
        tableRules(rows, table, PdLength, kRowsLostAfterLength);
        const qsizetype end = endOf(rows, PdLength);
        qint64 total = 0;
        qint64 packed = 0;  // the running bit count of the window's packing
        // Rows from `end` on get no row rules; tableRules has already reported any filled ones.
        for (qsizetype i = 0; i < end; ++i) {
            const QStringList& r = rows[i];
            if (!enabled(r[PdEnable]))
                continue;
            const int row = static_cast<int>(i) + 1;
            const std::optional<int> length = lengthOf(r[PdLength]);
            // Lengths up to 64 are never flagged here; a longer one is an IoddError only when
            // ioddOctetString refuses it.
            if (length && *length > kWidestNumber && !ioddOctetString(*length))
                add(Severity::IoddError, table, row, PdLength, kLengthNotOctets, {}, {*length});
            // Any positive length counts, also one the window's checks reject:
            // the IODD step sees only these rules.
            if (const std::optional<int> bits = intOf(r[PdLength]); bits && *bits > 0)
                total += *bits;
            // The expected place follows from the running count. With lengths 3 and 10, row 1
            // expects byte 0 bit 0, row 2 byte 0 bit 3, and a third row byte 1 bit 5.
            const qint64 position = packed / 8;
            const qint64 startBit = packed % 8;
            // An unreadable cell gives an empty optional, which differs from any number, so it is
            // warned about too.
            if (intOf(r[PdPosition]) != position || intOf(r[PdStartBit]) != startBit)
                add(Severity::Warning, table, row, PdPosition, kPositionNotPacked, {r[PdPosition], r[PdStartBit]},
                    {position, startBit});
            // An unreadable length adds 0 and leaves the packing where it was.
            packed += strToIntDef(r[PdLength], 0);
        }
        // Reported at row 0, so after sorting it leads this table's findings.
        if (total > kMaxProcessDataBits)
            add(Severity::Error, table, 0, PdLength, kTooManyBits, {}, {total, kMaxProcessDataBits});
        sortByRow(first);
    }

    void variables(const QList<QStringList>& rows)
    {
        const Table table = Table::Variables;
        const qsizetype first = m_findings.size();
        tableRules(rows, table, VarIndex, kRowsLostAfterIndex);
        const qsizetype end = endOf(rows, VarIndex);
        // Maps each index to the first row that used it; each later duplicate names that row.
        QHash<int, int> indexRows;
        // Separate owners mean that a variable's read bits never clash with write bits.
        AreaOwners reads;
        AreaOwners writes;
        for (qsizetype i = 0; i < end; ++i) {
            const QStringList& r = rows[i];
            if (!enabled(r[VarEnable]))
                continue;
            const int row = static_cast<int>(i) + 1;
            if (const std::optional<int> index = intOf(r[VarIndex])) {
                const auto seen = indexRows.constFind(*index);
                if (seen != indexRows.constEnd())
                    add(Severity::Error, table, row, VarIndex, kDuplicateIndex, {}, {*index, *seen});
                else
                    indexRows.insert(*index, row);
            }
            // The access text must match an entry of kVarAccessTexts exactly, case included.
            if (!kVarAccessTexts.contains(r[VarAccess]))
                add(Severity::Error, table, row, VarAccess, kUnknownAccess, {r[VarAccess]}, {});
            const std::optional<int> length = lengthOf(r[VarLength]);
            // The default value and area rules depend on the length, so a row without one skips
            // them.
            if (!length)
                continue;
            if (*length > kWidestNumber && !ioddOctetString(*length))
                add(Severity::IoddError, table, row, VarLength, kLengthNotOctets, {}, {*length});
            defaultValue(r, row, *length);
            area(r, row, *length, VarPositionRead, VarStartBitRead, reads, kReadOverlap, kReadPastArea);
            area(r, row, *length, VarPositionWrite, VarStartBitWrite, writes, kWriteOverlap, kWritePastArea);
        }
        sortByRow(first);
    }

private:
    // The rules over the table as a whole: its size and what saving drops.
    // The row that ends the table goes too: a row with a name but without
    // its key is lost as silently as the rows after it.
    void tableRules(const QList<QStringList>& rows, Table table, int keyColumn, int lostEntry)
    {
        if (rows.size() > kIOLinkGridRows)
            add(Severity::Error, table, 0, -1, kTooManyRows, {}, {rows.size(), kIOLinkGridRows});
        const qsizetype end = endOf(rows, keyColumn);
        QList<int> lost;
        for (qsizetype i = end; i < rows.size(); ++i)
            if (filled(rows[i]))
                lost << static_cast<int>(i) + 1;
        if (!lost.isEmpty())
            add(Severity::Error, table, static_cast<int>(end) + 1, keyColumn, lostEntry, {rowList(lost)}, {});
    }

    void defaultValue(const QStringList& r, int row, int length)
    {
        const std::optional<int> value = intOf(r[VarDefaultValue]);
        if (!value)
            return;
        const Table table = Table::Variables;
        // A 1-bit variable takes only 0 or 1; 2 to 64 bits must be unsigned and fit; longer ones
        // take only 0.
        if (length == 1) {
            if (*value != 0 && *value != 1)
                add(Severity::IoddError, table, row, VarDefaultValue, kDefaultNotBoolean, {}, {*value});
        } else if (length <= kWidestNumber) {
            // The value is a 32-bit integer: from 32 bits on only a negative
            // one falls outside.
            const bool outside = *value < 0 || (length < 32 && *value > (qint64(1) << length) - 1);
            // Length 8, value 300: 300 > 255, so it is outside and "255" is shown. Length 40,
            // value 5: only a negative value could be outside.
            if (outside) {
                // Shifting a 64-bit value by 64 is undefined, so the 64-bit maximum is built as
                // all ones.
                const quint64 max = length == 64 ? ~quint64(0) : (quint64(1) << length) - 1;
                add(Severity::IoddError, table, row, VarDefaultValue, kDefaultOutsideUnsigned, {QString::number(max)},
                    {*value, length});
            }
        } else if (*value != 0) {
            add(Severity::IoddError, table, row, VarDefaultValue, kDefaultNotZeroOctets, {}, {*value, length});
        }
    }

    // The variable's bits in one area: past its end, or over another's.
    void area(const QStringList& r, int row, int length, int positionColumn, int startBitColumn, AreaOwners& owners,
              int overlapEntry, int pastEntry)
    {
        const std::optional<int> position = intOf(r[positionColumn]);
        const std::optional<int> startBit = intOf(r[startBitColumn]);
        // A missing or negative position or start bit skips both area rules.
        if (!position || !startBit || *position < 0 || *startBit < 0)
            return;
        // Position 2, start bit 3, length 10: first bit 19, last bit 28.
        const Span span {qint64(*position) * 8 + *startBit, qint64(*position) * 8 + *startBit + length - 1, row};
        // Last byte 28 / 8 = 3; the rule fires from byte 1400 on. A span can be reported as both
        // past the area and overlapping.
        if (span.last / 8 >= kAreaBytes)
            add(Severity::Warning, Table::Variables, row, positionColumn, pastEntry, {},
                {span.last / 8, kAreaBytes - 1});
        if (const int other = owners.claim(span))
            add(Severity::Warning, Table::Variables, row, positionColumn, overlapEntry, {},
                {span.first, span.last, other});
    }

    void add(Severity severity, Table table, int row, int attr, int entry, const QStringList& texts,
             std::initializer_list<qint64> numbers)
    {
        const QString name = tableName(table, m_strings);
        // Row 0 marks a table-wide finding and takes the place text without a row number.
        const QString place = row > 0 ? formatMessage(m_strings.text(kRowPlace), {name}, {row})
                                      : formatMessage(m_strings.text(kTablePlace), {name}, {});
        Finding f;
        f.severity = severity;
        f.table = table;
        f.row = row;
        // An attribute of -1, as for the row-count rule, gives column 0.
        f.column = attr + 1;  // the window's columns follow the attributes
        f.entry = entry;
        f.message = place + formatMessage(m_strings.text(entry), texts, numbers);
        m_findings << f;
    }

    // A table's own findings (row 0) first, then row by row.
    void sortByRow(qsizetype first)
    {
        // The sort is stable, so findings of one row keep the order they were added in.
        std::stable_sort(m_findings.begin() + first, m_findings.end(),
                         [](const Finding& a, const Finding& b) { return a.row < b.row; });
    }

    const StringTable& m_strings;
    QList<Finding> m_findings;
};

}  // namespace

QList<Finding> check(const IOLinkSlaveTables& tables, const StringTable& strings)
{
    // The window's order: input items, output items, variables.
    Checker c(strings);
    // Each call sorts only its own block, so the findings stay grouped by table in this order.
    c.processData(tables.input, Table::ProcessDataInput);
    c.processData(tables.output, Table::ProcessDataOutput);
    c.variables(tables.variables);
    return c.findings();
}

QList<Finding> checkFile(const QString& ioLinkSlavePath, const StringTable& strings)
{
    // A project without the file has no findings.
    if (!Files::fileExists(ioLinkSlavePath))
        return {};
    // The tables are checked as stored, which is what the generator will read.
    return check(storedTablesFromRaw(readIOLinkSlave(ioLinkSlavePath)), strings);
}

bool hasErrors(const QList<Finding>& findings)
{
    return std::any_of(findings.begin(), findings.end(),
                       [](const Finding& f) { return f.severity == Severity::Error; });
}

bool hasIoddErrors(const QList<Finding>& findings)
{
    return std::any_of(findings.begin(), findings.end(),
                       [](const Finding& f) { return f.severity == Severity::IoddError; });
}

QList<Finding> ofSeverity(const QList<Finding>& findings, Severity severity)
{
    QList<Finding> out;
    for (const Finding& f : findings)
        if (f.severity == severity)
            out << f;
    return out;
}

QString tableName(IOLinkTable table, const StringTable& strings)
{
    // Any table other than Variables and ProcessDataInput gets the output name.
    switch (table) {
    case IOLinkTable::Variables:
        return strings.text(kVariablesName);
    case IOLinkTable::ProcessDataInput:
        return strings.text(kInputName);
    case IOLinkTable::ProcessDataOutput:
        break;
    }
    return strings.text(kOutputName);
}

QString severityText(Severity severity, const StringTable& strings)
{
    // Any severity other than Error and IoddError gets the warning name.
    switch (severity) {
    case Severity::Error:
        return strings.text(kErrorName);
    case Severity::IoddError:
        return strings.text(kIoddErrorName);
    case Severity::Warning:
        break;
    }
    return strings.text(kWarningName);
}

QString formatMessage(const QString& format, const QStringList& texts, std::initializer_list<qint64> numbers)
{
    QString out;
    auto nextText = texts.begin();
    auto nextNumber = numbers.begin();
    for (qsizetype i = 0; i < format.size(); ++i) {
        // The character after a '%', or a null QChar when not at a '%' or at the last character.
        const QChar kind = i + 1 < format.size() && format[i] == QLatin1Char('%') ? format[i + 1] : QChar();
        // "%s, row %d: " with {"Inputs"} and {4} gives "Inputs, row 4: ". Once a list runs out,
        // its placeholder stays literal; "%%" is copied as it is.
        if (kind == QLatin1Char('s') && nextText != texts.end()) {
            out += *nextText++;
            ++i;
        } else if (kind == QLatin1Char('d') && nextNumber != numbers.end()) {
            out += QString::number(*nextNumber++);
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

}  // namespace ProjectRules
