/*
 * Checks that readParGen and writeParGen turn a ParGen document into exactly the expected bytes
 * and can read files saved by other tools. Each test gets a fresh temporary project folder. The
 * fixture writes and reads the raw file directly, bypassing the document code, so writer output is
 * compared byte for byte and reader input can be anything. A parameterised suite checks reader
 * tolerance key by key against the defaults. Further tests cover how values read as check boxes
 * and baud rates, and the FileError thrown for malformed files and failed writes.
 */
#include "core/comm/ParGenDocument.h"
#include "core/Conversions.h"
#include "platform/Errors.h"
#include "support/TempExeDir.h"

#include <QDir>
#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

namespace {

// The all-defaults document exactly as it must appear on disk.
const QByteArray kDefaultsFile = "<Par_Gen>"
                                 "<Eth_Conn_Device_Name/>"
                                 "<Eth_Conn_DHCP_Cable>0</Eth_Conn_DHCP_Cable>"
                                 "<Eth_Conn_DHCP_WiFi>0</Eth_Conn_DHCP_WiFi>"
                                 "<Eth_Conn_Enable_DNS>0</Eth_Conn_Enable_DNS>"
                                 "<Eth_Conn_Primary_DNS1>8</Eth_Conn_Primary_DNS1>"
                                 "<Eth_Conn_Primary_DNS2>8</Eth_Conn_Primary_DNS2>"
                                 "<Eth_Conn_Primary_DNS3>8</Eth_Conn_Primary_DNS3>"
                                 "<Eth_Conn_Primary_DNS4>8</Eth_Conn_Primary_DNS4>"
                                 "<Eth_Conn_Secondary_DNS1>8</Eth_Conn_Secondary_DNS1>"
                                 "<Eth_Conn_Secondary_DNS2>8</Eth_Conn_Secondary_DNS2>"
                                 "<Eth_Conn_Secondary_DNS3>4</Eth_Conn_Secondary_DNS3>"
                                 "<Eth_Conn_Secondary_DNS4>4</Eth_Conn_Secondary_DNS4>"
                                 "<IOLink_Slave_Baudrate>COM1</IOLink_Slave_Baudrate>"
                                 "<EtherNetIP_IP1>192</EtherNetIP_IP1>"
                                 "<EtherNetIP_IP2>168</EtherNetIP_IP2>"
                                 "<EtherNetIP_IP3>0</EtherNetIP_IP3>"
                                 "<EtherNetIP_IP4>5</EtherNetIP_IP4>"
                                 "<EtherNetIP_SM1>255</EtherNetIP_SM1>"
                                 "<EtherNetIP_SM2>255</EtherNetIP_SM2>"
                                 "<EtherNetIP_SM3>255</EtherNetIP_SM3>"
                                 "<EtherNetIP_SM4>0</EtherNetIP_SM4>"
                                 "<EtherNetIP_GAT1>192</EtherNetIP_GAT1>"
                                 "<EtherNetIP_GAT2>168</EtherNetIP_GAT2>"
                                 "<EtherNetIP_GAT3>0</EtherNetIP_GAT3>"
                                 "<EtherNetIP_GAT4>1</EtherNetIP_GAT4>"
                                 "<EtherNetIP_EN_GAT>0</EtherNetIP_EN_GAT>"
                                 "<EtherNetIP_NB_Input>496</EtherNetIP_NB_Input>"
                                 "<EtherNetIP_NB_Output>496</EtherNetIP_NB_Output>"
                                 "</Par_Gen>"
                                 "<!--SW_VERSION = 1.000-->";

// Every field set to something other than its default.
ParGenDocument everyFieldSet()
{
    // Values are given in key index order, which is also the element order the writer emits, as
    // kEveryFieldFile shows: index 0 is Eth_Conn_Device_Name, left empty, and index 12 is
    // IOLink_Slave_Baudrate.
    ParGenDocument d;
    // One text per key index; "010" keeps its leading zero to show that values are held and
    // written as text, not as numbers.
    const char* values[ParGenKeyCount] = {
        "",  "1",   "1",  "1",   "1",   "1", "1", "1",  "9", "9", "9",   "9", "COM3", "10",
        "0", "010", "20", "255", "255", "0", "0", "10", "0", "0", "254", "1", "32",   "16",
    };
    // Each key is set through the int index operator, so the empty device name is assigned as an
    // empty string like any other value.
    for (int k = 0; k < ParGenKeyCount; ++k)
        d[k] = QString::fromUtf8(values[k]);
    return d;
}

// Expected bytes for everyFieldSet(): the empty device name still writes as a self-closing
// element, "010" is written unchanged, and the same version comment follows the root as in the
// defaults.
const QByteArray kEveryFieldFile = "<Par_Gen>"
                                   "<Eth_Conn_Device_Name/>"
                                   "<Eth_Conn_DHCP_Cable>1</Eth_Conn_DHCP_Cable>"
                                   "<Eth_Conn_DHCP_WiFi>1</Eth_Conn_DHCP_WiFi>"
                                   "<Eth_Conn_Enable_DNS>1</Eth_Conn_Enable_DNS>"
                                   "<Eth_Conn_Primary_DNS1>1</Eth_Conn_Primary_DNS1>"
                                   "<Eth_Conn_Primary_DNS2>1</Eth_Conn_Primary_DNS2>"
                                   "<Eth_Conn_Primary_DNS3>1</Eth_Conn_Primary_DNS3>"
                                   "<Eth_Conn_Primary_DNS4>1</Eth_Conn_Primary_DNS4>"
                                   "<Eth_Conn_Secondary_DNS1>9</Eth_Conn_Secondary_DNS1>"
                                   "<Eth_Conn_Secondary_DNS2>9</Eth_Conn_Secondary_DNS2>"
                                   "<Eth_Conn_Secondary_DNS3>9</Eth_Conn_Secondary_DNS3>"
                                   "<Eth_Conn_Secondary_DNS4>9</Eth_Conn_Secondary_DNS4>"
                                   "<IOLink_Slave_Baudrate>COM3</IOLink_Slave_Baudrate>"
                                   "<EtherNetIP_IP1>10</EtherNetIP_IP1>"
                                   "<EtherNetIP_IP2>0</EtherNetIP_IP2>"
                                   "<EtherNetIP_IP3>010</EtherNetIP_IP3>"
                                   "<EtherNetIP_IP4>20</EtherNetIP_IP4>"
                                   "<EtherNetIP_SM1>255</EtherNetIP_SM1>"
                                   "<EtherNetIP_SM2>255</EtherNetIP_SM2>"
                                   "<EtherNetIP_SM3>0</EtherNetIP_SM3>"
                                   "<EtherNetIP_SM4>0</EtherNetIP_SM4>"
                                   "<EtherNetIP_GAT1>10</EtherNetIP_GAT1>"
                                   "<EtherNetIP_GAT2>0</EtherNetIP_GAT2>"
                                   "<EtherNetIP_GAT3>0</EtherNetIP_GAT3>"
                                   "<EtherNetIP_GAT4>254</EtherNetIP_GAT4>"
                                   "<EtherNetIP_EN_GAT>1</EtherNetIP_EN_GAT>"
                                   "<EtherNetIP_NB_Input>32</EtherNetIP_NB_Input>"
                                   "<EtherNetIP_NB_Output>16</EtherNetIP_NB_Output>"
                                   "</Par_Gen>"
                                   "<!--SW_VERSION = 1.000-->";

// gtest builds a new fixture per test, so each test has its own TempExeDir with a project named P.
// writeFile and readFile address the path that this project's parGenFile() names, which the byte
// comparisons below rely on.
class ParGenDoc : public ::testing::Test {
protected:
    // project_ keeps the folder path returned by makeProject; only the failed-write test uses it,
    // to delete that folder.
    void SetUp() override { project_ = dir_.makeProject(QStringLiteral("P")); }
    // Raw bytes go straight to disk, so tests can hand the reader files the writer would never
    // produce.
    void writeFile(const QByteArray& bytes) { dir_.write(QStringLiteral("PROJECTS/P/ParGen.xml"), bytes); }
    QByteArray readFile() const { return dir_.read(QStringLiteral("PROJECTS/P/ParGen.xml")); }

