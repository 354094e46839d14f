/*
 * Drives the IO-Link slave dialog the way a user would, through its three grids and its buttons,
 * against a temporary project folder "P" that holds IOLink_Slave.xml. Message boxes are scripted:
 * they record each text and kind, and take question answers from a queue. The fixture's Open runs
 * Prepare and shows the window without a modal loop. Its helpers bring a grid's tab to the front
 * before opening real cell editors or clicking cells, so the edits pass through the same editors
 * and commit path as typing would. The tests cover layout and language texts, bit packing of
 * process data, checks on OK, the written XML, row editing, and the modal Execute path.
 */
#include "common/UComon.h"
#include "i18n/ULanguage.h"
#include "iolink/UIOLinkSlave.h"
#include "platform/ui/Grid.h"
#include "support/Modal.h"
#include "support/ScriptedDialogs.h"
#include "support/TempExeDir.h"

#include "QtPrint.h"
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Three input items of 3, 8 and 6 bits (3 bytes), one output item of 8 bits
// (1 byte) and one variable that passes every check.
const char* const kBaseline =
    "<IOLinkSlave><Variables>"
    "<row Enable=\"Y\" Index=\"100\" Name=\"V1\" Access=\"Read Only\" Length=\"8\" Gradient=\"1\" Offset=\"0\""
    " UnitCode=\"1000\" DefaultValue=\"0\" PositionRead=\"3\" StartBitRead=\"0\" PositionWrite=\"1\""
    " StartBitWrite=\"0\" Description=\"\" Mnemonic=\"\"/>"
    "</Variables><Process_Data><Process_Data_Input>"
    "<row Enable=\"Y\" Name=\"I1\" Length=\"3\" Gradient=\"1\" Offset=\"0\" UnitCode=\"1000\" Position=\"0\" "
    "StartBit=\"0\""
    " Description=\"\" Mnemonic=\"\"/>"
    "<row Enable=\"Y\" Name=\"I2\" Length=\"8\" Gradient=\"1\" Offset=\"0\" UnitCode=\"1000\" Position=\"0\" "
    "StartBit=\"3\""
    " Description=\"\" Mnemonic=\"\"/>"
    "<row Enable=\"Y\" Name=\"I3\" Length=\"6\" Gradient=\"1\" Offset=\"0\" UnitCode=\"1000\" Position=\"1\" "
    "StartBit=\"3\""
    " Description=\"\" Mnemonic=\"\"/>"
    "</Process_Data_Input><Process_Data_Output>"
    "<row Enable=\"Y\" Name=\"O1\" Length=\"8\" Gradient=\"1\" Offset=\"0\" UnitCode=\"1000\" Position=\"0\" "
    "StartBit=\"0\""
    " Description=\"\" Mnemonic=\"\"/>"
    "</Process_Data_Output></Process_Data></IOLinkSlave><!--SW_VERSION = 1.000-->";

// Each test gets a fresh project folder, a fresh set of scripted dialogs and a new window. Members
// are destroyed in reverse order, so the window goes before the dialogs and the folder.
class IOLinkSlaveWindow : public ::testing::Test {
protected:
    // Temporary executable folder; the relative paths below resolve under it.
    TempExeDir dir;
    // Records every message box shown. Questions take their reply from dlg->answers; with nothing
    // queued, a delete is not carried out (see DeleteAndInsertRows).
    ScopedScriptedDialogs dlg;
    // Created in SetUp, after the project folder exists.
    std::unique_ptr<TFIOLinkSlave> w;

    void SetUp() override
    {
        dir.MakeProject(QStringLiteral("P"));
        w = std::make_unique<TFIOLinkSlave>();
    }

    // Writes the file that Prepare reads.
    void WriteFile(const QByteArray& xml) { dir.Write(QStringLiteral("PROJECTS/P/IOLink_Slave.xml"), xml); }
    // Reads back what OK saved. It is empty while nothing has been written.
    QByteArray File() const { return dir.Read(QStringLiteral("PROJECTS/P/IOLink_Slave.xml")); }

    // What Execute does, without the modal loop.
    void Open()
    {
        // A failed Prepare ends only this helper. The calling test then goes on with the window
        // not shown.
        ASSERT_TRUE(w->Prepare());
        w->show();
        // Lets the show and layout events run before cells are edited or clicked.
        QApplication::processEvents();
    }

    // Returns nullptr when no grid has that object name.
    Grid* G(const char* name) { return w->findChild<Grid*>(QLatin1String(name)); }
    Grid* In() { return G("ACG_ProcessData_In"); }
    Grid* Out() { return G("ACG_ProcessData_Out"); }
    Grid* Var() { return G("ACG_Variable"); }

