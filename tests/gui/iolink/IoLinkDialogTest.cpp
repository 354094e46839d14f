#include "gui/iolink/IoLinkDialog.h"
#include "core/rules/ProjectRules.h"
#include "core/settings/Settings.h"
#include "platform/ui/Grid.h"
#include "support/Modal.h"
#include "support/QtPrint.h"
#include "support/ScriptedDialogs.h"
#include "support/TempExeDir.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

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

// A variable that passes the window's checks behind the baseline's process
// data (3 input bytes, 1 output byte).
QByteArray variableRow(int index, const char* name)
{
    return "<row Enable=\"Y\" Index=\"" + QByteArray::number(index) + "\" Name=\"" + name +
           "\" Access=\"Read Only\" Length=\"8\" Gradient=\"1\" Offset=\"0\" UnitCode=\"1000\" DefaultValue=\"0\""
           " PositionRead=\"3\" StartBitRead=\"0\" PositionWrite=\"1\" StartBitWrite=\"0\" Description=\"\""
           " Mnemonic=\"\"/>";
}

// A document whose tables hold the given numbers of rows, each passing the
// window's checks.
QByteArray documentWithRows(int variables, int input, int output)
{
    QByteArray xml = "<IOLinkSlave><Variables>";
    for (int i = 1; i <= variables; ++i)
        xml += QByteArray(variableRow(60 + i, "V")).replace("PositionRead=\"3\"", "PositionRead=\"200\"");
    xml += "</Variables><Process_Data><Process_Data_Input>";
    const auto item = [](int i) {
        return "<row Enable=\"Y\" Name=\"P" + QByteArray::number(i) +
               "\" Length=\"1\" Gradient=\"1\" Offset=\"0\" UnitCode=\"1000\" Position=\"" +
               QByteArray::number((i - 1) / 8) + "\" StartBit=\"" + QByteArray::number((i - 1) % 8) +
               "\" Description=\"\" Mnemonic=\"\"/>";
    };
    for (int i = 1; i <= input; ++i)
        xml += item(i);
    xml += "</Process_Data_Input><Process_Data_Output>";
    for (int i = 1; i <= output; ++i)
        xml += item(i);
    return xml + "</Process_Data_Output></Process_Data></IOLinkSlave><!--SW_VERSION = 1.000-->";
}

const QString kDiscardQuestion = QStringLiteral("The changes have not been saved. Discard them?");
const QString kRefusalHeading = QStringLiteral("The tables cannot be saved:");

// The lines a message box gives to findings: severity and message.
QStringList findingLines(const QList<ProjectRules::Finding>& findings, const StringTable& strings)
{
    QStringList lines;
    for (const ProjectRules::Finding& f : findings)
        lines << ProjectRules::severityText(f.severity, strings) + QStringLiteral(": ") + f.message;
    return lines;
}

class IoLinkDialogTest : public ::testing::Test {
protected:
    TempExeDir dir;
    ScopedScriptedDialogs dlg;
    std::unique_ptr<IoLinkDialog> w;

    void SetUp() override
    {
        dir.makeProject(QStringLiteral("P"));
        w = std::make_unique<IoLinkDialog>(dir.ctx());
    }

    void writeFile(const QByteArray& xml) { dir.write(QStringLiteral("PROJECTS/P/IOLink_Slave.xml"), xml); }
    QByteArray file() const { return dir.read(QStringLiteral("PROJECTS/P/IOLink_Slave.xml")); }

    // What editProject does, without the modal loop.
    void open()
    {
        ASSERT_TRUE(w->loadDocument());
        w->show();
        QApplication::processEvents();
    }

    Grid* G(const char* name) { return w->findChild<Grid*>(QLatin1String(name)); }
    Grid* in() { return G("ACG_ProcessData_In"); }
    Grid* out() { return G("ACG_ProcessData_Out"); }
    Grid* var() { return G("ACG_Variable"); }

    // The three grids as the rules would see them without hidden rows.
    IOLinkSlaveTables gridTables()
    {
        return {var()->model()->dataRows(), in()->model()->dataRows(), out()->model()->dataRows()};
    }

    // A key pressed on the keyboard: it goes to the focused control.
    void press(Qt::Key key)
    {
        QTest::keyClick(w->windowHandle(), key);
        QApplication::processEvents();
    }

    void showTab(Grid* g)
    {
        auto* main = w->findChild<QTabWidget*>(QStringLiteral("PC_Main"));
        auto* pd = w->findChild<QTabWidget*>(QStringLiteral("PC_ProcessData"));
        if (g == var()) {
            main->setCurrentWidget(w->findChild<QWidget*>(QStringLiteral("TS_Variables")));
        } else {
            main->setCurrentWidget(w->findChild<QWidget*>(QStringLiteral("TS_ProcessData")));
            pd->setCurrentWidget(
                w->findChild<QWidget*>(g == in() ? QStringLiteral("TS_PD_Input") : QStringLiteral("TS_PD_Output")));
        }
        QApplication::processEvents();
    }

    // Types into a cell through its editor, ending with Enter; a drop-down
    // cell picks the item.
    void type(Grid* g, int col, int row, const QString& text)
    {
        showTab(g);
        g->setCurrentCell(col, row);
        g->edit(g->currentIndex());
        QWidget* editor = g->indexWidget(g->currentIndex());
        ASSERT_NE(editor, nullptr);
        auto* box = qobject_cast<QComboBox*>(editor);
        if (box && !box->isEditable()) {
            box->setCurrentIndex(box->findText(text));
            QTest::keyClick(box, Qt::Key_Return);
        } else {
            // A text cell, or the unit code picker, which takes typing too.
            auto* edit = box ? box->lineEdit() : qobject_cast<QLineEdit*>(editor);
            ASSERT_NE(edit, nullptr);
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Delete);
            QTest::keyClicks(edit, text);
            QTest::keyClick(edit, Qt::Key_Return);
        }
        QApplication::processEvents();
    }

    void clickCheck(Grid* g, int row)
    {
        showTab(g);
        const QModelIndex i = g->model()->index(row - 1, 0);
        g->scrollTo(i);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(i).center());
    }

    void click(const char* button)
    {
        auto* b = w->findChild<QPushButton*>(QLatin1String(button));
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }

    // Columns 1 to the last of a row.
    static QStringList dataCells(const Grid* g, int row)
    {
        QStringList cells;
        for (int c = 1; c < g->colCount(); ++c)
            cells << g->cell(c, row);
        return cells;
    }

    // The window active and the grid focused, as after a click into it:
    // the table's shortcuts work only there.
    void focus(Grid* g)
    {
        showTab(g);
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        g->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), g);
    }

    // A key pressed in a grid that has the focus.
    static void key(Grid* g, Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(g, k, modifiers);
        QApplication::processEvents();
    }

    // Selects the block from (col, row) with Shift and the arrow keys.
    static void selectBlock(Grid* g, int col, int row, int cols, int rows)
    {
        g->setCurrentCell(col, row);
        for (int i = 1; i < cols; ++i)
            key(g, Qt::Key_Right, Qt::ShiftModifier);
        for (int i = 1; i < rows; ++i)
            key(g, Qt::Key_Down, Qt::ShiftModifier);
    }

    QString clipboard() const { return QGuiApplication::clipboard()->text(); }

    QStringList positionsOf(Grid* g, int rows)
    {
        QStringList out;
        for (int r = 1; r <= rows; ++r)
            out << g->cell(7, r) + QLatin1Char('/') + g->cell(8, r);
        return out;
    }
};

