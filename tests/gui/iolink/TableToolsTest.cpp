// The IO-Link window's table tools: CSV export and import, the next free
// place of a variable, the map tab and the unit codes, driven through the
// window's own menu actions, tabs and dialogs.
#include "core/iolink/TableCsv.h"
#include "gui/iolink/AreaMapView.h"
#include "gui/iolink/IoLinkDialog.h"
#include "platform/ui/Grid.h"
#include "render/AreaMapPainter.h"
#include "support/QtPrint.h"
#include "support/ScriptedDialogs.h"
#include "support/TempExeDir.h"

#include <QAction>
#include <QApplication>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Two input items of 4 and 8 bits, one variable at byte 2 of both areas.
const char* const kProject =
    "<IOLinkSlave><Variables>"
    "<row Enable=\"Y\" Index=\"100\" Name=\"Speed\" Access=\"Read Write\" Length=\"16\" Gradient=\"1\" Offset=\"0\""
    " UnitCode=\"1001\" DefaultValue=\"0\" PositionRead=\"2\" StartBitRead=\"0\" PositionWrite=\"2\""
    " StartBitWrite=\"0\" Description=\"\" Mnemonic=\"\"/>"
    "<row Enable=\"Y\" Index=\"101\" Name=\"Load\" Access=\"Read Only\" Length=\"8\" Gradient=\"1\" Offset=\"0\""
    " UnitCode=\"1000\" DefaultValue=\"0\" PositionRead=\"\" StartBitRead=\"\" PositionWrite=\"\""
    " StartBitWrite=\"\" Description=\"\" Mnemonic=\"\"/>"
    "</Variables><Process_Data><Process_Data_Input>"
    "<row Enable=\"Y\" Name=\"A\" Length=\"4\" Gradient=\"1\" Offset=\"0\" UnitCode=\"1000\" Position=\"0\""
    " StartBit=\"0\" Description=\"\" Mnemonic=\"\"/>"
    "<row Enable=\"Y\" Name=\"B\" Length=\"8\" Gradient=\"1\" Offset=\"0\" UnitCode=\"1000\" Position=\"0\""
    " StartBit=\"4\" Description=\"\" Mnemonic=\"\"/>"
    "</Process_Data_Input><Process_Data_Output></Process_Data_Output></Process_Data></IOLinkSlave>";

// Each test starts from a fresh program folder whose project P holds kProject, with scripted
// dialogs in place. The dialog is built only after the project file is written, because
// loadDocument in SetUp reads it.
class TableToolsTest : public ::testing::Test {
protected:
    TempExeDir dir;
    // Tests queue what the dialogs should return (saveFiles, openFiles, answers) before they
    // trigger an action, and afterwards read what was shown through shown and lastText.
    ScopedScriptedDialogs dlg;
    // Held by pointer so that SetUp can create the dialog after the project file exists.
    std::unique_ptr<IoLinkDialog> w;

    void SetUp() override
    {
        dir.makeProject(QStringLiteral("P"));
        dir.write(QStringLiteral("PROJECTS/P/IOLink_Slave.xml"), kProject);
        w = std::make_unique<IoLinkDialog>(dir.ctx());
        // A fatal failure here stops SetUp, and gtest then skips the test body, so no test runs on
        // a half-loaded window.
        ASSERT_TRUE(w->loadDocument());
        w->show();
        // Lets the show and its layout finish before the tests look up and use child widgets.
        QApplication::processEvents();
    }

    // Looks the grid up by object name. The grid cells are addressed as (column, row): row 1 is
    // the first data row and column 1 is Enable, as the expected values below show.
    Grid* grid(const char* name) { return w->findChild<Grid*>(QLatin1String(name)); }
    // Variables table: column 3 is Name, 5 is Length, 8 is UnitCode, 10 to 13 are PositionRead,
    // StartBitRead, PositionWrite and StartBitWrite.
    Grid* var() { return grid("ACG_Variable"); }
    // Process data input table: column 2 is Name, 3 is Length, 7 is Position, 8 is StartBit.
    Grid* in() { return grid("ACG_ProcessData_In"); }
    QTabWidget* tabs() { return w->findChild<QTabWidget*>(QStringLiteral("PC_Main")); }
    // Finds the menu action by object name, triggers it and runs pending events, so that the
    // effects of any scripted dialog can be seen on return.
    void trigger(const char* action)
    {
        auto* a = w->findChild<QAction*>(QLatin1String(action));
        // A failed ASSERT returns only from this helper, so the message carries the action's name
        // to show which lookup failed.
        ASSERT_NE(a, nullptr) << action;
        a->trigger();
        QApplication::processEvents();
    }
    // The export and next-free-place actions work on the table whose tab is shown, so the tests
    // switch to the variables page first.
    void showVariables() { tabs()->setCurrentWidget(w->findChild<QWidget*>(QStringLiteral("TS_Variables"))); }
    void undo()
    {
        // The grid gets focus before Ctrl+Z, the same way the import test sends its undo keys to
        // the input grid.
        var()->setFocus();
        QTest::keyClick(var(), Qt::Key_Z, Qt::ControlModifier);
        QApplication::processEvents();
    }
};

