/*
 * Moves one table of the document between CSV and grid rows. Export writes the attribute names as
 * header and the rows the document writer would write, each cut or padded to the table's column
 * count. Import parses the CSV, skips blank lines, maps header fields to attributes by name or
 * caption, and builds rows. It places them by mode, enforces the 512-row limit, packs process data
 * positions, then runs the window checks and the project rules on all tables. Importer maps each
 * finding back to its CSV line; problems in the file, header, rows or row limit return the tables
 * unchanged.
 */
#include "core/iolink/TableCsv.h"

#include "core/Conversions.h"
#include "core/iolink/Csv.h"
#include "core/iolink/ProcessDataPacking.h"
#include "core/strings/StringTable.h"

#include <QHash>

#include <span>

namespace {

using ProjectRules::Severity;

// String-table entries of the import's messages.
constexpr int kLinePlace = 1900;  // "line %d: "
constexpr int kNotUtf8 = 1901;
constexpr int kQuoteInPlainField = 1902;
constexpr int kTextAfterQuote = 1903;
constexpr int kUnterminatedQuote = 1904;
constexpr int kNoHeader = 1905;
constexpr int kUnknownColumn = 1906;
constexpr int kColumnTwice = 1907;
constexpr int kNoKeyColumn = 1908;
constexpr int kTooManyFields = 1909;
constexpr int kTooManyRows = 1910;

// The window's column captions, attribute by attribute: the one place that
// ties a caption to its attribute.
constexpr int kVariableCaptions[kVariableAttrCount] = {1717, 1718, 1719, 1720, 1721, 1722, 1723, 1724,
                                                       1725, 1726, 1727, 1728, 1729, 1730, 1731};
// Input and output captions are separate entries, so one attribute may have a different caption in
// each table.
constexpr int kInputCaptions[kProcessDataAttrCount] = {1748, 1749, 1750, 1751, 1752, 1753, 1754, 1755, 1805, 1756};
constexpr int kOutputCaptions[kProcessDataAttrCount] = {1767, 1768, 1769, 1770, 1771, 1772, 1773, 1774, 1806, 1775};

// Spans over the constant attribute and caption arrays, with the same key column the document
// writer stops on.
struct TableShape {
    std::span<const char* const> attrs;
    std::span<const int> captions;
    int keyColumn;
};

TableShape shapeOf(IOLinkTable table)
{
    switch (table) {
    case IOLinkTable::Variables:
        return {kVariableAttrs, kVariableCaptions, VarIndex};
    case IOLinkTable::ProcessDataInput:
        return {kProcessDataAttrs, kInputCaptions, PdLength};
    case IOLinkTable::ProcessDataOutput:
        break;
    }
    return {kProcessDataAttrs, kOutputCaptions, PdLength};
}

QString headerKey(const QString& text)
{
    // Trimmed and lowered, so " Name " and "NAME" give the same key.
    return trimLow(text).toLower();
}

const StringTable& englishStrings()
{
    // Built once from the defaults and independent of the language in use, so English captions
    // always match.
    static const StringTable strings = [] {
        StringTable s;
        s.fillDefaults();
        return s;
    }();
    return strings;
}

// Attribute (0-based) by lower-case header text: the attribute names, the
// English captions and those of the language in use.
QHash<QString, int> columnNames(const TableShape& shape, const StringTable& strings)
{
    QHash<QString, int> names;
    for (int a = 0; a < static_cast<int>(shape.attrs.size()); ++a) {
        names.insert(headerKey(QString::fromLatin1(shape.attrs[a])), a);
        names.insert(headerKey(englishStrings().text(shape.captions[a])), a);
        const QString local = headerKey(strings.text(shape.captions[a]));
        // A local caption is added only when no name or English caption already claims it, so
        // translations cannot redirect a column; an empty translation is skipped.
        if (!local.isEmpty() && !names.contains(local))
            names.insert(local, a);
    }
    return names;
}

QStringList emptyRow(int columns)
{
    QStringList row;
    row << QStringLiteral("Y");
    for (int c = 1; c < columns; ++c)
        row << QString();
    return row;
}

// A blank or whitespace-only line comes back as a single empty field.
bool emptyLine(const CsvRecord& record)
{
    return record.fields.size() == 1 && trimLow(record.fields[0]).isEmpty();
}

// A row with anything but its Enable cell filled.
bool filled(const QStringList& cells)
{
    // Starts at column 1, so a row with only its Enable cell set counts as empty.
    for (qsizetype c = 1; c < cells.size(); ++c)
        if (!trimLow(cells[c]).isEmpty())
            return true;
    return false;
}

class Importer {
public:
    Importer(const StringTable& strings, IOLinkTable table)
        : m_strings(strings), m_table(table), m_shape(shapeOf(table))
    {
    }

