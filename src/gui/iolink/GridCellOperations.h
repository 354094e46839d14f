#pragma once

#include <QList>
#include <QString>

#include <optional>

class Grid;

// One data cell to write.
struct GridCellChange {
    int col = 0;
    int row = 0;
    QString text;
};

// Blocks of cells in the editors' tables, exchanged with spreadsheets as
// tab-separated text: one line a row, the cells of a line split by tabs.
namespace GridCells {

// The selected block (Grid::selectedBlock) as text: check boxes as Y or N,
// computed cells as they are shown, no line end after the last row.
QString copy(const Grid* table);

// What a paste would do, worked out before anything changes.
struct PastePlan {
    QList<GridCellChange> changes;  // only the cells whose text changes
    int refused = 0;                // values their list or check box does not take
    bool overwrites = false;        // a text or list cell that holds something changes
};

// Pasting `text` with its first value at (col, row). A trailing line end
// and CR-LF line ends are taken as a spreadsheet writes them. Computed
// cells are passed over (the next value still goes to the next column),
// rows and columns beyond the table are dropped. A list cell takes one of
// its items (any case, trimmed: the item's own spelling is written), a check
// box takes checkBoxValue().
PastePlan planPaste(const Grid* table, int col, int row, const QString& text);

// The selected text cells that hold something, emptied. Check boxes and
// lists keep their value: an empty one is no state their editors can give.
QList<GridCellChange> planClear(const Grid* table);

void apply(Grid* table, const QList<GridCellChange>& changes);

// "Y" for y, yes, 1, true; "N" for n, no, 0, false and nothing (any case,
// trimmed); none for anything else.
std::optional<QString> checkBoxValue(const QString& text);

}  // namespace GridCells
