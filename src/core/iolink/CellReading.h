#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// How the checks, the project rules, the map and the report read the cells
// of the IO-Link tables: one reading, so that they never disagree.
namespace Cells {

// "Y" after the program's one trimming rule, in any case.
bool enabled(const QString& cell);
// Nothing but blanks after trimming.
bool blank(const QString& cell);
// A 32-bit integer by the common conversion, else nothing.
std::optional<int> intOf(const QString& cell);
// A Length the window accepts (1 to 256), else nothing.
std::optional<int> lengthOf(const QString& cell);
// The first row whose key cell is blank: where a saved table ends.
qsizetype endOf(const QList<QStringList>& rows, int keyColumn);

}  // namespace Cells