// Export with a scripted save name. The file must equal the core exportTable output for the same
// tables, its header pins the column order, and the confirmation names the path in native
// separators.
TEST_F(TableToolsTest, ExportWritesTheTableShownAsCsv)
{
    showVariables();
    const QString out = dir.file(QStringLiteral("vars.csv"));
    dlg->saveFiles << out;
    trigger("Act_ExportCsv");
    // Compares against the core exporter on the dialog's live tables, so the window adds nothing
    // to what the core writes.
    EXPECT_EQ(dir.read(QStringLiteral("vars.csv")), exportTable(w->tables(), IOLinkTable::Variables));
    EXPECT_TRUE(dir.read(QStringLiteral("vars.csv"))
                    .startsWith("Enable,Index,Name,Access,Length,Gradient,Offset,UnitCode,DefaultValue,"));
    EXPECT_EQ(dlg->lastText(), QStringLiteral("The table was written to ") + QDir::toNativeSeparators(out));
}

TEST_F(TableToolsTest, ImportReplacesOrAppendsAsOneStepOfUndoAndSavesNothing)
{
    // A copy of the project file taken now, which later shows that import and undo leave the disk
    // alone.
    const QByteArray before = dir.read(QStringLiteral("PROJECTS/P/IOLink_Slave.xml"));
    // Process data input, semicolons as an Italian spreadsheet writes them.
    dir.write(QStringLiteral("in.csv"), "Name;Length;Enable\r\nC;3;Y\r\nD;5;Y\r\n");
    // The input grid gets focus and its tab is shown, so the import goes to the process data input
    // table and not to the variables table.
    in()->setFocus();
    tabs()->setCurrentWidget(w->findChild<QWidget*>(QStringLiteral("TS_ProcessData")));

    dlg->openFiles << dir.file(QStringLiteral("in.csv"));
    dlg->answers << true;  // replace
    trigger("Act_ImportCsv");
    // After replace, rows 1 and 2 hold C and D, and row 3 (column 2 read as an empty QString)
    // shows that nothing of A or B is left.
    EXPECT_EQ(in()->cell(2, 1), QStringLiteral("C"));
    EXPECT_EQ(in()->cell(2, 2), QStringLiteral("D"));
    EXPECT_EQ(in()->cell(2, 3), QString());
    // Packed as an edit packs: D starts behind C's 3 bits.
    EXPECT_EQ(in()->cell(7, 2), QStringLiteral("0"));
    // C has Length 3 at byte 0 bit 0, so D gets Position 0 and StartBit 3.
    EXPECT_EQ(in()->cell(8, 2), QStringLiteral("3"));

    dlg->openFiles << dir.file(QStringLiteral("in.csv"));
    dlg->answers << false;  // append
    trigger("Act_ImportCsv");
    // Append adds the same two rows after the existing C and D, so they land on rows 3 and 4.
    EXPECT_EQ(in()->cell(2, 3), QStringLiteral("C"));
    EXPECT_EQ(in()->cell(2, 4), QStringLiteral("D"));

    in()->setFocus();
    // Two Ctrl+Z undo the two imports, one each, and bring back A and B as they were loaded.
    QTest::keyClick(in(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(in(), Qt::Key_Z, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(in()->cell(2, 1), QStringLiteral("A"));
    EXPECT_EQ(in()->cell(2, 2), QStringLiteral("B"));
    // Nothing is written before OK.
    EXPECT_EQ(dir.read(QStringLiteral("PROJECTS/P/IOLink_Slave.xml")), before);
}

TEST_F(TableToolsTest, AFileThatCannotBeTakenLeavesTheTableAndSaysWhy)
{
    dir.write(QStringLiteral("bad.csv"), "Name,Length\n\"open,3\n");
    tabs()->setCurrentWidget(w->findChild<QWidget*>(QStringLiteral("TS_ProcessData")));
    dlg->openFiles << dir.file(QStringLiteral("bad.csv"));
    dlg->answers << true;
    trigger("Act_ImportCsv");
    // Row 1 still shows A, so a failed import leaves the table unchanged.
    EXPECT_EQ(in()->cell(2, 1), QStringLiteral("A"));
    ASSERT_FALSE(dlg->shown.isEmpty());
    EXPECT_EQ(dlg->shown.last().kind, QStringLiteral("error"));
    EXPECT_TRUE(dlg->lastText().startsWith(QStringLiteral("The file cannot be imported: bad.csv\n")));
    EXPECT_TRUE(dlg->lastText().contains(QStringLiteral("line 2: "))) << dlg->lastText().toStdString();
}

TEST_F(TableToolsTest, NextFreePositionFillsBothPlacesAndUndoes)
{
    showVariables();
    // Column 3, row 2 selects Load, which has a Length of 8 and no place yet.
    var()->setCurrentCell(3, 2);
    trigger("Act_NextFreePosition");
    // 12 input bits take bytes 0 and 1; Speed holds bytes 2 and 3 of both
    // areas; the output side has no process data.
    EXPECT_EQ(var()->cell(10, 2), QStringLiteral("4"));
    EXPECT_EQ(var()->cell(11, 2), QStringLiteral("0"));
    EXPECT_EQ(var()->cell(12, 2), QStringLiteral("0"));
    EXPECT_EQ(var()->cell(13, 2), QStringLiteral("0"));
    // One undo takes back the whole fill; only PositionRead is checked.
    undo();
    EXPECT_EQ(var()->cell(10, 2), QString());

    // A row without a valid Length has no place.
    var()->setCurrentCell(3, 5);
    trigger("Act_NextFreePosition");
    EXPECT_EQ(dlg->shown.last().kind, QStringLiteral("warning"));
    EXPECT_TRUE(dlg->lastText().startsWith(QStringLiteral("There is no free place for this variable")));
}

// The map tab shows A, B and Speed in the read area; Load has no position and is left out. 12
// input bits round up to 2 process data bytes.
TEST_F(TableToolsTest, TheMapFollowsEditsAndAClickGoesToTheRow)
{
    auto* map = w->findChild<AreaMapView*>(QStringLiteral("TS_Map"));
    ASSERT_NE(map, nullptr);
    tabs()->setCurrentWidget(map);
    EXPECT_EQ(tabs()->tabText(tabs()->currentIndex()), QStringLiteral("Map"));
    ASSERT_EQ(map->map().read.items.size(), 3);
    EXPECT_EQ(map->map().read.processDataBytes, 2);

    // An edit of a length in the table shows at once.
    in()->setCell(3, 2, QStringLiteral("12"));
    // The change reaches the map through the window's undoable table replace, not through the grid
    // edit alone.
    w->replaceTableUndoable(IOLinkTable::ProcessDataInput, in()->model()->dataRows(), QString());
    EXPECT_EQ(map->map().read.processDataBits, 16);

    // A click on Speed's rectangle shows its row in the variables table.
    const AreaMapLayout& layout = map->mapLayout();
    const AreaItem& speed = map->map().read.items[2];
    ASSERT_EQ(speed.name, QStringLiteral("Speed"));
    // Item 2 of the read area is Speed; a click at the middle of its first rectangle must switch
    // to the variables tab and select grid row 1.
    const QList<QRect> rects = layout.rectsOf(AreaKind::Read, 2);
    ASSERT_FALSE(rects.isEmpty());
    const QRect target = rects.first();
    map->canvas()->update();
    QTest::mouseClick(map->canvas(), Qt::LeftButton, {}, target.center());
    QApplication::processEvents();
    EXPECT_EQ(tabs()->currentWidget(), w->findChild<QWidget*>(QStringLiteral("TS_Variables")));
    EXPECT_EQ(var()->row(), 1);
}

// The variables UnitCode column uses a UnitCodeDelegate that shows "1001 °C" while the cell itself
// keeps "1001", and the input table's UnitCode column has a delegate as well.
TEST_F(TableToolsTest, UnitCodesShowTheirUnitAndKeepTheNumber)
{
    // Model row 0 is grid row 1, so this index is Speed's UnitCode.
    const QModelIndex cell = var()->model()->index(0, VarUnitCode);
    EXPECT_EQ(var()->itemDelegateForColumn(VarUnitCode)->metaObject()->className(), QByteArray("UnitCodeDelegate"));
    auto* delegate = qobject_cast<QStyledItemDelegate*>(var()->itemDelegateForColumn(VarUnitCode));
    ASSERT_NE(delegate, nullptr);
    EXPECT_EQ(delegate->displayText(cell.data(), QLocale()), QStringLiteral("1001 °C"));
    EXPECT_EQ(var()->cell(8, 1), QStringLiteral("1001"));
    EXPECT_NE(in()->itemDelegateForColumn(PdUnitCode), nullptr);
}

}  // namespace