TEST_F(IoLinkDialogTest, LayoutTextsAndEmptyState)
{
    open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("IO-Link Slave Set Access"));
    for (const char* name : {"Btn_OK", "Btn_Cancel", "Btn_DelRow", "Btn_InsRow", "Btn_CopyRow", "Btn_PasteRow"})
        EXPECT_NE(w->findChild<QPushButton*>(QLatin1String(name)), nullptr) << name;
    EXPECT_EQ(w->findChild<QPushButton*>(QStringLiteral("Btn_DelRow"))->text(), QStringLiteral("Delete Row"));
    EXPECT_EQ(w->findChild<QPushButton*>(QStringLiteral("Btn_DelRow"))->toolTip(), QString());
    EXPECT_EQ(w->findChild<QPushButton*>(QStringLiteral("Btn_CopyRow"))->toolTip(),
              QStringLiteral("Copy all Fields of the Selected Row"));
    EXPECT_EQ(w->findChild<QPushButton*>(QStringLiteral("Btn_PasteRow"))->geometry(), QRect(606, 6, 110, 28));
    // The row buttons start on the input grid: the one page shown.
    EXPECT_EQ(w->findChild<QTabWidget*>(QStringLiteral("PC_Main"))->currentWidget()->objectName(),
              QStringLiteral("TS_ProcessData"));
    EXPECT_EQ(w->findChild<QTabWidget*>(QStringLiteral("PC_ProcessData"))->currentWidget()->objectName(),
              QStringLiteral("TS_PD_Input"));
    EXPECT_TRUE(in()->isVisible());
    EXPECT_FALSE(out()->isVisible());
    EXPECT_FALSE(var()->isVisible());

    ASSERT_EQ(var()->colCount(), 16);
    ASSERT_EQ(in()->colCount(), 11);
    EXPECT_EQ(var()->rowCount(), 513);
    EXPECT_EQ(var()->cell(4, 0), QStringLiteral("Access"));
    EXPECT_EQ(var()->colWidth(9), 95);
    EXPECT_EQ(out()->cell(9, 0), QStringLiteral("Description"));
    EXPECT_EQ(in()->colWidth(10), 420);
    EXPECT_EQ(var()->model()->headerData(3, Qt::Horizontal, Qt::ToolTipRole).toString(),
              QStringLiteral("Select the Access of Variable (Read Only or Write Only or Read Wreite)"));
    EXPECT_EQ(out()->model()->headerData(8, Qt::Horizontal, Qt::ToolTipRole).toString(),
              QStringLiteral("Insert the Description of Process Data"));
    EXPECT_FALSE(var()->model()->data(var()->model()->index(0, 3), Qt::ToolTipRole).isValid());
    EXPECT_EQ(var()->model()->data(var()->model()->index(0, 9), Qt::BackgroundRole).value<QColor>(),
              QColor(0xFC, 0xD6, 0xF4));
    EXPECT_EQ(in()->model()->kind(7), GridColumnKind::ReadOnly);
    EXPECT_EQ(var()->model()->items(11).size(), 8);

    // No file: every row enabled and empty.
    for (Grid* g : {var(), in(), out()}) {
        EXPECT_EQ(g->cell(1, 512), QStringLiteral("Y"));
        EXPECT_EQ(g->cell(2, 1), QString());
        EXPECT_EQ(g->cell(0, 512), QStringLiteral("512"));
    }
}

TEST_F(IoLinkDialogTest, LanguageChangeRefreshesTexts)
{
    dir.ctx().strings.setText(1714, QStringLiteral("Variabili"));
    dir.ctx().strings.setText(1718, QStringLiteral("Indice"));
    dir.ctx().strings.setText(1758, QStringLiteral("Nome del dato"));
    dir.ctx().strings.setText(1706, QStringLiteral("Copia"));
    w->retranslate();
    auto* main = w->findChild<QTabWidget*>(QStringLiteral("PC_Main"));
    EXPECT_EQ(main->tabText(1), QStringLiteral("Variabili"));
    EXPECT_EQ(main->tabText(0), QStringLiteral("Process Data"));
    EXPECT_EQ(var()->cell(2, 0), QStringLiteral("Indice"));
    EXPECT_EQ(in()->model()->headerData(1, Qt::Horizontal, Qt::ToolTipRole).toString(),
              QStringLiteral("Nome del dato"));
    EXPECT_EQ(out()->model()->headerData(1, Qt::Horizontal, Qt::ToolTipRole).toString(),
              QStringLiteral("Insert the Name of Process Data"));
    EXPECT_EQ(w->findChild<QPushButton*>(QStringLiteral("Btn_CopyRow"))->text(), QStringLiteral("Copia"));
    auto* pd = w->findChild<QTabWidget*>(QStringLiteral("PC_ProcessData"));
    EXPECT_EQ(pd->tabText(0), QStringLiteral("Process Data - Input"));
}

TEST_F(IoLinkDialogTest, PackingAndDefaultsAfterALengthEdit)
{
    open();
    const struct {
        const char* name;
        const char* length;
    } items[] = {{"I1", "3"}, {"I2", "8"}, {"I3", "6"}};
    for (int r = 1; r <= 3; ++r) {
        type(in(), 2, r, QLatin1String(items[r - 1].name));
        type(in(), 3, r, QLatin1String(items[r - 1].length));
    }
    EXPECT_EQ(positionsOf(in(), 3), QStringList({"0/0", "0/3", "1/3"}));
    EXPECT_EQ(in()->cell(4, 2), QStringLiteral("1"));
    EXPECT_EQ(in()->cell(5, 2), QStringLiteral("0"));
    EXPECT_EQ(in()->cell(6, 2), QStringLiteral("1000"));
    EXPECT_EQ(positionsOf(out(), 1), QStringList({"/"}));

    // A cell that holds anything, blanks too, keeps it.
    type(in(), 4, 3, QStringLiteral(" "));
    type(in(), 5, 3, QStringLiteral("7"));
    type(in(), 3, 3, QStringLiteral("16"));
    EXPECT_EQ(in()->cell(4, 3), QStringLiteral(" "));
    EXPECT_EQ(in()->cell(5, 3), QStringLiteral("7"));
    type(in(), 4, 3, QStringLiteral("1"));
    type(in(), 3, 3, QStringLiteral("6"));

    // A disabled item keeps its position and does not shift the next one.
    clickCheck(in(), 2);
    EXPECT_EQ(in()->cell(1, 2), QStringLiteral("N"));
    EXPECT_EQ(positionsOf(in(), 3), QStringList({"0/0", "0/3", "0/3"}));
    clickCheck(in(), 2);
    EXPECT_EQ(positionsOf(in(), 3), QStringList({"0/0", "0/3", "1/3"}));

    // The walk goes on past an empty row; other columns do not repack.
    type(in(), 3, 5, QStringLiteral("1"));
    EXPECT_EQ(in()->cell(7, 5), QStringLiteral("2"));
    EXPECT_EQ(in()->cell(8, 5), QStringLiteral("1"));
    type(out(), 2, 1, QStringLiteral("O1"));
    type(out(), 3, 1, QStringLiteral("4"));
    type(out(), 2, 2, QStringLiteral("O2"));
    type(out(), 3, 2, QStringLiteral("4"));
    EXPECT_EQ(positionsOf(out(), 2), QStringList({"0/0", "0/4"}));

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
        type(var(), col, 1, QLatin1String(text));
    type(in(), 3, 5, QStringLiteral(""));  // the walk stops there on OK
    click("Btn_OK");
    EXPECT_EQ(dlg->lastText(), QStringLiteral("Error row 1!! [Variables] Position Read must be between 3 and  1399"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(file().isEmpty());
}

TEST_F(IoLinkDialogTest, PositionsFromTheFileStayUntilAnEdit)
{
    writeFile(QByteArray(kBaseline).replace("Position=\"1\" StartBit=\"3\"", "Position=\"9\" StartBit=\"9\""));
    open();
    EXPECT_EQ(positionsOf(in(), 3), QStringList({"0/0", "0/3", "9/9"}));
    type(in(), 2, 1, QStringLiteral("renamed"));
    EXPECT_EQ(in()->cell(7, 3), QStringLiteral("9"));
    type(in(), 3, 1, QStringLiteral("3"));
    EXPECT_EQ(positionsOf(in(), 3), QStringList({"0/0", "0/3", "1/3"}));
}

// One cell typed over the baseline; OK either writes and closes, or shows
// the message and stays open.
struct CheckCase {
    const char* grid;
    int col;
    int row;
    const char* text;
    const char* message;  // empty: passes
};

TEST_F(IoLinkDialogTest, ValidationMessages)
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
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(std::string(c.grid) + " col " + std::to_string(c.col) + " \"" + c.text + "\"");
        writeFile(kBaseline);
        dlg->shown.clear();
        open();
        type(G(c.grid), c.col, c.row, QString::fromUtf8(c.text));
        EXPECT_EQ(G(c.grid)->cell(c.col, c.row), QString::fromUtf8(c.text));
        click("Btn_OK");
        if (*c.message) {
            EXPECT_EQ(dlg->texts(), QStringList(QString::fromUtf8(c.message)));
            EXPECT_EQ(dlg->shown.value(0).kind, QStringLiteral("error"));
            EXPECT_TRUE(w->isVisible());
            EXPECT_EQ(file(), QByteArray(kBaseline));
            EXPECT_EQ(G(c.grid)->cell(c.col, c.row), QString::fromUtf8(c.text));
        } else {
            EXPECT_TRUE(dlg->texts().isEmpty()) << dlg->lastText().toStdString();
            EXPECT_FALSE(w->isVisible());
            EXPECT_EQ(w->result(), QDialog::Accepted);
            EXPECT_TRUE(file().contains(QByteArray("=\"") + c.text + "\"")) << file().constData();
        }
        w->hide();
    }
}

