#include "core/iolink/AreaMap.h"

#include "core/Conversions.h"
#include "core/iolink/CellReading.h"

#include <algorithm>
#include <map>

namespace {

using Cells::enabled;
using Cells::endOf;
using Cells::intOf;
using Cells::lengthOf;

QString cell(const QStringList& row, int column)
{
    return column < row.size() ? row[column] : QString();
}

// An item starting past the last byte of the gateway's areas has no place
// to show: the window refuses such a position anyway, and the picture would
// otherwise grow with whatever number was typed.
bool placeable(qint64 firstBit)
{
    return firstBit >= 0 && firstBit < qint64(kAreaBytesDefault) * 8;
}

// A variable's place in one area, when its cells hold one.
std::optional<qint64> variableBit(const QStringList& r, int positionColumn, int startBitColumn)
{
    const std::optional<int> position = intOf(cell(r, positionColumn));
    const std::optional<int> startBit = intOf(cell(r, startBitColumn));
    if (!position || !startBit || *position < 0 || *startBit < 0)
        return std::nullopt;
    const qint64 bit = qint64(*position) * 8 + *startBit;
    if (!placeable(bit))
        return std::nullopt;
    return bit;
}

// The process data of one direction, packed as the window packs it.
void addProcessData(Area& area, const QList<QStringList>& rows, IOLinkTable table, int& colour)
{
    const qsizetype end = endOf(rows, PdLength);
    qint64 packed = 0;
    for (qsizetype i = 0; i < end; ++i) {
        const QStringList& r = rows[i];
        if (!enabled(cell(r, PdEnable)))
            continue;
        const QString lengthText = cell(r, PdLength);
        if (const std::optional<int> bits = intOf(lengthText); bits && *bits > 0)
            area.processDataBits += *bits;
        const std::optional<int> length = lengthOf(lengthText);
        if (length && placeable(packed))
            area.items << AreaItem {table, static_cast<int>(i) + 1, cell(r, PdName), packed, *length, colour++};
        packed += strToIntDef(lengthText, 0);
    }
    area.processDataBytes = (area.processDataBits + 7) / 8;
}

// Runs of bits held by two or more items, each run with one set of items.
void findOverlaps(Area& area)
{
    std::map<qint64, int> delta;  // +1 where an item starts, -1 behind its end
    for (const AreaItem& item : area.items) {
        ++delta[item.firstBit];
        --delta[item.lastBit() + 1];
    }
    int depth = 0;
    for (auto it = delta.begin(); it != delta.end(); ++it) {
        depth += it->second;
        const auto next = std::next(it);
        if (depth < 2 || next == delta.end())
            continue;
        const qint64 first = it->first;
        const qint64 last = next->first - 1;
        QList<int> holders;
        for (int i = 0; i < area.items.size(); ++i)
            if (area.items[i].firstBit <= first && last <= area.items[i].lastBit())
                holders << i;
        if (!area.overlaps.isEmpty() && area.overlaps.last().lastBit + 1 == first &&
            area.overlaps.last().items == holders)
            area.overlaps.last().lastBit = last;
        else
            area.overlaps << AreaOverlap {first, last, holders};
    }
}

void finish(Area& area)
{
    for (const AreaItem& item : area.items)
        area.usedBits = std::max(area.usedBits, item.lastBit() + 1);
    findOverlaps(area);
}

// Bits [first, last] taken in an area.
struct Taken {
    qint64 first;
    qint64 last;
};

// The first start at or behind `from` where `length` bits touch nothing
// taken and end before `limitBits`.
std::optional<qint64> firstGap(QList<Taken> taken, qint64 from, int length, qint64 limitBits)
{
    std::sort(taken.begin(), taken.end(), [](const Taken& a, const Taken& b) { return a.first < b.first; });
    qint64 start = from;
    for (const Taken& t : taken) {
        if (t.last < start)
            continue;
        if (t.first >= start + length)
            break;
        start = t.last + 1;
    }
    if (start + length > limitBits)
        return std::nullopt;
    return start;
}

}  // namespace

AreaMap buildAreaMap(const IOLinkSlaveTables& tables)
{
    AreaMap map;
    int colour = 0;
    addProcessData(map.read, tables.input, IOLinkTable::ProcessDataInput, colour);
    addProcessData(map.write, tables.output, IOLinkTable::ProcessDataOutput, colour);
    const qsizetype end = endOf(tables.variables, VarIndex);
    for (qsizetype i = 0; i < end; ++i) {
        const QStringList& r = tables.variables[i];
        if (!enabled(cell(r, VarEnable)))
            continue;
        const std::optional<int> length = lengthOf(cell(r, VarLength));
        if (!length)
            continue;
        const int row = static_cast<int>(i) + 1;
        const QString name = cell(r, VarName);
        const std::optional<qint64> read = variableBit(r, VarPositionRead, VarStartBitRead);
        const std::optional<qint64> write = variableBit(r, VarPositionWrite, VarStartBitWrite);
        if (read)
            map.read.items << AreaItem {IOLinkTable::Variables, row, name, *read, *length, colour};
        if (write)
            map.write.items << AreaItem {IOLinkTable::Variables, row, name, *write, *length, colour};
        if (read || write)
            ++colour;
    }
    finish(map.read);
    finish(map.write);
    return map;
}

std::optional<FreePosition> nextFreePosition(const IOLinkSlaveTables& tables, int variableRow, int maxByteRead,
                                             int maxByteWrite)
{
    if (variableRow < 1 || variableRow > tables.variables.size())
        return std::nullopt;
    const std::optional<int> length = lengthOf(cell(tables.variables[variableRow - 1], VarLength));
    if (!length)
        return std::nullopt;

    // The earlier rows as the map sees them: only rows above this one.
    IOLinkSlaveTables earlier = tables;
    earlier.variables = tables.variables.mid(0, variableRow - 1);
    const AreaMap map = buildAreaMap(earlier);

    const auto place = [&](const Area& area, int maxBytes) -> std::optional<qint64> {
        QList<Taken> taken;
        for (const AreaItem& item : area.items)
            if (item.table == IOLinkTable::Variables)
                taken << Taken {item.firstBit, item.lastBit()};
        return firstGap(taken, area.processDataBytes * 8, *length, qint64(maxBytes) * 8);
    };
    const std::optional<qint64> read = place(map.read, maxByteRead);
    const std::optional<qint64> write = place(map.write, maxByteWrite);
    if (!read || !write)
        return std::nullopt;
    return FreePosition {static_cast<int>(*read / 8), static_cast<int>(*read % 8), static_cast<int>(*write / 8),
                         static_cast<int>(*write % 8)};
}
