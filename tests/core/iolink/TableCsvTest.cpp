/*
 * Tests moving one table at a time between the tables and CSV text, along with the packing of
 * process data positions. exportTable writes a header and the rows the document would write.
 * importTable reads a CSV into a copy of the tables, either replacing the table or appending after
 * its last filled row; it then packs the process data, runs the row checks and project rules, and
 * returns the tables with problems that name their CSV line. A file it cannot parse or fit comes
 * back with errors and the tables unchanged, while failed checks still return the imported rows.
 */
#include "core/iolink/TableCsv.h"

#include "core/iolink/ProcessDataPacking.h"
#include "core/strings/StringTable.h"
#include "support/QtPrint.h"

#include <gtest/gtest.h>

namespace {

const StringTable& english()
{
    // Built once on first use with the default texts, then shared by every test through the
    // returned reference.
    static const StringTable strings = [] {
        StringTable s;
        s.fillDefaults();
        return s;
    }();
    return strings;
}

QStringList emptyRow(int columns)
{
    // The empty grid row: Enable Y and every other cell empty, matching the rows of
    // emptyIOLinkSlaveTables.
    QStringList r(columns);
    r[0] = QStringLiteral("Y");
    return r;
}

// The problems as printed, one a line.
std::string problemTexts(const TableImportResult& r)
{
    QStringList texts;
    for (const TableImportProblem& p : r.problems)
        texts << problemText(p, english());
    return texts.join(QLatin1Char('\n')).toStdString();
}

std::string lines(const QStringList& texts)
{
    return texts.join(QLatin1Char('\n')).toStdString();
}

const QByteArray kVariablesHeader =
    "Enable,Index,Name,Access,Length,Gradient,Offset,UnitCode,DefaultValue,PositionRead,"
    "StartBitRead,PositionWrite,StartBitWrite,Description,Mnemonic\n";

// A variable the checks and the rules accept, at byte `pos` of both areas.
QStringList variable(int index, int pos)
{
    // Position Read and Position Write are both pos, each with start bit 0.
    const QString p = QString::number(pos);
    return {"Y", QString::number(index), "V", "Read Only", "8", "1", "0", "1000", "0", p, "0", p, "0", "", ""};
}

// A process data item the checks accept, first in its table.
QStringList item(const char* name, const char* length)
{
    return {"Y", name, length, "1", "0", "1000", "0", "0", "", ""};
}

TEST(TableCsvExport, WritesTheHeaderAndTheRowsTheDocumentWouldWrite)
{
    IOLinkSlaveTables t = emptyIOLinkSlaveTables();
    t.variables[0] = {"Y", "100", "Flow, \"raw\"", "Read Only", "16", "0,5", "-1", "1000", "0", "4", "0",
                      "4", "0",   "two\nlines",    ""};
    t.variables[1] = {"N", " 7 ", "", "", "", "", "", "", "", "", "", "", "", "", ""};
    t.variables[2][VarName] = QStringLiteral("after a blank Index: not written");
    t.input[0] = {"Y", "In", "8", "1", "0", "1000", "0", "0", "", "m"};
    t.input[1] = {"Y", "Short", "4"};  // a row with fewer cells than columns
    // Fields holding a comma, a quote or a line break are quoted, with inner quotes doubled and
    // the line break kept inside the field. " 7 " keeps its blanks. Variables row 3 keeps the
    // empty grid's blank Index, so the list ends there and its Name is not exported. The short
    // input row is padded with empty fields, and the output table, whose first Length is blank,
    // gives the header alone.
    EXPECT_EQ(exportTable(t, IOLinkTable::Variables),
              kVariablesHeader + "Y,100,\"Flow, \"\"raw\"\"\",Read Only,16,\"0,5\",-1,1000,0,4,0,4,0,\"two\nlines\",\n"
                                 "N, 7 ,,,,,,,,,,,,,\n");
    EXPECT_EQ(exportTable(t, IOLinkTable::ProcessDataInput),
              QByteArray("Enable,Name,Length,Gradient,Offset,UnitCode,Position,StartBit,Description,Mnemonic\n"
                         "Y,In,8,1,0,1000,0,0,,m\n"
                         "Y,Short,4,,,,,,,\n"));
    EXPECT_EQ(exportTable(t, IOLinkTable::ProcessDataOutput),
              QByteArray("Enable,Name,Length,Gradient,Offset,UnitCode,Position,StartBit,Description,Mnemonic\n"));
}

TEST(TableCsvImport, TakesTheFileAsTypedAndNamesTheLineOfEachProblem)
{
    struct Case {
        const char* name;
        IOLinkTable table;
        QByteArray csv;
        QList<QStringList> rows;  // the table's first rows; the rest stay empty
        QStringList problems;
    };
    // In the reordered case, captions match in any case and with or without blanks, and missing
    // columns take defaults such as Enable Y. The given Position and Start Bit of 9 are replaced
    // by packing: A's 12 bits fill byte 0 and the first 4 bits of byte 1, so B starts at byte 1,
    // bit 4. The semicolon case shows that a BOM, CRLF line ends and unquoted commas inside fields
    // are all read.
    const Case cases[] = {
        {"semicolon, BOM, CRLF and German decimal commas",
         IOLinkTable::Variables,
         "\xEF\xBB\xBF"
         "Enable;Index;Name;Access;Length;Gradient;Offset;UnitCode;DefaultValue;PositionRead;StartBitRead;"
         "PositionWrite;StartBitWrite;Description;Mnemonic\r\n"
         "Y;100;Temp;Read Only;8;0,5;0;1000;0;1;0;1;0;Raum, S\xC3\xBC"
         "d;T\r\n",
         {{"Y", "100", "Temp", "Read Only", "8", "0,5", "0", "1000", "0", "1", "0", "1", "0",
           QString::fromUtf8("Raum, S\xC3\xBC"
                             "d"),
           "T"}},
         {}},
        {"quoted separators, quotes and line breaks",
         IOLinkTable::ProcessDataInput,
         "Name,Length,Gradient,Offset,UnitCode,Description\n"
         "\"Flow, \"\"raw\"\"\",8,1,0,1000,\"first\nsecond\"\n"
         "Level,4,1,0,1000,\n",
         {{"Y", "Flow, \"raw\"", "8", "1", "0", "1000", "0", "0", "first\nsecond", ""},
          {"Y", "Level", "4", "1", "0", "1000", "1", "0", "", ""}},
         {}},
        {"reordered columns by caption in any case; positions packed; Enable missing gives Y",
         IOLinkTable::ProcessDataOutput,
         "unit code, Length ,name,GRADIENT,Offset,Start Bit,Position\n"
         "1000,12,A,1,0,9,9\n"
         "1001,4,B,2,5,9,9\n",
         {{"Y", "A", "12", "1", "0", "1000", "0", "0", "", ""}, {"Y", "B", "4", "2", "5", "1001", "1", "4", "", ""}},
         {}},
        {"an unknown column is reported and ignored",
         IOLinkTable::ProcessDataInput,
         "Name,Colour,Length,Gradient,Offset,UnitCode\n"
         "A,red,8,1,0,1000\n",
         {{"Y", "A", "8", "1", "0", "1000", "0", "0", "", ""}},
         {"line 1: Warning: the column \"Colour\" is not a column of this table and is ignored"}},
        {"a wrong value on line 7, after a line break in a field and an empty line",
         IOLinkTable::Variables,
         kVariablesHeader + "Y,100,A,Read Only,8,1,0,1000,0,1,0,1,0,,\n"
                            "Y,101,B,Read Only,8,1,0,1000,0,2,0,2,0,\"two\n"
                            "lines\",\n"
                            "\n"
                            "Y,102,C,Read Only,8,1,0,1000,0,3,0,3,0,,\n"
                            "Y,103,D,Read Only,300,1,0,1000,0,4,0,4,0,,\n",
         {{"Y", "100", "A", "Read Only", "8", "1", "0", "1000", "0", "1", "0", "1", "0", "", ""},
          {"Y", "101", "B", "Read Only", "8", "1", "0", "1000", "0", "2", "0", "2", "0", "two\nlines", ""},
          {"Y", "102", "C", "Read Only", "8", "1", "0", "1000", "0", "3", "0", "3", "0", "", ""},
          {"Y", "103", "D", "Read Only", "300", "1", "0", "1000", "0", "4", "0", "4", "0", "", ""}},
         {"line 7: Error row 4!! [Variables] Length must be between 1 and 256"}},
        {"a finding of the project rules names its line",
         IOLinkTable::Variables,
         "Index,Name,Access,Length,Gradient,Offset,UnitCode,DefaultValue,PositionRead,StartBitRead,PositionWrite,"
         "StartBitWrite\n"
         "100,A,Read Only,8,1,0,1000,0,1,0,1,0\n"
         "100,B,Read Only,8,1,0,1000,0,2,0,2,0\n",
         {{"Y", "100", "A", "Read Only", "8", "1", "0", "1000", "0", "1", "0", "1", "0", "", ""},
          {"Y", "100", "B", "Read Only", "8", "1", "0", "1000", "0", "2", "0", "2", "0", "", ""}},
         {"line 3: Error: Variables, row 2: Index 100 is also the Index of row 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with one filled row per table. Replace mode must remove the old row
        // from the imported table, since the loop compares every row past the case's rows with an
        // empty one.
        IOLinkSlaveTables existing = emptyIOLinkSlaveTables();
        existing.variables[0] = variable(500, 9);  // replaced in the variables cases
        existing.input[0] = item("Old", "8");
        existing.output[0] = item("Old", "8");
        const TableImportResult r = importTable(existing, c.table, c.csv, CsvImportMode::Replace, english());
        EXPECT_EQ(problemTexts(r), lines(c.problems));
        const QList<QStringList>& rows = c.table == IOLinkTable::Variables          ? r.tables.variables
                                         : c.table == IOLinkTable::ProcessDataInput ? r.tables.input
                                                                                    : r.tables.output;
        ASSERT_EQ(rows.size(), kIOLinkGridRows);
        for (qsizetype i = 0; i < kIOLinkGridRows; ++i)
            ASSERT_EQ(rows[i], i < c.rows.size() ? c.rows[i] : emptyRow(static_cast<int>(rows[i].size()))) << i;
    }
}

TEST(TableCsvImport, AppendsAfterTheLastFilledRowAndPacksAcrossBoth)
{
    IOLinkSlaveTables existing = emptyIOLinkSlaveTables();
    existing.input[0] = item("A", "8");
    existing.input[1] = {"N", "Off", "4", "1", "0", "1000", "", "", "", "disabled: not packed"};
    existing.output[0] = item("Bad", "0");  // another table's failure has no line
    // A and the disabled Off fill rows 1 and 2, so B is appended as row 3. Packing runs over old
    // and new rows alike: A's 8 bits take byte 0, and Off is disabled and keeps its empty
    // position, so B starts at byte 1, bit 0.
    const TableImportResult r =
        importTable(existing, IOLinkTable::ProcessDataInput, "Name;Length;Gradient;Offset;UnitCode\nB;4;x;0;1000\n",
                    CsvImportMode::Append, english());
    // A problem from the CSV is prefixed with its line. The output table's Length 0 failure has no
    // line, since it comes from no line of the file. These check errors still leave B, with its
    // bad Gradient, in the returned tables.
    EXPECT_EQ(problemTexts(r), lines({"line 2: Error row 3!! [Process Data Input] Gradient must be a valid "
                                      "float value",
                                      "Error row 1!! [Process Data Output] Length must be between 1 and 256"}));
    EXPECT_TRUE(r.hasErrors());
    EXPECT_EQ(r.tables.input[0], (QStringList {"Y", "A", "8", "1", "0", "1000", "0", "0", "", ""}));
    EXPECT_EQ(r.tables.input[1], existing.input[1]);
    EXPECT_EQ(r.tables.input[2], (QStringList {"Y", "B", "4", "x", "0", "1000", "1", "0", "", ""}));
    EXPECT_EQ(r.tables.input[3], emptyRow(kProcessDataAttrCount));
    EXPECT_EQ(r.tables.output, existing.output);
    EXPECT_EQ(r.tables.variables, existing.variables);
}

TEST(TableCsvImport, RefusesAFileItCannotTakeAndKeepsTheTables)
{
    QByteArray rows513 = "Index\n";
    for (int i = 0; i < 513; ++i)
        rows513 += QByteArray::number(100 + i) + '\n';
    struct Case {
        const char* name;
        QByteArray csv;
        CsvImportMode mode;
        QStringList problems;
    };
    const Case cases[] = {
        {"unterminated quote",
         "Index\n100\n\"open\n,",
         CsvImportMode::Replace,
         {"line 3: Error: the quoted field that begins on this line has no closing quote"}},
        {"quote inside a plain field",
         "Index,Name\n100,a\"b\n",
         CsvImportMode::Replace,
         {"line 2: Error: a quote inside a field that does not begin with a quote"}},
        {"text after a closing quote",
         "Index,Name\n100,\"a\"b\n",
         CsvImportMode::Replace,
         {"line 2: Error: text after the closing quote of a field"}},
        {"not UTF-8",
         "Index,Name\n100,Gr\xFC\xDF\n",
         CsvImportMode::Replace,
         {"line 2: Error: the file is not UTF-8 text"}},
        {"only empty lines", "\n\r\n", CsvImportMode::Replace, {"Error: the file holds no header line"}},
        {"a column twice",
         "Index,Unit Code,unitcode\n100,1000,1000\n",
         CsvImportMode::Replace,
         {"line 1: Error: the column \"unitcode\" appears twice in the header"}},
        {"no key column",
         "Name,Colour\nA,red\n",
         CsvImportMode::Replace,
         {"line 1: Warning: the column \"Colour\" is not a column of this table and is ignored",
          "line 1: Error: the header has no Index column"}},
        {"rows longer than the header",
         "Index,Name\n100,A\n101,B,x\n102,C,x,y\n",
         CsvImportMode::Replace,
         {"line 3: Error: the row has 3 fields, more than the 2 columns of the header",
          "line 4: Error: the row has 4 fields, more than the 2 columns of the header"}},
        {"513 rows",
         rows513,
         CsvImportMode::Replace,
         {"line 514: Error: the table holds at most 512 rows: this row and those after it do not fit"}},
        {"appended rows past row 512",
         "Index\n\n1000\n1001\n1002\n",
         CsvImportMode::Append,
         {"line 5: Error: the table holds at most 512 rows: this row and those after it do not fit"}},
    };
    IOLinkSlaveTables existing = emptyIOLinkSlaveTables();
    // 510 valid variables, with Index from 60 upward and one byte position each, so each refused
    // import can be shown to leave them as they were.
    for (int i = 0; i < 510; ++i)
        existing.variables[i] = variable(60 + i, i);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TableImportResult r = importTable(existing, IOLinkTable::Variables, c.csv, c.mode, english());
        EXPECT_EQ(problemTexts(r), lines(c.problems));
        EXPECT_TRUE(r.hasErrors());
        EXPECT_EQ(r.tables.variables, existing.variables);
    }
}

// Export, import over the same tables and export again: the same bytes and
// the same document, for every table of the golden projects.
TEST(TableCsvImport, RoundTripsTheGoldenProjects)
{
    const char* const projects[] = {"full", "no_process_data", "no_variables", "octet_input", "octet_variable"};
    for (const char* project : projects) {
        const QString path =
            QStringLiteral(KELVAN_TEST_DATA "/iodd/") + QLatin1String(project) + QStringLiteral("/IOLink_Slave.xml");
        // Each stored table is exported, imported over the same tables and exported again; both
        // the CSV bytes and the composed document must come out the same.
        const IOLinkSlaveTables tables = storedTablesFromRaw(readIOLinkSlave(path));
        for (IOLinkTable table :
             {IOLinkTable::Variables, IOLinkTable::ProcessDataInput, IOLinkTable::ProcessDataOutput}) {
            SCOPED_TRACE(std::string(project) + " table " + std::to_string(static_cast<int>(table)));
            const QByteArray csv = exportTable(tables, table);
            const TableImportResult r = importTable(tables, table, csv, CsvImportMode::Replace, english());
            EXPECT_FALSE(r.hasErrors()) << problemTexts(r);
            EXPECT_EQ(exportTable(r.tables, table), csv);
            EXPECT_EQ(composeIOLinkSlave(r.tables), composeIOLinkSlave(tables));
        }
    }
}

TEST(ProcessDataPacking, PlacesEnabledItemsWithALengthOneAfterTheOther)
{
    QList<QStringList> rows = {
        {"Y", "a", "8", "", "", "", "7", "7", "", ""},          {"N", "off", "8", "", "", "", "7", "7", "", ""},
        {" y ", "c", "3", "", "", "", "", "", "", ""},          {"Y", "blank", " ", "", "", "", "7", "7", "", ""},
        {"Y", "not a number", "x", "", "", "", "", "", "", ""}, {"Y", "f", "4", "", "", "", "", "", "", ""},
    };
    // Enabled items with a numeric Length are placed one after another, bit by bit: a's 8 bits
    // take byte 0, the padded " y " item c starts at 1/0, and f would follow c's 3 bits at 1/3.
    // The disabled row and the blank-Length row keep their 7/7. The "x" Length gets the next
    // place, 1/3, but adds no bits, so f lands there too.
    packProcessData(rows);
    const QStringList places = {"0/0", "7/7", "1/0", "7/7", "1/3", "1/3"};
    for (qsizetype i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i][PdPosition] + QLatin1Char('/') + rows[i][PdStartBit], places[i]) << i;
}

TEST(ProcessDataPacking, FillsOnlyCellsThatHoldNothing)
{
    QStringList row = {"Y", "a", "8", "", " ", "", "", "", "", ""};
    // An empty Gradient becomes 1 and an empty Unit Code becomes 1000. The Offset holding a blank
    // counts as filled and keeps its blank, and Position and Start Bit stay empty. The second row,
    // already set, is left alone.
    fillLengthDefaults(row);
    EXPECT_EQ(row, (QStringList {"Y", "a", "8", "1", " ", "1000", "", "", "", ""}));
    QStringList set = {"Y", "a", "8", "2", "3", "1001", "", "", "", ""};
    fillLengthDefaults(set);
    EXPECT_EQ(set, (QStringList {"Y", "a", "8", "2", "3", "1001", "", "", "", ""}));
}

}  // namespace
