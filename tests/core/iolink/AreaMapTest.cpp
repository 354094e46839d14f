// The map of the read and write areas: which rows land where, what is left
// out, the overlaps (in agreement with the project rules), the process data
// bytes, and the next free place for a variable.
#include "core/iolink/AreaMap.h"

#include "core/iolink/AreaMapFixture.h"
#include "core/rules/ProjectRules.h"
#include "core/strings/StringTable.h"

#include "support/QtPrint.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace areamap;

namespace {

// Enable column texts: Y counts a row, N leaves it out.
const QString kY = QStringLiteral("Y");
const QString kN = QStringLiteral("N");

// Turns a UTF-8 literal into a QString so table cells stay short to write.
QString L(const char* s)
{
    return QString::fromUtf8(s);
}

// Item as (table, row, name, first bit, bits, colour), for whole comparisons.
struct Seen {
    IOLinkTable table;
    int row;
    QString name;
    qint64 first;
    int bits;
    int colour;
    // Defaulted equality compares all six fields, so EXPECT_EQ on vectors checks each item's
    // place, size and colour as well as the item order.
    bool operator==(const Seen&) const = default;
};
// gtest finds this overload by argument-dependent lookup and uses it to print Seen values in
// failure messages; the table prints as its integer value.
void PrintTo(const Seen& s, std::ostream* os)
{
    *os << "{" << static_cast<int>(s.table) << "," << s.row << "," << s.name.toStdString() << "," << s.first << ","
        << s.bits << ",c" << s.colour << "}";
}

// Copies the items in the area's own order, so comparisons also check the order buildAreaMap
// produces.
std::vector<Seen> seen(const Area& area)
{
    std::vector<Seen> out;
    for (const AreaItem& i : area.items)
        out.push_back({i.table, i.row, i.name, i.firstBit, i.bitCount, i.colour});
    return out;
}

// Short names for the three source tables an AreaItem can come from.
constexpr IOLinkTable kVar = IOLinkTable::Variables;
constexpr IOLinkTable kIn = IOLinkTable::ProcessDataInput;
constexpr IOLinkTable kOut = IOLinkTable::ProcessDataOutput;

// Input A(3) B(10), a disabled item, an item whose Length is no number,
// E(4); output O(16); variables V1 over V3 in the read area and V4 over V1
// in the write area, V4 without a read place; a row after the end.
IOLinkSlaveTables smallProject()
{
    // V4's read position is not a number, so it has a place only in the write area.
    QStringList v4 = var(L("V4"), 8, 0, 0, 2, 4);
    v4[VarPositionRead] = L("abc");
    QStringList end = var(L("after end"), 8, 50, 0, 50, 0);
    // The row with a blank index and the row after it both get valid positions, yet the expected
    // map below holds neither.
    QStringList gap = var(L(""), 8, 60, 0, 60, 0);
    gap[VarIndex] = L("  ");
    return tables(
        {var(L("V1"), 8, 3, 0, 2, 0), var(L("V2"), 8, 3, 0, 2, 0, kN), var(L("V3"), 4, 3, 4, 5, 0), v4, gap, end},
        {pd(L("A"), L("3")), pd(L("B"), L("10")), pd(L("C"), L("8"), kN), pd(L("D"), L("x")), pd(L("E"), L("4"))},
        {pd(L("O"), L("16"))});
}

}  // namespace

