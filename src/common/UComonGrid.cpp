/*
 * Edits the rows of the editors' tables by moving cell text: deleting, inserting, copying and
 * pasting rows, plus two conveniences switched by shared options. Row 0 and column 0 are never
 * written by these functions. GridCopyRow fills the shared RowClipboard, and GridPasteRow reads it
 * back after checking that it fits the table.
 */
#include "common/UComonGrid.h"

#include "common/UComon.h"
#include "i18n/ULanguage.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"

#include <QtGlobal>

namespace {

void CopyDataCells(Grid* t, int fromRow, int toRow)
{
    for (int c = 1; c < t->ColCount(); ++c)
        t->SetCell(c, toRow, t->Cell(c, fromRow));
}

void EmptyDataCells(Grid* t, int row)
{
    for (int c = 1; c < t->ColCount(); ++c)
        t->SetCell(c, row, QString());
}

}  // namespace

void GridDeleteRow(int row, Grid* table)
{
    // Example: RowCount 5 (rows 0 to 4); deleting row 2 copies row 3 into 2 and row 4 into 3, then
    // empties row 4.
    const int last = table->RowCount() - 1;
    if (row < 1 || row > last)
        return;
    for (int r = row; r <= table->RowCount() - 2; ++r)
        CopyDataCells(table, r + 1, r);
    EmptyDataCells(table, last);
}

void GridInsertRow(int row, Grid* table, bool markFirstColumn)
{
    if (row < 1 || row > table->RowCount() - 1)
        return;
    // Walks from the bottom up so each row is copied before it is overwritten.
    for (int r = table->RowCount() - 2; r >= row; --r)
        CopyDataCells(table, r, r + 1);
    EmptyDataCells(table, row);
    if (markFirstColumn && table->ColCount() > 1)
        table->SetCell(1, row, QStringLiteral("Y"));
}

void GridCopyRow(Grid* table, int row)
{
    QStringList cells;
    for (int c = 1; c < table->ColCount(); ++c)
        cells << table->Cell(c, row);
    RowClipboard = cells;
}

void GridPasteRow(Grid* table, int row, bool copiedHere)
{
    if (!copiedHere) {
        Dlg().Error(table, Str(1502));
        return;
    }
    // The clipboard has no column 0, so it fits only with one entry fewer than the table's
    // columns.
    if (table->ColCount() != RowClipboard.size() + 1) {
        Dlg().Error(table, Str(1501));
        return;
    }
    bool used = false;
    for (int c = 1; c < table->ColCount() && !used; ++c)
        used = table->Model()->Kind(c) != GridColumnKind::CheckBox && !table->Cell(c, row).trimmed().isEmpty();
    if (used && !Dlg().Question(table, Str(1500)))
        return;
    for (int c = 1; c < table->ColCount(); ++c)
        table->SetCell(c, row, RowClipboard[c - 1]);
}

void GridDblClickAutoSize(Grid* table, int row, int col)
{
    if (DoubleClickAutoSize && row == 0)
        table->AutoSizeColumn(col);
}

void GridEnterJump(Grid* table, int& key)
{
    if (!EnterJumpsField || (key != Qt::Key_Return && key != Qt::Key_Enter))
        return;
    const int col = table->Col();
    const int row = table->Row();
    if (col > 0 && row > 0) {
        if (col < table->LastVisibleCol())
            table->SetCurrentCell(col + 1, row);
        else
            table->SetCurrentCell(1, row < table->RowCount() - 1 ? row + 1 : 1);
    }
    // The key is swallowed even on a header cell, where the cursor does not move.
    key = 0;
}