    TempExeDir dir_;
    QString project_;
};

// The writer emits no XML declaration, no indentation and no line breaks, and appends the version
// comment after the closing root tag.
TEST_F(ParGenDoc, WriterAllDefaultsByteForByte)
{
    writeParGen(dir_.ctx().project.parGenFile(), ParGenDocument::defaults());
    EXPECT_EQ(readFile(), kDefaultsFile);
}

// Checks bytes first, then the parsed values, so an empty element must read back as the same empty
// text that was written.
TEST_F(ParGenDoc, WriterEveryFieldSetKeepsEmptyNameAndLeadingZero)
{
    writeParGen(dir_.ctx().project.parGenFile(), everyFieldSet());
    EXPECT_EQ(readFile(), kEveryFieldFile);
    // Reading it back gives the same texts, the empty name included.
    EXPECT_EQ(readParGen(dir_.ctx().project.parGenFile()).values, everyFieldSet().values);
}

// &, < and > must be escaped, and é stored as the two UTF-8 bytes C3 A9. Only the first element
// differs from the defaults, hence startsWith; the streamed bytes show what was written on
// failure.
TEST_F(ParGenDoc, WriterEscapesMarkupAndWritesUtf8)
{
    ParGenDocument d = ParGenDocument::defaults();
    d[Eth_Conn_Device_Name] = QStringLiteral("R&D <gw> \u00e9");
    writeParGen(dir_.ctx().project.parGenFile(), d);
    const QByteArray bytes = readFile();
    EXPECT_TRUE(bytes.startsWith("<Par_Gen><Eth_Conn_Device_Name>R&amp;D &lt;gw&gt; \xC3\xA9</Eth_Conn_Device_Name>"))
        << bytes.constData();
    EXPECT_EQ(readParGen(dir_.ctx().project.parGenFile())[Eth_Conn_Device_Name], d[Eth_Conn_Device_Name]);
}

// Reading a hand-made file and saving it again rebuilds the standard layout. The unknown Extra
// element, the indentation and both comments vanish, missing keys come back with their defaults,
// and the standard version comment is appended. Only EtherNetIP_IP1 keeps the value that was read.
TEST_F(ParGenDoc, SavingAFileReadBackDropsUnknownElementsAndKeepsValues)
{
    writeFile("<Par_Gen>\n  <Extra>1</Extra>\n  <EtherNetIP_IP1>7</EtherNetIP_IP1>\n</Par_Gen>\n<!--a--><!--b-->");
    const ParGenDocument read = readParGen(dir_.ctx().project.parGenFile());
    writeParGen(dir_.ctx().project.parGenFile(), read);
    QByteArray expected = kDefaultsFile;
    expected.replace("<EtherNetIP_IP1>192</EtherNetIP_IP1>", "<EtherNetIP_IP1>7</EtherNetIP_IP1>");
    EXPECT_EQ(readFile(), expected);
}

// Reader tolerance: each case is a file (or none) and the values expected
// where they differ from the defaults.
struct ReadCase {
    const char* name;
    std::optional<QByteArray> file;
    std::vector<std::pair<int, QString>> changed;
};

// Combines the fixture's temporary project with a ReadCase parameter.
class ParGenReader : public ParGenDoc, public ::testing::WithParamInterface<ReadCase> { };

// Each key is compared separately and a failure names its element, so one wrong key does not hide
// the others.
TEST_P(ParGenReader, GivesDefaultsKeyByKey)
{
    const ReadCase& c = GetParam();
    // With no file, readParGen must still return the defaults rather than fail.
    if (c.file)
        writeFile(*c.file);
    ParGenDocument expected = ParGenDocument::defaults();
    for (const auto& [key, value] : c.changed)
        expected[key] = value;
    const ParGenDocument read = readParGen(dir_.ctx().project.parGenFile());
    for (int k = 0; k < ParGenKeyCount; ++k)
        EXPECT_EQ(read[k], expected[k]) << parGenKeyOf(k).element;
}

// The root element's name is ignored. Only direct children of the root count, so EtherNetIP_IP2
// nested in Other stays at its default. The first of two equal elements wins (6, not 7). A root
// preceded by a comment yields all defaults. An element holding any child element keeps its
// default, even with text beside it. Text is joined across comments and CDATA, so 1<!--x-->0 gives
// "10". An empty element gives an empty string, and values are kept untrimmed and unvalidated.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParGenReader,
    ::testing::Values(
        ReadCase {"MissingFile", std::nullopt, {}}, ReadCase {"EmptyRoot", QByteArray("<Par_Gen/>"), {}},
        ReadCase {"RootNameNotChecked",
                  QByteArray("<Whatever><EtherNetIP_IP1>10</EtherNetIP_IP1></Whatever>"),
                  {{EtherNetIP_IP1, QStringLiteral("10")}}},
        ReadCase {"ReorderedAndUnknown",
                  QByteArray("<Par_Gen>\r\n <Unknown>x</Unknown>\r\n <EtherNetIP_NB_Output>12</EtherNetIP_NB_Output>"
                             "<Other><EtherNetIP_IP2>1</EtherNetIP_IP2></Other>"
                             "<Eth_Conn_Device_Name>gw-1</Eth_Conn_Device_Name></Par_Gen><!--SW_VERSION = 1.000-->"),
                  {{EtherNetIP_NB_Output, QStringLiteral("12")}, {Eth_Conn_Device_Name, QStringLiteral("gw-1")}}},
        // As a text editor may save it: byte order mark and line breaks.
        ReadCase {"ByteOrderMarkAndLineBreaksBeforeTheRoot",
                  QByteArray("\xEF\xBB\xBF\r\n<Par_Gen>\r\n<EtherNetIP_IP1>10</EtherNetIP_IP1>\r\n</Par_Gen>\r\n"),
                  {{EtherNetIP_IP1, QStringLiteral("10")}}},
        ReadCase {"FirstOfTwoCounts",
                  QByteArray("<Par_Gen><EtherNetIP_IP4>6</EtherNetIP_IP4><EtherNetIP_IP4>7</EtherNetIP_IP4></Par_Gen>"),
                  {{EtherNetIP_IP4, QStringLiteral("6")}}},
        ReadCase {"CommentBeforeRoot",
                  QByteArray("<!--SW_VERSION = 1.000--><Par_Gen><EtherNetIP_IP1>10</EtherNetIP_IP1>"
                             "<Eth_Conn_DHCP_Cable>1</Eth_Conn_DHCP_Cable></Par_Gen>"),
                  {}},
        // A key holding elements has no text to take: that key alone keeps
        // its default.
        ReadCase {"KeyHoldingElementsKeepsItsDefault",
                  QByteArray("<Par_Gen><EtherNetIP_IP1><v>10</v></EtherNetIP_IP1>"
                             "<EtherNetIP_IP2>7<v/></EtherNetIP_IP2>"
                             "<EtherNetIP_IP3>\n  <v>1</v>\n</EtherNetIP_IP3>"
                             "<EtherNetIP_IP4>9</EtherNetIP_IP4></Par_Gen>"),
                  {{EtherNetIP_IP4, QStringLiteral("9")}}},
        // The value is the element's whole text, around comments and CDATA.
        ReadCase {"TextAroundCommentsAndCdata",
                  QByteArray("<Par_Gen><EtherNetIP_IP1>1<!--x-->0</EtherNetIP_IP1>"
                             "<Eth_Conn_Device_Name>gw<![CDATA[<1>]]> <!--x--> <![CDATA[a]]></Eth_Conn_Device_Name>"
                             "</Par_Gen>"),
                  {{EtherNetIP_IP1, QStringLiteral("10")}, {Eth_Conn_Device_Name, QStringLiteral("gw<1>  a")}}},
        ReadCase {"ValuesNeitherCheckedNorNormalised",
                  QByteArray("<Par_Gen><EtherNetIP_IP3>010</EtherNetIP_IP3><EtherNetIP_IP4/>"
                             "<Eth_Conn_Primary_DNS1>300</Eth_Conn_Primary_DNS1>"
                             "<Eth_Conn_Primary_DNS2>abc</Eth_Conn_Primary_DNS2>"
                             "<IOLink_Slave_Baudrate> COM3 </IOLink_Slave_Baudrate>"
                             "<Eth_Conn_DHCP_Cable>true</Eth_Conn_DHCP_Cable></Par_Gen>"),
                  {{EtherNetIP_IP3, QStringLiteral("010")},
                   {EtherNetIP_IP4, QString()},
                   {Eth_Conn_Primary_DNS1, QStringLiteral("300")},
                   {Eth_Conn_Primary_DNS2, QStringLiteral("abc")},
                   {IOLink_Slave_Baudrate, QStringLiteral(" COM3 ")},
                   {Eth_Conn_DHCP_Cable, QStringLiteral("true")}}}),
    [](const ::testing::TestParamInfo<ReadCase>& i) { return std::string(i.param.name); });

