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

// The selected block (Grid::selectedBlock) as text: check boxes as Y or N,
// computed cells as they are shown, no line end after the last row. A cell
// holding a tab, a line end or a leading quote is quoted as spreadsheets do
// ("a""b"), so that it comes back whole.
QString copy(const Grid* table);

// Tab-separated text split into lines of cells. CR-LF and lone CR line ends
// are taken, a trailing line end closes the last line (one empty cell
// copied from a spreadsheet is a line end alone). A cell that starts with a
// quote is read as a quoted cell (tabs, line ends and doubled quotes inside)
// when it is closed before a tab or a line end; otherwise it is plain text.
QList<QStringList> splitCells(const QString& text);

// What a paste would do, worked out before anything changes.
struct PastePlan {
    QList<GridCellChange> changes;  // only the cells whose text changes
    int refused = 0;                // values their list or check box does not take
    bool overwrites = false;        // a text or list cell that holds something changes
};

// Pasting `text` (splitCells) into the selected `block` (1-based columns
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