// Cells the editors cannot empty (drop-downs) come empty from a file.
TEST_F(IoLinkDialogTest, EmptyDropDownCellsFromTheFile)
{
    struct Case {
        const char* attr;         // in the baseline
        const char* replacement;  // what the file holds instead
        const char* message;
    };
    const Case cases[] = {
        {"Access=\"Read Only\"", "Access=\"read only\"", "Error row 1!! [Variables] Access Cannot be Empty"},
        {"Access=\"Read Only\"", "", "Error row 1!! [Variables] Access Cannot be Empty"},
        {"StartBitRead=\"0\"", "", "Error row 1!! [Variables] Start Read Bit Cannot be Empty"},
        {"StartBitWrite=\"0\"", "", "Error row 1!! [Variables] Start Write Bit Cannot be Empty"},
    };
    for (auto [attr, replacement, message] : cases) {
        SCOPED_TRACE(message);
        writeFile(QByteArray(kBaseline).replace(attr, replacement));
        dlg->shown.clear();
        open();
        click("Btn_OK");
        EXPECT_EQ(dlg->texts(), QStringList(QString::fromUtf8(message)));
        w->hide();
    }
}

TEST_F(IoLinkDialogTest, DisabledRowsAreNotChecked)
{
    QByteArray xml(kBaseline);
    xml.replace("</Variables>", "<row Enable=\"N\" Index=\"7\"/></Variables>");
    writeFile(xml);
    open();
    click("Btn_OK");
    EXPECT_TRUE(dlg->texts().isEmpty());
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(file().contains("<row Enable=\"N\" Index=\"7\" Name=\"\""));

    open();
    clickCheck(var(), 2);
    EXPECT_EQ(var()->cell(1, 2), QStringLiteral("Y"));
    click("Btn_OK");
    EXPECT_EQ(dlg->lastText(), QStringLiteral("Error row 2!! [Variables] Index must be between 60 and 65535"));

    // With all process data disabled the areas start at byte 0.
    for (int r = 1; r <= 3; ++r)
        clickCheck(in(), r);
    clickCheck(out(), 1);
    type(var(), 2, 2, QString());
    type(var(), 10, 1, QStringLiteral("0"));
    type(var(), 12, 1, QStringLiteral("0"));
    dlg->shown.clear();
    click("Btn_OK");
    EXPECT_TRUE(dlg->texts().isEmpty()) << dlg->lastText().toStdString();
    EXPECT_FALSE(w->isVisible());
}

TEST_F(IoLinkDialogTest, OkWritesTheGridsAsTheDocument)
{
    writeFile(kBaseline);
    open();
    click("Btn_OK");
    EXPECT_TRUE(dlg->texts().isEmpty());
    EXPECT_EQ(file(), QByteArray(kBaseline));

    open();
    type(var(), 14, 1, QStringLiteral("a <b> & \"c\""));
    click("Btn_OK");
    QByteArray expected(kBaseline);
    expected.replace("Description=\"\" Mnemonic=\"\"/></Variables>",
                     "Description=\"a &lt;b&gt; &amp; &quot;c&quot;\" Mnemonic=\"\"/></Variables>");
    EXPECT_EQ(file(), expected);
}

// OK pressed while a cell is still being edited: the typed text counts, and
// a Length typed that way packs and fills its defaults before the checks.
TEST_F(IoLinkDialogTest, OkTakesTheTextOfAnOpenCellEditor)
{
    open();
    type(in(), 2, 1, QStringLiteral("I1"));
    in()->setCurrentCell(3, 1);
    in()->edit(in()->currentIndex());
    auto* edit = qobject_cast<QLineEdit*>(in()->indexWidget(in()->currentIndex()));
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("8"));
    click("Btn_OK");
    EXPECT_TRUE(dlg->texts().isEmpty()) << dlg->lastText().toStdString();
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(file().contains("<row Enable=\"Y\" Name=\"I1\" Length=\"8\" Gradient=\"1\" Offset=\"0\""
                                " UnitCode=\"1000\" Position=\"0\" StartBit=\"0\""))
        << file().constData();
}

TEST_F(IoLinkDialogTest, EveryShowingStartsFromTheFile)
{
    writeFile(kBaseline);
    open();
    type(var(), 3, 1, QStringLiteral("changed"));
    type(var(), 2, 2, QStringLiteral("200"));
    dlg->answers << true;  // discard the edits
    click("Btn_Cancel");
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->result(), QDialog::Rejected);
    EXPECT_EQ(file(), QByteArray(kBaseline));
    open();
    EXPECT_EQ(var()->cell(3, 1), QStringLiteral("V1"));
    EXPECT_EQ(var()->cell(2, 2), QString());
    EXPECT_EQ(var()->cell(1, 2), QStringLiteral("Y"));
}

TEST_F(IoLinkDialogTest, ExecuteShowsTheWindowModally)
{
    writeFile(kBaseline);
    QString seen;
    whenModal([&](QWidget* m) {
        seen = m->findChild<Grid*>(QStringLiteral("ACG_Variable"))->cell(3, 1);
        QTest::mouseClick(m->findChild<QPushButton*>(QStringLiteral("Btn_OK")), Qt::LeftButton);
    });
    EXPECT_EQ(w->editProject(), QDialog::Accepted);
    EXPECT_EQ(seen, QStringLiteral("V1"));
    EXPECT_EQ(file(), QByteArray(kBaseline));

    whenModal([](QWidget* m) {
        QTest::mouseClick(m->findChild<QPushButton*>(QStringLiteral("Btn_Cancel")), Qt::LeftButton);
    });
    EXPECT_EQ(w->editProject(), QDialog::Rejected);
    EXPECT_TRUE(dlg->texts().isEmpty());
}