    // Makes the grid's tab current so its cells have on-screen geometry. Clicks at visualRect and
    // open editors depend on that geometry.
    void ShowTab(Grid* g)
    {
        auto* main = w->findChild<QTabWidget*>(QStringLiteral("PC_Main"));
        auto* pd = w->findChild<QTabWidget*>(QStringLiteral("PC_ProcessData"));
        // The variables grid has a tab of its own. The input and output grids sit on a nested tab
        // widget under Process Data.
        if (g == Var()) {
            main->setCurrentWidget(w->findChild<QWidget*>(QStringLiteral("TS_Variables")));
        } else {
            main->setCurrentWidget(w->findChild<QWidget*>(QStringLiteral("TS_ProcessData")));
            pd->setCurrentWidget(
                w->findChild<QWidget*>(g == In() ? QStringLiteral("TS_PD_Input") : QStringLiteral("TS_PD_Output")));
        }
        QApplication::processEvents();
    }

    // Types into a cell through its editor, ending with Enter; a drop-down
    // cell picks the item.
    void Type(Grid* g, int col, int row, const QString& text)
    {
        ShowTab(g);
        g->SetCurrentCell(col, row);
        g->edit(g->currentIndex());
        QWidget* editor = g->indexWidget(g->currentIndex());
        ASSERT_NE(editor, nullptr);
        if (auto* box = qobject_cast<QComboBox*>(editor)) {
            // If the text is not among the items, findText gives -1 and the box is left with no
            // item.
            box->setCurrentIndex(box->findText(text));
            QTest::keyClick(box, Qt::Key_Return);
        } else {
            auto* edit = qobject_cast<QLineEdit*>(editor);
            ASSERT_NE(edit, nullptr);
            // Clearing first makes the typed text replace the old value instead of adding to it.
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Delete);
            QTest::keyClicks(edit, text);
            // Return commits the editor, which runs the same handling as a finished edit (packing,
            // defaults).
            QTest::keyClick(edit, Qt::Key_Return);
        }
        QApplication::processEvents();
    }

    // Clicks the Enable cell, model column 0, of grid row row. Each click flips the cell between
    // "Y" and "N".
    void ClickCheck(Grid* g, int row)
    {
        ShowTab(g);
        const QModelIndex i = g->Model()->index(row - 1, 0);
        // Scrolls first, because visualRect is only meaningful for a cell that is in view.
        g->scrollTo(i);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(i).center());
    }

    void Click(const char* button)
    {
        auto* b = w->findChild<QPushButton*>(QLatin1String(button));
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }

    // Gives each row's Position and StartBit, grid columns 7 and 8, as "byte/bit". An empty pair
    // shows as "/".
    QStringList PositionsOf(Grid* g, int rows)
    {
        QStringList out;
        for (int r = 1; r <= rows; ++r)
            out << g->Cell(7, r) + QLatin1Char('/') + g->Cell(8, r);
        return out;
    }
};

TEST_F(IOLinkSlaveWindow, LayoutTextsAndEmptyState)
{
    Open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("IO-Link Slave Set Access"));
    for (const char* name : {"Btn_OK", "Btn_Cancel", "Btn_DelRow", "Btn_InsRow", "Btn_CopyRow", "Btn_PasteRow"})
        EXPECT_NE(w->findChild<QPushButton*>(QLatin1String(name)), nullptr) << name;
    EXPECT_EQ(w->findChild<QPushButton*>(QStringLiteral("Btn_DelRow"))->text(), QStringLiteral("Delete Row"));
    EXPECT_EQ(w->findChild<QPushButton*>(QStringLiteral("Btn_DelRow"))->toolTip(), QString());
    EXPECT_EQ(w->findChild<QPushButton*>(QStringLiteral("Btn_CopyRow"))->toolTip(),
              QStringLiteral("Copy all Fields of the Selected Row"));
    EXPECT_EQ(w->findChild<QPushButton*>(QStringLiteral("Btn_PasteRow"))->geometry(), QRect(606, 6, 110, 28));
    EXPECT_EQ(w->CurrentGrid(), In());

    // The column counts include the row-number column 0.
    ASSERT_EQ(Var()->ColCount(), 16);
    ASSERT_EQ(In()->ColCount(), 11);
    // One header row plus 512 data rows.
    EXPECT_EQ(Var()->RowCount(), 513);
    EXPECT_EQ(Var()->Cell(4, 0), QStringLiteral("Access"));
    EXPECT_EQ(Var()->ColWidth(9), 95);
    EXPECT_EQ(Out()->Cell(9, 0), QStringLiteral("Description"));
    EXPECT_EQ(In()->ColWidth(10), 420);
    EXPECT_EQ(Var()->Model()->headerData(3, Qt::Horizontal, Qt::ToolTipRole).toString(),
              QStringLiteral("Select the Access of Variable (Read Only or Write Only or Read Wreite)"));
    EXPECT_EQ(Out()->Model()->headerData(8, Qt::Horizontal, Qt::ToolTipRole).toString(),
              QStringLiteral("Insert the Description of Process Data"));
    // Tooltips live on the header only; data cells have none.
    EXPECT_FALSE(Var()->Model()->data(Var()->Model()->index(0, 3), Qt::ToolTipRole).isValid());
    EXPECT_EQ(Var()->Model()->data(Var()->Model()->index(0, 9), Qt::BackgroundRole).value<QColor>(),
              QColor(0xFC, 0xD6, 0xF4));
    EXPECT_EQ(In()->Model()->Kind(7), GridColumnKind::ReadOnly);
    EXPECT_EQ(Var()->Model()->Items(11).size(), 8);

    // No file: every row enabled and empty.
    for (Grid* g : {Var(), In(), Out()}) {
        // Without a file, every row up to 512 is enabled, and column 0 numbers the rows.
        EXPECT_EQ(g->Cell(1, 512), QStringLiteral("Y"));
        EXPECT_EQ(g->Cell(2, 1), QString());
        EXPECT_EQ(g->Cell(0, 512), QStringLiteral("512"));
    }
}

