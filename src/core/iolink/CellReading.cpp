/*
 * Turns single table cells into flags, integers, lengths and table ends; each helper stands alone
 * on trimLow and strToIntDef.
 */
#include "core/iolink/CellReading.h"

#include "core/Conversions.h"

namespace Cells {

bool enabled(const QString& cell)
{
    return trimLow(cell).toUpper() == QLatin1String("Y");
}

bool blank(const QString& cell)
{
    return trimLow(cell).isEmpty();
}

std::optional<int> intOf(const QString& cell)
{
    // A text that is not an integer gives the default: two defaults tell.
    const int v = strToIntDef(cell, 0);
    // Example: "12" gives 12 both times; "x" gives 0, then 1, so nothing.
    if (v != strToIntDef(cell, 1))
        return std::nullopt;
    return v;
}

std::optional<int> lengthOf(const QString& cell)
{
    const std::optional<int> v = intOf(cell);
    if (!v || *v < 1 || *v > 256)
        return std::nullopt;
    return v;
}

qsizetype endOf(const QList<QStringList>& rows, int keyColumn)
{
    // A row too short to hold the key column also ends the table.
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (keyColumn >= rows[i].size() || blank(rows[i][keyColumn]))
            return i;
    return rows.size();
}

}  // namespace Cells