TEST(AreaMap, PlacesEveryCountedRowInItsAreas)
{
    // In the read area, A takes bits 0..2, B 3..12 and E 13..16. V1 at byte 3 bit 0 is bits
    // 24..31, and V3 at byte 3 bit 4 is 28..31: positions count from the start of the area, not
    // from the end of the process data. Colours run 0..6 in the order A, B, E, O, V1, V3, V4, and
    // the disabled V2 takes none.
    const AreaMap map = buildAreaMap(smallProject());
    // Colours run over the whole map, so a variable keeps its colour in both areas.
    EXPECT_EQ(seen(map.read), (std::vector<Seen> {{kIn, 1, L("A"), 0, 3, 0},
                                                  {kIn, 2, L("B"), 3, 10, 1},
                                                  {kIn, 5, L("E"), 13, 4, 2},
                                                  {kVar, 1, L("V1"), 24, 8, 4},
                                                  {kVar, 3, L("V3"), 28, 4, 5}}));
    // In the write area, O takes bits 0..15, V1 at byte 2 is 16..23, V3 at byte 5 is 40..43 and V4
    // at byte 2 bit 4 is 20..27; items stay in row order, not bit order.
    EXPECT_EQ(seen(map.write), (std::vector<Seen> {{kOut, 1, L("O"), 0, 16, 3},
                                                   {kVar, 1, L("V1"), 16, 8, 4},
                                                   {kVar, 3, L("V3"), 40, 4, 5},
                                                   {kVar, 4, L("V4"), 20, 8, 6}}));
    // Process data bytes round the bit count up: 17 bits need 3 bytes, 16 bits need 2.
    EXPECT_EQ(map.read.processDataBits, 17);
    EXPECT_EQ(map.read.processDataBytes, 3);
    EXPECT_EQ(map.write.processDataBits, 16);
    EXPECT_EQ(map.write.processDataBytes, 2);
    // usedBits is one past the highest bit used: 32 in the read area (V1 and V3 end at 31) and 44
    // in the write area (V3 ends at 43), which gives 4 and 6 bytes.
    EXPECT_EQ(map.read.usedBits, 32);
    EXPECT_EQ(map.read.usedBytes(), 4);
    EXPECT_EQ(map.write.usedBits, 44);
    EXPECT_EQ(map.write.usedBytes(), 6);

    // An overlap names its shared bit range and indices into items. In the read area, V1 and V3
    // (items 3 and 4) share 28..31; in the write area, V1 and V4 (items 1 and 3) share 20..23.
    ASSERT_EQ(map.read.overlaps.size(), 1);
    EXPECT_EQ(map.read.overlaps[0].firstBit, 28);
    EXPECT_EQ(map.read.overlaps[0].lastBit, 31);
    EXPECT_EQ(map.read.overlaps[0].items, (QList<int> {3, 4}));
    ASSERT_EQ(map.write.overlaps.size(), 1);
    EXPECT_EQ(map.write.overlaps[0].firstBit, 20);
    EXPECT_EQ(map.write.overlaps[0].lastBit, 23);
    EXPECT_EQ(map.write.overlaps[0].items, (QList<int> {1, 3}));
}

// The map marks exactly the rows the rules warn about (rules: the later row).
TEST(AreaMap, OverlapsAgreeWithTheProjectRules)
{
    const IOLinkSlaveTables t = smallProject();
    StringTable strings;
    strings.fillDefaults();
    QSet<int> ruleRead;
    QSet<int> ruleWrite;
    // Findings are sorted into read-area and write-area sets by their entry number alone.
    for (const ProjectRules::Finding& f : ProjectRules::check(t, strings)) {
        if (f.entry == 1868)
            ruleRead << f.row;
        if (f.entry == 1869)
            ruleWrite << f.row;
    }
    // For each overlap, takes the highest Variables row among its items and skips process data
    // items. For the fixture this gives row 3 (V1 with V3) in the read area and row 4 (V1 with V4)
    // in the write area.
    const auto laterRows = [](const Area& area) {
        QSet<int> rows;
        for (const AreaOverlap& o : area.overlaps) {
            int later = 0;
            for (int i : o.items)
                if (area.items[i].table == IOLinkTable::Variables)
                    later = std::max(later, area.items[i].row);
            rows << later;
        }
        return rows;
    };
    const AreaMap map = buildAreaMap(t);
    EXPECT_EQ(laterRows(map.read), ruleRead);
    EXPECT_EQ(laterRows(map.write), ruleWrite);
    // Pinning the rule results too keeps the comparison from passing with both sides empty.
    EXPECT_EQ(ruleRead, (QSet<int> {3}));
    EXPECT_EQ(ruleWrite, (QSet<int> {4}));
}

