/*
 * Checks the IO-Link slave tables in a fixed order: process data input, then output, then the
 * variables. Checker gathers failures, each with its table, 1-based row, window column, message
 * and string-table entry. With firstOnly it stops at the first failure. The enabled process data
 * lengths give the byte counts that set the lowest Position each variable may use in the read and
 * write areas. The file checks read a saved file and check it with the locale's decimal separator,
 * much as the window does.
 */
#include "core/iolink/IOLinkSlaveChecks.h"

#include "core/Conversions.h"
#include "core/iolink/CellReading.h"
#include "core/strings/StringTable.h"
#include "platform/os/Files.h"

#include <optional>

namespace {

using Cells::blank;
using Cells::enabled;

// String-table entries of the process data checks, input and output.
struct PdEntries {
    int name, length, gradient, offset, unitCode;
};
// Window column of an attribute (column 0 holds the row numbers).
constexpr int col(int attr)
{
    // Example: attribute 0 is shown in window column 1.
    return attr + 1;
}
constexpr PdEntries kInputEntries {1786, 1787, 1788, 1789, 1809};
constexpr PdEntries kOutputEntries {1790, 1791, 1792, 1793, 1810};
constexpr int kRowPrefix = 1785;  // "Error row "

// A text that is not an integer counts as -1 in range checks.
bool inRange(const QString& cell, int low, int high)
{
    // Every low bound used here is 0 or more, so text that is not an integer always fails the
    // range.
    const int v = strToIntDef(cell, -1);
    return v >= low && v <= high;
}

// A 32-bit integer: the common conversion accepts it (a text that is not an
// integer gives the default, so two different defaults tell them apart).
bool isInt32(const QString& cell)
{
    return strToIntDef(cell, 0) == strToIntDef(cell, 1);
}

bool isFloat(const QString& cell, QChar sep)
{
    float f = 0;
    // The parsed value is thrown away; only whether the text parses with this separator counts.
    return strToFloatSep(cell, sep, f);
}

QString rowMessage(const StringTable& strings, int row, int entry)
{
    // The message is the prefix text, the row number, then the entry's own text, e.g. row 3 with
    // entry 1797.
    return strings.text(kRowPrefix) + QString::number(row) + strings.text(entry);
}

class Checker {
public:
    Checker(const IOLinkSlaveCheckLimits& limits, const StringTable& strings, bool firstOnly)
        : m_limits(limits), m_strings(strings), m_firstOnly(firstOnly)
    {
    }

    // The row loops test this before each row, so with firstOnly nothing is checked after the
    // first failure.
    bool done() const { return m_firstOnly && !m_failures.isEmpty(); }
    QList<IOLinkSlaveFailure> failures() const { return m_failures; }

    // Returns the bit total of the enabled items checked.
    qint64 processData(const QList<QStringList>& rows, const PdEntries& e, IOLinkTable table)
    {
        // Set before the rows, so that fail and add tag each failure with this table.
        m_table = table;
        qint64 bits = 0;
        for (qsizetype i = 0; i < rows.size() && !done(); ++i) {
            const QStringList& r = rows[i];
            // Cells are indexed without a size check, so each row must hold every column. A blank
            // Length ends the table, and rows after it are not checked.
            if (blank(r[PdLength]))
                break;
            if (!enabled(r[PdEnable]))
                continue;
            const int row = static_cast<int>(i) + 1;
            // The length counts as soon as it is valid, so that later rows
            // and the variables are checked against the true data size even
            // when this row fails a later check.
            const bool lengthOk = inRange(r[PdLength], 1, 256);
            if (lengthOk)
                bits += strToIntDef(r[PdLength], 0);
            // At most one failure per row: the first attribute that fails, in this order.
            if (blank(r[PdName]))
                fail(row, PdName, e.name);
            else if (!lengthOk)
                fail(row, PdLength, e.length);
            else if (!isFloat(r[PdGradient], m_limits.decimalSeparator))
                fail(row, PdGradient, e.gradient);
            else if (!isInt32(r[PdOffset]))
                fail(row, PdOffset, e.offset);
            else if (!inRange(r[PdUnitCode], 1000, 65535))
                fail(row, PdUnitCode, e.unitCode);
        }
        return bits;
    }

