/*
 * Reads IOLink_Slave.xml into raw per-child attribute lists, turns them into grid-row tables, and
 * writes grid rows back as the document. readTable records every child node of a container, so
 * child i always lines up with row i + 1. The window reading fills a fixed 512-row grid and
 * filters Access; the stored reading grows to every child and keeps Access as written. Writing
 * stops at each table's first row with a blank key cell, and the serialized bytes pass through
 * escapeGreaterInValues before the atomic write.
 */
#include "core/iolink/IOLinkSlaveDocument.h"

#include "core/Conversions.h"
#include "core/Product.h"
#include "platform/os/Files.h"
#include "platform/xml/XmlDocument.h"

#include <cstring>

namespace {

RawTable readTable(pugi::xml_node container, const char* const* attrs, int count)
{
    RawTable t;
    if (!container)
        return t;
    t.present = true;
    // Every child node is kept, not only elements, so comments or text between rows still take up
    // a row and keep later rows at their index.
    for (pugi::xml_node child = container.first_child(); child; child = child.next_sibling()) {
        RawRow row;
        row.isElement = child.type() == pugi::node_element;
        row.isRow = row.isElement && std::strcmp(child.name(), "row") == 0;
        // Sized to the full attribute count even for non-elements, so fillFromRaw can index any
        // column; those entries stay nullopt.
        row.attrs.resize(static_cast<size_t>(count));
        if (row.isElement)
            for (int a = 0; a < count; ++a)
                row.attrs[static_cast<size_t>(a)] = Xml::attr(child, attrs[a]);
        t.rows.append(std::move(row));
    }
    return t;
}

void writeTable(pugi::xml_node container, const QList<QStringList>& rows, const char* const* attrs, int count,
                int keyColumn)
{
    for (const QStringList& cells : rows) {
        // A missing or blank key cell ends the table: with an empty Index in row 3, only rows 1
        // and 2 are written, even if later rows are filled.
        if (keyColumn >= cells.size() || trimLow(cells[keyColumn]).isEmpty())
            break;
        pugi::xml_node row = container.append_child("row");
        for (int a = 0; a < count; ++a)
            Xml::setAttr(row, attrs[a], a < cells.size() ? cells[a] : QString());
    }
}

// The XML library leaves ">" bare inside attribute values (legal XML); the
// document escapes it like the other markup characters. Values always have
// their quotes escaped, so a '"' inside a tag opens or closes a value.
QByteArray escapeGreaterInValues(const QByteArray& xml)
{
    QByteArray out;
    // Each escaped '>' grows from one byte to four; the extra sixteenth is only a reservation
    // guess.
    out.reserve(xml.size() + xml.size() / 16);
    bool inTag = false;
    bool inValue = false;
    // Traced on `<row Name="a>b"/>`: '<' enters the tag, the first quote enters the value, '>'
    // there becomes "&gt;", the closing quote leaves the value, and the final '>' ends the tag
    // unchanged.
    for (const char c : xml) {
        if (inValue) {
            if (c == '"')
                inValue = false;
            if (c == '>') {
                out += "&gt;";
                continue;
            }
        } else if (inTag) {
            if (c == '"')
                inValue = true;
            else if (c == '>')
                inTag = false;
        } else if (c == '<') {
            // Outside tags, text content and its '>' pass through untouched.
            inTag = true;
        }
        out += c;
    }
    return out;
}

}  // namespace

IOLinkSlaveRaw readIOLinkSlave(const QString& path)
{
    XmlDocument xml;
    xml.load(path);
    IOLinkSlaveRaw raw;
    const pugi::xml_node root = xml.first();
    if (root.type() != pugi::node_element)
        return raw;
    raw.variables = readTable(Xml::child(root, "Variables"), kVariableAttrs, kVariableAttrCount);
    const pugi::xml_node pd = Xml::child(root, "Process_Data");
    raw.input = readTable(Xml::child(pd, "Process_Data_Input"), kProcessDataAttrs, kProcessDataAttrCount);
    raw.output = readTable(Xml::child(pd, "Process_Data_Output"), kProcessDataAttrs, kProcessDataAttrCount);
    return raw;
}

