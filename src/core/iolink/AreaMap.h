#pragma once

#include "core/iolink/IOLinkSlaveDocument.h"

#include <QList>
#include <QString>
#include <optional>

// What occupies the gateway's read area and write area, bit by bit: the
// process data packed from byte 0 and the variables at their positions.
// Read the way the project rules read the tables, so that the picture and
// the overlap warnings agree: enabled rows up to the first row whose key
// cell is empty, and every such variable in both areas whatever its Access
// (the compiler sends both positions to the device). A row whose numbers
// give no place (Length outside 1..256, a Position or Start Bit that is not
// a non-negative integer, a first bit past the last byte of the area) is
// left out rather than guessed.

// Process data bytes a device exchanges in one direction.
inline constexpr int kProcessDataBytesAllowed = 32;
// Bytes of the read area and of the write area, as the window limits them.
inline constexpr int kAreaBytesDefault = 1400;

struct AreaItem {
    IOLinkTable table = IOLinkTable::Variables;
    int row = 0;  // 1-based data row of its table
    QString name;
    qint64 firstBit = 0;
    int bitCount = 0;
    int colour = 0;  // stable per item: the same variable has it in both areas
    qint64 lastBit() const { return firstBit + bitCount - 1; }
};

// Bits [firstBit, lastBit] held by two or more items (indexes into items).
struct AreaOverlap {
    qint64 firstBit = 0;
    qint64 lastBit = 0;
    QList<int> items;
};

struct Area {
    QList<AreaItem> items;  // process data first, then variables, in row order
    QList<AreaOverlap> overlaps;
    qint64 usedBits = 0;          // one past the last bit any item holds
    qint64 processDataBits = 0;   // every positive Length of the enabled items
    qint64 processDataBytes = 0;  // ceil(processDataBits / 8)
    qint64 usedBytes() const { return (usedBits + 7) / 8; }
};

struct AreaMap {
    Area read;   // process data input + the variables' read positions
    Area write;  // process data output + the variables' write positions
};

enum class AreaKind { Read, Write };
inline const Area& areaOf(const AreaMap& map, AreaKind kind)
{
    return kind == AreaKind::Read ? map.read : map.write;
}

AreaMap buildAreaMap(const IOLinkSlaveTables& tables);

// Where a variable can go without touching the process data or the
// variables of the rows before it: the first gap of its Length bits in each
// area, at or behind the byte that follows the process data.
struct FreePosition {
    int readPosition = 0;
    int readStartBit = 0;
    int writePosition = 0;
    int writeStartBit = 0;
};
// variableRow is 1-based. Nothing when the row's Length is not 1..256 or an
// area has no such gap before its last byte (maxByteRead/maxByteWrite bytes).
std::optional<FreePosition> nextFreePosition(const IOLinkSlaveTables& tables, int variableRow,
                                             int maxByteRead = kAreaBytesDefault, int maxByteWrite = kAreaBytesDefault);
