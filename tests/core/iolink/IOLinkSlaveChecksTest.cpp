/*
 * Tests the row checks of the IO-Link slave tables at four levels: the %d formatter of the message
 * texts, the checks over tables held in memory, the check of an IOLink_Slave.xml file, and the
 * command line's check command. ioLinkSlaveFailures returns the message texts, while
 * ioLinkSlaveCheck returns records holding the table, the 1-based row and the column. With true as
 * the last argument the tests see only the first failure; with false they see every one. Tables
 * start from emptyIOLinkSlaveTables and get cells set by index. Each TempExeDir gives a fresh
 * folder whose context supplies the English strings the expected texts are written in.
 */
#include "core/iolink/IOLinkSlaveChecks.h"
#include "cli/Commands.h"
#include "core/Conversions.h"
#include "support/TempExeDir.h"

#include "support/QtPrint.h"

#include <gtest/gtest.h>

// Each CLI test hands in its two strings before runCli and null pointers after it, so the capture
// brackets that single run.
void redirectCli(QString* out, QString* err);

namespace {

TEST(IOLinkSlaveChecks, FormatNumbersReplacesOnlyNumberPlaceholders)
{
    // Each %d takes the next number of the list in order, and the text between is copied as is,
    // the double blank included. In the second call the single number 7 fills only the first %d;
    // the second %d, the %s, the %x and the lone % stay as written.
    EXPECT_EQ(formatNumbers(QStringLiteral("Error row %d!! between %d and  %d"), {1, 3, 1399}),
              QStringLiteral("Error row 1!! between 3 and  1399"));
    // A translated text with other or surplus placeholders stays harmless.
    EXPECT_EQ(formatNumbers(QStringLiteral("%s %d %d %x%"), {7}), QStringLiteral("%s 7 %d %x%"));
}

TEST(IOLinkSlaveChecks, MissingFileHasNoRows)
{
    TempExeDir dir;
    // The fresh folder holds no IOLink_Slave.xml, so the check gives an empty list rather than an
    // error.
    EXPECT_TRUE(checkIOLinkSlaveFile(dir.file(QStringLiteral("IOLink_Slave.xml")), dir.ctx().strings).isEmpty());
}

// A project whose ParGen.xml is absent (defaults) and whose IOLink_Slave.xml
// has failing rows in all three tables.
const char* const kBadFile =
    "<IOLinkSlave><Variables>"
    "<row Enable=\"Y\" Index=\"59\" Name=\"V1\" Access=\"Read Only\" Length=\"8\" Gradient=\"1\" Offset=\"0\""
    " UnitCode=\"1000\" DefaultValue=\"0\" PositionRead=\"3\" StartBitRead=\"0\" PositionWrite=\"3\" "
    "StartBitWrite=\"0\"/>"
    "<row Enable=\"N\" Index=\"7\"/>"
    "<row Enable=\"Y\" Index=\"61\" Name=\"V2\" Access=\"Read Only\" Length=\"8\" Gradient=\"1\" Offset=\"0\""
    " UnitCode=\"1000\" DefaultValue=\"0\" PositionRead=\"1\" StartBitRead=\"0\" PositionWrite=\"3\" "
    "StartBitWrite=\"0\"/>"
    "<row Enable=\"Y\" Index=\"62\" Name=\"V3\" Access=\"read only\" Length=\"8\" Gradient=\"1\" Offset=\"0\""
    " UnitCode=\"1000\" DefaultValue=\"0\" PositionRead=\"3\" StartBitRead=\"0\" PositionWrite=\"3\" "
    "StartBitWrite=\"0\"/>"
    "<row Enable=\"Y\" Index=\"\" Name=\"\"/>"
    "<row Enable=\"Y\" Index=\"1\" Name=\"\"/>"
    "</Variables><Process_Data><Process_Data_Input>"
    "<row Enable=\"Y\" Name=\"I1\" Length=\"17\" Gradient=\"1\" Offset=\"0\" UnitCode=\"1000\"/>"
    "<row Enable=\"Y\" Name=\" \" Length=\"8\" Gradient=\"1\" Offset=\"0\" UnitCode=\"1000\"/>"
    "</Process_Data_Input><Process_Data_Output>"
    "<row Enable=\"Y\" Name=\"O1\" Length=\"8\" Gradient=\"1\" Offset=\"0\" UnitCode=\"999\"/>"
    "</Process_Data_Output></Process_Data></IOLinkSlave>";

// The expected texts follow the window's order: input table, output table, then variables.
// Variables row 1 fails on its Index 59 alone, though its Position Read 3 is also too low, so each
// row gives one message. Row 2 is disabled. Row 3 needs a Position Read of 4, since the 17 and 8
// input bits take 4 bytes. Row 4's lower-case Access reads as empty. The blank Index of row 5 ends
// the list, so row 6, with Index 1, is never checked. Input row 2's one-blank Name counts as
// empty.
const QStringList kBadFileFailures = {
    QStringLiteral("Error row 2!! [Process Data Input] Name Cannot be Empty"),
    QStringLiteral("Error row 1!! [Process Data Output] Unit Code must be between 1000 and 65535"),
    QStringLiteral("Error row 1!! [Variables] Index must be between 60 and 65535"),
    QStringLiteral("Error row 3!! [Variables] Position Read must be between 4 and  1399"),
    QStringLiteral("Error row 4!! [Variables] Access Cannot be Empty"),
};

TEST(IOLinkSlaveChecks, EveryFailingRowOfTheFile)
{
    TempExeDir dir;
    dir.write(QStringLiteral("IOLink_Slave.xml"), kBadFile);
    EXPECT_EQ(checkIOLinkSlaveFile(dir.file(QStringLiteral("IOLink_Slave.xml")), dir.ctx().strings), kBadFileFailures);
}

TEST(IOLinkSlaveChecks, FirstOnlyGivesTheWindowsMessage)
{
    TempExeDir dir;  // English texts
    IOLinkSlaveTables t = emptyIOLinkSlaveTables();
    t.output[0] = QStringList({"Y", "", "8", "1", "0", "1000", "", "", "", ""});
    t.variables[0][VarIndex] = QStringLiteral("1");
    // The output table is checked before the variables, so with true only its empty Name is
    // reported; with false, the Index 1 of variables row 1 adds the second message. The remaining
    // grid rows end each list at once, through a blank Index or a blank Length.
    EXPECT_EQ(ioLinkSlaveFailures(t, {}, dir.ctx().strings, true),
              QStringList(QStringLiteral("Error row 1!! [Process Data Output] Name Cannot be Empty")));
    EXPECT_EQ(ioLinkSlaveFailures(t, {}, dir.ctx().strings, false).size(), 2);
}

// A row failing every check: fixing the cells one by one, in the window's
// order, brings up each next message.
TEST(IOLinkSlaveChecks, ChecksRunInTheWindowsOrder)
{
    TempExeDir dir;  // English texts
    IOLinkSlaveTables t = emptyIOLinkSlaveTables();
    // Every row starts out failing all its checks. The input's Enable of " y ", padded and in
    // lower case, still counts as enabled, because its Name is the first failure reported.
    t.input[0] = QStringList({" y ", " ", "0", "x", "x", "x", "", "", "", ""});
    t.output[0] = QStringList({"Y", "", "300", "x", "x", "x", "", "", "", ""});
    t.variables[0] = QStringList({"Y", "1", "", " ", "0", "x", "x", "x", "x", "x", " ", "x", " ", "", ""});
    struct Fix {
        QStringList* row;
        int cell;
        const char* value;
        const char* next;
    };
    // Position Read must reach 2 because the 9 input bits take 2 bytes, and Position Write must
    // reach 32 because the 256 output bits take 32 bytes. Unit Code 65535 and Offset -1 show that
    // the range's upper end and a negative offset pass.
    const Fix fixes[] = {
        {&t.input[0], PdName, "I", "Error row 1!! [Process Data Input] Length must be between 1 and 256"},
        {&t.input[0], PdLength, "9", "Error row 1!! [Process Data Input] Gradient must be a valid float value"},
        {&t.input[0], PdGradient, "1", "Error row 1!! [Process Data Input] Offset must be a valid integer value"},
        {&t.input[0], PdOffset, "0", "Error row 1!! [Process Data Input] Unit Code must be between 1000 and 65535"},
        {&t.input[0], PdUnitCode, "1000", "Error row 1!! [Process Data Output] Name Cannot be Empty"},
        {&t.output[0], PdName, "O", "Error row 1!! [Process Data Output] Length must be between 1 and 256"},
        {&t.output[0], PdLength, "256", "Error row 1!! [Process Data Output] Gradient must be a valid float value"},
        {&t.output[0], PdGradient, "1", "Error row 1!! [Process Data Output] Offset must be a valid integer value"},
        {&t.output[0], PdOffset, "0", "Error row 1!! [Process Data Output] Unit Code must be between 1000 and 65535"},
        {&t.output[0], PdUnitCode, "1000", "Error row 1!! [Variables] Index must be between 60 and 65535"},
        {&t.variables[0], VarIndex, "60", "Error row 1!! [Variables] Name Cannot be Empty"},
        {&t.variables[0], VarName, "V", "Error row 1!! [Variables] Access Cannot be Empty"},
        {&t.variables[0], VarAccess, "Read Only", "Error row 1!! [Variables] Length must be between 1 and 256"},
        {&t.variables[0], VarLength, "256", "Error row 1!! [Variables] Gradient must be a valid float value"},
        {&t.variables[0], VarGradient, "2", "Error row 1!! [Variables] Offset must be a valid integer value"},
        {&t.variables[0], VarOffset, "-1", "Error row 1!! [Variables] Unit Code must be between 1000 and 65535"},
        {&t.variables[0], VarUnitCode, "65535",
         "Error row 1!! [Variables] Default Value must be a valid integer value"},
        {&t.variables[0], VarDefaultValue, "0",
         "Error row 1!! [Variables] Position Read must be between 2 and  1399"},  // 9 input bits
        {&t.variables[0], VarPositionRead, "2", "Error row 1!! [Variables] Start Read Bit Cannot be Empty"},
        {&t.variables[0], VarStartBitRead, "0", "Error row 1!! [Variables] Position Write must be between 32 and 1399"},
        {&t.variables[0], VarPositionWrite, "32", "Error row 1!! [Variables] Start Write Bit Cannot be Empty"},
        {&t.variables[0], VarStartBitWrite, "0", ""},
    };
    EXPECT_EQ(ioLinkSlaveFailures(t, {}, dir.ctx().strings, true),
              QStringList(QStringLiteral("Error row 1!! [Process Data Input] Name Cannot be Empty")));
    // Before each fix, exactly one failure is left and it must point at the mended cell. After the
    // fix, the first failure must be the next text of the list.
    for (const Fix& f : fixes) {
        // The failure lies in the cell this fix mends: where the window marks it.
        const QList<IOLinkSlaveFailure> before = ioLinkSlaveCheck(t, {}, dir.ctx().strings, true);
        ASSERT_EQ(before.size(), 1);
        const IOLinkTable table = f.row == &t.input[0]    ? IOLinkTable::ProcessDataInput
                                  : f.row == &t.output[0] ? IOLinkTable::ProcessDataOutput
                                                          : IOLinkTable::Variables;
        EXPECT_EQ(before[0].table, table) << f.value;
        EXPECT_EQ(before[0].row, 1);
        // Cells are 0-based indexes into the row while the reported column is 1-based, hence the +
        // 1.
        EXPECT_EQ(before[0].column, f.cell + 1) << f.value;
        (*f.row)[f.cell] = QString::fromUtf8(f.value);
        // An empty next text stands for no failure left, which only the last fix reaches.
        const QStringList next = *f.next ? QStringList(QString::fromUtf8(f.next)) : QStringList();
        EXPECT_EQ(ioLinkSlaveFailures(t, {}, dir.ctx().strings, true), next) << "after " << f.value;
    }
}

TEST(IOLinkSlaveChecks, IndexFrom60To65535)
{
    TempExeDir dir;  // English texts
    const struct {
        const char* index;
        bool passes;
    } cases[] = {{"59", false}, {"60", true}, {"65535", true}, {"65536", false}, {"$FFFF", true}, {"-60", false}};
    for (const auto& c : cases) {
        IOLinkSlaveTables t = emptyIOLinkSlaveTables();
        t.variables[0] =
            QStringList({"Y", c.index, "V", "Read Only", "8", "1", "0", "1000", "0", "0", "0", "0", "0", "", ""});
        const QStringList failures = ioLinkSlaveFailures(t, {}, dir.ctx().strings);
        EXPECT_EQ(failures.isEmpty(), c.passes) << c.index;
        if (!c.passes) {
            EXPECT_EQ(failures, QStringList(QStringLiteral("Error row 1!! [Variables] Index must be between 60 and "
                                                           "65535")))
                << c.index;
        }
    }
}

// The first item without a Length ends its list, enabled or not: neither it
// nor a bad item after it is checked, and the other list goes on.
TEST(IOLinkSlaveChecks, ProcessDataStopAtTheFirstEmptyLength)
{
    TempExeDir dir;  // English texts
    for (const char* empty : {"", " ", "\t"}) {
        for (const char* enable : {"Y", "N"}) {
            IOLinkSlaveTables t = emptyIOLinkSlaveTables();
            t.input[0] = QStringList({"Y", "I1", "8", "1", "0", "1000", "0", "0", "", ""});
            // Input row 2 has no Length, whether it is empty, a blank or a tab, and whatever its
            // Enable. The list ends there, so neither that row nor row 3, with its empty Name and
            // Length 300, is checked. Output row 2 with Unit Code 999 still fails.
            t.input[1] = QStringList({enable, "No length", empty, "x", "x", "x", "", "", "", ""});
            t.input[2] = QStringList({"Y", "", "300", "x", "x", "x", "", "", "", ""});
            t.output[0] = QStringList({"Y", "O1", "8", "1", "0", "1000", "0", "0", "", ""});
            t.output[1] = QStringList({"Y", "O2", "8", "1", "0", "999", "1", "0", "", ""});
            EXPECT_EQ(ioLinkSlaveFailures(t, {}, dir.ctx().strings),
                      QStringList(QStringLiteral(
                          "Error row 2!! [Process Data Output] Unit Code must be between 1000 and 65535")))
                << "Length \"" << empty << "\", Enable " << enable;
        }
    }
}

TEST(IOLinkSlaveChecks, GradientWithPointOrCommaWhateverTheSeparator)
{
    TempExeDir dir;  // English texts
    // Under either decimal separator setting, a point, a comma, a sign and an exponent are all
    // accepted in the Gradient. "1.000,5", which holds both marks, fails under both.
    for (QChar sep : {QLatin1Char(','), QLatin1Char('.')}) {
        for (const char* gradient : {"0,5", "0.5", "-2", "1e3"}) {
            IOLinkSlaveTables t = emptyIOLinkSlaveTables();
            t.input[0] = QStringList({"Y", "I", "8", QString::fromUtf8(gradient), "0", "1000", "", "", "", ""});
            IOLinkSlaveCheckLimits limits;
            limits.decimalSeparator = sep;
            EXPECT_TRUE(ioLinkSlaveFailures(t, limits, dir.ctx().strings).isEmpty())
                << gradient << " with " << sep.toLatin1();
        }
        IOLinkSlaveTables t = emptyIOLinkSlaveTables();
        t.input[0] = QStringList({"Y", "I", "8", "1.000,5", "0", "1000", "", "", "", ""});
        IOLinkSlaveCheckLimits limits;
        limits.decimalSeparator = sep;
        EXPECT_EQ(
            ioLinkSlaveFailures(t, limits, dir.ctx().strings),
            QStringList(QStringLiteral("Error row 1!! [Process Data Input] Gradient must be a valid float value")));
    }
}

TEST(CliCheck, ListsEveryFailingRowOfTheIOLinkDocument)
{
    TempExeDir dir;
    const QString project = dir.makeProject(QStringLiteral("P"));
    dir.write(QStringLiteral("PROJECTS/P/IOLink_Slave.xml"), kBadFile);
    QString out;
    QString err;
    redirectCli(&out, &err);
    // A project with failing rows ends with status 1, and each failure is printed on a line of its
    // own.
    const int status = runCli({QStringLiteral("check"), project}, dir.path());
    redirectCli(nullptr, nullptr);
    EXPECT_EQ(status, 1) << err.toStdString();
    for (const QString& f : kBadFileFailures)
        EXPECT_TRUE(out.contains(f + QLatin1Char('\n'))) << f.toStdString() << "\n" << out.toStdString();
    // Only three Variables messages appear: the command line does not report row 6, after the
    // blank Index, either.
    EXPECT_EQ(out.count(QStringLiteral("[Variables]")), 3);
}

// The stored list ends at the item without a Length: the bad item after it
// is no window failure, but the rules say that saving would drop both.
TEST(CliCheck, ProcessDataStopAtTheFirstEmptyLength)
{
    TempExeDir dir;
    const QString project = dir.makeProject(QStringLiteral("P"));
    dir.write(QStringLiteral("PROJECTS/P/IOLink_Slave.xml"),
              "<IOLinkSlave><Variables/><Process_Data><Process_Data_Input>"
              "<row Enable=\"Y\" Name=\"I1\" Length=\"8\" Gradient=\"1\" Offset=\"0\" UnitCode=\"1000\""
              " Position=\"0\" StartBit=\"0\"/>"
              "<row Enable=\"Y\" Name=\"No length\" Gradient=\"1\" Offset=\"0\" UnitCode=\"1000\"/>"
              "<row Enable=\"Y\" Name=\"\" Length=\"8\" Gradient=\"1\" Offset=\"0\" UnitCode=\"999\"/>"
              "</Process_Data_Input></Process_Data></IOLinkSlave>");
    QString out;
    QString err;
    redirectCli(&out, &err);
    const int status = runCli({QStringLiteral("check"), project}, dir.path());
    redirectCli(nullptr, nullptr);
    EXPECT_EQ(status, 1) << err.toStdString();
    // Only the rules finding is printed. Row 2 is a filled item without a Length. The empty Name
    // and Unit Code 999 of row 3 bring no message, because the list already ended before it.
    EXPECT_EQ(out, QStringLiteral("Error: Process data input, row 2: the Length is empty, so the list ends here: "
                                  "saving would drop the filled rows 2-3\n"));
}

TEST(CliCheck, NotWellFormedDocumentIsAnError)
{
    TempExeDir dir;
    const QString project = dir.makeProject(QStringLiteral("P"));
    dir.write(QStringLiteral("PROJECTS/P/IOLink_Slave.xml"), "<IOLinkSlave>");
    QString out;
    QString err;
    redirectCli(&out, &err);
    const int status = runCli({QStringLiteral("check"), project}, dir.path());
    redirectCli(nullptr, nullptr);
    // A document that is not well-formed gives status 2, apart from the status 1 of failing rows,
    // and the error text names the file.
    EXPECT_EQ(status, 2);
    EXPECT_TRUE(err.contains(QStringLiteral("IOLink_Slave.xml"))) << err.toStdString();
}

}  // namespace
