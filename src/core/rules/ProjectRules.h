#pragma once

#include "core/iolink/IOLinkSlaveDocument.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <initializer_list>

class StringTable;

// The project rules: what the window's own checks leave open but a valid
// device description, a faithful device or an honest save needs. They run
// after the window's checks at OK, in `kelvan-cli check`, before the IODD
// step and before the update step's compile.
namespace ProjectRules {

enum class Severity {
    Error,      // blocks OK, the IODD and the update
    IoddError,  // blocks only the IODD (warned about at OK)
    Warning,    // shown, never blocks
};

using Table = IOLinkTable;

struct Finding {
    Severity severity = Severity::Error;
    Table table = Table::Variables;
    int row = 0;      // 1-based data row; 0 when the finding is about the table
    int column = 0;   // the window's column (1..15 or 1..10); 0 when none
    int entry = 0;    // string-table entry of the message's main text
    QString message;  // the whole message, in the table's language
};

// The rules over the three tables as the window holds them (all rows of the
// document, which may be more than the window shows).
QList<Finding> check(const IOLinkSlaveTables& tables, const StringTable& strings);

// The rules over a stored IOLink_Slave.xml (missing: nothing to find). Throws
// FileError for a file that cannot be read or is not well-formed.
QList<Finding> checkFile(const QString& ioLinkSlavePath, const StringTable& strings);

bool hasErrors(const QList<Finding>& findings);
bool hasIoddErrors(const QList<Finding>& findings);

// The findings of one severity, in order.
QList<Finding> ofSeverity(const QList<Finding>& findings, Severity severity);

// "Error", "IODD error" or "Warning" in the table's language.
QString severityText(Severity severity, const StringTable& strings);

// "Variables", "Process Data Input" or "Process Data Output" as the
// findings name the tables, in the table's language.
QString tableName(IOLinkTable table, const StringTable& strings);

// Replaces each "%s" of a message, in order, by the next text and each "%d"
// by the next number. Other "%" sequences, and placeholders beyond the
// values given, stay as they are: a translated text cannot break the call.
QString formatMessage(const QString& format, const QStringList& texts, std::initializer_list<qint64> numbers);

}  // namespace ProjectRules
