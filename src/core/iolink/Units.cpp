/*
 * Builds the unit list once from the included table, sorted by code, so findUnit can binary-search
 * it. unitCodeDisplay renders a Unit Code cell with the matching unit's abbreviation or name, else
 * leaves it as written.
 */
#include "core/iolink/Units.h"

#include "core/Conversions.h"

#include <algorithm>

namespace {

struct RawUnit {
    int code;
    const char* abbreviation;
    const char* name;
};

constexpr RawUnit kUnits[] = {
#include "core/iolink/UnitTable.inc"
};

}  // namespace

const QList<UnitInfo>& allUnits()
{
    static const QList<UnitInfo> units = [] {
        QList<UnitInfo> out;
        out.reserve(static_cast<qsizetype>(std::size(kUnits)));
        for (const RawUnit& u : kUnits)
            out << UnitInfo {u.code, QString::fromUtf8(u.abbreviation), QString::fromUtf8(u.name)};
        // Sorted for lower_bound; with duplicate codes, stability keeps table order and findUnit
        // returns the first.
        std::stable_sort(out.begin(), out.end(), [](const UnitInfo& a, const UnitInfo& b) { return a.code < b.code; });
        return out;
    }();
    return units;
}

const UnitInfo* findUnit(int code)
{
    const QList<UnitInfo>& units = allUnits();
    const auto it =
        std::lower_bound(units.begin(), units.end(), code, [](const UnitInfo& u, int c) { return u.code < c; });
    return it != units.end() && it->code == code ? &*it : nullptr;
}

QString unitCodeDisplay(const QString& cellText)
{
    // The window's reading of a Unit Code cell: the common integer conversion.
    const int code = strToIntDef(cellText, -1);
    // Two different defaults expose a failed conversion: "abc" gives -1 and -2, so the text stays
    // as written, while "-1" gives -1 both times.
    if (code != strToIntDef(cellText, -2))
        return cellText;
    const UnitInfo* unit = findUnit(code);
    if (!unit)
        return cellText;
    // A unit with an empty abbreviation shows its name after the code.
    return cellText + QLatin1Char(' ') + (unit->abbreviation.isEmpty() ? unit->name : unit->abbreviation);
}
