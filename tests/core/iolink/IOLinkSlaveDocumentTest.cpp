/*
 * Tests how the tables are stored in IOLink_Slave.xml and read back. composeIOLinkSlave turns the
 * tables into the exact bytes of the document, and writeIOLinkSlave puts them in the file.
 * readIOLinkSlave parses a file into a raw form, and windowTablesFromRaw turns that into grid
 * tables of kIOLinkGridRows rows, filling cells the window's way. The fixture holds the values the
 * writer must keep as typed, escape, or leave out.
 */
#include "core/iolink/IOLinkSlaveDocument.h"
#include "platform/Errors.h"
#include "support/TempExeDir.h"

#include "support/QtPrint.h"
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Builds a row from UTF-8 literals, one cell per literal.
QStringList row(std::initializer_list<const char*> cells)
{
    QStringList r;
    for (const char* c : cells)
        r << QString::fromUtf8(c);
    return r;
}

// All three tables; a disabled variable with Index "0" and no name; a blank
// Index ends the variables (the row after it is dropped); markup characters
// and quotes in the texts; values written as typed (blanks kept).
IOLinkSlaveTables fixture()
{
    IOLinkSlaveTables t;
    // Row 2 is disabled yet still written, since its Index 0 is not blank. Row 3's Index of two
    // blanks ends the list, so it and row 4 are left out of the document.
    t.variables << row({"Y", "100", "Temp & \"Room\"", "Read Only", "16", "0,5", "-10", "1001", "25", "4", "0", "4",
                        "0", "<b>desc</b>", "it's"})
                << row({"N", "0", "", "Write Only", "", "", "", "", "", "", "", "", "", "", ""})
                << row({"Y", "  ", "Lost", "Read Write", "8", "1", "0", "1000", "0", "5", "0", "5", "0", "", ""})
                << row({"Y", "200", "Also lost", "Read Write", "8", "1", "0", "1000", "0", "5", "0", "5", "0", "", ""});
    // Input row 2's Enable "n" and Length " 3 " are written as typed. Row 3 has no Length, so it
    // and the row after it are not written.
    t.input << row({"Y", "In1", "8", "1", "0", "1000", "0", "0", "a>b", "m1"})
            << row({"n", "In2", " 3 ", "1.5", "0", "1000", "1", "0", "", ""})
            << row({"Y", "In3", "", "", "", "", "", "", "", ""})
            << row({"Y", "After", "8", "", "", "", "", "", "", ""});
    t.output << row({"Y", "Out1", "16", "1", "0", "1000", "0", "0", "", ""});
    return t;
}

// &, ", < and > become entities while the apostrophe stays as is. Every written row gets every
// attribute, empty ones too, and the version comment follows the root element.
const char* const kExpected =
    "<IOLinkSlave><Variables>"
    "<row Enable=\"Y\" Index=\"100\" Name=\"Temp &amp; &quot;Room&quot;\" Access=\"Read Only\" Length=\"16\""
    " Gradient=\"0,5\" Offset=\"-10\" UnitCode=\"1001\" DefaultValue=\"25\" PositionRead=\"4\" StartBitRead=\"0\""
    " PositionWrite=\"4\" StartBitWrite=\"0\" Description=\"&lt;b&gt;desc&lt;/b&gt;\" Mnemonic=\"it's\"/>"
    "<row Enable=\"N\" Index=\"0\" Name=\"\" Access=\"Write Only\" Length=\"\" Gradient=\"\" Offset=\"\" UnitCode=\"\""
    " DefaultValue=\"\" PositionRead=\"\" StartBitRead=\"\" PositionWrite=\"\" StartBitWrite=\"\" Description=\"\""
    " Mnemonic=\"\"/>"
    "</Variables><Process_Data><Process_Data_Input>"
    "<row Enable=\"Y\" Name=\"In1\" Length=\"8\" Gradient=\"1\" Offset=\"0\" UnitCode=\"1000\" Position=\"0\""
    " StartBit=\"0\" Description=\"a&gt;b\" Mnemonic=\"m1\"/>"
    "<row Enable=\"n\" Name=\"In2\" Length=\" 3 \" Gradient=\"1.5\" Offset=\"0\" UnitCode=\"1000\" Position=\"1\""
    " StartBit=\"0\" Description=\"\" Mnemonic=\"\"/>"
    "</Process_Data_Input><Process_Data_Output>"
    "<row Enable=\"Y\" Name=\"Out1\" Length=\"16\" Gradient=\"1\" Offset=\"0\" UnitCode=\"1000\" Position=\"0\""
    " StartBit=\"0\" Description=\"\" Mnemonic=\"\"/>"
    "</Process_Data_Output></Process_Data></IOLinkSlave><!--SW_VERSION = 1.000-->";

