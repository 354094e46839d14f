#pragma once

#include "core/iolink/IOLinkSlaveChecks.h"
#include "core/iolink/IOLinkSlaveDocument.h"
#include "core/rules/ProjectRules.h"

#include <QByteArray>
#include <QList>
#include <QString>

class StringTable;

// One table of IOLink_Slave.xml as a CSV file, for editing in a spreadsheet.

// The header (the document's attribute names) and the rows the document
// writer would write: those before the first row whose key cell (Index, or
// Length) is empty.
QByteArray exportTable(const IOLinkSlaveTables& tables, IOLinkTable table);

enum class CsvImportMode {
    Replace,  // the file's rows become the table
    Append,   // the file's rows go after the table's last filled row
};

// Something the import found. Check failures and project rules findings in
// the imported rows carry the CSV line of their row.
struct TableImportProblem {
    ProjectRules::Severity severity = ProjectRules::Severity::Error;
    int line = 0;     // 1-based line of the CSV file; 0 when it lies elsewhere
    QString message;  // in the table's language, without the line
};

struct TableImportResult {
    // The tables with the import applied; the tables given when the file
    // itself could not be taken (a fault of the file, its header, a row or
    // the row limit).
    IOLinkSlaveTables tables;
    QList<TableImportProblem> problems;
    bool hasErrors() const;
};

// Reads a CSV file into one table. The header's columns are matched by
// attribute name or by the window's caption (English or the table's
// language), case-insensitive and trimmed; an unknown column is reported
// and ignored; a missing one leaves its cells empty ("Y" for Enable). Values
// are taken as typed; process data positions are packed as an edit in the
// window packs them. Then the window's checks and the project rules run on
// the result.
TableImportResult importTable(const IOLinkSlaveTables& existing, IOLinkTable table, const QByteArray& csv,
                              CsvImportMode mode, const StringTable& strings,
                              const IOLinkSlaveCheckLimits& limits = IOLinkSlaveCheckLimits());

// "line 7: <message>", or the message alone when it has no line.
QString problemText(const TableImportProblem& problem, const StringTable& strings);

// String-table entry of the window's column caption of an attribute (0-based
// in kVariableAttrs / kProcessDataAttrs).
int columnCaptionEntry(IOLinkTable table, int attr);