// Check boxes: only the exact text "1" is checked.
TEST_F(ParGenDoc, OnlyExactOneChecksABox)
{
    // Only the exact text 1 counts; blanks, "true", empty text and 0 do not. The empty case writes
    // a root without the element, so the key falls back to its default 0.
    const std::vector<std::pair<QByteArray, bool>> cases = {
        {"<Eth_Conn_DHCP_Cable>1</Eth_Conn_DHCP_Cable>", true},
        {"<Eth_Conn_DHCP_Cable> 1</Eth_Conn_DHCP_Cable>", false},
        {"<Eth_Conn_DHCP_Cable>1 </Eth_Conn_DHCP_Cable>", false},
        {"<Eth_Conn_DHCP_Cable>true</Eth_Conn_DHCP_Cable>", false},
        {"<Eth_Conn_DHCP_Cable></Eth_Conn_DHCP_Cable>", false},
        {"<Eth_Conn_DHCP_Cable>0</Eth_Conn_DHCP_Cable>", false},
        {"", false},
    };
    for (const auto& [element, checked] : cases) {
        // Each case overwrites the file and reads it afresh, so nothing carries over between
        // cases.
        writeFile("<Par_Gen>" + element + "</Par_Gen>");
        EXPECT_EQ(readParGen(dir_.ctx().project.parGenFile()).checked(Eth_Conn_DHCP_Cable), checked)
            << element.constData();
    }
}

