/*
 * Works out copy, paste and clear on a Grid's selection as lists of GridCellChange and leaves the
 * grid untouched until apply writes them. The caller can therefore ask about overwrites and report
 * refused values before anything changes. Text goes out through writeTabText and comes in through
 * readTabText.
 */
#include "gui/iolink/GridCellOperations.h"

#include "core/Conversions.h"
#include "core/iolink/Csv.h"
#include "platform/ui/Grid.h"

#include <QRect>
#include <QStringList>

#include <algorithm>

namespace GridCells {

QString copy(const Grid* table)
{
    // Rows outer, columns inner: one text line for each row of the block.
    const QRect block = table->selectedBlock();
    QList<QStringList> lines;
    for (int r = block.top(); r <= block.bottom(); ++r) {
        QStringList cells;
        for (int c = block.left(); c <= block.right(); ++c)
            cells << table->cell(c, r);
        lines << cells;
    }
    return writeTabText(lines);
}

std::optional<QString> checkBoxValue(const QString& text)
{
    // For example "TRUE" gives Y, an empty cell gives N and "maybe" gives none.
    const QString t = trimLow(text).toLower();
    if (t == QLatin1String("y") || t == QLatin1String("yes") || t == QLatin1String("1") || t == QLatin1String("true"))
        return QStringLiteral("Y");
    if (t.isEmpty() || t == QLatin1String("n") || t == QLatin1String("no") || t == QLatin1String("0") ||
        t == QLatin1String("false"))
        return QStringLiteral("N");
    return std::nullopt;
}

namespace {

// The value a cell takes from pasted text; none when its column refuses it.
std::optional<QString> cellValue(const Grid* table, int col, const QString& text)
{
    const GridModel* model = table->model();
    switch (model->kind(col)) {
    case GridColumnKind::Text:
        return text;
    case GridColumnKind::CheckBox:
        return checkBoxValue(text);
    case GridColumnKind::List: {
        const QString wanted = trimLow(text);
        // Matched without regard to case, and the list's own spelling is returned.
        for (const QString& item : model->items(col))
            if (item.compare(wanted, Qt::CaseInsensitive) == 0)
                return item;
        return std::nullopt;
    }
    case GridColumnKind::ReadOnly:
        break;
    }
    return std::nullopt;
}

}  // namespace

PastePlan planPaste(const Grid* table, const QRect& block, const QString& text)
{
    PastePlan plan;
    const QList<QStringList> lines = readTabText(text);
    if (lines.isEmpty())
        return plan;
    // The widest line sets the block width; a shorter line leaves its missing cells untouched.
    qsizetype width = 0;
    for (const QStringList& values : lines)
        width = std::max(width, values.size());
    const qsizetype height = lines.size();
    // One value and a 3x4 selection: 3 % 1 and 4 % 1 are 0, so it is repeated. A 2x2 block and a
    // 3x2 selection: 3 % 2 is 1, so it is pasted once as 2x2. A selection of the block's own size
    // is pasted once.
    const bool tiles = (block.width() > width || block.height() > height) && block.width() % width == 0 &&
                       block.height() % height == 0;
    const int rows = tiles ? block.height() : static_cast<int>(height);
    const int cols = tiles ? block.width() : static_cast<int>(width);
    // Rows and columns that would fall beyond the table end the loops.
    for (int i = 0; i < rows && block.top() + i < table->rowCount(); ++i) {
        const int r = block.top() + i;
        const QStringList& values = lines[i % height];
        for (int j = 0; j < cols && block.left() + j < table->colCount(); ++j) {
            const int c = block.left() + j;
            // A repeated block goes only into the cells selected.
            if (j % width >= values.size() || (tiles && !table->isCellSelected(c, r)))
                continue;
            const GridColumnKind kind = table->model()->kind(c);
            // Computed columns are skipped without counting as refused; j still advances, so the
            // next value goes to the next column.
            if (kind == GridColumnKind::ReadOnly)
                continue;
            const std::optional<QString> value = cellValue(table, c, values[j % width]);
            if (!value) {
                ++plan.refused;
                continue;
            }
            const QString& old = table->cell(c, r);
            // Unchanged cells are left out, so they add no change and raise no overwrite question.
            if (*value == old)
                continue;
            // Check boxes always hold Y or N, so changing one never counts as an overwrite.
            if (kind != GridColumnKind::CheckBox && !trimLow(old).isEmpty())
                plan.overwrites = true;
            plan.changes << GridCellChange {c, r, *value};
        }
    }
    return plan;
}

QList<GridCellChange> planClear(const Grid* table)
{
    QList<GridCellChange> changes;
    const QRect block = table->selectedBlock();
    // A single cell is cleared even if the grid does not report it as selected. A larger block
    // clears only its selected cells, which matters when the selection is not rectangular.
    const bool single = block.width() == 1 && block.height() == 1;
    for (int r = block.top(); r <= block.bottom(); ++r)
        for (int c = block.left(); c <= block.right(); ++c)
            if ((single || table->isCellSelected(c, r)) && table->model()->kind(c) == GridColumnKind::Text &&
                !table->cell(c, r).isEmpty())
                changes << GridCellChange {c, r, QString()};
    return changes;
}

void apply(Grid* table, const QList<GridCellChange>& changes)
{
    for (const GridCellChange& change : changes)
        table->setCell(change.col, change.row, change.text);
}

}  // namespace GridCells
