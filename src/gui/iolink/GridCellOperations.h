#pragma once

#include <QList>
#include <QRect>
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

// The selected block (Grid::selectedBlock) as tab-separated text
// (writeTabText): check boxes as Y or N, computed cells as they are shown.
QString copy(const Grid* table);

// What a paste would do, worked out before anything changes.
struct PastePlan {
    QList<GridCellChange> changes;  // only the cells whose text changes
    int refused = 0;                // values their list or check box does not take
    bool overwrites = false;        // a text or list cell that holds something changes
};

// Pasting `text` (readTabText) into the selected `block` (1-based columns
// and rows). As in a spreadsheet, a block of values that fits the selection
// a whole number of times in both directions is repeated over it (one value
// fills every selected cell); otherwise it is pasted once from the block's
// top left cell. Computed cells are passed over (the next value still goes
// to the next column), rows and columns beyond the table are dropped. A
// list cell takes one of its items (any case, trimmed: the item's own
// spelling is written), a check box takes checkBoxValue().
PastePlan planPaste(const Grid* table, const QRect& block, const QString& text);

// The selected text cells that hold something, emptied. Check boxes and
// lists keep their value: an empty one is no state their editors can give.
QList<GridCellChange> planClear(const Grid* table);

void apply(Grid* table, const QList<GridCellChange>& changes);

// "Y" for y, yes, 1, true; "N" for n, no, 0, false and nothing (any case,
// trimmed); none for anything else.
std::optional<QString> checkBoxValue(const QString& text);

}  // namespace GridCells
