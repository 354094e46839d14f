/*
 * Moves, copies and pastes whole rows of a Grid by moving the texts of column 1 onward, so column
 * 0 and the row count never change. Also holds the optional header double-click and Enter
 * behaviour that each grid calls.
 */
#include "gui/iolink/GridRowOperations.h"

#include "core/Conversions.h"

#include "core/strings/StringTable.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"

#include <QtGlobal>

namespace {

void copyDataCells(Grid* t, int fromRow, int toRow)
{
    for (int c = 1; c < t->colCount(); ++c)
        t->setCell(c, toRow, t->cell(c, fromRow));
}

void emptyDataCells(Grid* t, int row)
{
    for (int c = 1; c < t->colCount(); ++c)
        t->setCell(c, row, QString());
}

}  // namespace

namespace GridRows {

void remove(Grid* table, int row)
{
    const int last = table->rowCount() - 1;
    // Rows outside 1..last are ignored, and so is every row of a table with no data rows.
    if (row < 1 || row > last)
        return;
    // With rows 1 to 4, removing row 2 moves 3 to 2 and 4 to 3, then empties row 4.
    for (int r = row; r <= table->rowCount() - 2; ++r)
        copyDataCells(table, r + 1, r);
    emptyDataCells(table, last);
}

void insert(Grid* table, int row, bool markFirstColumn)
{
    if (row < 1 || row > table->rowCount() - 1)
        return;
    // Bottom up, so each row is copied before it is overwritten.
    for (int r = table->rowCount() - 2; r >= row; --r)
        copyDataCells(table, r, r + 1);
    emptyDataCells(table, row);
    if (markFirstColumn && table->colCount() > 1)
        table->setCell(1, row, QStringLiteral("Y"));
}

QStringList copy(const Grid* table, int row)
{
    QStringList cells;
    for (int c = 1; c < table->colCount(); ++c)
        cells << table->cell(c, row);
    return cells;
}

void paste(Grid* table, int row, const QStringList& clipboard, bool copiedHere, const StringTable& strings)
{
    if (!copiedHere) {
        dialogs().error(table, strings.text(1502));
        return;
    }
    if (table->colCount() != clipboard.size() + 1) {
        dialogs().error(table, strings.text(1501));
        return;
    }
    bool used = false;
    for (int c = 1; c < table->colCount() && !used; ++c)
        used = table->model()->kind(c) != GridColumnKind::CheckBox && !trimLow(table->cell(c, row)).isEmpty();
    if (used && !dialogs().question(table, strings.text(1500)))
        return;
    for (int c = 1; c < table->colCount(); ++c)
        table->setCell(c, row, clipboard[c - 1]);
}

void fitColumnOnHeaderDoubleClick(Grid* table, int col, int row, bool enabled)
{
    if (enabled && row == 0)
        table->autoSizeColumn(col);
}

void jumpOnEnter(Grid* table, int& key, bool enabled)
{
    if (!enabled || (key != Qt::Key_Return && key != Qt::Key_Enter))
        return;
    // The next cell one can type in: computed cells are passed over.
    const QPoint next = table->nextStop(table->col(), table->row(), true);
    table->setCurrentCell(next.x(), next.y());
    // A zero key tells the grid the key has been handled.
    key = 0;
}

}  // namespace GridRows