TEST_F(IoLinkDialogTest, NotWellFormedFileIsReportedAndTheWindowNotShown)
{
    writeFile(QByteArray(kBaseline).left(200));
    EXPECT_EQ(w->editProject(), QDialog::Rejected);
    EXPECT_FALSE(w->isVisible());
    ASSERT_EQ(dlg->shown.size(), 1);
    EXPECT_EQ(dlg->shown[0].kind, QStringLiteral("error"));
    EXPECT_TRUE(dlg->shown[0].text.contains(dir.ctx().project.ioLinkSlaveFile())) << dlg->shown[0].text.toStdString();
    EXPECT_TRUE(dlg->shown[0].text.contains(QStringLiteral("line 1"))) << dlg->shown[0].text.toStdString();
    EXPECT_EQ(file(), QByteArray(kBaseline).left(200));
    EXPECT_EQ(var()->cell(2, 1), QString());
}

TEST_F(IoLinkDialogTest, FailingSaveKeepsTheWindowAndTheData)
{
    // A folder where the file should be: the rename over it fails.
    const QString path = dir.ctx().project.ioLinkSlaveFile();
    QDir().mkpath(path + QStringLiteral("/x"));
    open();
    type(in(), 2, 1, QStringLiteral("I1"));
    type(in(), 3, 1, QStringLiteral("8"));
    click("Btn_OK");
    ASSERT_EQ(dlg->shown.size(), 1);
    EXPECT_EQ(dlg->shown[0].kind, QStringLiteral("error"));
    EXPECT_TRUE(dlg->shown[0].text.startsWith(path)) << dlg->shown[0].text.toStdString();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(in()->cell(2, 1), QStringLiteral("I1"));
    EXPECT_TRUE(QFileInfo(path).isDir());
}

TEST_F(IoLinkDialogTest, DeleteAndInsertRows)
{
    writeFile(kBaseline);
    open();
    showTab(in());
    in()->setCurrentCell(2, 1);
    click("Btn_DelRow");
    EXPECT_EQ(dlg->lastText(), QStringLiteral("Are you sure to delete the Row number 1"));
    EXPECT_EQ(dlg->shown.last().kind, QStringLiteral("question"));
    EXPECT_EQ(in()->cell(2, 1), QStringLiteral("I1"));

    dlg->answers << true;
    click("Btn_DelRow");
    EXPECT_EQ(in()->cell(2, 1), QStringLiteral("I2"));
    EXPECT_EQ(in()->cell(2, 2), QStringLiteral("I3"));
    EXPECT_EQ(positionsOf(in(), 2), QStringList({"0/0", "1/0"}));  // repacked
    EXPECT_EQ(in()->cell(1, 512), QString());                      // last row emptied
    EXPECT_EQ(in()->cell(0, 512), QStringLiteral("512"));

    // Insert: an enabled empty row, the others move down, no repacking.
    in()->setCurrentCell(3, 1);
    click("Btn_InsRow");
    EXPECT_EQ(in()->cell(1, 1), QStringLiteral("Y"));
    EXPECT_EQ(in()->cell(2, 1), QString());
    EXPECT_EQ(in()->cell(2, 2), QStringLiteral("I2"));
    EXPECT_EQ(positionsOf(in(), 3), QStringList({"/", "0/0", "1/0"}));

    // The variables grid: no repacking, and the output grid untouched.
    showTab(var());
    var()->setCurrentCell(2, 1);
    dlg->answers << true;
    click("Btn_DelRow");
    EXPECT_EQ(var()->cell(2, 1), QString());
    EXPECT_EQ(var()->cell(1, 1), QStringLiteral("Y"));
    EXPECT_EQ(out()->cell(2, 1), QStringLiteral("O1"));
}

TEST_F(IoLinkDialogTest, CopyAndPasteRows)
{
    writeFile(kBaseline);
    open();
    // Nothing copied since the window was shown.
    showTab(in());
    in()->setCurrentCell(2, 5);
    click("Btn_PasteRow");
    EXPECT_EQ(dlg->lastText(), QStringLiteral("Error!!! Copy a valid row before Paste it"));

    // Same table, onto an empty row: pasted at once (the copy was made here
    // and holds one cell per data column), every cell, no repacking.
    in()->setCurrentCell(2, 2);
    click("Btn_CopyRow");
    in()->setCurrentCell(4, 5);
    dlg->shown.clear();
    click("Btn_PasteRow");
    EXPECT_TRUE(dlg->texts().isEmpty());
    EXPECT_EQ(dataCells(in(), 5), dataCells(in(), 2));
    EXPECT_EQ(in()->cell(2, 5), QStringLiteral("I2"));
    EXPECT_EQ(in()->cell(7, 5), QStringLiteral("0"));
    EXPECT_EQ(in()->cell(8, 5), QStringLiteral("3"));

    // Onto a used row: asked first; No keeps it, Yes overwrites.
    in()->setCurrentCell(2, 1);
    click("Btn_PasteRow");
    EXPECT_EQ(dlg->lastText(), QStringLiteral("Row Already used. Do you want to overwrite the values?"));
    EXPECT_EQ(in()->cell(2, 1), QStringLiteral("I1"));
    dlg->answers << true;
    click("Btn_PasteRow");
    EXPECT_EQ(in()->cell(2, 1), QStringLiteral("I2"));

    // Another table: the copy was not made there.
    showTab(out());
    out()->setCurrentCell(2, 3);
    dlg->shown.clear();
    click("Btn_PasteRow");
    EXPECT_EQ(dlg->texts(), QStringList(QStringLiteral("Error!!! Copy a valid row before Paste it")));
    EXPECT_EQ(out()->cell(2, 3), QString());

    // Copy in the variables grid: pasting works there, all 15 cells, and no
    // longer in the input grid.
    showTab(var());
    var()->setCurrentCell(2, 1);
    click("Btn_CopyRow");
    var()->setCurrentCell(2, 2);
    dlg->shown.clear();
    click("Btn_PasteRow");
    EXPECT_TRUE(dlg->texts().isEmpty());
    EXPECT_EQ(dataCells(var(), 2), dataCells(var(), 1));
    EXPECT_EQ(var()->cell(3, 2), QStringLiteral("V1"));
    showTab(in());
    in()->setCurrentCell(2, 9);
    click("Btn_PasteRow");
    EXPECT_EQ(dlg->lastText(), QStringLiteral("Error!!! Copy a valid row before Paste it"));
    EXPECT_EQ(in()->cell(2, 9), QString());

    // A new showing forgets where the copy was made.
    open();
    showTab(var());
    var()->setCurrentCell(2, 3);
    click("Btn_PasteRow");
    EXPECT_EQ(dlg->lastText(), QStringLiteral("Error!!! Copy a valid row before Paste it"));
    EXPECT_EQ(var()->cell(3, 3), QString());
}