TEST_F(IOLinkSlaveWindow, LanguageChangeRefreshesTexts)
{
    // Entries of the global StringTable are replaced before Set_Lang runs. Texts taken from other
    // entries stay in English, such as the output grid's name tooltip and tab 0.
    StringTable[1714] = QStringLiteral("Variabili");
    StringTable[1718] = QStringLiteral("Indice");
    StringTable[1758] = QStringLiteral("Nome del dato");
    StringTable[1706] = QStringLiteral("Copia");
    w->Set_Lang();
    auto* main = w->findChild<QTabWidget*>(QStringLiteral("PC_Main"));
    EXPECT_EQ(main->tabText(1), QStringLiteral("Variabili"));
    EXPECT_EQ(main->tabText(0), QStringLiteral("Process Data"));
    EXPECT_EQ(Var()->Cell(2, 0), QStringLiteral("Indice"));
    EXPECT_EQ(In()->Model()->headerData(1, Qt::Horizontal, Qt::ToolTipRole).toString(),
              QStringLiteral("Nome del dato"));
    EXPECT_EQ(Out()->Model()->headerData(1, Qt::Horizontal, Qt::ToolTipRole).toString(),
              QStringLiteral("Insert the Name of Process Data"));
    EXPECT_EQ(w->findChild<QPushButton*>(QStringLiteral("Btn_CopyRow"))->text(), QStringLiteral("Copia"));
    auto* pd = w->findChild<QTabWidget*>(QStringLiteral("PC_ProcessData"));
    EXPECT_EQ(pd->tabText(0), QStringLiteral("Process Data - Input"));
}

TEST_F(IOLinkSlaveWindow, PackingAndDefaultsAfterALengthEdit)
{
    Open();
    const char* lengths[] = {"3", "8", "6"};
    for (int r = 1; r <= 3; ++r) {
        Type(In(), 2, r, QStringLiteral("I%1").arg(r));
        Type(In(), 3, r, QLatin1String(lengths[r - 1]));
    }
    // Lengths 3, 8 and 6 bits are packed one after another. I1 takes bits 0-2 (0/0). I2 starts at
    // bit 3 (0/3) and runs to bit 10. I3 starts at bit 11, which is byte 1, bit 3 (1/3).
    EXPECT_EQ(PositionsOf(In(), 3), QStringList({"0/0", "0/3", "1/3"}));
    // A Length edit also fills Gradient 1, Offset 0 and UnitCode 1000 into empty cells.
    EXPECT_EQ(In()->Cell(4, 2), QStringLiteral("1"));
    EXPECT_EQ(In()->Cell(5, 2), QStringLiteral("0"));
    EXPECT_EQ(In()->Cell(6, 2), QStringLiteral("1000"));
    // The output grid is not repacked by an edit in the input grid.
    EXPECT_EQ(PositionsOf(Out(), 1), QStringList({"/"}));

    // A cell that holds anything, blanks too, keeps it.
    Type(In(), 4, 3, QStringLiteral(" "));
    Type(In(), 5, 3, QStringLiteral("7"));
    // A new Length keeps the blank Gradient and the Offset of 7 that were already there.
    Type(In(), 3, 3, QStringLiteral("16"));
    EXPECT_EQ(In()->Cell(4, 3), QStringLiteral(" "));
    EXPECT_EQ(In()->Cell(5, 3), QStringLiteral("7"));
    // Puts the row back to its former values for the checks further down.
    Type(In(), 4, 3, QStringLiteral("1"));
    Type(In(), 3, 3, QStringLiteral("6"));

    // A disabled item keeps its position and does not shift the next one.
    ClickCheck(In(), 2);
    EXPECT_EQ(In()->Cell(1, 2), QStringLiteral("N"));
    // With I2 disabled, I3 starts where I2 started, at 0/3. Re-enabling I2 moves I3 back to 1/3.
    EXPECT_EQ(PositionsOf(In(), 3), QStringList({"0/0", "0/3", "0/3"}));
    ClickCheck(In(), 2);
    EXPECT_EQ(PositionsOf(In(), 3), QStringList({"0/0", "0/3", "1/3"}));

    // The walk goes on past an empty row; other columns do not repack.
    Type(In(), 3, 5, QStringLiteral("1"));
    // Row 4 is empty and is skipped. Rows 1-3 use 17 bits, so the 1-bit item on row 5 lands at bit
    // 17 = byte 2, bit 1.
    EXPECT_EQ(In()->Cell(7, 5), QStringLiteral("2"));
    EXPECT_EQ(In()->Cell(8, 5), QStringLiteral("1"));
    Type(Out(), 2, 1, QStringLiteral("O1"));
    Type(Out(), 3, 1, QStringLiteral("4"));
    Type(Out(), 2, 2, QStringLiteral("O2"));
    Type(Out(), 3, 2, QStringLiteral("4"));
    // Two 4-bit outputs give 0/0 and 0/4.
    EXPECT_EQ(PositionsOf(Out(), 2), QStringList({"0/0", "0/4"}));

    // Variables: Position Read must lie behind the 17 input bits.
    for (auto [col, text] : std::initializer_list<std::pair<int, const char*>> {{2, "100"},
                                                                                {3, "V"},
                                                                                {4, "Read Only"},
                                                                                {5, "8"},
                                                                                {6, "1"},
                                                                                {7, "0"},
                                                                                {8, "1000"},
                                                                                {9, "0"},
                                                                                {10, "2"},
                                                                                {11, "0"},
                                                                                {12, "1"},
                                                                                {13, "0"}})
        Type(Var(), col, 1, QLatin1String(text));
    Type(In(), 3, 5, QStringLiteral(""));  // the walk stops there on OK
    Click("Btn_OK");
    // The input area covers 3 bytes, so a Position Read of 2 overlaps it. The range starts at 3.
    EXPECT_EQ(dlg->LastText(), QStringLiteral("Error row 1!! [Variables] Position Read must be between 3 and  1399"));
    EXPECT_TRUE(w->isVisible());
    // A failed check writes nothing.
    EXPECT_TRUE(File().isEmpty());
}

