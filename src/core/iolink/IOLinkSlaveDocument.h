#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The IO-Link document IOLink_Slave.xml: the variables and the process data
// input and output items, each a row of attributes.

// Attribute names in the order written (grid columns 1..15 and 1..10).
inline constexpr const char* kVariableAttrs[] = {"Enable",        "Index",        "Name",         "Access",
                                                 "Length",        "Gradient",     "Offset",       "UnitCode",
                                                 "DefaultValue",  "PositionRead", "StartBitRead", "PositionWrite",
                                                 "StartBitWrite", "Description",  "Mnemonic"};
inline constexpr int kVariableAttrCount = 15;
inline constexpr const char* kProcessDataAttrs[] = {"Enable",   "Name",     "Length",   "Gradient",    "Offset",
                                                    "UnitCode", "Position", "StartBit", "Description", "Mnemonic"};
inline constexpr int kProcessDataAttrCount = 10;

// The three tables of the document.
enum class IOLinkTable { Variables, ProcessDataInput, ProcessDataOutput };

// Column (0-based in the attribute lists above) of each attribute.
enum VariableAttr {
    VarEnable,
    VarIndex,
    VarName,
    VarAccess,
    VarLength,
    VarGradient,
    VarOffset,
    VarUnitCode,
    VarDefaultValue,
    VarPositionRead,
    VarStartBitRead,
    VarPositionWrite,
    VarStartBitWrite,
    VarDescription,
    VarMnemonic
};
enum ProcessDataAttr {
    PdEnable,
    PdName,
    PdLength,
    PdGradient,
    PdOffset,
    PdUnitCode,
    PdPosition,
    PdStartBit,
    PdDescription,
    PdMnemonic
};

// One child node of a table container as read: one entry per attribute of
// the table, nullopt where the attribute is missing (or the child is not an
// element). Each reader applies its own rule on top.
struct RawRow {
    std::vector<std::optional<QString>> attrs;
    bool isElement = true;
    bool isRow = true;  // an element named "row"
    const std::optional<QString>& at(int attr) const { return attrs[static_cast<size_t>(attr)]; }
};

struct RawTable {
    bool present = false;  // the container element exists
    QList<RawRow> rows;    // its child nodes, in document order
};

struct IOLinkSlaveRaw {
    RawTable variables;
    RawTable input;
    RawTable output;
};

// Reads the file as it stands (the file must exist). The first top-level
// node is the root whatever it is: a declaration or comment first gives
// three absent tables. Throws FileError for a file that cannot be read or is
// not well-formed.
IOLinkSlaveRaw readIOLinkSlave(const QString& path);

// Table contents to write: one QStringList of cell texts per grid row
// (columns 1..15 or 1..10), all rows of the grid; the writer stops at the
// first row whose key cell (Index, or Length) is empty after trimLow.
struct IOLinkSlaveTables {
    QList<QStringList> variables;
    QList<QStringList> input;
    QList<QStringList> output;
};
// The rows of one of the three tables.
QList<QStringList>& rowsOf(IOLinkSlaveTables& tables, IOLinkTable table);
const QList<QStringList>& rowsOf(const IOLinkSlaveTables& tables, IOLinkTable table);

QByteArray composeIOLinkSlave(const IOLinkSlaveTables& tables);
void writeIOLinkSlave(const QString& path, const IOLinkSlaveTables& tables);

// ---------------------------------------------------------------------------
// The editing window's reading rules (also used by `kelvan-cli check`).
// ---------------------------------------------------------------------------

// Data rows of each table in the window.
inline constexpr int kIOLinkGridRows = 512;

// The three access texts, never translated.
inline const QStringList kVarAccessTexts = {QStringLiteral("Read Only"), QStringLiteral("Write Only"),
                                            QStringLiteral("Read Write")};
// The text when it is exactly one of the access texts, else empty.
QString varAccessOrEmpty(const QString& text);

// Tables in their empty state: 512 rows, "Y" in Enable, every other cell empty.
IOLinkSlaveTables emptyIOLinkSlaveTables();
// The tables as the window shows a file: child i of a container fills row
// i + 1; a missing attribute (or a child that is not an element) gives "Y"
// for Enable and empty otherwise; Access only when it is one of the three
// texts. Children beyond the 512 rows of a table are not shown.
IOLinkSlaveTables windowTablesFromRaw(const IOLinkSlaveRaw& raw);
// The same reading without the window's limits, for the project rules:
// every child of a container (at least 512 rows) and Access as written.
IOLinkSlaveTables storedTablesFromRaw(const IOLinkSlaveRaw& raw);