TEST_F(IoLinkDialogTest, EnterJumpAndHeaderDoubleClickFollowTheOptions)
{
    open();
    showTab(var());
    dir.ctx().options.enterJumpsField = true;
    type(var(), 15, 512, QStringLiteral("m"));
    EXPECT_EQ(var()->col(), 1);
    EXPECT_EQ(var()->row(), 1);

    dir.ctx().options.doubleClickAutoSize = true;
    var()->setCell(15, 4, QStringLiteral("a much longer mnemonic than the column"));
    QHeaderView* h = var()->horizontalHeader();
    var()->scrollTo(var()->model()->index(0, 14));
    QTest::mouseDClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(14) + 10, 5));
    EXPECT_EQ(var()->colWidth(15), var()->textWidth(QStringLiteral("a much longer mnemonic than the column")));
}

// A cleared Index in the middle: the rows behind it would be lost by the
// save, so OK names them and writes nothing.
TEST_F(IoLinkDialogTest, RowsBehindAClearedIndexRefuseTheSave)
{
    QByteArray xml(kBaseline);
    // Each on bits of its own, so that the save is clean once the Index is back.
    const auto own = [](int index, const char* name, int byte) {
        return variableRow(index, name)
            .replace("PositionRead=\"3\"", "PositionRead=\"" + QByteArray::number(byte) + '"')
            .replace("PositionWrite=\"1\"", "PositionWrite=\"" + QByteArray::number(byte) + '"');
    };
    xml.replace("</Variables>", own(101, "V2", 4) + own(102, "V3", 5) + own(103, "V4", 6) + "</Variables>");
    writeFile(xml);
    open();
    type(var(), 2, 2, QString());
    click("Btn_OK");
    ASSERT_EQ(dlg->shown.size(), 1);
    EXPECT_EQ(dlg->shown[0].kind, QStringLiteral("error"));
    const QList<ProjectRules::Finding> findings = ProjectRules::check(gridTables(), dir.ctx().strings);
    const QList<ProjectRules::Finding> errors = ProjectRules::ofSeverity(findings, ProjectRules::Severity::Error);
    QList<int> named;
    for (const ProjectRules::Finding& f : errors)
        if (f.table == ProjectRules::Table::Variables)
            named << f.row;
    // One finding, on the row that ends the table, naming every row the save
    // would drop: the cleared row itself and the two behind it.
    EXPECT_EQ(named, QList<int>({2}));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].message.endsWith(QLatin1String("the filled rows 2-4"))) << errors[0].message.toStdString();
    EXPECT_EQ(dlg->lastText(), (QStringList {kRefusalHeading} + findingLines(errors, dir.ctx().strings)).join('\n'));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(file(), xml);
    EXPECT_EQ(var()->cell(3, 3), QStringLiteral("V3"));
    EXPECT_EQ(var()->cell(3, 4), QStringLiteral("V4"));

    // The Index back: all four rows are written.
    type(var(), 2, 2, QStringLiteral("101"));
    dlg->shown.clear();
    click("Btn_OK");
    EXPECT_TRUE(dlg->texts().isEmpty()) << dlg->lastText().toStdString();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(file(), xml);
}

// Findings that do not forbid the save are the user's call: No keeps the
// window and the data, Yes saves.
TEST_F(IoLinkDialogTest, RuleWarningsAskBeforeSaving)
{
    QByteArray xml(kBaseline);
    // A second variable on V1's bits: a warning, not an error.
    xml.replace("</Variables>", variableRow(101, "Twin") + "</Variables>");
    writeFile(xml);
    for (bool saveAnyway : {false, true}) {
        SCOPED_TRACE(saveAnyway ? "Yes" : "No");
        dlg->shown.clear();
        dlg->answers = {saveAnyway};
        open();
        type(var(), 14, 2, QStringLiteral("kept"));
        click("Btn_OK");
        const QList<ProjectRules::Finding> findings = ProjectRules::check(gridTables(), dir.ctx().strings);
        ASSERT_FALSE(findings.isEmpty());
        ASSERT_FALSE(ProjectRules::hasErrors(findings));
        ASSERT_EQ(dlg->shown.size(), 1);
        EXPECT_EQ(dlg->shown[0].kind, QStringLiteral("question"));
        EXPECT_EQ(dlg->lastText(), findingLines(findings, dir.ctx().strings).join('\n') + "\n\nSave anyway?");
        EXPECT_EQ(w->isVisible(), !saveAnyway);
        EXPECT_EQ(var()->cell(14, 2), QStringLiteral("kept"));
        EXPECT_EQ(file().contains("Description=\"kept\""), saveAnyway);
        w->hide();
    }
}

// More rows than the window shows: it says so on opening, keeps the rows it
// cannot show, and OK refuses to save rather than drop them.
TEST_F(IoLinkDialogTest, TableLongerThanTheWindowIsNamedAndNeverCut)
{
    struct Case {
        int variables, input, output;
        const char* grid;
        const char* warning;
    };
    const Case cases[] = {
        {0, 600, 0, "ACG_ProcessData_In",
         "[Process Data - Input] The file holds 600 rows in this table; the window shows the first 512. OK refuses "
         "to save until the file holds no more than 512 rows."},
        {0, 0, 513, "ACG_ProcessData_Out",
         "[Process Data - Output] The file holds 513 rows in this table; the window shows the first 512. OK refuses "
         "to save until the file holds no more than 512 rows."},
        {600, 0, 0, "ACG_Variable",
         "[Variables] The file holds 600 rows in this table; the window shows the first 512. OK refuses to save "
         "until the file holds no more than 512 rows."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grid);
        const QByteArray xml = documentWithRows(c.variables, c.input, c.output);
        writeFile(xml);
        dlg->shown.clear();
        open();
        ASSERT_EQ(dlg->shown.size(), 1);
        EXPECT_EQ(dlg->shown[0].kind, QStringLiteral("warning"));
        EXPECT_EQ(dlg->lastText(), QString::fromUtf8(c.warning));
        Grid* g = G(c.grid);
        EXPECT_EQ(g->rowCount(), 513);
        EXPECT_FALSE(g->cell(2, 512).isEmpty());

        // An edit in the rows shown, then OK: refused by the rules, which see
        // the hidden rows too (every error of the stored file is named).
        type(g, g == var() ? 14 : 9, 1, QStringLiteral("edited"));
        dlg->shown.clear();
        click("Btn_OK");
        ASSERT_EQ(dlg->shown.size(), 1);
        EXPECT_EQ(dlg->shown[0].kind, QStringLiteral("error"));
        const QList<ProjectRules::Finding> stored =
            ProjectRules::ofSeverity(ProjectRules::checkFile(dir.ctx().project.ioLinkSlaveFile(), dir.ctx().strings),
                                     ProjectRules::Severity::Error);
        ASSERT_FALSE(stored.isEmpty());
        EXPECT_TRUE(dlg->lastText().startsWith(kRefusalHeading + '\n'));
        for (const QString& line : findingLines(stored, dir.ctx().strings))
            EXPECT_TRUE(dlg->lastText().contains(line)) << line.toStdString();
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(file(), xml);

        dlg->answers << true;  // discard the edit
        click("Btn_Cancel");
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(file(), xml);
    }
}