TEST_F(IOLinkSlaveWindow, PositionsFromTheFileStayUntilAnEdit)
{
    // Moves I3 to 9/9 in the file.
    WriteFile(QByteArray(kBaseline).replace("Position=\"1\" StartBit=\"3\"", "Position=\"9\" StartBit=\"9\""));
    Open();
    EXPECT_EQ(PositionsOf(In(), 3), QStringList({"0/0", "0/3", "9/9"}));
    Type(In(), 2, 1, QStringLiteral("renamed"));
    // Editing a Name does not repack, so the file's 9/9 position stays.
    EXPECT_EQ(In()->Cell(7, 3), QStringLiteral("9"));
    Type(In(), 3, 1, QStringLiteral("3"));
    // A Length edit repacks all rows and replaces the file's position.
    EXPECT_EQ(PositionsOf(In(), 3), QStringList({"0/0", "0/3", "1/3"}));
}

// One cell typed over the baseline; OK either writes and closes, or shows
// the message and stays open.
struct CheckCase {
    const char* grid;
    int col;
    int row;
    const char* text;
    // Which grid, cell and text to type.
    const char* message;  // empty: passes
};

TEST_F(IOLinkSlaveWindow, ValidationMessages)
{
    const CheckCase cases[] = {
        {"ACG_ProcessData_In", 2, 1, " ", "Error row 1!! [Process Data Input] Name Cannot be Empty"},
        {"ACG_ProcessData_In", 3, 2, "257", "Error row 2!! [Process Data Input] Length must be between 1 and 256"},
        {"ACG_ProcessData_In", 3, 2, "x", "Error row 2!! [Process Data Input] Length must be between 1 and 256"},
        {"ACG_ProcessData_In", 4, 3, "1,2.3",
         "Error row 3!! [Process Data Input] Gradient must be a valid float value"},
        {"ACG_ProcessData_In", 4, 3, "0,5", ""},
        {"ACG_ProcessData_In", 4, 3, "0.5", ""},
        {"ACG_ProcessData_In", 5, 1, "3000000000",
         "Error row 1!! [Process Data Input] Offset must be a valid integer value"},
        {"ACG_ProcessData_In", 6, 1, "999",
         "Error row 1!! [Process Data Input] Unit Code must be between 1000 and 65535"},
        {"ACG_ProcessData_In", 6, 1, "65535", ""},
        {"ACG_ProcessData_Out", 2, 1, "", "Error row 1!! [Process Data Output] Name Cannot be Empty"},
        {"ACG_ProcessData_Out", 3, 1, "0", "Error row 1!! [Process Data Output] Length must be between 1 and 256"},
        {"ACG_ProcessData_Out", 4, 1, "abc",
         "Error row 1!! [Process Data Output] Gradient must be a valid float value"},
        {"ACG_ProcessData_Out", 5, 1, "1.5",
         "Error row 1!! [Process Data Output] Offset must be a valid integer value"},
        {"ACG_ProcessData_Out", 6, 1, "65536",
         "Error row 1!! [Process Data Output] Unit Code must be between 1000 and 65535"},
        {"ACG_Variable", 2, 1, "59", "Error row 1!! [Variables] Index must be between 60 and 65535"},
        {"ACG_Variable", 2, 1, "60", ""},
        {"ACG_Variable", 2, 1, "65535", ""},
        {"ACG_Variable", 2, 1, "$40", ""},
        {"ACG_Variable", 2, 1, "0x40", ""},
        {"ACG_Variable", 2, 1, "40h", "Error row 1!! [Variables] Index must be between 60 and 65535"},
        {"ACG_Variable", 3, 1, " ", "Error row 1!! [Variables] Name Cannot be Empty"},
        {"ACG_Variable", 4, 1, "Write Only", ""},
        {"ACG_Variable", 11, 1, "7", ""},
        {"ACG_Variable", 5, 1, "257", "Error row 1!! [Variables] Length must be between 1 and 256"},
        {"ACG_Variable", 6, 1, "1e", "Error row 1!! [Variables] Gradient must be a valid float value"},
        {"ACG_Variable", 6, 1, "0,5", ""},
        {"ACG_Variable", 6, 1, "0.5", ""},
        {"ACG_Variable", 7, 1, "3000000000", "Error row 1!! [Variables] Offset must be a valid integer value"},
        {"ACG_Variable", 7, 1, "12ab", "Error row 1!! [Variables] Offset must be a valid integer value"},
        {"ACG_Variable", 7, 1, "-2147483648", ""},
        {"ACG_Variable", 8, 1, "999", "Error row 1!! [Variables] Unit Code must be between 1000 and 65535"},
        {"ACG_Variable", 9, 1, "2147483648", "Error row 1!! [Variables] Default Value must be a valid integer value"},
        {"ACG_Variable", 10, 1, "2", "Error row 1!! [Variables] Position Read must be between 3 and  1399"},
        {"ACG_Variable", 10, 1, "1399", ""},
        {"ACG_Variable", 10, 1, "1400", "Error row 1!! [Variables] Position Read must be between 3 and  1399"},
        {"ACG_Variable", 12, 1, "0", "Error row 1!! [Variables] Position Write must be between 1 and 1399"},
        {"ACG_Variable", 12, 1, "1399", ""},
        {"ACG_Variable", 12, 1, "1400", "Error row 1!! [Variables] Position Write must be between 1 and 1399"},
    };
    // Each case starts from the baseline file and a fresh showing, so the cases do not affect one
    // another.
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(std::string(c.grid) + " col " + std::to_string(c.col) + " \"" + c.text + "\"");
        WriteFile(kBaseline);
        dlg->shown.clear();
        Open();
        Type(G(c.grid), c.col, c.row, QString::fromUtf8(c.text));
        // The editor stores the text exactly as typed, blanks included.
        EXPECT_EQ(G(c.grid)->Cell(c.col, c.row), QString::fromUtf8(c.text));
        Click("Btn_OK");
        // An empty message means the case must pass.
        if (*c.message) {
            EXPECT_EQ(dlg->Texts(), QStringList(QString::fromUtf8(c.message)));
            EXPECT_EQ(dlg->shown.value(0).kind, QStringLiteral("error"));
            EXPECT_TRUE(w->isVisible());
            // On a failed check the file keeps the baseline bytes, and the typed value stays in
            // the grid for correction.
            EXPECT_EQ(File(), QByteArray(kBaseline));
            EXPECT_EQ(G(c.grid)->Cell(c.col, c.row), QString::fromUtf8(c.text));
        } else {
            EXPECT_TRUE(dlg->Texts().isEmpty()) << dlg->LastText().toStdString();
            EXPECT_FALSE(w->isVisible());
            EXPECT_EQ(w->result(), QDialog::Accepted);
            // A passing value is written unchanged as an attribute value, so "0,5" stays with its
            // comma.
            EXPECT_TRUE(File().contains(QByteArray("=\"") + c.text + "\"")) << File().constData();
        }
        w->hide();
    }
}

