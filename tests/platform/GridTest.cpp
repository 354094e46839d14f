/*
 * Tests of the grid widget and of the cell and row operations built on it, driven through a small
 * four-column grid with real key presses and mouse clicks. Grid coordinates are (column, row): row
 * 0 is the header row, column 0 the row-number column, and data cell (c, r) is model index (r - 1,
 * c - 1). Paste and clear are split into a plan, which lists changes, refusals and whether filled
 * cells get overwritten, and apply, which carries it out. Row operations read their options and
 * string table from the test folder's context, and their messages go to the scripted dialogs.
 */
#include "platform/ui/Grid.h"
#include "core/iolink/Csv.h"
#include "core/strings/StringTable.h"
#include "gui/iolink/GridCellOperations.h"
#include "gui/iolink/GridRowOperations.h"
#include "support/QtPrint.h"
#include "support/ScriptedDialogs.h"
#include "support/TempExeDir.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A small grid: check box, text, drop-down, read-only.
struct SmallGrid {
    TempExeDir dir;
    // The grid shows four data columns after column 0 and five data rows after the header row.
    Grid grid {nullptr, "G", 5, 5};
    SmallGrid()
    {
        // Column 1 has a background colour, which its cells show unless marked; the list column
        // accepts only A and B.
        grid.setColumn(1, GridColumnKind::CheckBox, 50, QColor(0xFF, 0xD8, 0xB0));
        grid.setColumn(2, GridColumnKind::Text, 60);
        grid.setColumn(3, GridColumnKind::List, 60, {}, {QStringLiteral("A"), QStringLiteral("B")});
        grid.setColumn(4, GridColumnKind::ReadOnly, 60);
        grid.resize(400, 300);
        grid.show();
        // Lets the shown widget lay out, so the visual rectangles used for clicks are valid.
        QApplication::processEvents();
    }
    // Maps grid coordinates to the model: cell (1, 1) is model row 0, column 0.
    QModelIndex index(int col, int row) const { return grid.model()->index(row - 1, col - 1); }
    // Opens the cell editor and types as a user would, ending with Enter.
    void type(int col, int row, const QString& text)
    {
        grid.setCurrentCell(col, row);
        grid.edit(grid.currentIndex());
        auto* edit = qobject_cast<QLineEdit*>(grid.indexWidget(grid.currentIndex()));
        ASSERT_NE(edit, nullptr);
        // Select-all and Delete remove the old text so the typed text replaces it; Return commits
        // the edit.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        QApplication::processEvents();
    }
    void clickCell(int col, int row)
    {
        // Clicks the centre of the cell's rectangle in the viewport.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(index(col, row)).center());
    }
};