    TableImportResult run(const IOLinkSlaveTables& existing, const QByteArray& csv, CsvImportMode mode,
                          const IOLinkSlaveCheckLimits& limits)
    {
        // Set first, so every early return gives back the tables unchanged.
        m_result.tables = existing;
        QList<QStringList> rows;
        if (!readRows(csv, rows))
            return m_result;
        IOLinkSlaveTables next = existing;
        QList<QStringList>& target = rowsOf(next, m_table);
        qsizetype start = 0;
        // Scans back for the last filled row and starts after it: with rows 1..10 filled, start is
        // 10 (row 11); with none filled, start stays 0.
        if (mode == CsvImportMode::Append)
            for (qsizetype i = target.size(); i > 0 && start == 0; --i)
                if (filled(target[i - 1]))
                    start = i;
        // With start 500 and 20 rows, 520 exceeds 512; firstOut is 12, so the 13th imported row's
        // line is reported. A stored table longer than 512 rows can push start past 512, and qMax
        // keeps firstOut at 0.
        if (!rows.isEmpty() && start + rows.size() > kIOLinkGridRows) {
            const qsizetype firstOut = qMax<qsizetype>(0, kIOLinkGridRows - start);
            addOwn(Severity::Error, m_rowLines[firstOut],
                   formatNumbers(m_strings.text(kTooManyRows), {kIOLinkGridRows}));
            return m_result;
        }
        const int columns = static_cast<int>(m_shape.attrs.size());
        // Replace discards all rows; padding below rebuilds the empty rows after the imported
        // ones.
        if (mode == CsvImportMode::Replace)
            target.clear();
        // In Append mode the rows at and after start are unfilled, so overwriting them loses at
        // most Enable cells.
        if (target.size() < start + rows.size())
            target.resize(start + rows.size(), emptyRow(columns));
        for (qsizetype i = 0; i < rows.size(); ++i)
            target[start + i] = rows[i];
        // Padded to the grid size; a table already longer keeps its length.
        if (target.size() < kIOLinkGridRows)
            target.resize(kIOLinkGridRows, emptyRow(columns));
        // The whole table is packed, so positions of existing rows may shift too.
        if (m_table != IOLinkTable::Variables)
            packProcessData(target);
        // 1-based table row of the first imported row, used by lineOf.
        m_firstRow = static_cast<int>(start) + 1;

        for (const IOLinkSlaveFailure& f : ioLinkSlaveCheck(next, limits, m_strings))
            add(Severity::Error, lineOf(f.table, f.row), f.message);
        for (const ProjectRules::Finding& f : ProjectRules::check(next, m_strings))
            add(f.severity, lineOf(f.table, f.row),
                ProjectRules::severityText(f.severity, m_strings) + QStringLiteral(": ") + f.message);
        // The tables are taken even when checks fail; hasErrors tells the caller.
        m_result.tables = next;
        return m_result;
    }

private:
    // The file's data rows as table rows, with their lines; false after an
    // error that stops the import.
    bool readRows(const QByteArray& csv, QList<QStringList>& rows)
    {
        const CsvData data = readCsv(csv);
        if (data.fault != CsvFault::None) {
            // Any fault other than the first three is reported as an unterminated quote.
            const int entry = data.fault == CsvFault::NotUtf8             ? kNotUtf8
                              : data.fault == CsvFault::QuoteInPlainField ? kQuoteInPlainField
                              : data.fault == CsvFault::TextAfterQuote    ? kTextAfterQuote
                                                                          : kUnterminatedQuote;
            addOwn(Severity::Error, data.faultLine, m_strings.text(entry));
            return false;
        }
        qsizetype r = 0;
        // Leading blank lines are skipped; the first non-blank record is the header.
        while (r < data.records.size() && emptyLine(data.records[r]))
            ++r;
        if (r == data.records.size()) {
            addOwn(Severity::Error, 0, m_strings.text(kNoHeader));
            return false;
        }
        const CsvRecord& header = data.records[r];
        QList<int> attrOfField;
        if (!mapHeader(header, attrOfField))
            return false;
        const int columns = static_cast<int>(m_shape.attrs.size());
        bool ok = true;
        for (++r; r < data.records.size(); ++r) {
            const CsvRecord& record = data.records[r];
            if (emptyLine(record))
                continue;
            // Too many fields drops the row and fails the import, but later rows are still read so
            // all such lines are reported. Fewer fields than the header leave the remaining cells
            // empty.
            if (record.fields.size() > header.fields.size()) {
                addOwn(Severity::Error, record.line,
                       formatNumbers(m_strings.text(kTooManyFields), {record.fields.size(), header.fields.size()}));
                ok = false;
                continue;
            }
            QStringList row = emptyRow(columns);
            // Fields of unknown columns (-1) are dropped.
            for (qsizetype f = 0; f < record.fields.size(); ++f)
                if (attrOfField[f] >= 0)
                    row[attrOfField[f]] = record.fields[f];
            rows << row;
            // m_rowLines stays parallel to rows, one line per kept row.
            m_rowLines << record.line;
        }
        return ok;
    }