// Cells the editors cannot empty (drop-downs) come empty from a file.
TEST_F(IOLinkSlaveWindow, EmptyDropDownCellsFromTheFile)
{
    // Paired by position with replacements.
    const std::pair<const char*, const char*> cases[] = {
        {"Access=\"Read Only\"", "Error row 1!! [Variables] Access Cannot be Empty"},
        {"Access=\"Read Only\"", "Error row 1!! [Variables] Access Cannot be Empty"},
        {"StartBitRead=\"0\"", "Error row 1!! [Variables] Start Read Bit Cannot be Empty"},
        {"StartBitWrite=\"0\"", "Error row 1!! [Variables] Start Write Bit Cannot be Empty"},
    };
    // "read only" matches no drop-down item, so it reads as empty, just as a removed attribute
    // does.
    const char* replacements[] = {"Access=\"read only\"", "", "", ""};
    int i = 0;
    for (auto [attr, message] : cases) {
        SCOPED_TRACE(message);
        WriteFile(QByteArray(kBaseline).replace(attr, replacements[i++]));
        dlg->shown.clear();
        Open();
        Click("Btn_OK");
        EXPECT_EQ(dlg->Texts(), QStringList(QString::fromUtf8(message)));
        w->hide();
    }
}

TEST_F(IOLinkSlaveWindow, DisabledRowsAreNotChecked)
{
    QByteArray xml(kBaseline);
    // A disabled variable that holds only Index 7, below the allowed 60.
    xml.replace("</Variables>", "<row Enable=\"N\" Index=\"7\"/></Variables>");
    WriteFile(xml);
    Open();
    Click("Btn_OK");
    EXPECT_TRUE(dlg->Texts().isEmpty());
    EXPECT_FALSE(w->isVisible());
    // A disabled row is still written, with its missing fields as empty attributes.
    EXPECT_TRUE(File().contains("<row Enable=\"N\" Index=\"7\" Name=\"\""));

    Open();
    // Enabling it brings its Index into the checks.
    ClickCheck(Var(), 2);
    EXPECT_EQ(Var()->Cell(1, 2), QStringLiteral("Y"));
    Click("Btn_OK");
    EXPECT_EQ(dlg->LastText(), QStringLiteral("Error row 2!! [Variables] Index must be between 60 and 65535"));

    // With all process data disabled the areas start at byte 0.
    for (int r = 1; r <= 3; ++r)
        ClickCheck(In(), r);
    ClickCheck(Out(), 1);
    // With an empty Index the row is no longer checked, as the walk ends there.
    Type(Var(), 2, 2, QString());
    Type(Var(), 10, 1, QStringLiteral("0"));
    // With all process data disabled, both areas have zero length, so positions of 0 pass.
    Type(Var(), 12, 1, QStringLiteral("0"));
    dlg->shown.clear();
    Click("Btn_OK");
    EXPECT_TRUE(dlg->Texts().isEmpty()) << dlg->LastText().toStdString();
    EXPECT_FALSE(w->isVisible());
}