// Esc in a cell editor ends that edit only: the window stays, the cell keeps
// its text, and nothing counts as edited.
TEST_F(IoLinkDialogTest, EscapeInACellEndsOnlyThatEdit)
{
    writeFile(kBaseline);
    open();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    showTab(var());
    for (int col : {3, 4}) {  // a text cell and a drop-down
        SCOPED_TRACE(col);
        const QString before = var()->cell(col, 1);
        var()->setCurrentCell(col, 1);
        var()->setFocus();
        press(Qt::Key_F2);
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, var());
        ASSERT_EQ(editor, var()->indexWidget(var()->currentIndex()));
        if (qobject_cast<QComboBox*>(editor)) {
            press(Qt::Key_Down);
            EXPECT_EQ(qobject_cast<QComboBox*>(editor)->currentText(), QStringLiteral("Write Only"));
        } else {
            press(Qt::Key_End);
            press(Qt::Key_Z);
        }
        press(Qt::Key_Escape);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(var()->cell(col, 1), before);
        EXPECT_EQ(var()->indexWidget(var()->currentIndex()), nullptr);
        EXPECT_EQ(QApplication::focusWidget(), var());
    }
    EXPECT_TRUE(dlg->shown.isEmpty());

    // Esc in the grid itself closes the window, at once: nothing was edited.
    press(Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->result(), QDialog::Rejected);
    EXPECT_TRUE(dlg->shown.isEmpty());
}

