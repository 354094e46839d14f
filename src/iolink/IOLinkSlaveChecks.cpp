/*
 * Checks the three IOLink slave tables and returns one localized message per failing row. The
 * Checker walks process data input, then output, summing the lengths of enabled rows in bits.
 * Those totals, turned into whole bytes, become the lower bounds for each variable's read and
 * write positions, so the process data must be checked first. In every table a blank key cell ends
 * the scan, disabled rows are skipped, and each row reports only its first failing check; with
 * firstOnly, the whole scan stops at the first message.
 */
#include "iolink/IOLinkSlaveChecks.h"

#include "common/UComon.h"
#include "i18n/ULanguage.h"
#include "platform/os/Files.h"

#include <optional>

namespace {

// String-table entries of the process data checks, input and output.
struct PdEntries {
    int name, length, gradient, offset, unitCode;
};
constexpr PdEntries kInputEntries {1786, 1787, 1788, 1789, 1809};
constexpr PdEntries kOutputEntries {1790, 1791, 1792, 1793, 1810};
constexpr int kRowPrefix = 1785;  // "Error row "

// Only "Y", in any case and with any surrounding blanks, enables a row.
bool Enabled(const QString& cell)
{
    return cell.trimmed().toUpper() == QLatin1String("Y");
}

bool Blank(const QString& cell)
{
    return cell.trimmed().isEmpty();
}

// A text that is not an integer counts as -1 in range checks.
bool InRange(const QString& cell, int low, int high)
{
    // Example: "abc" counts as -1 and so fails every range that starts at 0 or more.
    const int v = StrToIntDef(cell, -1);
    return v >= low && v <= high;
}

// A 32-bit integer: the common conversion accepts it (a text that is not an
// integer gives the default, so two different defaults tell them apart).
bool IsInt32(const QString& cell)
{
    // Example: "12" gives 12 both times, while "x" gives 0 and then 1.
    return StrToIntDef(cell, 0) == StrToIntDef(cell, 1);
}

bool IsFloat(const QString& cell, QChar sep)
{
    float f = 0;
    return StrToFloatSep(cell, sep, f);
}

// Row numbers are 1-based, as the user sees them.
QString RowMessage(int row, int entry)
{
    return Str(kRowPrefix) + QString::number(row) + Str(entry);
}

class Checker {
public:
    // limits_ is a copy, so the caller's limits may change afterwards without effect.
    Checker(const IOLinkSlaveCheckLimits& limits, bool firstOnly) : limits_(limits), firstOnly_(firstOnly) { }

    // With firstOnly, Done becomes true at the first failure, and every loop stops there.
    bool Done() const { return firstOnly_ && !failures_.isEmpty(); }
    QStringList Failures() const { return failures_; }

    // Returns the bit total of the enabled items checked.
    qint64 ProcessData(const QList<QStringList>& rows, const PdEntries& e)
    {
        qint64 bits = 0;
        for (qsizetype i = 0; i < rows.size() && !Done(); ++i) {
            const QStringList& r = rows[i];
            // A blank length ends the table: rows after it are neither checked nor counted.
            if (Blank(r[PdLength]))
                break;
            if (!Enabled(r[PdEnable]))
                continue;
            const int row = static_cast<int>(i) + 1;
            // The length counts as soon as it is valid, so that later rows
            // and the variables are checked against the true data size even
            // when this row fails a later check.
            const bool lengthOk = InRange(r[PdLength], 1, 256);
            if (lengthOk)
                bits += StrToIntDef(r[PdLength], 0);
            if (Blank(r[PdName]))
                Fail(row, e.name);
            else if (!lengthOk)
                Fail(row, e.length);
            else if (!IsFloat(r[PdGradient], limits_.decimalSeparator))
                Fail(row, e.gradient);
            else if (!IsInt32(r[PdOffset]))
                Fail(row, e.offset);
            else if (!InRange(r[PdUnitCode], 1000, 65535))
                Fail(row, e.unitCode);
        }
        return bits;
    }