    bool mapHeader(const CsvRecord& header, QList<int>& attrOfField)
    {
        const QHash<QString, int> names = columnNames(m_shape, m_strings);
        QList<bool> seen(m_shape.attrs.size(), false);
        bool ok = true;
        for (const QString& field : header.fields) {
            const int attr = names.value(headerKey(field), -1);
            attrOfField << attr;
            // An unknown column is only a warning and leaves ok unchanged.
            if (attr < 0) {
                addOwn(Severity::Warning, header.line,
                       ProjectRules::formatMessage(m_strings.text(kUnknownColumn), {field}, {}));
            } else if (seen[attr]) {
                addOwn(Severity::Error, header.line,
                       ProjectRules::formatMessage(m_strings.text(kColumnTwice), {field}, {}));
                ok = false;
            }
            // Marked after the test, so only a second occurrence counts as a duplicate.
            if (attr >= 0)
                seen[attr] = true;
        }
        // Without the key column every row would have a blank key and none would be written, so
        // its absence stops the import.
        if (!seen[m_shape.keyColumn]) {
            addOwn(Severity::Error, header.line,
                   ProjectRules::formatMessage(m_strings.text(kNoKeyColumn),
                                               {QString::fromLatin1(m_shape.attrs[m_shape.keyColumn])}, {}));
            ok = false;
        }
        return ok;
    }

    // The CSV line of a data row of the tables (1-based), 0 when the row did
    // not come from the file.
    int lineOf(IOLinkTable table, int row) const
    {
        // With m_firstRow 11, row 13 gives index 2, the third imported row's line.
        const qsizetype i = row - m_firstRow;
        if (table != m_table || row <= 0 || i < 0 || i >= m_rowLines.size())
            return 0;
        return m_rowLines[i];
    }

    // The import's own problems carry their severity in the text, as the
    // project rules' findings do.
    void addOwn(Severity severity, int line, const QString& text)
    {
        // The severity word is prefixed here because add stores the message as given.
        add(severity, line, ProjectRules::severityText(severity, m_strings) + QStringLiteral(": ") + text);
    }

    void add(Severity severity, int line, const QString& message)
    {
        m_result.problems.append({severity, line, message});
    }

    const StringTable& m_strings;
    IOLinkTable m_table;
    TableShape m_shape;
    QList<int> m_rowLines;  // CSV line of each imported row
    int m_firstRow = 1;     // table row of the first imported row
    TableImportResult m_result;
};

}  // namespace

// The header uses attribute names, not captions, so the file imports again in any language.
QByteArray exportTable(const IOLinkSlaveTables& tables, IOLinkTable table)
{
    const TableShape shape = shapeOf(table);
    const int columns = static_cast<int>(shape.attrs.size());
    QList<QStringList> records;
    QStringList header;
    for (const char* attr : shape.attrs)
        header << QString::fromLatin1(attr);
    records << header;
    for (const QStringList& row : rowsOf(tables, table)) {
        // Same stop rule as the document writer.
        if (shape.keyColumn >= row.size() || trimLow(row[shape.keyColumn]).isEmpty())
            break;
        // Extra cells are cut and missing ones padded to the column count.
        QStringList cells = row.mid(0, columns);
        while (cells.size() < columns)
            cells << QString();
        records << cells;
    }
    return writeCsv(records);
}

bool TableImportResult::hasErrors() const
{
    // Warnings alone do not count as errors.
    for (const TableImportProblem& p : problems)
        if (p.severity == Severity::Error)
            return true;
    return false;
}

TableImportResult importTable(const IOLinkSlaveTables& existing, IOLinkTable table, const QByteArray& csv,
                              CsvImportMode mode, const StringTable& strings, const IOLinkSlaveCheckLimits& limits)
{
    // A fresh Importer per call, so no row lines or results carry over between imports.
    return Importer(strings, table).run(existing, csv, mode, limits);
}

QString problemText(const TableImportProblem& problem, const StringTable& strings)
{
    if (problem.line <= 0)
        return problem.message;
    // The line prefix text comes from the string table, formatted with the line number.
    return formatNumbers(strings.text(kLinePlace), {problem.line}) + problem.message;
}

int columnCaptionEntry(IOLinkTable table, int attr)
{
    const TableShape shape = shapeOf(table);
    // An attribute out of range gives entry 0.
    return attr >= 0 && attr < static_cast<int>(shape.captions.size()) ? shape.captions[attr] : 0;
}
