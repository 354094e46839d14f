#pragma once

#include <QStringList>

class Grid;
class StringTable;

// Row operations of the editors' tables. Rows never come and go: deleting
// and inserting shift the data cells (columns 1 to the last, hidden ones
// included); the row numbers stay.
namespace GridRows {

// Moves the rows below `row` up by one and empties the last row.
void remove(Grid* table, int row);
// Moves `row` and the rows below it down by one (the last row's content is
// lost) and empties `row`, with "Y" in column 1 when `markFirstColumn`.
void insert(Grid* table, int row, bool markFirstColumn);
// The data cells of the row, columns 1 to the last: what Paste puts back.
QStringList copy(const Grid* table, int row);
// Pastes the clipboard into the row: an error when the last copy was not made
// in this table (1502) or does not fit its columns (1501); asks before
// overwriting a used row (1500).
void paste(Grid* table, int row, const QStringList& clipboard, bool copiedHere, const StringTable& strings);
// When enabled (an option), a double click on the header fits the column.
void fitColumnOnHeaderDoubleClick(Grid* table, int col, int row, bool enabled);
// When enabled (an option), Enter moves to the next cell that is not
// computed (next row after the last visible column, row 1 after the last
// row) and is swallowed.
void jumpOnEnter(Grid* table, int& key, bool enabled);

}  // namespace GridRows