// The rate: trimmed, case-sensitive, anything else COM1.
TEST_F(ParGenDoc, BaudRateTexts)
{
    // baudRateCode trims surrounding whitespace, tabs and line breaks included, then maps COM2 to
    // 2 and COM3 to 3. Any other text gives 1, including lower-case com3, COM4 and empty text.
    const std::vector<std::pair<QByteArray, int>> cases = {
        {"COM3", 3}, {"  COM3 ", 3}, {"\n\tCOM2\r\n", 2}, {"com3", 1}, {"COM4", 1}, {"COM1", 1}, {"", 1},
    };
    for (const auto& [text, code] : cases) {
        writeFile("<Par_Gen><IOLink_Slave_Baudrate>" + text + "</IOLink_Slave_Baudrate></Par_Gen>");
        EXPECT_EQ(baudRateCode(readParGen(dir_.ctx().project.parGenFile())[IOLink_Slave_Baudrate]), code)
            << text.constData();
    }
}

TEST_F(ParGenDoc, MalformedFileNamesTheFileAndTheReason)
{
    writeFile("<Par_Gen>\n<EtherNetIP_IP1>10</EtherNetIP_IP2>\n</Par_Gen>");
    // FAIL marks the test failed if no exception comes. An exception of another type than
    // FileError is not caught here, so it fails the test as well.
    try {
        readParGen(dir_.ctx().project.parGenFile());
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_EQ(e.path(), dir_.ctx().project.parGenFile());
        EXPECT_TRUE(e.text().startsWith(dir_.ctx().project.parGenFile() + QStringLiteral(": line 2: ")))
            << e.text().toStdString();
    }
}

// A missing target folder must be reported as FileError, and the write attempt must not recreate
// the folder.
TEST_F(ParGenDoc, FailedWriteThrowsAndLeavesNothingBehind)
{
    // The project folder has gone away since it was opened.
    QDir(project_).removeRecursively();
    EXPECT_THROW(writeParGen(dir_.ctx().project.parGenFile(), ParGenDocument::defaults()), FileError);
    EXPECT_FALSE(QDir(project_).exists());
}

}  // namespace