TEST_F(IOLinkSlaveWindow, OkWritesTheGridsAsTheDocument)
{
    WriteFile(kBaseline);
    Open();
    Click("Btn_OK");
    EXPECT_TRUE(dlg->Texts().isEmpty());
    // Writing an unchanged load gives the same bytes, trailing version comment included.
    EXPECT_EQ(File(), QByteArray(kBaseline));

    Open();
    Type(Var(), 14, 1, QStringLiteral("a <b> & \"c\""));
    Type(Var(), 2, 3, QStringLiteral("300"));  // after an empty Index: dropped
    Click("Btn_OK");
    QByteArray expected(kBaseline);
    expected.replace("Description=\"\" Mnemonic=\"\"/></Variables>",
                     "Description=\"a &lt;b&gt; &amp; &quot;c&quot;\" Mnemonic=\"\"/></Variables>");
    EXPECT_EQ(File(), expected);
}

// OK pressed while a cell is still being edited: the typed text counts, and
// a Length typed that way packs and fills its defaults before the checks.
TEST_F(IOLinkSlaveWindow, OkTakesTheTextOfAnOpenCellEditor)
{
    Open();
    Type(In(), 2, 1, QStringLiteral("I1"));
    // Opens the Length editor and types into it without pressing Return, so the value is not yet
    // committed when OK is clicked.
    In()->SetCurrentCell(3, 1);
    In()->edit(In()->currentIndex());
    auto* edit = qobject_cast<QLineEdit*>(In()->indexWidget(In()->currentIndex()));
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("8"));
    Click("Btn_OK");
    EXPECT_TRUE(dlg->Texts().isEmpty()) << dlg->LastText().toStdString();
    EXPECT_FALSE(w->isVisible());
    // Position 0/0 and the defaults show the uncommitted Length went through the same packing as
    // an Enter.
    EXPECT_TRUE(File().contains("<row Enable=\"Y\" Name=\"I1\" Length=\"8\" Gradient=\"1\" Offset=\"0\""
                                " UnitCode=\"1000\" Position=\"0\" StartBit=\"0\""))
        << File().constData();
}

TEST_F(IOLinkSlaveWindow, EveryShowingStartsFromTheFile)
{
    WriteFile(kBaseline);
    Open();
    Type(Var(), 3, 1, QStringLiteral("changed"));
    Type(Var(), 2, 2, QStringLiteral("200"));
    // Cancel writes nothing and rejects the dialog.
    Click("Btn_Cancel");
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->result(), QDialog::Rejected);
    EXPECT_EQ(File(), QByteArray(kBaseline));
    Open();
    // Showing again reloads from the file and drops the cancelled edits.
    EXPECT_EQ(Var()->Cell(3, 1), QStringLiteral("V1"));
    EXPECT_EQ(Var()->Cell(2, 2), QString());
    EXPECT_EQ(Var()->Cell(1, 2), QStringLiteral("Y"));
}

