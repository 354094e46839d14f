#pragma once

class Grid;

// Row operations of the editors' tables, over the shared RowClipboard. Rows
// never come and go: deleting and inserting shift the data cells (columns 1
// to the last, hidden ones included); the row numbers stay.

// Moves the rows below `row` up by one and empties the last row.
void GridDeleteRow(int row, Grid* table);
// Moves `row` and the rows below it down by one (the last row's content is
// lost) and empties `row`, with "Y" in column 1 when `markFirstColumn`.
void GridInsertRow(int row, Grid* table, bool markFirstColumn);
// RowClipboard := the data cells of the row, columns 1 to the last.
void GridCopyRow(Grid* table, int row);
// Pastes RowClipboard into the row: an error when the last copy was not made
// in this table (1502) or does not fit its columns (1501); asks before
// overwriting a used row (1500).
void GridPasteRow(Grid* table, int row, bool copiedHere);
// With DoubleClickAutoSize on, a double click on the header fits the column.
void GridDblClickAutoSize(Grid* table, int row, int col);
// With EnterJumpsField on, Enter moves to the next cell (next row after the
// last visible column, row 1 after the last row) and is swallowed.
void GridEnterJump(Grid* table, int& key);
