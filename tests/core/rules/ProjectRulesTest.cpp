// The project rules: a table of cases per rule, each with every finding it
// must give (and so none more); the stored-file reading; one trimming rule
// for the writer, the window's checks and the rules; the messages' format
// and their translations.
#include "core/rules/ProjectRules.h"

#include "core/iolink/IOLinkSlaveChecks.h"
#include "core/strings/StringTable.h"
#include "platform/Errors.h"
#include "support/IOLinkTables.h"
#include "support/TempExeDir.h"

#include "support/QtPrint.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

using namespace ProjectRules;

namespace {

using Cells = std::initializer_list<std::pair<int, const char*>>;

QString L(const char* s)
{
    return QString::fromUtf8(s);
}

// A variable the window accepts, one byte at `position` in both areas,
// with the given cells replaced.
QStringList var(const char* index, int position, Cells changes = {})
{
    // Length 8 at start bit 0 fills exactly one byte, so variables at different positions never
    // overlap; each case changes only the cells a rule looks at.
    QStringList r = {L("Y"), L(index),
                     L("V"), L("Read Only"),
                     L("8"), L("1"),
                     L("0"), L("1000"),
                     L("0"), QString::number(position),
                     L("0"), QString::number(position),
                     L("0"), L(""),
                     L("")};
    for (const auto& [column, text] : changes)
        r[column] = L(text);
    return r;
}

// A process data item with its stored position.
QStringList item(const char* length, const char* position, const char* startBit, Cells changes = {})
{
    // The caller gives position and start bit because the rules compare them with the packed
    // place.
    QStringList r = {L("Y"), L("I"), L(length), L("1"), L("0"), L("1000"), L(position), L(startBit), L(""), L("")};
    for (const auto& [column, text] : changes)
        r[column] = L(text);
    return r;
}

using testtables::tables;

// Rows count from 1; a finding about a whole table has row 0, with the column of the cell in
// question, or 0 for a row-count finding.
struct Expected {
    Severity severity;
    Table table;
    int row;
    int column;
    const char* message;
};

struct RuleCase {
    const char* name;
    IOLinkSlaveTables tables;
    std::vector<Expected> findings;
};

constexpr Table V = Table::Variables;
constexpr Table In = Table::ProcessDataInput;
constexpr Table Out = Table::ProcessDataOutput;
constexpr Severity E = Severity::Error;
constexpr Severity I = Severity::IoddError;
constexpr Severity W = Severity::Warning;

std::vector<RuleCase> ruleCases()
{
    std::vector<RuleCase> cases;
    // Variables at 10, 11, 12 and 28 leave the 128-bit one its 16 bytes, 12..27; input items of 8,
    // 1 and 72 bits sit at their packed places, and a single 256-bit output item is exactly at the
    // limit.
    cases.push_back({"CleanProjectHasNoFinding",
                     tables({var("100", 10), var("101", 11, {{VarLength, "1"}, {VarDefaultValue, "1"}}),
                             var("102", 12, {{VarLength, "128"}, {VarAccess, "Read Write"}}),
                             var("103", 28, {{VarLength, "64"}, {VarDefaultValue, "2147483647"}})},
                            {item("8", "0", "0"), item("1", "1", "0"), item("72", "1", "1")}, {item("256", "0", "0")}),
                     {}});

    // Errors.
    cases.push_back({"SameIndexTwiceNamesBothRows",
                     tables({var("100", 10), var("101", 11), var("100", 12), var("0x64", 13),
                             var("100", 14, {{VarEnable, "N"}}), var("101", 15, {{VarEnable, " y "}})}),
                     {{E, V, 3, 2, "Variables, row 3: Index 100 is also the Index of row 1"},
                      {E, V, 4, 2, "Variables, row 4: Index 100 is also the Index of row 1"},
                      {E, V, 6, 2, "Variables, row 6: Index 101 is also the Index of row 2"}}});
    // Input holds 200 + 56 = 256 enabled bits, which is allowed, and the disabled 8 do not count;
    // output holds 257 bits, so only it is reported, as a table-wide finding on column 3.
    cases.push_back({"ProcessDataOver256BitsInEitherDirection",
                     tables({}, {item("200", "0", "0"), item("56", "25", "0"), item("8", "0", "0", {{PdEnable, "N"}})},
                            {item("200", "0", "0"), item("57", "25", "0")}),
                     {{E, Out, 0, 3,
                       "Process data output: the enabled items hold 257 bits, more than the 256 a "
                       "device exchanges"}}});
    // A length the window's checks reject still counts: the IODD step sees
    // only the rules.
    cases.push_back(
        {"OneItemPastTheWindowsLengthCounts",
         tables({}, {item("300", "0", "0")}),
         {{E, In, 0, 3, "Process data input: the enabled items hold 300 bits, more than the 256 a device exchanges"}}});
    // In the case above, 0x64 is read as Index 100 and " y " counts as enabled, but Access must
    // match one of the three texts exactly: case, a trailing space and an empty cell all fail.
    // Disabled row 5 is not checked.
    cases.push_back({"AccessOtherThanTheThreeTexts",
                     tables({var("100", 10, {{VarAccess, "read only"}}), var("101", 11, {{VarAccess, ""}}),
                             var("102", 12, {{VarAccess, "Read Write "}}), var("103", 13, {{VarAccess, "Write Only"}}),
                             var("104", 14, {{VarAccess, "x"}, {VarEnable, "N"}})}),
                     {{E, V, 1, 4,
                       "Variables, row 1: Access \"read only\" is not one of Read Only, Write Only, Read "
                       "Write"},
                      {E, V, 2, 4, "Variables, row 2: Access \"\" is not one of Read Only, Write Only, Read Write"},
                      {E, V, 3, 4,
                       "Variables, row 3: Access \"Read Write \" is not one of Read Only, Write Only, "
                       "Read Write"}}});
    // Rows past the end are lost, not checked: the same Index again and a
    // bad Access there give nothing more.
    cases.push_back({"VariablesAfterAnEmptyIndexAreLost",
                     tables({var("100", 10), var("101", 11), var(" \t", 12), QStringList(15, QString()), var("100", 14),
                             var("105", 15, {{VarAccess, "no"}}), var("", 16, {{VarEnable, "N"}}),
                             QStringList(15, L(" ")), var("108", 18)}),
                     {{E, V, 3, 2,
                       "Variables, row 3: the Index is empty, so the table ends here: saving would drop the filled "
                       "rows 3, 5-7, 9"}}});
    // In output, row 3 is disabled but filled, so the dropped rows read 2-3; consecutive rows are
    // joined into a range.
    cases.push_back({"EnabledItemWithoutLengthEndsTheList",
                     tables({}, {item("8", "0", "0"), item("", "", "")},
                            {item("8", "0", "0"), item("", "1", "0"), item("8", "1", "0", {{PdEnable, "N"}})}),
                     {{E, In, 2, 3,
                       "Process data input, row 2: the Length is empty, so the list ends here: saving would drop the "
                       "filled rows 2"},
                      {E, Out, 2, 3,
                       "Process data output, row 2: the Length is empty, so the list ends here: saving would drop the "
                       "filled rows 2-3"}}});
    {
        // Rows 1 of input and 0 of variables are blank, and copies of them pad the tables to 515
        // and 513 rows; the input finding comes before the variables one.
        IOLinkSlaveTables t = tables({}, {item("8", "0", "0")});
        const QStringList emptyItem = t.input[1];
        const QStringList emptyVariable = t.variables[0];
        t.input.resize(515, emptyItem);
        t.variables.resize(513, emptyVariable);
        cases.push_back(
            {"StoredTablesOver512Rows",
             t,
             {{E, In, 0, 0,
               "Process data input: the table holds 515 rows, but the window shows and saves only the "
               "first 512"},
              {E, V, 0, 0, "Variables: the table holds 513 rows, but the window shows and saves only the first 512"}}});
    }

    // IODD errors.
    cases.push_back({"OverSixtyFourBitsOnlyInWholeOctets",
                     tables({var("100", 10, {{VarLength, "70"}}), var("101", 20, {{VarLength, "65"}}),
                             var("102", 30, {{VarLength, "72"}}), var("103", 40, {{VarLength, "64"}})},
                            {item("63", "0", "0"), item("66", "7", "7")}, {item("256", "0", "0")}),
                     {{I, In, 2, 3,
                       "Process data input, row 2: Length 66 is over 64 bits and not a whole number of octets: no "
                       "IODD datatype holds it"},
                      {I, V, 1, 5,
                       "Variables, row 1: Length 70 is over 64 bits and not a whole number of octets: no IODD "
                       "datatype holds it"},
                      {I, V, 2, 5,
                       "Variables, row 2: Length 65 is over 64 bits and not a whole number of octets: no IODD "
                       "datatype holds it"}}});
    // Row 7's "$40000000" is read as hex 1073741824, one past the 30-bit maximum; 64 bits allow
    // 0..18446744073709551615, so -5 fails; a 128-bit variable must default to 0. Row 10's
    // non-numeric text gives no IODD finding.
    cases.push_back(
        {"DefaultValueOutsideTheWrittenType",
         tables({var("100", 10, {{VarLength, "1"}, {VarDefaultValue, "2"}}),
                 var("101", 11, {{VarLength, "1"}, {VarDefaultValue, "-1"}}),
                 var("102", 12, {{VarLength, "8"}, {VarDefaultValue, "255"}}),
                 var("103", 13, {{VarLength, "8"}, {VarDefaultValue, "256"}}),
                 var("104", 14, {{VarLength, "8"}, {VarDefaultValue, "-1"}}),
                 var("105", 15, {{VarLength, "31"}, {VarDefaultValue, "2147483647"}}),
                 var("106", 20, {{VarLength, "30"}, {VarDefaultValue, "$40000000"}}),
                 var("107", 25, {{VarLength, "64"}, {VarDefaultValue, "-5"}}),
                 var("108", 35, {{VarLength, "128"}, {VarDefaultValue, "1"}}),
                 var("109", 55, {{VarLength, "8"}, {VarDefaultValue, "many"}})}),
         {{I, V, 1, 9, "Variables, row 1: Default Value 2 does not fit a 1-bit variable (0 or 1)"},
          {I, V, 2, 9, "Variables, row 2: Default Value -1 does not fit a 1-bit variable (0 or 1)"},
          {I, V, 4, 9, "Variables, row 4: Default Value 256 is outside 0..255, the values of 8 bits"},
          {I, V, 5, 9, "Variables, row 5: Default Value -1 is outside 0..255, the values of 8 bits"},
          {I, V, 7, 9, "Variables, row 7: Default Value 1073741824 is outside 0..1073741823, the values of 30 bits"},
          {I, V, 8, 9, "Variables, row 8: Default Value -5 is outside 0..18446744073709551615, the values of 64 bits"},
          {I, V, 9, 9,
           "Variables, row 9: Default Value 1 must be 0: the IODD holds a variable of 128 bits as octets, without a "
           "numeric default"}}});

    // Warnings.
    cases.push_back({"ReadBitsOverlapNamesTheEarlierRow",
                     tables({var("100", 10, {{VarLength, "16"}}), var("101", 20, {{VarPositionRead, "10"}}),
                             var("102", 21, {{VarPositionRead, "11"}, {VarStartBitRead, "4"}, {VarLength, "4"}}),
                             var("103", 22, {{VarPositionRead, "12"}}),
                             var("104", 23, {{VarPositionRead, "10"}, {VarEnable, "N"}})}),
                     {{W, V, 2, 10, "Variables, row 2: its read bits 80..87 overlap those of row 1"},
                      {W, V, 3, 10, "Variables, row 3: its read bits 92..95 overlap those of row 1"}}});
    // Row 1 has write bit 10*8+3 = 83; row 2 covers 80..83 and overlaps it, while row 3 covers
    // 84..87 and does not. The read positions differ, so the read bits give no warning.
    cases.push_back({"WriteBitsOverlap",
                     tables({var("100", 10, {{VarLength, "1"}, {VarStartBitWrite, "3"}}),
                             var("101", 11, {{VarPositionWrite, "10"}, {VarLength, "4"}}),
                             var("102", 12, {{VarPositionWrite, "10"}, {VarStartBitWrite, "4"}, {VarLength, "4"}})}),
                     {{W, V, 2, 12, "Variables, row 2: its write bits 80..83 overlap those of row 1"}}});
    // Row 3 writes 32 bytes from 1390, up to byte 1421. Row 5 reads bits 16004..16011 into byte
    // 2001, overlapping row 4's 16000..16007. Row 6 writes 11367..11374, inside row 3's
    // 11120..11375. A row's past-the-end finding comes before its overlap.
    cases.push_back({"BitsPastByte1399AndOverlapsBeyond",
                     tables({var("100", 1399, {{VarPositionWrite, "5"}}), var("101", 10, {{VarPositionRead, "1400"}}),
                             var("102", 20, {{VarPositionWrite, "1390"}, {VarLength, "256"}}),
                             var("103", 30, {{VarPositionRead, "2000"}}),
                             var("104", 31, {{VarPositionRead, "2000"}, {VarStartBitRead, "4"}}),
                             var("105", 60, {{VarPositionWrite, "1420"}, {VarStartBitWrite, "7"}})}),
                     {{W, V, 2, 10,
                       "Variables, row 2: its read bits run to byte 1400, past the last byte 1399 of "
                       "the read area"},
                      {W, V, 3, 12,
                       "Variables, row 3: its write bits run to byte 1421, past the last byte 1399 of "
                       "the write area"},
                      {W, V, 4, 10,
                       "Variables, row 4: its read bits run to byte 2000, past the last byte 1399 of "
                       "the read area"},
                      {W, V, 5, 10,
                       "Variables, row 5: its read bits run to byte 2001, past the last byte 1399 of "
                       "the read area"},
                      {W, V, 5, 10, "Variables, row 5: its read bits 16004..16011 overlap those of row 4"},
                      {W, V, 6, 12,
                       "Variables, row 6: its write bits run to byte 1421, past the last byte 1399 of "
                       "the write area"},
                      {W, V, 6, 12, "Variables, row 6: its write bits 11367..11374 overlap those of row 3"}}});
    // The window packs the enabled rows; disabled rows keep what they hold.
    cases.push_back({"ProcessDataPositionsOffThePacking",
                     tables({},
                            {item("8", "0", "0"), item("4", "1", "0"), item("16", "9", "9", {{PdEnable, "N"}}),
                             item("4", "1", "5"), item("8", "", "")},
                            {item("12", "0", "0"), item("4", "$1", " 4")}),
                     {{W, In, 4, 7,
                       "Process data input, row 4: Position 1, Start Bit 5 differ from the packed place: Position 1, "
                       "Start Bit 4"},
                      {W, In, 5, 7,
                       "Process data input, row 5: Position , Start Bit  differ from the packed place: Position 2, "
                       "Start Bit 0"}}});
    return cases;
}

// Lets gtest print a case by its name rather than as raw bytes.
void PrintTo(const RuleCase& c, std::ostream* os)
{
    *os << c.name;
}

class Rule : public ::testing::TestWithParam<RuleCase> { };

// Checking the count first, then each finding in order, makes the result match the list exactly,
// including order.
TEST_P(Rule, GivesExactlyTheseFindings)
{
    TempExeDir dir;  // English texts
    const RuleCase& c = GetParam();
    const QList<Finding> got = check(c.tables, dir.ctx().strings);
    // On a count mismatch every message got is printed, so the extra or missing one can be seen.
    ASSERT_EQ(got.size(), static_cast<qsizetype>(c.findings.size())) << [&] {
        std::string all;
        for (const Finding& f : got)
            all += "\n  " + f.message.toStdString();
        return all;
    }();
    for (size_t i = 0; i < c.findings.size(); ++i) {
        const Expected& want = c.findings[i];
        const Finding& f = got[static_cast<qsizetype>(i)];
        EXPECT_EQ(f.message, L(want.message));
        EXPECT_EQ(f.severity, want.severity) << want.message;
        EXPECT_EQ(f.table, want.table) << want.message;
        EXPECT_EQ(f.row, want.row) << want.message;
        EXPECT_EQ(f.column, want.column) << want.message;
        // Entries of findings lie in 1850..1879, the range the translation test checks.
        EXPECT_TRUE(f.entry >= 1850 && f.entry <= 1879) << f.entry;
    }
}

// Test names come from the case names, so those must be unique and valid as identifiers.
INSTANTIATE_TEST_SUITE_P(Cases, Rule, ::testing::ValuesIn(ruleCases()),
                         [](const ::testing::TestParamInfo<RuleCase>& i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------
// A stored file: the rows as the window would read them, but all of them and
// with Access as written.
// ---------------------------------------------------------------------------

TEST(ProjectRulesFile, ReadsTheRowsAsTheWindowWouldWithoutItsLimits)
{
    TempExeDir dir;
    // Row 1's Access differs only in case; row 2 has neither Enable nor Access and is still
    // checked, so it counts as enabled; the comment is row 3 with no Index, so row 4 is reported
    // as dropped.
    QByteArray x = "<IOLinkSlave><Variables>"
                   "<row Enable=\"Y\" Index=\"100\" Name=\"V\" Access=\"Read only\" Length=\"8\" DefaultValue=\"0\""
                   " PositionRead=\"10\" StartBitRead=\"0\" PositionWrite=\"10\" StartBitWrite=\"0\"/>"
                   "<row Index=\"101\" Name=\"No Enable reads as enabled\" Length=\"8\"/>"
                   "<!-- a comment is a row without an Index -->"
                   "<row Enable=\"Y\" Index=\"102\" Name=\"after the comment\" Access=\"Read Only\"/>"
                   "</Variables><Process_Data><Process_Data_Input>";
    for (int i = 0; i < 520; ++i)
        x += "<row Enable=\"N\" Length=\"8\"/>";
    x += "</Process_Data_Input></Process_Data></IOLinkSlave>";
    dir.write(QStringLiteral("IOLink_Slave.xml"), x);
    QStringList messages;
    // The 520-row finding comes first even though Process_Data follows Variables in the file.
    for (const Finding& f : checkFile(dir.file(QStringLiteral("IOLink_Slave.xml")), dir.ctx().strings))
        messages << severityText(f.severity, dir.ctx().strings) + QStringLiteral(": ") + f.message;
    EXPECT_EQ(messages,
              QStringList({L("Error: Process data input: the table holds 520 rows, but the window shows and saves "
                             "only the first 512"),
                           L("Error: Variables, row 1: Access \"Read only\" is not one of Read Only, Write Only, "
                             "Read Write"),
                           L("Error: Variables, row 2: Access \"\" is not one of Read Only, Write Only, Read Write"),
                           L("Error: Variables, row 3: the Index is empty, so the table ends here: saving would drop "
                             "the filled rows 4")}));
}

TEST(ProjectRulesFile, MissingFileHasNothingAndBrokenFileThrows)
{
    TempExeDir dir;
    // A missing file gives no findings; XML that is not well-formed throws FileError instead.
    EXPECT_TRUE(checkFile(dir.file(QStringLiteral("IOLink_Slave.xml")), dir.ctx().strings).isEmpty());
    dir.write(QStringLiteral("IOLink_Slave.xml"), "<IOLinkSlave><Variables>");
    EXPECT_THROW(checkFile(dir.file(QStringLiteral("IOLink_Slave.xml")), dir.ctx().strings), FileError);
}

// ---------------------------------------------------------------------------
// One trimming rule: a key cell is empty when nothing but characters up to
// code 32 remain, for the writer, the window's checks and the rules alike.
// ---------------------------------------------------------------------------

TEST(ProjectRulesTrimming, WriterChecksAndRulesAgreeWhereATableEnds)
{
    TempExeDir dir;
    // The first two lengths hold only characters up to code 32; the no-break space and the em
    // space are above 32, so those rows stay.
    const struct {
        const char* length;
        bool ends;
    } cases[] = {{" \t", true}, {"\x01\x1f", true}, {"\u00a0", false}, {"\u2003", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        // Row 2 holds the key under test; row 3 is a bad item.
        const IOLinkSlaveTables t =
            tables({}, {item("8", "0", "0"), item(c.length, "1", "0"), item("8", "1", "0", {{PdName, ""}})});
        // Row 3 is written, and so its Name="" appears, only when the writer did not end the list
        // at row 2.
        const bool writerKeeps = composeIOLinkSlave(t).contains("Name=\"\"");
        const QStringList failures = ioLinkSlaveFailures(t, {}, dir.ctx().strings);
        const QList<Finding> findings = check(t, dir.ctx().strings);
        // The rules end the list when their first finding is on row 2 with entry 1862.
        const bool rulesEnd = !findings.isEmpty() && findings.first().row == 2 && findings.first().entry == 1862;
        EXPECT_EQ(!writerKeeps, c.ends);
        EXPECT_EQ(failures.isEmpty(), c.ends) << failures.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(rulesEnd, c.ends);
    }
}

// ---------------------------------------------------------------------------
// Severities, the message format and the translations.
// ---------------------------------------------------------------------------

TEST(ProjectRulesFindings, SeveritiesSortAndName)
{
    TempExeDir dir;
    // One finding of each severity: row 1's 70 bits is an IODD error, row 2 repeats Index 100, and
    // row 3 shares read byte 20 with row 2; its write byte is moved to 30 so that only one overlap
    // arises.
    const QList<Finding> findings =
        check(tables({var("100", 10, {{VarLength, "70"}}), var("100", 20), var("101", 20, {{VarPositionWrite, "30"}})}),
              dir.ctx().strings);
    ASSERT_EQ(findings.size(), 3);
    EXPECT_TRUE(hasErrors(findings));
    EXPECT_TRUE(hasIoddErrors(findings));
    // ofSeverity keeps only findings of one severity, in their order.
    EXPECT_EQ(ofSeverity(findings, Severity::Error).size(), 1);
    EXPECT_EQ(ofSeverity(findings, Severity::IoddError).first().row, 1);
    EXPECT_EQ(ofSeverity(findings, Severity::Warning).first().row, 3);
    EXPECT_FALSE(hasErrors(ofSeverity(findings, Severity::Warning)));
    EXPECT_FALSE(hasIoddErrors(ofSeverity(findings, Severity::Error)));
    EXPECT_EQ(severityText(Severity::Error, dir.ctx().strings), L("Error"));
    EXPECT_EQ(severityText(Severity::IoddError, dir.ctx().strings), L("IODD error"));
    EXPECT_EQ(severityText(Severity::Warning, dir.ctx().strings), L("Warning"));
}

TEST(ProjectRulesFindings, FormatMessageFillsWhatItHasAndKeepsTheRest)
{
    // %s takes texts in order and %d numbers in order; a placeholder left when its list runs out
    // stays as it is. %% is not an escape: in %%d the second % starts the %d, so 5 follows a %.
    const struct {
        const char* format;
        QStringList texts;
        std::initializer_list<qint64> numbers;
        const char* out;
    } cases[] = {
        {"%s, row %d: %d..%s", {L("A"), L("B")}, {7, 8}, "A, row 7: 8..B"},
        {"%d %s", {L("%d")}, {1}, "1 %d"},  // a text is not scanned again
        {"%s %s %d %d", {L("x")}, {1}, "x %s 1 %d"},
        {"100% %x %%d %", {}, {5}, "100% %x %5 %"},
        {"", {L("x")}, {1}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatMessage(L(c.format), c.texts, c.numbers), L(c.out)) << c.format;
}

// A translation that dropped or added a placeholder would name the wrong
// row or show a bare "%d".
TEST(ProjectRulesFindings, TranslationsKeepThePlaceholders)
{
    StringTable english;
    english.fillDefaults();
    // The sequence of %s and %d, not only their count, must match the English text.
    static const QRegularExpression placeholder(QStringLiteral("%[sd]"));
    const auto kinds = [](const QString& text) {
        QString out;
        for (QRegularExpressionMatchIterator m = placeholder.globalMatch(text); m.hasNext();)
            out += m.next().captured();
        return out;
    };
    for (const char* language : {"Italian", "German"}) {
        StringTable table;
        table.fillDefaults();
        // Each language file is applied after fillDefaults and must load.
        ASSERT_TRUE(table.applyFile(QStringLiteral(KELVAN_SOURCE_DIR "/resources/lang/") + L(language) +
                                    QStringLiteral(".lng")));
        for (int n = 1850; n <= 1879; ++n) {
            // Entries whose English text is a single space are skipped.
            if (english.text(n) == QStringLiteral(" "))
                continue;
            EXPECT_EQ(kinds(table.text(n)), kinds(english.text(n))) << language << " " << n;
        }
    }
}

}  // namespace