    void variables(const QList<QStringList>& rows, int inBytes, int outBytes)
    {
        const QChar sep = m_limits.decimalSeparator;
        m_table = IOLinkTable::Variables;
        for (qsizetype i = 0; i < rows.size() && !done(); ++i) {
            const QStringList& r = rows[i];
            // A blank Index ends the variables table, just as a blank Length ends a process data
            // table.
            if (blank(r[VarIndex]))
                break;
            if (!enabled(r[VarEnable]))
                continue;
            const int row = static_cast<int>(i) + 1;
            if (!inRange(r[VarIndex], 60, 65535))
                fail(row, VarIndex, 1794);
            else if (blank(r[VarName]))
                fail(row, VarName, 1795);
            else if (blank(r[VarAccess]))
                fail(row, VarAccess, 1796);
            else if (!inRange(r[VarLength], 1, 256))
                fail(row, VarLength, 1797);
            else if (!isFloat(r[VarGradient], sep))
                fail(row, VarGradient, 1798);
            else if (!isInt32(r[VarOffset]))
                fail(row, VarOffset, 1799);
            else if (!inRange(r[VarUnitCode], 1000, 65535))
                fail(row, VarUnitCode, 1811);
            else if (!isInt32(r[VarDefaultValue]))
                fail(row, VarDefaultValue, 1800);
            else if (!inRange(r[VarPositionRead], inBytes, m_limits.maxByteRead - 1))
                add(row, VarPositionRead, 1801,
                    formatNumbers(m_strings.text(1801), {row, inBytes, m_limits.maxByteRead - 1}));
            else if (blank(r[VarStartBitRead]))
                fail(row, VarStartBitRead, 1802);
            else if (!inRange(r[VarPositionWrite], outBytes, m_limits.maxByteWrite - 1))
                add(row, VarPositionWrite, 1803,
                    formatNumbers(m_strings.text(1803), {row, outBytes, m_limits.maxByteWrite - 1}));
            else if (blank(r[VarStartBitWrite]))
                fail(row, VarStartBitWrite, 1804);
        }
    }

private:
    // fail builds the standard row message; add takes a message already formatted.
    void fail(int row, int attr, int entry) { add(row, attr, entry, rowMessage(m_strings, row, entry)); }
    void add(int row, int attr, int entry, const QString& message)
    {
        m_failures.append({m_table, row, col(attr), message, entry});
    }

    IOLinkSlaveCheckLimits m_limits;
    const StringTable& m_strings;
    bool m_firstOnly;
    IOLinkTable m_table = IOLinkTable::ProcessDataInput;
    QList<IOLinkSlaveFailure> m_failures;
};

// Whole bytes of a bit total, clamped so that absurd totals still compare.
int bytesOf(qint64 bits)
{
    // Example: 9 bits give 2 bytes. The clamp keeps a huge total within int.
    return static_cast<int>(qMin<qint64>((bits + 7) / 8, 1 << 30));
}

}  // namespace

QString formatNumbers(const QString& format, std::initializer_list<qint64> numbers)
{
    QString out;
    auto next = numbers.begin();
    // Each "%d" takes the next number in order. Once the numbers run out, the remaining "%d" stay
    // as written, and any extra numbers are ignored. Example: "Row %d: %d..%d" with {4, 3, 1399}
    // gives "Row 4: 3..1399".
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format[i] == QLatin1Char('%') && i + 1 < format.size() && format[i + 1] == QLatin1Char('d') &&
            next != numbers.end()) {
            out += QString::number(*next++);
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

QList<IOLinkSlaveFailure> ioLinkSlaveCheck(const IOLinkSlaveTables& tables, const IOLinkSlaveCheckLimits& limits,
                                           const StringTable& strings, bool firstOnly)
{
    Checker c(limits, strings, firstOnly);
    const qint64 inBits = c.processData(tables.input, kInputEntries, IOLinkTable::ProcessDataInput);
    // Output is checked only when the input check has not already stopped the run. The 0 is never
    // used, since the variables are then skipped as well.
    const qint64 outBits = c.done() ? 0 : c.processData(tables.output, kOutputEntries, IOLinkTable::ProcessDataOutput);
    if (!c.done())
        c.variables(tables.variables, bytesOf(inBits), bytesOf(outBits));
    return c.failures();
}

QStringList ioLinkSlaveFailures(const IOLinkSlaveTables& tables, const IOLinkSlaveCheckLimits& limits,
                                const StringTable& strings, bool firstOnly)
{
    QStringList messages;
    // Only the messages are kept, in the order the failures were found.
    for (const IOLinkSlaveFailure& f : ioLinkSlaveCheck(tables, limits, strings, firstOnly))
        messages << f.message;
    return messages;
}

QList<IOLinkSlaveFailure> ioLinkSlaveFileCheck(const QString& path, const StringTable& strings)
{
    // A missing file gives no failures.
    if (!Files::fileExists(path))
        return {};
    // The saved tables are converted to the window's form before checking. Every limit except the
    // decimal separator keeps its default.
    const IOLinkSlaveTables tables = windowTablesFromRaw(readIOLinkSlave(path));
    IOLinkSlaveCheckLimits limits;
    limits.decimalSeparator = getDecimalSeparator();
    return ioLinkSlaveCheck(tables, limits, strings);
}

QStringList checkIOLinkSlaveFile(const QString& path, const StringTable& strings)
{
    QStringList messages;
    for (const IOLinkSlaveFailure& f : ioLinkSlaveFileCheck(path, strings))
        messages << f.message;
    return messages;
}