TEST_F(IOLinkSlaveWindow, ExecuteShowsTheWindowModally)
{
    WriteFile(kBaseline);
    QString seen;
    // The callback runs once the window is modal. It reads a cell, then presses OK, which ends
    // Execute.
    WhenModal([&](QWidget* m) {
        seen = m->findChild<Grid*>(QStringLiteral("ACG_Variable"))->Cell(3, 1);
        QTest::mouseClick(m->findChild<QPushButton*>(QStringLiteral("Btn_OK")), Qt::LeftButton);
    });
    EXPECT_EQ(w->Execute(), QDialog::Accepted);
    EXPECT_EQ(seen, QStringLiteral("V1"));
    EXPECT_EQ(File(), QByteArray(kBaseline));

    WhenModal([](QWidget* m) {
        QTest::mouseClick(m->findChild<QPushButton*>(QStringLiteral("Btn_Cancel")), Qt::LeftButton);
    });
    EXPECT_EQ(w->Execute(), QDialog::Rejected);
    EXPECT_TRUE(dlg->Texts().isEmpty());
}

TEST_F(IOLinkSlaveWindow, NotWellFormedFileIsReportedAndTheWindowNotShown)
{
    // Cutting the file to 200 bytes leaves unclosed elements.
    WriteFile(QByteArray(kBaseline).left(200));
    // Execute reports the error and returns Rejected without showing the window.
    EXPECT_EQ(w->Execute(), QDialog::Rejected);
    EXPECT_FALSE(w->isVisible());
    ASSERT_EQ(dlg->shown.size(), 1);
    EXPECT_EQ(dlg->shown[0].kind, QStringLiteral("error"));
    EXPECT_TRUE(dlg->shown[0].text.contains(IOLinkSlaveFile)) << dlg->shown[0].text.toStdString();
    EXPECT_TRUE(dlg->shown[0].text.contains(QStringLiteral("line 1"))) << dlg->shown[0].text.toStdString();
    EXPECT_EQ(File(), QByteArray(kBaseline).left(200));
    // The grids stay empty after a failed load.
    EXPECT_EQ(Var()->Cell(2, 1), QString());
}

TEST_F(IOLinkSlaveWindow, FailingSaveKeepsTheWindowAndTheData)
{
    // A folder where the file should be: the rename over it fails.
    QDir().mkpath(IOLinkSlaveFile + QStringLiteral("/x"));
    Open();
    Type(In(), 2, 1, QStringLiteral("I1"));
    Type(In(), 3, 1, QStringLiteral("8"));
    Click("Btn_OK");
    ASSERT_EQ(dlg->shown.size(), 1);
    EXPECT_EQ(dlg->shown[0].kind, QStringLiteral("error"));
    // The error text starts with the file path.
    EXPECT_TRUE(dlg->shown[0].text.startsWith(IOLinkSlaveFile)) << dlg->shown[0].text.toStdString();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(In()->Cell(2, 1), QStringLiteral("I1"));
    // The folder in the way is left untouched.
    EXPECT_TRUE(QFileInfo(IOLinkSlaveFile).isDir());
}

TEST_F(IOLinkSlaveWindow, DeleteAndInsertRows)
{
    WriteFile(kBaseline);
    Open();
    ShowTab(In());
    In()->SetCurrentCell(2, 1);
    Click("Btn_DelRow");
    // With no answer queued, the question is answered no and the row stays.
    EXPECT_EQ(dlg->LastText(), QStringLiteral("Are you sure to delete the Row number 1"));
    EXPECT_EQ(dlg->shown.last().kind, QStringLiteral("question"));
    EXPECT_EQ(In()->Cell(2, 1), QStringLiteral("I1"));

    dlg->answers << true;
    Click("Btn_DelRow");
    EXPECT_EQ(In()->Cell(2, 1), QStringLiteral("I2"));
    EXPECT_EQ(In()->Cell(2, 2), QStringLiteral("I3"));
    // I2 (8 bits) now starts at 0/0. I3 begins at bit 8, which is byte 1, bit 0.
    EXPECT_EQ(PositionsOf(In(), 2), QStringList({"0/0", "1/0"}));  // repacked
    // The rows move up, and the freed last row is emptied, Enable included, while its row number
    // stays.
    EXPECT_EQ(In()->Cell(1, 512), QString());                      // last row emptied
    EXPECT_EQ(In()->Cell(0, 512), QStringLiteral("512"));

    // Insert: an enabled empty row, the others move down, no repacking.
    In()->SetCurrentCell(3, 1);
    Click("Btn_InsRow");
    EXPECT_EQ(In()->Cell(1, 1), QStringLiteral("Y"));
    EXPECT_EQ(In()->Cell(2, 1), QString());
    EXPECT_EQ(In()->Cell(2, 2), QStringLiteral("I2"));
    // Insert moves the rows without repacking, so the positions move down with them.
    EXPECT_EQ(PositionsOf(In(), 3), QStringList({"/", "0/0", "1/0"}));

    // The variables grid: no repacking, and the output grid untouched.
    ShowTab(Var());
    Var()->SetCurrentCell(2, 1);
    dlg->answers << true;
    Click("Btn_DelRow");
    EXPECT_EQ(Var()->Cell(2, 1), QString());
    // Variable row 2 was empty and enabled; it moves up to row 1.
    EXPECT_EQ(Var()->Cell(1, 1), QStringLiteral("Y"));
    EXPECT_EQ(Out()->Cell(2, 1), QStringLiteral("O1"));
}