TEST(AreaMap, SplitsOverlapsWhereTheItemsHoldingThemChange)
{
    // X bits 0..15, Y 4..11, Z 8..19.
    const AreaMap map =
        buildAreaMap(tables({var(L("X"), 16, 0, 0, 0, 0), var(L("Y"), 8, 0, 4, 10, 0), var(L("Z"), 12, 1, 0, 20, 0)}));
    // One overlap is made wherever the set of holding items changes: 4..7 by X and Y, 8..11 by all
    // three, 12..15 by X and Z. Bits 16..19 belong to Z alone and form none. The write places at
    // bytes 0, 10 and 20 do not touch.
    ASSERT_EQ(map.read.overlaps.size(), 3);
    const QList<std::tuple<qint64, qint64, QList<int>>> expected = {
        {4, 7, {0, 1}}, {8, 11, {0, 1, 2}}, {12, 15, {0, 2}}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(map.read.overlaps[i].firstBit, std::get<0>(expected[i]));
        EXPECT_EQ(map.read.overlaps[i].lastBit, std::get<1>(expected[i]));
        EXPECT_EQ(map.read.overlaps[i].items, std::get<2>(expected[i]));
    }
    EXPECT_TRUE(map.write.overlaps.isEmpty());
}

TEST(AreaMap, LeavesOutWhatItCannotPlace)
{
    struct Case {
        const char* what;
        int column;
        const char* text;
        bool inRead;
        bool inWrite;
    };
    // Length must be an integer in 1..256, in decimal or with a $ hexadecimal prefix. A bad read
    // or write place drops the item from that area only. An item whose bits pass the end of the
    // area is left out, yet byte 1399 still fits, ending exactly at bit 11200. Lower-case y with
    // blanks still enables the row.
    const Case cases[] = {
        {"length 0", VarLength, "0", false, false},
        {"length 257", VarLength, "257", false, false},
        {"length not an integer", VarLength, "8.5", false, false},
        {"length 256", VarLength, "256", true, true},
        {"length in hexadecimal", VarLength, "$10", true, true},
        {"negative read position", VarPositionRead, "-1", false, true},
        {"read start bit not a number", VarStartBitRead, "x", false, true},
        {"empty write position", VarPositionWrite, "", true, false},
        {"read start bit runs past the area", VarStartBitRead, "99999999", false, true},
        {"write position past the area", VarPositionWrite, "1400", true, false},
        {"last byte of the area", VarPositionWrite, "1399", true, true},
        {"disabled", VarEnable, "n", false, false},
        {"enabled with blanks", VarEnable, " y ", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a valid 8-bit variable at byte 4 of both areas and spoils one
        // cell.
        QStringList v = var(L("V"), 8, 4, 0, 4, 0);
        v[c.column] = L(c.text);
        const AreaMap map = buildAreaMap(tables({v}));
        EXPECT_EQ(map.read.items.size(), c.inRead ? 1 : 0);
        EXPECT_EQ(map.write.items.size(), c.inWrite ? 1 : 0);
    }
    // A process data Length out of range is left out, and its bits are not
    // counted; the items behind it pack as the window packs them.
    const AreaMap map = buildAreaMap(tables({}, {pd(L("A"), L("300")), pd(L("B"), L("-4")), pd(L("C"), L("8"))}));
    ASSERT_EQ(map.read.items.size(), 1);
    EXPECT_EQ(map.read.items[0].name, L("C"));
    EXPECT_EQ(map.read.items[0].firstBit, 296);
    EXPECT_EQ(map.read.processDataBits, 308);
    // 39 bytes is the 308 bits rounded up to whole bytes.
    EXPECT_EQ(map.read.processDataBytes, 39);
}

TEST(AreaMap, EmptyTablesGiveEmptyAreas)
{
    // With no rows, both areas come out with no items and zero counts.
    const AreaMap map = buildAreaMap(emptyIOLinkSlaveTables());
    EXPECT_TRUE(map.read.items.isEmpty());
    EXPECT_TRUE(map.write.items.isEmpty());
    EXPECT_EQ(map.read.usedBits, 0);
    EXPECT_EQ(map.write.processDataBytes, 0);
}

TEST(NextFreePosition, FindsTheFirstGapOfTheRowsLength)
{
    struct Case {
        const char* what;
        IOLinkSlaveTables tables;
        int row;
        int limit;
        std::optional<FreePosition> expected;
    };
    // Rows count from 1, so the asking row's number is its place in the variable list plus one;
    // the call passes the same byte limit for both areas.
    QStringList asking = var(L("new"), 8, 0, 0, 0, 0);
    const auto askingLength = [&](int length) {
        QStringList r = asking;
        r[VarLength] = QString::number(length);
        return r;
    };
    // Input of 12 bits rounds up to read byte 2, and 3 output bits to write byte 1. With a at byte
    // 0 and b at byte 2, byte 1 takes 8 bits but not 9, which go behind b at byte 3. A free place
    // may start inside a byte, as at read bit 3 after a's 3 bits. Only enabled rows before the
    // asking row count. The place must fit in both areas, so a free write byte 0 does not help
    // when the read area is full.
    const QList<Case> cases = {
        {"empty project", tables({asking}), 1, 1400, FreePosition {0, 0, 0, 0}},
        {"behind the process data, whole bytes", tables({asking}, {pd(L("I"), L("12"))}, {pd(L("O"), L("3"))}), 1, 1400,
         FreePosition {2, 0, 1, 0}},
        {"gap between variables", tables({var(L("a"), 8, 0, 0, 0, 0), var(L("b"), 8, 2, 0, 5, 0), asking}), 3, 1400,
         FreePosition {1, 0, 1, 0}},
        {"gap too small: behind the last variable",
         tables({var(L("a"), 8, 0, 0, 0, 0), var(L("b"), 8, 2, 0, 2, 0), askingLength(9)}), 3, 1400,
         FreePosition {3, 0, 3, 0}},
        {"inside a byte", tables({var(L("a"), 3, 0, 0, 0, 5), askingLength(2)}), 2, 1400, FreePosition {0, 3, 0, 0}},
        {"later and disabled rows do not count",
         tables({var(L("d"), 8, 0, 0, 0, 0, kN), asking, var(L("later"), 8, 0, 0, 0, 0)}), 2, 1400,
         FreePosition {0, 0, 0, 0}},
        {"exact fit at the end of the area", tables({var(L("a"), 16, 0, 0, 0, 0), asking}), 2, 3,
         FreePosition {2, 0, 2, 0}},
        {"no room before the end", tables({var(L("a"), 16, 0, 0, 0, 0), askingLength(9)}), 2, 3, std::nullopt},
        {"no room in the read area only", tables({var(L("a"), 16, 0, 0, 1, 0), askingLength(8)}, {}, {}), 2, 2,
         std::nullopt},
        {"row without a valid Length", tables({askingLength(0)}), 1, 1400, std::nullopt},
        {"row outside the table", tables({}), 600, 1400, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<FreePosition> got = nextFreePosition(c.tables, c.row, c.limit, c.limit);
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (!got)
            continue;
        EXPECT_EQ(got->readPosition, c.expected->readPosition);
        EXPECT_EQ(got->readStartBit, c.expected->readStartBit);
        EXPECT_EQ(got->writePosition, c.expected->writePosition);
        EXPECT_EQ(got->writeStartBit, c.expected->writeStartBit);
    }
}

// Bytes 0..1375 hold 43 variables of 256 bits and bytes 1376..1398 one of 184 bits. With no limit
// given, an 8-bit row fits exactly in byte 1399, and a 9-bit row does not fit at all.
TEST(NextFreePosition, TheDefaultLimitIsTheWindowsAreaOf1400Bytes)
{
    // Bytes 0..1398 taken by 43 variables of 32 bytes and one of 23 bytes.
    QList<QStringList> vars;
    for (int b = 0; b < 1376; b += 32)
        vars << var(L("a"), 256, b, 0, b, 0);
    vars << var(L("b"), 184, 1376, 0, 1376, 0) << var(L("n"), 8, 0, 0, 0, 0);
    IOLinkSlaveTables t = tables(vars);
    // The asking row is the last one: its 1-based number equals the list size, and asking - 1 is
    // its index in t.variables.
    const int asking = static_cast<int>(vars.size());
    const std::optional<FreePosition> last = nextFreePosition(t, asking);
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(last->readPosition, 1399);
    EXPECT_EQ(last->writePosition, 1399);
    t.variables[asking - 1][VarLength] = L("9");
    EXPECT_EQ(nextFreePosition(t, asking).has_value(), false);
}