TEST(IOLinkSlaveWriter, WritesTheDocumentByteForByte)
{
    EXPECT_EQ(composeIOLinkSlave(fixture()).toStdString(), std::string(kExpected));
}

TEST(IOLinkSlaveWriter, EmptyTablesAreWrittenAsEmptyContainers)
{
    // The empty grid's rows end each list at once, so each container is written in its
    // self-closing form with no rows.
    EXPECT_EQ(composeIOLinkSlave(emptyIOLinkSlaveTables()),
              QByteArray("<IOLinkSlave><Variables/><Process_Data><Process_Data_Input/><Process_Data_Output/>"
                         "</Process_Data></IOLinkSlave><!--SW_VERSION = 1.000-->"));
}

TEST(IOLinkSlaveWriter, ReplacesTheFileAndReadsBackTheSameTexts)
{
    TempExeDir dir;
    const QString path = dir.file(QStringLiteral("IOLink_Slave.xml"));
    dir.write(QStringLiteral("IOLink_Slave.xml"), "<?xml version=\"1.0\"?><old/>");
    writeIOLinkSlave(path, fixture());
    EXPECT_EQ(dir.read(QStringLiteral("IOLink_Slave.xml")).toStdString(), std::string(kExpected));

    // Reading back gives the grid's full row count. Rows past those stored equal the empty grid's
    // rows, so the dropped variables row 3 and input row 3 do not come back.
    const IOLinkSlaveTables t = windowTablesFromRaw(readIOLinkSlave(path));
    ASSERT_EQ(t.variables.size(), kIOLinkGridRows);
    EXPECT_EQ(t.variables[0], fixture().variables[0]);
    EXPECT_EQ(t.variables[1], fixture().variables[1]);
    EXPECT_EQ(t.variables[2], emptyIOLinkSlaveTables().variables[2]);
    EXPECT_EQ(t.input[0], fixture().input[0]);
    EXPECT_EQ(t.input[1], fixture().input[1]);
    EXPECT_EQ(t.input[2], emptyIOLinkSlaveTables().input[2]);
    EXPECT_EQ(t.output[0], fixture().output[0]);
}

TEST(IOLinkSlaveWriter, SaveIntoAMissingFolderThrows)
{
    TempExeDir dir;
    // A path in a folder that does not exist makes the writer throw FileError.
    EXPECT_THROW(writeIOLinkSlave(dir.file(QStringLiteral("missing/IOLink_Slave.xml")), fixture()), FileError);
}

// The window's reading rules over what the reader keeps apart.
struct ReadCase {
    const char* name;
    const char* file;
    int variableRow;  // 0-based row to look at in the variables
    QStringList expectedRow;
};

QStringList empty15(const char* enable = "Y")
{
    // Fifteen cells, the variables' column count, all empty except the Enable.
    QStringList r(15);
    r[0] = QString::fromUtf8(enable);
    return r;
}