TEST(Grid, ShapeOfTheTable)
{
    SmallGrid s;
    // colCount includes column 0 and rowCount includes header row 0, while the model holds only
    // the five data rows.
    EXPECT_EQ(s.grid.colCount(), 5);
    EXPECT_EQ(s.grid.rowCount(), 6);
    EXPECT_EQ(s.grid.model()->rowCount(), 5);
    EXPECT_EQ(s.grid.verticalHeader()->width(), Grid::kFixedColWidth);
    EXPECT_EQ(s.grid.rowHeight(0), Grid::kRowHeight);
    EXPECT_EQ(s.grid.horizontalHeader()->height(), Grid::kRowHeight);
    EXPECT_EQ(s.grid.colWidth(2), 60);
    // Column 0 shows the row number, which is also the model's vertical header.
    EXPECT_EQ(s.grid.cell(0, 3), QStringLiteral("3"));
    EXPECT_EQ(s.grid.model()->headerData(2, Qt::Vertical, Qt::DisplayRole).toString(), QStringLiteral("3"));
    // Setting a row-0 cell sets the horizontal header: data column 2 is model section 1.
    s.grid.setCell(2, 0, QStringLiteral("Name"));
    EXPECT_EQ(s.grid.model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Name"));
    EXPECT_EQ(s.grid.model()->data(s.index(1, 1), Qt::BackgroundRole).value<QColor>(), QColor(0xFF, 0xD8, 0xB0));
    // Columns without a colour leave the background unset.
    EXPECT_FALSE(s.grid.model()->data(s.index(2, 1), Qt::BackgroundRole).isValid());
    EXPECT_EQ(s.grid.selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(s.grid.horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
}

TEST(Grid, CheckBoxStoresYAndN)
{
    SmallGrid s;
    QStringList clicks;
    QObject::connect(s.grid.model(), &GridModel::checkBoxClicked,
                     [&](int c, int r) { clicks << QStringLiteral("%1,%2").arg(c).arg(r); });
    // Each click toggles between Y and N and reports the cell it hit.
    s.clickCell(1, 2);
    EXPECT_EQ(s.grid.cell(1, 2), QStringLiteral("Y"));
    s.clickCell(1, 2);
    EXPECT_EQ(s.grid.cell(1, 2), QStringLiteral("N"));
    EXPECT_EQ(clicks, QStringList({"1,2", "1,2"}));
    // A lower-case or padded "y" shows ticked: the click clears it.
    s.grid.setCell(1, 3, QStringLiteral(" y"));
    s.clickCell(1, 3);
    EXPECT_EQ(s.grid.cell(1, 3), QStringLiteral("N"));
    EXPECT_EQ(clicks.size(), 3);
}

TEST(Grid, EditorsByColumnKind)
{
    SmallGrid s;
    // Text cells keep characters such as & exactly as typed.
    s.type(2, 1, QStringLiteral("a & b"));
    EXPECT_EQ(s.grid.cell(2, 1), QStringLiteral("a & b"));

    // Drop-down: offers its items and takes one of them.
    s.grid.setCurrentCell(3, 1);
    s.grid.edit(s.grid.currentIndex());
    auto* box = qobject_cast<QComboBox*>(s.grid.indexWidget(s.grid.currentIndex()));
    ASSERT_NE(box, nullptr);
    // The drop-down is not editable, so only its two items can be chosen.
    EXPECT_FALSE(box->isEditable());
    ASSERT_EQ(box->count(), 2);
    box->setCurrentIndex(1);
    QTest::keyClick(box, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(s.grid.cell(3, 1), QStringLiteral("B"));
    // Anything else is refused.
    EXPECT_FALSE(s.grid.model()->setData(s.index(3, 1), QStringLiteral("C"), Qt::EditRole));
    EXPECT_EQ(s.grid.cell(3, 1), QStringLiteral("B"));

    // Read-only and check-box cells have no text editor.
    EXPECT_FALSE(s.grid.model()->flags(s.index(4, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(s.grid.model()->flags(s.index(1, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(s.grid.model()->setData(s.index(4, 1), QStringLiteral("x"), Qt::EditRole));
}

TEST(Grid, ValidationHookSeesTheNewTextAndMayRefuse)
{
    SmallGrid s;
    QString seen;
    // The hook gets the proposed value by reference and sets valid to accept or refuse it.
    s.grid.model()->setCellValidator([&](int col, int row, QString& value, bool& valid) {
        // The cell already holds the new text when the hook runs.
        seen = s.grid.cell(col, row);
        valid = value != QStringLiteral("bad");
    });
    s.type(2, 2, QStringLiteral("good"));
    EXPECT_EQ(seen, QStringLiteral("good"));
    EXPECT_EQ(s.grid.cell(2, 2), QStringLiteral("good"));
    s.type(2, 2, QStringLiteral("bad"));
    // The refused text does not stay; the cell keeps its earlier value.
    EXPECT_EQ(s.grid.cell(2, 2), QStringLiteral("good"));
}

TEST(Grid, HeaderHintsComeFromTheHook)
{
    SmallGrid s;
    // The hint source is called with grid coordinates; here only row 0 has a hint.
    s.grid.model()->setHintSource(
        [](int col, int row) { return row == 0 ? QStringLiteral("hint %1").arg(col) : QString(); });
    // Model section 1 is data column 2, so the header hint reads hint 2.
    EXPECT_EQ(s.grid.model()->headerData(1, Qt::Horizontal, Qt::ToolTipRole).toString(), QStringLiteral("hint 2"));
    EXPECT_FALSE(s.grid.model()->data(s.index(2, 1), Qt::ToolTipRole).isValid());
}

// Tab, Shift+Tab and the Enter jump stop only where one can type: the
// read-only column 4 is passed over, rows wrap, the last cell wraps to the
// first.
TEST(Grid, TabAndEnterSkipComputedCells)
{
    SmallGrid s;
    s.grid.setFocus();
    struct Case {
        int col, row;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int toCol, toRow;
    };
    // Traces: Tab from (3, 1) skips read-only column 4 and wraps to (1, 2); Tab from the last cell
    // (3, 5) wraps to (1, 1), and Shift+Tab from (1, 1) goes back to it; Backtab with Shift
    // behaves as Shift+Tab.
    const Case cases[] = {
        {2, 1, Qt::Key_Tab, Qt::NoModifier, 3, 1},    {3, 1, Qt::Key_Tab, Qt::NoModifier, 1, 2},
        {1, 2, Qt::Key_Tab, Qt::ShiftModifier, 3, 1}, {1, 2, Qt::Key_Backtab, Qt::ShiftModifier, 3, 1},
        {3, 5, Qt::Key_Tab, Qt::NoModifier, 1, 1},    {1, 1, Qt::Key_Tab, Qt::ShiftModifier, 3, 5},
        {3, 2, Qt::Key_Return, Qt::NoModifier, 1, 3},
    };
    // The key hook lets Enter jump like Tab; with the option forced on, Return from (3, 2) goes to
    // (1, 3).
    s.grid.setKeyHook([&](int& key) { GridRows::jumpOnEnter(&s.grid, key, true); });
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1,%2 key %3").arg(c.col).arg(c.row).arg(c.key).toStdString());
        s.grid.setCurrentCell(c.col, c.row);
        QTest::keyClick(&s.grid, c.key, c.modifiers);
        EXPECT_EQ(s.grid.col(), c.toCol);
        EXPECT_EQ(s.grid.row(), c.toRow);
    }
}

TEST(Grid, CellMarksCoverColourAndHint)
{
    SmallGrid s;
    s.grid.model()->setHintSource([](int, int) { return QStringLiteral("hint"); });
    GridModel* m = s.grid.model();
    // A mark sets both the background and the tooltip of one cell, overriding the column colour
    // and the hint source.
    m->setCellMark(1, 2, Qt::red, QStringLiteral("wrong"));
    EXPECT_EQ(m->data(s.index(1, 2), Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(m->data(s.index(1, 2), Qt::ToolTipRole).toString(), QStringLiteral("wrong"));
    EXPECT_EQ(m->data(s.index(1, 3), Qt::BackgroundRole).value<QColor>(), QColor(0xFF, 0xD8, 0xB0));
    EXPECT_EQ(m->markMessage(1, 2), QStringLiteral("wrong"));
    // Clearing the marks brings back the column colour and the hint.
    m->clearMarks();
    EXPECT_EQ(m->data(s.index(1, 2), Qt::BackgroundRole).value<QColor>(), QColor(0xFF, 0xD8, 0xB0));
    EXPECT_EQ(m->data(s.index(1, 2), Qt::ToolTipRole).toString(), QStringLiteral("hint"));
}

TEST(GridCells, CopyGivesTheSelectedBlock)
{
    SmallGrid s;
    s.grid.setCell(1, 2, QStringLiteral("Y"));
    s.grid.setCell(2, 2, QStringLiteral("a b"));
    s.grid.setCell(4, 3, QStringLiteral("7"));
    s.grid.setCurrentCell(1, 2);
    // With no block selected, copy gives the current cell alone.
    EXPECT_EQ(GridCells::copy(&s.grid), QStringLiteral("Y"));
    s.grid.selectionModel()->select(QItemSelection(s.index(1, 2), s.index(4, 3)), QItemSelectionModel::Select);
    // Cells are tab-separated and rows joined by a newline without a trailing one; empty cells
    // keep their place.
    EXPECT_EQ(GridCells::copy(&s.grid), QStringLiteral("Y\ta b\t\t\n\t\t\t7"));
    // Cells that would split the text are quoted and come back whole.
    s.grid.setCell(2, 2, QStringLiteral("two\nlines"));
    s.grid.setCell(2, 3, QStringLiteral("\"quoted\"\tand tab"));
    const QString copied = GridCells::copy(&s.grid);
    // A cell holding a line break, tab or quote is wrapped in quotes with its quotes doubled, and
    // readTabText undoes this.
    EXPECT_EQ(copied, QStringLiteral("Y\t\"two\nlines\"\t\t\n\t\"\"\"quoted\"\"\tand tab\"\t\t7"));
    EXPECT_EQ(readTabText(copied),
              QList<QStringList>({{"Y", "two\nlines", "", ""}, {"", "\"quoted\"\tand tab", "", "7"}}));
}

TEST(GridCells, PastePlan)
{
    SmallGrid s;
    s.grid.setCell(1, 4, QStringLiteral("N"));
    s.grid.setCell(3, 4, QStringLiteral("A"));
    s.grid.setCell(2, 5, QStringLiteral("old"));
    // Lists the planned changes as col,row=text.
    const auto changes = [](const GridCells::PastePlan& p) {
        QStringList out;
        for (const GridCellChange& c : p.changes)
            out << QStringLiteral("%1,%2=%3").arg(c.col).arg(c.row).arg(c.text);
        return out;
    };
    struct Case {
        const char* name;
        int col, row;
        const char* text;
        QStringList changes;
        int refused;
        bool overwrites;
    };
    // Traces: in the first case " b " is matched to the list item B, "ro" lands on the read-only
    // column without counting as refused, and "extra" and the line z fall outside the grid. In the
    // second, "c" and "maybe" are refused and "old" equals the cell, so it is no change; replacing
    // the check box N with Y does not count as overwriting, as the third case shows.
    const Case cases[] = {
        // The read-only column takes no value but keeps the next one in line;
        // a fifth column and a third row do not exist.
        {"CR-LF, trailing line end, clipped",
         2,
         4,
         "x\t b \tro\textra\r\ny\r\nz\r\n",
         {"2,4=x", "3,4=B", "2,5=y"},
         0,
         true},
        {"check boxes and lists", 1, 4, "yes\tz\tc\nmaybe\told\ta", {"1,4=Y", "2,4=z", "3,5=A"}, 2, false},
        {"a check box cell alone is no overwrite", 1, 4, "TRUE", {"1,4=Y"}, 0, false},
        {"same text is no change", 3, 4, "a", {}, 0, false},
        {"empty clipboard", 2, 1, "", {}, 0, false},
        {"an empty line empties a text cell", 2, 5, "\n", {"2,5="}, 0, true},
    };
    // Each case pastes into a single cell, so nothing repeats; an empty line still gives one empty
    // value, which is why a lone line end empties the old text and counts as an overwrite.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GridCells::PastePlan plan =
            GridCells::planPaste(&s.grid, QRect(c.col, c.row, 1, 1), QString::fromUtf8(c.text));
        EXPECT_EQ(changes(plan), c.changes);
        EXPECT_EQ(plan.refused, c.refused);
        EXPECT_EQ(plan.overwrites, c.overwrites);
    }
}

// As in a spreadsheet: values that fit the selection a whole number of times
// are repeated over the selected cells; anything else is pasted once.
TEST(GridCells, PasteRepeatsOverTheSelection)
{
    SmallGrid s;
    // Replaces the selection and returns its bounding block.
    const auto select = [&s](int left, int top, int right, int bottom) {
        s.grid.selectionModel()->select(QItemSelection(s.index(left, top), s.index(right, bottom)),
                                        QItemSelectionModel::ClearAndSelect);
        return s.grid.selectedBlock();
    };
    const auto cells = [](const GridCells::PastePlan& p) {
        QStringList out;
        for (const GridCellChange& c : p.changes)
            out << QStringLiteral("%1,%2=%3").arg(c.col).arg(c.row).arg(c.text);
        return out;
    };
    // One value into a column of three text cells.
    EXPECT_EQ(cells(GridCells::planPaste(&s.grid, select(2, 1, 2, 3), QStringLiteral("v"))),
              QStringList({"2,1=v", "2,2=v", "2,3=v"}));
    // One value over check box, text, list and computed cells: each takes
    // what it can, the computed one nothing.
    const GridCells::PastePlan mixed = GridCells::planPaste(&s.grid, select(1, 1, 4, 1), QStringLiteral("b"));
    EXPECT_EQ(cells(mixed), QStringList({"2,1=b", "3,1=B"}));
    EXPECT_EQ(mixed.refused, 1);
    // Two lines over four rows repeat; over three rows they go in once.
    EXPECT_EQ(cells(GridCells::planPaste(&s.grid, select(2, 1, 2, 4), QStringLiteral("x\ny\n"))),
              QStringList({"2,1=x", "2,2=y", "2,3=x", "2,4=y"}));
    // Three rows are not a multiple of two lines, so the lines go in once.
    EXPECT_EQ(cells(GridCells::planPaste(&s.grid, select(2, 1, 2, 3), QStringLiteral("x\ny"))),
              QStringList({"2,1=x", "2,2=y"}));
    // Only the selected cells of a ragged selection take the repeated value.
    select(2, 1, 2, 1);
    s.grid.selectionModel()->select(s.index(2, 3), QItemSelectionModel::Select);
    // The block spans rows 1 to 3, but row 2 is not selected and is left alone.
    EXPECT_EQ(cells(GridCells::planPaste(&s.grid, s.grid.selectedBlock(), QStringLiteral("z"))),
              QStringList({"2,1=z", "2,3=z"}));
}

TEST(GridCells, CheckBoxValues)
{
    // Spellings are compared without regard to case after trimming.
    for (const char* y : {"Y", "y", " yes ", "1", "True"})
        EXPECT_EQ(GridCells::checkBoxValue(QLatin1String(y)), QStringLiteral("Y")) << y;
    // Empty or blank text counts as N.
    for (const char* n : {"N", "no", "0", "FALSE", "", "  "})
        EXPECT_EQ(GridCells::checkBoxValue(QLatin1String(n)), QStringLiteral("N")) << n;
    // Anything else has no check-box value, which paste counts as refused.
    for (const char* other : {"x", "2", "ja"})
        EXPECT_FALSE(GridCells::checkBoxValue(QLatin1String(other)).has_value()) << other;
}

// Only selected text cells are emptied; check boxes and lists keep theirs.
TEST(GridCells, ClearEmptiesSelectedTextCells)
{
    SmallGrid s;
    for (int r = 1; r <= 3; ++r) {
        s.grid.setCell(1, r, QStringLiteral("Y"));
        s.grid.setCell(2, r, QStringLiteral("t%1").arg(r));
        s.grid.setCell(3, r, QStringLiteral("A"));
    }
    s.grid.setCurrentCell(2, 3);
    // With no other selection, clear acts on the current cell.
    GridCells::apply(&s.grid, GridCells::planClear(&s.grid));
    EXPECT_EQ(s.grid.cell(2, 3), QString());
    s.grid.setCurrentCell(1, 1);
    s.grid.selectionModel()->select(QItemSelection(s.index(1, 1), s.index(3, 1)), QItemSelectionModel::Select);
    // A ragged selection of row 1's three cells plus (3, 2); of these only text cell (2, 1) is
    // emptied.
    s.grid.selectionModel()->select(s.index(3, 2), QItemSelectionModel::Select);
    GridCells::apply(&s.grid, GridCells::planClear(&s.grid));
    EXPECT_EQ(s.grid.cell(2, 1), QString());
    EXPECT_EQ(s.grid.cell(2, 2), QStringLiteral("t2"));  // inside the block, not selected
    EXPECT_EQ(s.grid.cell(1, 1), QStringLiteral("Y"));
    EXPECT_EQ(s.grid.cell(3, 1), QStringLiteral("A"));
}

TEST(GridRowOperations, DeleteAndInsertShiftTheDataCells)
{
    SmallGrid s;
    for (int r = 1; r <= 4; ++r) {
        s.grid.setCell(1, r, QStringLiteral("N"));
        s.grid.setCell(2, r, QStringLiteral("r%1").arg(r));
    }
    // Removing row 1 moves the rows below up; the freed last row is fully empty, check box
    // included, and the row numbers are not shifted.
    GridRows::remove(&s.grid, 1);
    EXPECT_EQ(s.grid.cell(2, 1), QStringLiteral("r2"));
    EXPECT_EQ(s.grid.cell(2, 3), QStringLiteral("r4"));
    EXPECT_EQ(s.grid.cell(2, 4), QString());
    EXPECT_EQ(s.grid.cell(1, 5), QString());
    EXPECT_EQ(s.grid.cell(0, 1), QStringLiteral("1"));

    s.grid.setCell(2, 5, QStringLiteral("last"));
    // Inserting at row 2 with marking on gives a new empty row whose check box is Y and pushes the
    // rows below down by one.
    GridRows::insert(&s.grid, 2, true);
    EXPECT_EQ(s.grid.cell(2, 1), QStringLiteral("r2"));
    EXPECT_EQ(s.grid.cell(1, 2), QStringLiteral("Y"));
    EXPECT_EQ(s.grid.cell(2, 2), QString());
    EXPECT_EQ(s.grid.cell(2, 3), QStringLiteral("r3"));
    EXPECT_EQ(s.grid.cell(2, 5), QString());  // the last row's content is lost
    EXPECT_EQ(s.grid.cell(0, 2), QStringLiteral("2"));

    // Inserting at the last row empties it, marked only when asked.
    s.grid.setCell(2, 5, QStringLiteral("x"));
    // At the last row nothing shifts; the row is emptied, and without marking its check box stays
    // empty.
    GridRows::insert(&s.grid, 5, false);
    EXPECT_EQ(s.grid.cell(2, 5), QString());
    EXPECT_EQ(s.grid.cell(1, 5), QString());
}

TEST(GridRowOperations, PasteMessages)
{
    SmallGrid s;
    ScopedScriptedDialogs dlg;
    s.grid.setCell(2, 1, QStringLiteral("src"));
    s.grid.setCell(3, 1, QStringLiteral("A"));
    const StringTable& strings = s.dir.ctx().strings;
    // A row copy holds one value per data column, empty cells included.
    QStringList clipboard = GridRows::copy(&s.grid, 1);
    EXPECT_EQ(clipboard, QStringList({QString(), QStringLiteral("src"), QStringLiteral("A"), QString()}));

    // Without a valid copy the paste shows an error and changes nothing.
    GridRows::paste(&s.grid, 2, clipboard, false, strings);
    EXPECT_EQ(dlg->lastText(), QStringLiteral("Error!!! Copy a valid row before Paste it"));
    EXPECT_EQ(s.grid.cell(2, 2), QString());

    // A check-box cell alone does not make a row used.
    s.grid.setCell(1, 2, QStringLiteral("Y"));
    // A row whose only content is a ticked check box is pasted without a question, and its check
    // box takes the copied empty value.
    GridRows::paste(&s.grid, 2, clipboard, true, strings);
    EXPECT_EQ(dlg->shown.size(), 1);
    EXPECT_EQ(s.grid.cell(2, 2), QStringLiteral("src"));
    EXPECT_EQ(s.grid.cell(1, 2), QString());

    s.grid.setCell(4, 3, QStringLiteral(" 7"));  // read-only cells count
    // A filled read-only cell makes the row count as used; with no answer queued, the question
    // leaves the row unchanged.
    GridRows::paste(&s.grid, 3, clipboard, true, strings);
    EXPECT_EQ(dlg->lastText(), QStringLiteral("Row Already used. Do you want to overwrite the values?"));
    EXPECT_EQ(dlg->shown.last().kind, QStringLiteral("question"));
    EXPECT_EQ(s.grid.cell(2, 3), QString());
    dlg->answers << true;
    GridRows::paste(&s.grid, 3, clipboard, true, strings);
    // After Yes every cell is written, the read-only one included.
    EXPECT_EQ(s.grid.cell(2, 3), QStringLiteral("src"));
    EXPECT_EQ(s.grid.cell(4, 3), QString());

    clipboard << QStringLiteral("one too many");
    // A copy with more values than data columns is refused with an error dialog.
    GridRows::paste(&s.grid, 4, clipboard, true, strings);
    EXPECT_EQ(dlg->lastText(), QStringLiteral("Error in the Copy values!!! Copy a valid row before Paste it"));
    EXPECT_EQ(dlg->shown.last().kind, QStringLiteral("error"));
    EXPECT_EQ(s.grid.cell(2, 4), QString());
}

TEST(GridRowOperations, EnterJumpsByTheOption)
{
    SmallGrid s;
    s.grid.setColumnHidden(3, true);  // column 4: the last visible one is 3
    bool& enterJumps = s.dir.ctx().options.enterJumpsField;
    s.grid.setKeyHook([&](int& key) { GridRows::jumpOnEnter(&s.grid, key, enterJumps); });
    s.grid.setFocus();

    // With the option off, Return leaves the current cell where it is.
    enterJumps = false;
    s.grid.setCurrentCell(2, 1);
    QTest::keyClick(&s.grid, Qt::Key_Return);
    EXPECT_EQ(s.grid.col(), 2);
    EXPECT_EQ(s.grid.row(), 1);

    enterJumps = true;
    QTest::keyClick(&s.grid, Qt::Key_Return);
    EXPECT_EQ(s.grid.col(), 3);
    // From the last visible column the jump wraps to column 1 of the next row; keypad Enter acts
    // as Return.
    QTest::keyClick(&s.grid, Qt::Key_Enter);
    EXPECT_EQ(s.grid.col(), 1);
    EXPECT_EQ(s.grid.row(), 2);
    s.grid.setCurrentCell(3, 5);
    // From the last visible cell of the last row the jump wraps to (1, 1).
    QTest::keyClick(&s.grid, Qt::Key_Return);
    EXPECT_EQ(s.grid.col(), 1);
    EXPECT_EQ(s.grid.row(), 1);

    // Enter that ends an edit moves on as well.
    s.type(2, 2, QStringLiteral("x"));
    EXPECT_EQ(s.grid.cell(2, 2), QStringLiteral("x"));
    EXPECT_EQ(s.grid.col(), 3);
    EXPECT_EQ(s.grid.row(), 2);

    // Other keys pass unchanged.
    int key = Qt::Key_A;
    GridRows::jumpOnEnter(&s.grid, key, enterJumps);
    EXPECT_EQ(key, Qt::Key_A);
    key = Qt::Key_Return;
    GridRows::jumpOnEnter(&s.grid, key, enterJumps);
    // Return is consumed: after moving, the hook sets the key to 0.
    EXPECT_EQ(key, 0);
}

TEST(GridRowOperations, HeaderDoubleClickFitsTheColumnByTheOption)
{
    SmallGrid s;
    bool& autoSize = s.dir.ctx().options.doubleClickAutoSize;
    QObject::connect(&s.grid, &Grid::cellDoubleClicked,
                     [&](int col, int row) { GridRows::fitColumnOnHeaderDoubleClick(&s.grid, col, row, autoSize); });
    s.grid.setCell(2, 4, QStringLiteral("a rather long text in the cell"));
    const int wide = s.grid.textWidth(QStringLiteral("a rather long text in the cell"));
    // The text must need another width than 60, or the fit could not be seen.
    ASSERT_NE(wide, 60);
    QHeaderView* h = s.grid.horizontalHeader();
    // A point inside header section 1, which is data column 2.
    const QPoint headerPoint(h->sectionViewportPosition(1) + 20, h->height() / 2);

    autoSize = false;
    // With the option off, a header double-click keeps the width.
    QTest::mouseDClick(h->viewport(), Qt::LeftButton, {}, headerPoint);
    EXPECT_EQ(s.grid.colWidth(2), 60);

    autoSize = true;
    QTest::mouseDClick(s.grid.viewport(), Qt::LeftButton, {}, s.grid.visualRect(s.index(2, 4)).center());
    QApplication::processEvents();
    EXPECT_EQ(s.grid.colWidth(2), 60);  // a data cell never resizes
    QTest::mouseDClick(h->viewport(), Qt::LeftButton, {}, headerPoint);
    // With it on, the header double-click fits the column to the text's width.
    EXPECT_EQ(s.grid.colWidth(2), wide);
}

// The row buttons act on the current row: clicking or double-clicking a
// column header (to fit it) must not move the current cell or the selection.
TEST(GridRowOperations, HeaderClicksLeaveTheCurrentCell)
{
    SmallGrid s;
    int fitted = 0;
    // Counts the fits asked for column 3, the header section under the clicks.
    QObject::connect(&s.grid, &Grid::cellDoubleClicked, [&](int col, int row) {
        if (row == 0 && col == 3)
            ++fitted;
    });
    s.grid.setCurrentCell(2, 4);
    QHeaderView* h = s.grid.horizontalHeader();
    // Section 2 of the header is data column 3.
    const QPoint headerPoint(h->sectionViewportPosition(2) + 20, h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, headerPoint);
    EXPECT_EQ(s.grid.col(), 2);
    EXPECT_EQ(s.grid.row(), 4);
    QTest::mouseDClick(h->viewport(), Qt::LeftButton, {}, headerPoint);
    EXPECT_EQ(fitted, 1);
    EXPECT_EQ(s.grid.col(), 2);
    EXPECT_EQ(s.grid.row(), 4);
    // The selection still holds only the current cell.
    EXPECT_EQ(s.grid.selectionModel()->selectedIndexes(), QModelIndexList({s.index(2, 4)}));
}

}  // namespace