    // inBytes and outBytes are the process data sizes and serve as the lowest allowed read and
    // write positions; the highest is the limit minus one. Example: 3 input bytes and maxByteRead
    // 1400 allow read positions 3 to 1399.
    void Variables(const QList<QStringList>& rows, int inBytes, int outBytes)
    {
        const QChar sep = limits_.decimalSeparator;
        for (qsizetype i = 0; i < rows.size() && !Done(); ++i) {
            const QStringList& r = rows[i];
            if (Blank(r[VarIndex]))
                break;
            if (!Enabled(r[VarEnable]))
                continue;
            const int row = static_cast<int>(i) + 1;
            if (!InRange(r[VarIndex], 60, 65535))
                Fail(row, 1794);
            else if (Blank(r[VarName]))
                Fail(row, 1795);
            else if (Blank(r[VarAccess]))
                Fail(row, 1796);
            else if (!InRange(r[VarLength], 1, 256))
                Fail(row, 1797);
            else if (!IsFloat(r[VarGradient], sep))
                Fail(row, 1798);
            else if (!IsInt32(r[VarOffset]))
                Fail(row, 1799);
            else if (!InRange(r[VarUnitCode], 1000, 65535))
                Fail(row, 1811);
            else if (!IsInt32(r[VarDefaultValue]))
                Fail(row, 1800);
            else if (!InRange(r[VarPositionRead], inBytes, limits_.maxByteRead - 1))
                failures_ << FormatNumbers(Str(1801), {row, inBytes, limits_.maxByteRead - 1});
            else if (Blank(r[VarStartBitRead]))
                Fail(row, 1802);
            else if (!InRange(r[VarPositionWrite], outBytes, limits_.maxByteWrite - 1))
                failures_ << FormatNumbers(Str(1803), {row, outBytes, limits_.maxByteWrite - 1});
            else if (Blank(r[VarStartBitWrite]))
                Fail(row, 1804);
        }
    }

private:
    void Fail(int row, int entry) { failures_ << RowMessage(row, entry); }

    IOLinkSlaveCheckLimits limits_;
    bool firstOnly_;
    QStringList failures_;
};

// Whole bytes of a bit total, clamped so that absurd totals still compare.
int BytesOf(qint64 bits)
{
    // Rounds up to whole bytes, so 20 bits give 3; the cap keeps the result within int.
    return static_cast<int>(qMin<qint64>((bits + 7) / 8, 1 << 30));
}

}  // namespace

// Replaces each "%d" in order with the next number. A "%d" left after the numbers run out is
// copied as it stands, and unused numbers are dropped. Example: "Row %d: %d..%d" with {4, 3, 1399}
// gives "Row 4: 3..1399".
QString FormatNumbers(const QString& format, std::initializer_list<qint64> numbers)
{
    QString out;
    auto next = numbers.begin();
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

// Output is checked only if input has not already ended the scan, and variables only if neither
// has.
QStringList IOLinkSlaveFailures(const IOLinkSlaveTables& tables, const IOLinkSlaveCheckLimits& limits, bool firstOnly)
{
    Checker c(limits, firstOnly);
    const qint64 inBits = c.ProcessData(tables.input, kInputEntries);
    const qint64 outBits = c.Done() ? 0 : c.ProcessData(tables.output, kOutputEntries);
    if (!c.Done())
        c.Variables(tables.variables, BytesOf(inBits), BytesOf(outBits));
    return c.Failures();
}

// A missing file gives no messages. The limits are default-constructed, and only the decimal
// separator comes from GetDecimalSeparator.
QStringList CheckIOLinkSlaveFile(const QString& path)
{
    if (!Files::FileExists(path))
        return {};
    const IOLinkSlaveTables tables = WindowTablesFromRaw(ReadIOLinkSlave(path));
    IOLinkSlaveCheckLimits limits;
    limits.decimalSeparator = GetDecimalSeparator();
    return IOLinkSlaveFailures(tables, limits);
}