TEST_F(IOLinkSlaveWindow, CopyAndPasteRows)
{
    WriteFile(kBaseline);
    Open();
    // Nothing copied since the window was shown.
    ShowTab(In());
    In()->SetCurrentCell(2, 5);
    // No copy has been made since the window was shown, so there is nothing to paste.
    Click("Btn_PasteRow");
    EXPECT_EQ(dlg->LastText(), QStringLiteral("Error!!! Copy a valid row before Paste it"));

    // Same table, onto an empty row: pasted at once, no repacking.
    In()->SetCurrentCell(2, 2);
    Click("Btn_CopyRow");
    EXPECT_TRUE(w->Do_Copy_PD_In);
    // A process-data row is copied as its 10 fields, columns 1-10.
    EXPECT_EQ(RowClipboard.size(), 10);
    In()->SetCurrentCell(4, 5);
    dlg->shown.clear();
    Click("Btn_PasteRow");
    EXPECT_TRUE(dlg->Texts().isEmpty());
    EXPECT_EQ(In()->Cell(2, 5), QStringLiteral("I2"));
    EXPECT_EQ(In()->Cell(7, 5), QStringLiteral("0"));
    // Pasting onto an empty row copies the positions as they are (0/3); the grid is not repacked.
    EXPECT_EQ(In()->Cell(8, 5), QStringLiteral("3"));

    // Onto a used row: asked first; No keeps it, Yes overwrites.
    In()->SetCurrentCell(2, 1);
    Click("Btn_PasteRow");
    EXPECT_EQ(dlg->LastText(), QStringLiteral("Row Already used. Do you want to overwrite the values?"));
    EXPECT_EQ(In()->Cell(2, 1), QStringLiteral("I1"));
    dlg->answers << true;
    Click("Btn_PasteRow");
    EXPECT_EQ(In()->Cell(2, 1), QStringLiteral("I2"));

    // Another table: the copy was not made there.
    ShowTab(Out());
    Out()->SetCurrentCell(2, 3);
    dlg->shown.clear();
    Click("Btn_PasteRow");
    // Each grid has its own copy flag, so a copy made in the input grid cannot be pasted into the
    // output grid.
    EXPECT_EQ(dlg->Texts(), QStringList(QStringLiteral("Error!!! Copy a valid row before Paste it")));
    EXPECT_EQ(Out()->Cell(2, 3), QString());

    // Copy in the variables grid: the input grid's flag is cleared.
    ShowTab(Var());
    Var()->SetCurrentCell(2, 1);
    Click("Btn_CopyRow");
    EXPECT_TRUE(w->Do_Copy_Var);
    EXPECT_FALSE(w->Do_Copy_PD_In);
    // A variable row is copied as its 15 fields. Copying in one grid clears the other grids'
    // flags.
    EXPECT_EQ(RowClipboard.size(), 15);
    Var()->SetCurrentCell(2, 2);
    dlg->shown.clear();
    Click("Btn_PasteRow");
    EXPECT_TRUE(dlg->Texts().isEmpty());
    EXPECT_EQ(Var()->Cell(3, 2), QStringLiteral("V1"));
    ShowTab(In());
    In()->SetCurrentCell(2, 9);
    Click("Btn_PasteRow");
    EXPECT_EQ(dlg->LastText(), QStringLiteral("Error!!! Copy a valid row before Paste it"));

    // A new showing clears the copy flags.
    Open();
    // Open runs Prepare again, which clears every copy flag.
    EXPECT_FALSE(w->Do_Copy_Var);
    ShowTab(Var());
    Var()->SetCurrentCell(2, 3);
    Click("Btn_PasteRow");
    EXPECT_EQ(dlg->LastText(), QStringLiteral("Error!!! Copy a valid row before Paste it"));
}

TEST_F(IOLinkSlaveWindow, EnterJumpAndHeaderDoubleClickFollowTheOptions)
{
    Open();
    ShowTab(Var());
    // With this option set, Enter on the last cell of the last row wraps to column 1 of row 1.
    EnterJumpsField = true;
    Type(Var(), 15, 512, QStringLiteral("m"));
    EXPECT_EQ(Var()->Col(), 1);
    EXPECT_EQ(Var()->Row(), 1);

    // With this option set, double-clicking a header section sizes the column to its widest text.
    DoubleClickAutoSize = true;
    Var()->SetCell(15, 4, QStringLiteral("a much longer mnemonic than the column"));
    QHeaderView* h = Var()->horizontalHeader();
    Var()->scrollTo(Var()->Model()->index(0, 14));
    // Model section 14 is grid column 15. The click lands 10 px inside that section.
    QTest::mouseDClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(14) + 10, 5));
    EXPECT_EQ(Var()->ColWidth(15), Var()->TextWidth(QStringLiteral("a much longer mnemonic than the column")));
}

}  // namespace