// Unsaved edits are dropped only when the user says so, whichever way the
// window is closed; a window without edits closes at once.
TEST_F(IoLinkDialogTest, ClosingWithEditsAsksBeforeDiscarding)
{
    writeFile(kBaseline);
    enum class Edit { None, Cell, CheckBox, RowInserted };
    enum class Close { Cancel, Escape, CloseBox };
    struct Case {
        const char* name;
        Edit edit;
        Close close;
        bool answer;  // to the question, when asked
    };
    const Case cases[] = {
        {"no edit, Cancel", Edit::None, Close::Cancel, false},
        {"no edit, Esc", Edit::None, Close::Escape, false},
        {"no edit, close box", Edit::None, Close::CloseBox, false},
        {"cell, Cancel, No", Edit::Cell, Close::Cancel, false},
        {"cell, Cancel, Yes", Edit::Cell, Close::Cancel, true},
        {"check box, Esc, No", Edit::CheckBox, Close::Escape, false},
        {"check box, Esc, Yes", Edit::CheckBox, Close::Escape, true},
        {"row inserted, close box, No", Edit::RowInserted, Close::CloseBox, false},
        {"row inserted, close box, Yes", Edit::RowInserted, Close::CloseBox, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dlg->shown.clear();
        dlg->answers = {c.answer};
        open();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        switch (c.edit) {
        case Edit::None:
            break;
        case Edit::Cell:
            type(var(), 3, 1, QStringLiteral("renamed"));
            break;
        case Edit::CheckBox:
            clickCheck(out(), 1);
            break;
        case Edit::RowInserted:
            showTab(in());
            in()->setCurrentCell(2, 1);
            click("Btn_InsRow");
            break;
        }
        switch (c.close) {
        case Close::Cancel:
            click("Btn_Cancel");
            break;
        case Close::Escape:
            showTab(var());
            var()->setFocus();
            press(Qt::Key_Escape);
            break;
        case Close::CloseBox:
            w->close();
            break;
        }
        const bool edited = c.edit != Edit::None;
        EXPECT_EQ(dlg->texts(), edited ? QStringList(kDiscardQuestion) : QStringList());
        EXPECT_EQ(dlg->shown.value(0).kind, edited ? QStringLiteral("question") : QString());
        EXPECT_EQ(w->isVisible(), edited && !c.answer);
        EXPECT_EQ(file(), QByteArray(kBaseline));
        if (w->isVisible()) {
            // No: the edit is still there.
            EXPECT_EQ(var()->cell(3, 1), c.edit == Edit::Cell ? "renamed" : "V1");
            EXPECT_EQ(out()->cell(1, 1), c.edit == Edit::CheckBox ? "N" : "Y");
            EXPECT_EQ(in()->cell(2, 1), c.edit == Edit::RowInserted ? "" : "I1");
            dlg->answers = {true};
            click("Btn_Cancel");
            ASSERT_FALSE(w->isVisible());
        }
        // The next showing starts from the file, with nothing to discard.
        dlg->shown.clear();
        open();
        EXPECT_EQ(var()->cell(3, 1), QStringLiteral("V1"));
        EXPECT_EQ(out()->cell(1, 1), QStringLiteral("Y"));
        EXPECT_EQ(in()->cell(2, 1), QStringLiteral("I1"));
        click("Btn_Cancel");
        EXPECT_FALSE(w->isVisible());
        EXPECT_TRUE(dlg->shown.isEmpty());
    }
}

// A window of its own: it can be maximised and resized, the tables grow with
// it, and its size goes into the settings file when it closes.
TEST_F(IoLinkDialogTest, WindowIsResizableAndRemembersItsSize)
{
    dir.ctx().options.ioLinkWindowSize = QSize(780, 450);
    open();
    EXPECT_TRUE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(w->minimumSize(), QSize(760, 400));
    EXPECT_EQ(w->size(), QSize(780, 450));
    const int rowsBefore = in()->rowAt(in()->viewport()->height() - 1);
    w->resize(790, 580);
    QApplication::processEvents();
    EXPECT_GT(in()->rowAt(in()->viewport()->height() - 1), rowsBefore + 4);
    click("Btn_Cancel");
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(dir.ctx().options.ioLinkWindowSize, QSize(790, 580));
    Settings::write(dir.ctx());
    EXPECT_EQ(dir.read(QStringLiteral("Kelvan.xml")),
              QByteArray("<Conf_Settings><lastproj><projectname>P</projectname></lastproj><lastipadd><ipaddress>"
                         "192.168.2.205</ipaddress></lastipadd><lastlang><language>English</language></lastlang>"
                         "<lastinternet><enable_internet>0</enable_internet><enable_update>0</enable_update>"
                         "<enable_jump_field_tables>0</enable_jump_field_tables><Double_Click_Auto_Size>0"
                         "</Double_Click_Auto_Size></lastinternet><lastwindow><IOLinkWindowWidth>790"
                         "</IOLinkWindowWidth><IOLinkWindowHeight>580</IOLinkWindowHeight></lastwindow>"
                         "</Conf_Settings>"));

    // Read back at the next start; the next showing takes it.
    dir.ctx().options.ioLinkWindowSize = QSize();
    Settings::read(dir.ctx());
    open();
    EXPECT_EQ(w->size(), QSize(790, 580));
    // Never smaller than the window's minimum.
    click("Btn_Cancel");
    dir.ctx().options.ioLinkWindowSize = QSize(300, 100);
    open();
    EXPECT_EQ(w->size(), QSize(760, 400));
}

// Position and Start Bit are computed: Tab, Shift+Tab, Tab out of a cell
// editor and the Enter jump pass over them.
TEST_F(IoLinkDialogTest, TabSkipsPositionAndStartBit)
{
    writeFile(kBaseline);
    open();
    focus(out());
    out()->setCurrentCell(6, 1);
    key(out(), Qt::Key_Tab);
    EXPECT_EQ(out()->col(), 9);
    key(out(), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(out()->col(), 6);

    // Typing in Unit Code and leaving with Tab opens Description.
    out()->edit(out()->currentIndex());
    // The unit code picker takes typing in its line edit.
    auto* picker = qobject_cast<QComboBox*>(out()->indexWidget(out()->currentIndex()));
    ASSERT_NE(picker, nullptr);
    QLineEdit* edit = picker->lineEdit();
    ASSERT_NE(edit, nullptr);
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("1001"));
    QTest::keyClick(edit, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(out()->cell(6, 1), QStringLiteral("1001"));
    EXPECT_EQ(out()->col(), 9);
    EXPECT_NE(out()->indexWidget(out()->currentIndex()), nullptr);
    QTest::keyClick(out()->indexWidget(out()->currentIndex()), Qt::Key_Escape);
    QApplication::processEvents();

    dir.ctx().options.enterJumpsField = true;
    focus(in());
    in()->setCurrentCell(6, 2);
    key(in(), Qt::Key_Return);
    EXPECT_EQ(in()->col(), 9);
    EXPECT_EQ(in()->row(), 2);
}

// Blocks go to and come from the clipboard as tab-separated text.
TEST_F(IoLinkDialogTest, BlockCopyPasteAndDeleteThroughKeys)
{
    writeFile(kBaseline);
    open();
    focus(in());
    selectBlock(in(), 2, 1, 2, 3);
    key(in(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard(), QStringLiteral("I1\t3\nI2\t8\nI3\t6"));

    // Onto empty rows: no question, and the new items are packed behind.
    in()->setCurrentCell(2, 5);
    key(in(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(dlg->shown.isEmpty()) << dlg->lastText().toStdString();
    EXPECT_EQ(in()->cell(2, 7), QStringLiteral("I3"));
    EXPECT_EQ(positionsOf(in(), 7), QStringList({"0/0", "0/3", "1/3", "/", "2/1", "2/4", "3/4"}));

    // Over filled cells: asked first; No leaves them, Yes writes.
    for (bool answer : {false, true}) {
        dlg->answers = {answer};
        in()->setCurrentCell(2, 2);
        key(in(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(dlg->lastText(),
                  QStringLiteral("Some of the cells to paste over are not empty. Do you want to overwrite them?"));
        EXPECT_EQ(dlg->shown.last().kind, QStringLiteral("question"));
        EXPECT_EQ(in()->cell(2, 2), answer ? QStringLiteral("I1") : QStringLiteral("I2"));
        EXPECT_EQ(in()->cell(3, 4), answer ? QStringLiteral("6") : QString());
    }
    EXPECT_EQ(positionsOf(in(), 4), QStringList({"0/0", "0/3", "0/6", "1/6"}));

    // From a spreadsheet: CR-LF, a trailing line end, check boxes as words;
    // the computed columns keep the packing, the values after them stay in
    // their own columns.
    dlg->shown.clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("no\tS1\t4\t1\t0\t1000\t99\t99\tdesc\r\nyes\tS2\t4\r\n"));
    in()->setCurrentCell(1, 10);
    key(in(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(dlg->shown.isEmpty()) << dlg->lastText().toStdString();
    EXPECT_EQ(dataCells(in(), 10), QStringList({"N", "S1", "4", "1", "0", "1000", "", "", "desc", ""}));
    EXPECT_EQ(dataCells(in(), 11), QStringList({"Y", "S2", "4", "", "", "", "4", "5", "", ""}));

    // A word a check box does not take: the cell stays, the user is told.
    QGuiApplication::clipboard()->setText(QStringLiteral("maybe\tS3"));
    in()->setCurrentCell(1, 12);
    key(in(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(dlg->texts(), QStringList(QStringLiteral(
                                "Pasted values left out because their list or check box does not take them: 1")));
    EXPECT_EQ(dlg->shown.last().kind, QStringLiteral("warning"));
    EXPECT_EQ(in()->cell(1, 12), QStringLiteral("Y"));
    EXPECT_EQ(in()->cell(2, 12), QStringLiteral("S3"));

    // Del empties the selected text cells; check boxes stay; repacked.
    selectBlock(in(), 1, 10, 3, 2);
    key(in(), Qt::Key_Delete);
    EXPECT_EQ(dataCells(in(), 10).mid(0, 3), QStringList({"N", "", ""}));
    EXPECT_EQ(dataCells(in(), 11).mid(0, 3), QStringList({"Y", "", ""}));
    EXPECT_EQ(in()->cell(4, 10), QStringLiteral("1"));
}

// More rows than remain below the current cell, more columns than remain
// to the right: the rest is dropped.
TEST_F(IoLinkDialogTest, PasteIsClippedAtTheTableEnd)
{
    open();
    focus(var());
    QStringList lines;
    for (int i = 1; i <= 6; ++i)
        lines << QStringLiteral("d%1\tm%1\tbeyond").arg(i);
    QGuiApplication::clipboard()->setText(lines.join('\n') + '\n');
    var()->setCurrentCell(14, 510);
    key(var(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(dlg->shown.isEmpty()) << dlg->lastText().toStdString();
    EXPECT_EQ(var()->cell(14, 510), QStringLiteral("d1"));
    EXPECT_EQ(var()->cell(15, 512), QStringLiteral("m3"));
    EXPECT_EQ(var()->cell(14, 509), QString());
    EXPECT_EQ(var()->cell(2, 1), QString());
}

// One value over a selected column fills each cell, a cell holding a line
// end comes in whole, and Ctrl+Z takes the whole paste back in one step.
TEST_F(IoLinkDialogTest, PasteFillsTheSelectionAndUndoesAsOneStep)
{
    open();
    focus(var());
    QGuiApplication::clipboard()->setText(QStringLiteral("shared\n"));
    selectBlock(var(), 14, 3, 1, 3);
    key(var(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(dlg->shown.isEmpty()) << dlg->lastText().toStdString();
    for (int row = 3; row <= 5; ++row)
        EXPECT_EQ(var()->cell(14, row), QStringLiteral("shared")) << row;
    EXPECT_EQ(var()->cell(14, 6), QString());

    QGuiApplication::clipboard()->setText(QStringLiteral("\"two\nlines\"\tm\r\n"));
    var()->setCurrentCell(14, 7);
    key(var(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(var()->cell(14, 7), QStringLiteral("two\nlines"));
    EXPECT_EQ(var()->cell(15, 7), QStringLiteral("m"));

    key(var(), Qt::Key_Z, Qt::ControlModifier);
    key(var(), Qt::Key_Z, Qt::ControlModifier);
    for (int row = 3; row <= 7; ++row)
        EXPECT_EQ(var()->cell(14, row), QString()) << row;
}

// Ctrl+Z and Ctrl+Y (or Ctrl+Shift+Z) on every table, each typed edit
// one step; a Length edit and the packing it causes are one step too.
TEST_F(IoLinkDialogTest, UndoAndRedoThroughKeys)
{
    writeFile(kBaseline);
    open();
    struct Case {
        const char* grid;
        int col, row;
        const char* text;
    };
    const Case cases[] = {
        {"ACG_Variable", 3, 1, "renamed"},
        {"ACG_Variable", 4, 1, "Write Only"},
        {"ACG_ProcessData_Out", 9, 1, "described"},
        {"ACG_ProcessData_In", 3, 1, "8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grid + std::string(" ") + c.text);
        Grid* g = G(c.grid);
        const QList<QStringList> before = g->model()->dataRows();
        type(g, c.col, c.row, QString::fromUtf8(c.text));
        const QList<QStringList> after = g->model()->dataRows();
        ASSERT_NE(after, before);
        focus(g);
        key(g, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(g->model()->dataRows(), before);
        key(g, Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(g->model()->dataRows(), after);
        key(g, Qt::Key_Z, Qt::ControlModifier);
        key(g, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(g->model()->dataRows(), after);
    }
    EXPECT_EQ(positionsOf(in(), 3), QStringList({"0/0", "1/0", "2/0"}));
    key(in(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(in()->cell(3, 1), QStringLiteral("3"));
    EXPECT_EQ(positionsOf(in(), 3), QStringList({"0/0", "0/3", "1/3"}));

    // Check box, row buttons, Del and paste: one step each, undone in
    // reverse order; an undo shows the table it changes.
    clickCheck(out(), 1);
    showTab(in());
    in()->setCurrentCell(2, 2);
    click("Btn_InsRow");
    focus(in());
    in()->setCurrentCell(2, 1);
    key(in(), Qt::Key_Delete);
    EXPECT_EQ(in()->cell(2, 1), QString());
    EXPECT_EQ(in()->cell(2, 3), QStringLiteral("I2"));
    key(in(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(in()->cell(2, 1), QStringLiteral("I1"));
    key(in(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(in()->cell(2, 2), QStringLiteral("I2"));
    EXPECT_EQ(out()->cell(1, 1), QStringLiteral("N"));
    key(in(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(out()->cell(1, 1), QStringLiteral("Y"));
    EXPECT_EQ(w->findChild<QTabWidget*>(QStringLiteral("PC_ProcessData"))->currentWidget()->objectName(),
              QStringLiteral("TS_PD_Output"));
}

// Whether Cancel asks follows the history: undone back to the loaded state,
// nothing is lost.
TEST_F(IoLinkDialogTest, UndoneEditsLeaveNothingToDiscard)
{
    writeFile(kBaseline);
    open();
    type(var(), 3, 1, QStringLiteral("renamed"));
    focus(var());
    key(var(), Qt::Key_Z, Qt::ControlModifier);
    click("Btn_Cancel");
    EXPECT_TRUE(dlg->shown.isEmpty());
    EXPECT_FALSE(w->isVisible());

    open();
    type(var(), 3, 1, QStringLiteral("renamed"));
    focus(var());
    key(var(), Qt::Key_Z, Qt::ControlModifier);
    key(var(), Qt::Key_Y, Qt::ControlModifier);
    click("Btn_Cancel");
    EXPECT_EQ(dlg->texts(), QStringList(kDiscardQuestion));
    EXPECT_TRUE(w->isVisible());
}

// A failing cell is marked as soon as the edit is taken, and OK goes to it.
TEST_F(IoLinkDialogTest, FailingCellIsMarkedAndOkSelectsIt)
{
    writeFile(kBaseline);
    open();
    const QModelIndex unitCode = out()->model()->index(0, 5);
    EXPECT_EQ(unitCode.data(Qt::BackgroundRole).value<QColor>(), QColor(0xA8, 0xFF, 0xA8));
    type(out(), 6, 1, QStringLiteral("999"));
    const QString message =
        QStringLiteral("Error row 1!! [Process Data Output] Unit Code must be between 1000 and 65535");
    EXPECT_EQ(unitCode.data(Qt::BackgroundRole).value<QColor>(), QColor(0xFF, 0x9C, 0x9C));
    EXPECT_EQ(unitCode.data(Qt::ToolTipRole).toString(), message);

    showTab(var());
    click("Btn_OK");
    EXPECT_EQ(dlg->texts(), QStringList(message));
    EXPECT_EQ(w->findChild<QTabWidget*>(QStringLiteral("PC_Main"))->currentWidget()->objectName(),
              QStringLiteral("TS_ProcessData"));
    EXPECT_EQ(w->findChild<QTabWidget*>(QStringLiteral("PC_ProcessData"))->currentWidget()->objectName(),
              QStringLiteral("TS_PD_Output"));
    EXPECT_EQ(out()->col(), 6);
    EXPECT_EQ(out()->row(), 1);

    focus(out());
    key(out(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(unitCode.data(Qt::BackgroundRole).value<QColor>(), QColor(0xA8, 0xFF, 0xA8));
    EXPECT_FALSE(unitCode.data(Qt::ToolTipRole).isValid());
}

// The rules' findings under the tables, refreshed by each edit; a double
// click goes to the finding's cell.
TEST_F(IoLinkDialogTest, FindingsListFollowsTheEditsAndLeadsToTheCell)
{
    QByteArray xml(kBaseline);
    xml.replace("</Variables>", variableRow(101, "Twin") + "</Variables>");
    writeFile(xml);
    open();
    auto* list = w->findChild<QTreeWidget*>(QStringLiteral("List_Findings"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->headerItem()->text(0), QStringLiteral("Severity"));
    const QList<ProjectRules::Finding> findings = ProjectRules::check(gridTables(), dir.ctx().strings);
    ASSERT_EQ(list->topLevelItemCount(), findings.size());
    ASSERT_FALSE(findings.isEmpty());
    const ProjectRules::Finding& f = findings.first();
    ASSERT_EQ(f.severity, ProjectRules::Severity::Warning);
    ASSERT_EQ(f.row, 2);
    ASSERT_GT(f.column, 0);
    QTreeWidgetItem* item = list->topLevelItem(0);
    EXPECT_EQ(QStringList({item->text(0), item->text(1), item->text(2), item->text(3)}),
              QStringList({"Warning", "Variables", "2", f.message}));
    EXPECT_EQ(var()->model()->index(1, f.column - 1).data(Qt::BackgroundRole).value<QColor>(),
              QColor(0xFF, 0xC8, 0x50));

    showTab(in());
    var()->setCurrentCell(2, 1);
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    QApplication::processEvents();
    EXPECT_EQ(w->findChild<QTabWidget*>(QStringLiteral("PC_Main"))->currentWidget()->objectName(),
              QStringLiteral("TS_Variables"));
    EXPECT_EQ(var()->row(), 2);
    EXPECT_EQ(var()->col(), f.column);

    // The twin moved to bits of its own: nothing left to find.
    type(var(), 10, 2, QStringLiteral("4"));
    type(var(), 12, 2, QStringLiteral("2"));
    EXPECT_EQ(list->topLevelItemCount(), 0);
}

// The table's menu: right click or the menu key, the row operations of the
// buttons, then the cell operations with their keys.
TEST_F(IoLinkDialogTest, TableMenuOffersTheOperationsWithTheirKeys)
{
    writeFile(kBaseline);
    open();
    auto* menu = w->findChild<QMenu*>(QStringLiteral("Menu_Table"));
    ASSERT_NE(menu, nullptr);
    QStringList shown;
    for (QAction* a : menu->actions())
        if (!a->isSeparator())
            shown << a->text() + QLatin1Char('|') + QKeySequence::listToString(a->shortcuts());
    EXPECT_EQ(shown, QStringList({"Insert Row|", "Delete Row|", "Copy Row|", "Paste Row|", "Copy|Ctrl+C",
                                  "Paste|Ctrl+V", "Clear Cells|Del", "Undo|Ctrl+Z", "Redo|Ctrl+Y; Ctrl+Shift+Z",
                                  "Next Free Position|Ctrl+F", "Import CSV...|", "Export CSV...|"}));
    for (QAction* a : menu->actions())
        EXPECT_TRUE(a->isSeparator() || a->isShortcutVisibleInContextMenu()) << a->text().toStdString();

    // A right click on row 2 opens it there; Insert Row acts on that row.
    focus(in());
    in()->setCurrentCell(2, 1);
    // Through the window, as the window system delivers it.
    const QPoint cell = in()->visualRect(in()->model()->index(1, 1)).center();
    QTest::mouseClick(w->windowHandle(), Qt::RightButton, {}, in()->viewport()->mapTo(w.get(), cell));
    QApplication::processEvents();
    ASSERT_TRUE(menu->isVisible());
    EXPECT_EQ(in()->row(), 2);
    QAction* insert = w->findChild<QAction*>(QStringLiteral("Act_InsRow"));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(insert).center());
    QApplication::processEvents();
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(in()->cell(2, 2), QString());
    EXPECT_EQ(in()->cell(2, 3), QStringLiteral("I2"));

    focus(in());
    key(in(), Qt::Key_Menu);
    EXPECT_TRUE(menu->isVisible());
    menu->hide();
}

}  // namespace