QByteArray composeIOLinkSlave(const IOLinkSlaveTables& tables)
{
    XmlDocument xml;
    pugi::xml_node root = xml.addRoot("IOLinkSlave");
    xml.addComment(Product::kSwVersionComment);
    // The key column is Index for variables and Length for both process data tables, matching the
    // window's stop rule.
    writeTable(root.append_child("Variables"), tables.variables, kVariableAttrs, kVariableAttrCount, VarIndex);
    pugi::xml_node pd = root.append_child("Process_Data");
    writeTable(pd.append_child("Process_Data_Input"), tables.input, kProcessDataAttrs, kProcessDataAttrCount, PdLength);
    writeTable(pd.append_child("Process_Data_Output"), tables.output, kProcessDataAttrs, kProcessDataAttrCount,
               PdLength);
    return escapeGreaterInValues(xml.toBytes());
}

void writeIOLinkSlave(const QString& path, const IOLinkSlaveTables& tables)
{
    Files::writeAtomic(path, composeIOLinkSlave(tables));
}

QString varAccessOrEmpty(const QString& text)
{
    // The match is exact and case-sensitive: "read only" gives an empty cell.
    return kVarAccessTexts.contains(text) ? text : QString();
}

namespace {

QList<QStringList> emptyRows(int columns)
{
    QStringList row;
    row.reserve(columns);
    row << QStringLiteral("Y");
    for (int c = 1; c < columns; ++c)
        row << QString();
    // All kIOLinkGridRows (512) rows are copies of the same empty row.
    return QList<QStringList>(kIOLinkGridRows, row);
}

// Child i of the table fills row i + 1; `accessAttr` (or -1) is the column
// that keeps only the three access texts.
void fillFromRaw(QList<QStringList>& rows, const RawTable& table, int accessAttr)
{
    // Only the shorter count is filled: 600 children into 512 rows fill 512, and with 3 children
    // rows 4..512 keep their empty state.
    const qsizetype n = qMin<qsizetype>(table.rows.size(), rows.size());
    for (qsizetype i = 0; i < n; ++i) {
        const RawRow& raw = table.rows[i];
        QStringList& cells = rows[i];
        for (qsizetype a = 0; a < cells.size(); ++a) {
            const std::optional<QString>& v = raw.attrs[static_cast<size_t>(a)];
            // A missing attribute resets the cell to its empty-state value, "Y" for Enable and
            // empty otherwise.
            if (!v)
                cells[a] = a == 0 ? QStringLiteral("Y") : QString();
            else if (a == accessAttr)
                cells[a] = varAccessOrEmpty(*v);
            else
                cells[a] = *v;
        }
    }
}

QList<QStringList> storedRows(const RawTable& table, int columns)
{
    QList<QStringList> rows = emptyRows(columns);
    // With 700 children the table grows to 700 rows; with fewer it keeps 512.
    if (table.rows.size() > rows.size()) {
        const QStringList empty = rows.first();  // not a reference into the list that grows
        rows.resize(table.rows.size(), empty);
    }
    // Passing -1 keeps Access as written.
    fillFromRaw(rows, table, -1);
    return rows;
}

}  // namespace

IOLinkSlaveTables emptyIOLinkSlaveTables()
{
    IOLinkSlaveTables t;
    t.variables = emptyRows(kVariableAttrCount);
    t.input = emptyRows(kProcessDataAttrCount);
    t.output = emptyRows(kProcessDataAttrCount);
    return t;
}

IOLinkSlaveTables windowTablesFromRaw(const IOLinkSlaveRaw& raw)
{
    // Starting from the empty tables makes rows without a child show "Y" and empty cells.
    IOLinkSlaveTables t = emptyIOLinkSlaveTables();
    fillFromRaw(t.variables, raw.variables, VarAccess);
    fillFromRaw(t.input, raw.input, -1);
    fillFromRaw(t.output, raw.output, -1);
    return t;
}

IOLinkSlaveTables storedTablesFromRaw(const IOLinkSlaveRaw& raw)
{
    IOLinkSlaveTables t;
    t.variables = storedRows(raw.variables, kVariableAttrCount);
    t.input = storedRows(raw.input, kProcessDataAttrCount);
    t.output = storedRows(raw.output, kProcessDataAttrCount);
    return t;
}

QList<QStringList>& rowsOf(IOLinkSlaveTables& tables, IOLinkTable table)
{
    // ProcessDataOutput falls through to the final return, so every path returns a table.
    switch (table) {
    case IOLinkTable::Variables:
        return tables.variables;
    case IOLinkTable::ProcessDataInput:
        return tables.input;
    case IOLinkTable::ProcessDataOutput:
        break;
    }
    return tables.output;
}

const QList<QStringList>& rowsOf(const IOLinkSlaveTables& tables, IOLinkTable table)
{
    // The const overload reuses the same switch; the reference it returns is only read.
    return rowsOf(const_cast<IOLinkSlaveTables&>(tables), table);
}