TEST(IOLinkSlaveReader, AppliesTheWindowRules)
{
    QStringList noEnable = empty15();
    noEnable[VarIndex] = QStringLiteral("70");
    QStringList wrongAccess = empty15("N");
    wrongAccess[VarIndex] = QStringLiteral("61");
    QStringList padded = empty15("y ");
    padded[VarAccess] = QStringLiteral("Read Write");
    // A row without Enable reads as Y, and an Access that differs in case or has a leading blank
    // reads as empty; other values keep their blanks and case. A comment node takes a row of
    // defaults, so the real row is the second one, while whitespace between rows takes none. In
    // the last two cases the Enable N row never reaches the table, so row 1 stays the empty
    // default.
    const ReadCase cases[] = {
        {"missing Enable is Y", "<IOLinkSlave><Variables><row Index=\"70\"/></Variables></IOLinkSlave>", 0, noEnable},
        {"Access in another case is empty",
         "<IOLinkSlave><Variables><row Enable=\"N\" Index=\"61\" Access=\"read only\"/></Variables></IOLinkSlave>", 0,
         wrongAccess},
        {"Access with a leading blank is empty",
         "<IOLinkSlave><Variables><row Enable=\"N\" Index=\"61\" Access=\" Read Only\"/></Variables></IOLinkSlave>", 0,
         wrongAccess},
        {"values kept as written",
         "<IOLinkSlave><Variables><row Enable=\"y \" Access=\"Read Write\"/></Variables></IOLinkSlave>", 0, padded},
        {"a comment child fills its row with defaults",
         "<IOLinkSlave><Variables><!--x--><row Index=\"70\"/></Variables></IOLinkSlave>", 1, noEnable},
        {"line breaks and indentation between rows are not rows",
         "<IOLinkSlave>\n  <Variables>\n    <row Enable=\"N\"/>\n    <row Index=\"70\"/>\n  </Variables>\n"
         "</IOLinkSlave>\n",
         1, noEnable},
        {"the root's name is not checked", "<Other><Variables><row Index=\"70\"/></Variables></Other>", 0, noEnable},
        {"a declaration first fills nothing",
         "<?xml version=\"1.0\"?><IOLinkSlave><Variables><row Enable=\"N\"/></Variables></IOLinkSlave>", 0, empty15()},
        {"a comment first fills nothing",
         "<!--c--><IOLinkSlave><Variables><row Enable=\"N\"/></Variables></IOLinkSlave>", 0, empty15()},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempExeDir dir;
        dir.write(QStringLiteral("f.xml"), c.file);
        const IOLinkSlaveTables t = windowTablesFromRaw(readIOLinkSlave(dir.file(QStringLiteral("f.xml"))));
        EXPECT_EQ(t.variables[c.variableRow], c.expectedRow);
        // None of these files has process data, so the input table must stay the empty grid.
        EXPECT_EQ(t.input, emptyIOLinkSlaveTables().input);
    }
}

TEST(IOLinkSlaveReader, FillsProcessDataAndIgnoresTheVersionComment)
{
    TempExeDir dir;
    dir.write(QStringLiteral("f.xml"),
              "<IOLinkSlave><Process_Data><Process_Data_Output><row Name=\"O\" Length=\"4\" Position=\"9\"/>"
              "</Process_Data_Output></Process_Data></IOLinkSlave><!--SW_VERSION = 1.000-->");
    const IOLinkSlaveTables t = windowTablesFromRaw(readIOLinkSlave(dir.file(QStringLiteral("f.xml"))));
    // A missing Enable gives Y, and Position 9 is kept as read with no packing. The trailing
    // version comment adds nothing to any table.
    EXPECT_EQ(t.output[0], QStringList({"Y", "O", "4", "", "", "", "9", "", "", ""}));
    EXPECT_EQ(t.input, emptyIOLinkSlaveTables().input);
    EXPECT_EQ(t.variables, emptyIOLinkSlaveTables().variables);
}

TEST(IOLinkSlaveReader, KeepsAtMostTheRowsOfTheGrid)
{
    QByteArray xml = "<IOLinkSlave><Variables>";
    for (int i = 0; i < kIOLinkGridRows + 3; ++i)
        xml += "<row Index=\"" + QByteArray::number(100 + i) + "\"/>";
    xml += "</Variables></IOLinkSlave>";
    TempExeDir dir;
    dir.write(QStringLiteral("f.xml"), xml);
    const IOLinkSlaveTables t = windowTablesFromRaw(readIOLinkSlave(dir.file(QStringLiteral("f.xml"))));
    ASSERT_EQ(t.variables.size(), kIOLinkGridRows);
    // The first kIOLinkGridRows rows are kept and the three beyond them are dropped, so the last
    // kept Index is 100 plus the row count less one.
    EXPECT_EQ(t.variables.last()[VarIndex], QString::number(100 + kIOLinkGridRows - 1));
}

TEST(IOLinkSlaveReader, NotWellFormedNamesFileAndReason)
{
    TempExeDir dir;
    dir.write(QStringLiteral("f.xml"), "<IOLinkSlave><Variables>\n<row Index=\"70\"></Variables>");
    try {
        readIOLinkSlave(dir.file(QStringLiteral("f.xml")));
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_EQ(e.path(), dir.file(QStringLiteral("f.xml")));
        EXPECT_TRUE(e.text().contains(QStringLiteral("line 2"))) << e.text().toStdString();
    }
}

}  // namespace
