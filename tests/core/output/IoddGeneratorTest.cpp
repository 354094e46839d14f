// The IODD generator: the documents against golden files, the reading rules
// and computed parts as a table, the CRC stamp, the archive read back through
// libzip, and what a failing run leaves behind.
#include "support/IoddTestSupport.h"

#include "core/Conversions.h"
#include "core/output/IoddGenerator.h"
#include "platform/Errors.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <zip.h>

using namespace IoddTest;

namespace {

// A fixed date makes the base name, and with it every file name and golden document, independent
// of the day the tests run.
const QDate kDate(2024, 1, 31);
// The base name ioddBaseName gives for kDate; the IODD file and the archive are named after it.
const QString kBase = QStringLiteral("Talvex-GX40217-20240131-IODD1.1");

// Converts for gtest messages, which print std::string readably.
std::string S(const QString& s)
{
    return s.toStdString();
}

// Where two documents part, line by line, for a readable failure.
std::string firstDifference(const QByteArray& got, const QByteArray& want)
{
    // Splitting on LF keeps each CR at its line's end, so a missing or bare CR shows as a
    // difference; a line past the end of either side prints as "<end>".
    const QList<QByteArray> g = got.split('\n');
    const QList<QByteArray> w = want.split('\n');
    for (qsizetype i = 0; i < std::max(g.size(), w.size()); ++i) {
        const QByteArray a = i < g.size() ? g[i] : QByteArray("<end>");
        const QByteArray b = i < w.size() ? w[i] : QByteArray("<end>");
        if (a != b)
            return "line " + std::to_string(i + 1) + "\n  got:  " + a.toStdString() + "\n  want: " + b.toStdString();
    }
    // Only reached when every line agrees; since splitting loses nothing, unequal documents differ
    // in some line.
    return "same lines";
}

class IoddGenerator : public ::testing::Test {
protected:
    // Each test gets its own temporary folder with an IODD folder holding the images, an empty
    // output folder and an empty project folder; a test that writes no ParGen.xml reads a missing
    // file.
    void SetUp() override
    {
        ASSERT_TRUE(tmp_.isValid());
        iodd_ = tmp_.path() + QStringLiteral("/IODD");
        out_ = tmp_.path() + QStringLiteral("/out");
        project_ = tmp_.path() + QStringLiteral("/project");
        installImages(iodd_);
        QDir().mkpath(out_);
        QDir().mkpath(project_);
    }

    // Path of a document in the test's project folder.
    QString projectFile(const char* name) const { return project_ + QLatin1Char('/') + QLatin1String(name); }

    QTemporaryDir tmp_;
    QString iodd_;
    QString out_;
    QString project_;
};

// ---------------------------------------------------------------------------
// Golden files: each fixture folder holds the project and expected.xml.
// ---------------------------------------------------------------------------

class IoddGolden : public IoddGenerator, public ::testing::WithParamInterface<const char*> { };

// Besides the content, the IODD file must land in the images' folder and the archive in the output
// folder, both named after kBase.
TEST_P(IoddGolden, DocumentMatchesByteForByte)
{
    const QString folder = fixture(QLatin1String(GetParam()));
    const IoddResult r = generateIoddFiles(folder, iodd_, out_, kDate);
    EXPECT_EQ(S(r.ioddFile), S(iodd_ + QLatin1Char('/') + kBase + QStringLiteral(".xml")));
    EXPECT_EQ(S(r.archiveFile), S(out_ + QLatin1Char('/') + kBase + QStringLiteral(".zip")));
    const QByteArray got = read(r.ioddFile);
    const QByteArray want = read(folder + QStringLiteral("/expected.xml"));
    // An empty expected file would match an empty output, so it must be present and non-empty.
    ASSERT_FALSE(want.isEmpty());
    EXPECT_TRUE(got == want) << firstDifference(got, want);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, IoddGolden,
                         ::testing::Values("full", "no_variables", "no_process_data", "octet_variable", "octet_input"));

// The golden files themselves keep the file form: no byte-order mark, CR LF
// after every line (none bare), the empty line 49, the stamp filled in.
TEST(IoddGoldenForm, LinesEndInCrLfWithoutByteOrderMark)
{
    // Checks the golden files themselves, so a golden document saved with other line endings is
    // caught here and not only as a mismatch.
    for (const char* name : {"full", "no_variables", "no_process_data", "octet_variable", "octet_input"}) {
        SCOPED_TRACE(name);
        const QByteArray doc = read(fixture(QLatin1String(name)) + QStringLiteral("/expected.xml"));
        ASSERT_TRUE(doc.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"));
        ASSERT_TRUE(doc.endsWith("</IODevice>\r\n"));
        // As many LF as CR LF pairs means every LF follows a CR; as many CR as pairs means no CR
        // stands alone.
        EXPECT_EQ(doc.count('\n'), doc.count("\r\n"));
        EXPECT_EQ(doc.count('\r'), doc.count("\r\n"));
        const QList<QByteArray> lines = doc.split('\n');
        ASSERT_GT(lines.size(), 49);
        EXPECT_EQ(lines[48], QByteArray("\r"));
        EXPECT_EQ(lines[47], QByteArray("\t\t\t\t<StdVariableRef id=\"V_ProcessDataOutput\" />\r"));
        EXPECT_NE(stampValue(doc), QString());
    }
}

// ---------------------------------------------------------------------------
// Reading rules and computed parts, one project at a time.
// ---------------------------------------------------------------------------

QByteArray slaveDoc(const QStringList& vars, const QStringList& inputs, const QStringList& outputs)
{
    // Builds a slave document from raw row texts, with the version comment after the root.
    QByteArray x = "<IOLinkSlave><Variables>";
    for (const QString& v : vars)
        x += v.toUtf8();
    x += "</Variables><Process_Data><Process_Data_Input>";
    for (const QString& v : inputs)
        x += v.toUtf8();
    x += "</Process_Data_Input><Process_Data_Output>";
    for (const QString& v : outputs)
        x += v.toUtf8();
    x += "</Process_Data_Output></Process_Data></IOLinkSlave><!--SW_VERSION = 1.000-->";
    return x;
}

// A complete enabled variable with one attribute replaced or dropped.
QString fullVar(const QString& change = QString())
{
    // A change "Key=value" replaces the attribute with that key; a bare "Key" without '=' drops
    // it, as section returns the whole text when there is no '='. A key not in the list leaves the
    // row as it was, so fullVar(L("Index")) is the row without Index.
    QStringList attrs = {QStringLiteral("Enable=\"Y\""),       QStringLiteral("Index=\"100\""),
                         QStringLiteral("Name=\"V\""),         QStringLiteral("Access=\"Read Only\""),
                         QStringLiteral("Length=\"8\""),       QStringLiteral("Gradient=\"1\""),
                         QStringLiteral("Offset=\"0\""),       QStringLiteral("UnitCode=\"1000\""),
                         QStringLiteral("DefaultValue=\"0\""), QStringLiteral("Description=\"D\"")};
    if (!change.isEmpty()) {
        const QString key = change.section(QLatin1Char('='), 0, 0);
        for (QString& a : attrs)
            if (a.startsWith(key + QLatin1Char('=')))
                a = change.contains(QLatin1Char('=')) ? change : QString();
    }
    // Removes the entries emptied by a dropped attribute so the join leaves no double blank.
    attrs.removeAll(QString());
    return QStringLiteral("<row ") + attrs.join(QLatin1Char(' ')) + QStringLiteral("/>");
}

QString item(int length, const char* gradient = "1", const char* extra = "")
{
    // An enabled process-data row; extra is appended as raw attribute text.
    return QStringLiteral(
               "<row Enable=\"Y\" Name=\"I\" Length=\"%1\" Gradient=\"%2\" Offset=\"0\" UnitCode=\"1000\" %3/>")
        .arg(length)
        .arg(QLatin1String(gradient), QLatin1String(extra));
}

// Each case lists substrings the composed document must and must not hold; they carry the exact
// tabs, CR LF and double blanks of the output.
struct EdgeCase {
    const char* name;
    QStringList vars;
    QStringList inputs;
    QStringList outputs;
    QStringList present;  // texts that must be written
    QStringList absent;   // texts that must not appear
};

QString L(const char* s)
{
    return QString::fromUtf8(s);
}

// Input items of 8 and 9 bits sum to 17, published as 24; output items of 8, 9 and 4 sit at
// offsets 0, 8 and 17; totals up to 16, such as 12 or 4 + 4, stay as they are. Two items of
// 2000000000 bits give 4000000000, beyond 32 bits, and one of 2147483647 rounds up to 2147483648.
std::vector<EdgeCase> edgeCases()
{
    // Access is matched exactly, so another case or a blank gives empty rights; a missing or
    // unreadable Index gives 60; a missing or unreadable Gradient gives 1, as does "1.5,2"; a
    // missing Length or non-integer DefaultValue gives 0; Enable is trimmed and upper-cased and
    // must then be Y, so "YES" is off. A one-bit item or variable becomes BooleanT without
    // gradient or unit; whole octets over 64 bits become octet strings, 72 bits as 9 octets and
    // 256 bits as 32.
    return {
        {"NoInputItems",
         {},
         {},
         {item(8, "2")},
         {L("<ProcessDataOut id=\"PD_OUT\" bitLength=\"8\">"),
          L("<RecordItemRef variableId=\"V_ProcessDataOutput\" subindex=\"1\" displayFormat=\"Dec\" gradient=\"2\" "
            "offset=\"0\" unitCode=\"1000\"/>"),
          L("<ObservationMenu menuId=\"M_Observe\"/>")},
         {L("<ProcessDataIn"), L("V_ProcessDataInput\" subindex"), L("<Name textId=\"TN_PD_In\"/>"), L("TN_PDIn_"),
          L("<Menu id=\"M_Par\">"), L("<ParameterMenu")}},
        {"InputItemsOf8And9BitsGive24",
         {},
         {item(8), item(9)},
         {},
         {L("<ProcessDataIn id=\"PD_IN\" bitLength=\"24\">"),
          L("<Datatype xsi:type=\"RecordT\" bitLength=\"24\" subindexAccessSupported=\"false\">"),
          L("<RecordItem subindex=\"1\" bitOffset=\"0\">"), L("<RecordItem subindex=\"2\" bitOffset=\"8\">"),
          L("<SimpleDatatype xsi:type=\"UIntegerT\" bitLength=\"9\">"), L("<Name textId=\"TN_PDIn_1\"></Name>")},
         {L("<ProcessDataOut"), L("bitLength=\"17\"")}},
        {"SeventeenBitsRoundUpTo24",
         {},
         {item(17)},
         {item(17)},
         {L("<ProcessDataIn id=\"PD_IN\" bitLength=\"24\">"), L("<ProcessDataOut id=\"PD_OUT\" bitLength=\"24\">")},
         {L("RecordT\" bitLength=\"17\"")}},
        {"SixteenBitsStay", {}, {item(8), item(8)}, {}, {L("<ProcessDataIn id=\"PD_IN\" bitLength=\"16\">")}, {}},
        // Each offset is the sum of all the items before it, not only the
        // previous one.
        {"ThreeItemsOffsetsAddUp",
         {},
         {},
         {item(8), item(9), item(4)},
         {L("<RecordItem subindex=\"2\" bitOffset=\"8\">"), L("<RecordItem subindex=\"3\" bitOffset=\"17\">"),
          L("<ProcessDataOut id=\"PD_OUT\" bitLength=\"24\">")},
         {L("bitOffset=\"9\"")}},
        {"ItemUnitCodeOnItsObservationEntry",
         {},
         {item(8).replace(L("UnitCode=\"1000\""), L("UnitCode=\"1137\""))},
         {},
         {L("<RecordItemRef variableId=\"V_ProcessDataInput\" subindex=\"1\" displayFormat=\"Dec\" gradient=\"1\" "
            "offset=\"0\" unitCode=\"1137\"/>")},
         {}},
        // Over 64 bits only whole octets: an octet string, empty, with no
        // numeric default, format, scaling or unit.
        {"WholeOctetsOver64BitsAreOctetStrings",
         {fullVar(L("Length=\"72\"")), fullVar(L("Length=\"64\"")).replace(L("\"100\""), L("\"101\""))},
         {item(256)},
         {},
         {L("\t\t\t\t<Variable id=\"PAR_0\" accessRights=\"ro\"  index=\"100\">\r\n"
            "\t\t\t\t\t<Datatype xsi:type=\"OctetStringT\" fixedLength=\"9\"/>\r\n"
            "\t\t\t\t\t<Name textId=\"TN_par_0\"/>\r\n"),
          L("<Datatype xsi:type=\"UIntegerT\" bitLength=\"64\">"),
          L("\t\t\t\t\t\t\t\t<SimpleDatatype xsi:type=\"OctetStringT\" fixedLength=\"32\"/>\r\n"
            "\t\t\t\t\t\t\t\t<Name textId=\"TN_PDIn_0\"></Name>\r\n"),
          L("\t\t\t\t\t\t<VariableRef variableId=\"PAR_0\" />\r\n"),
          L("\t\t\t\t\t\t<RecordItemRef variableId=\"V_ProcessDataInput\" subindex=\"1\"/>\r\n")},
         {L("UIntegerT\" bitLength=\"72\""), L("UIntegerT\" bitLength=\"256\"")}},
        {"TwelveBitsStay",
         {},
         {item(12)},
         {},
         {L("<ProcessDataIn id=\"PD_IN\" bitLength=\"12\">")},
         {L("bitLength=\"16\"")}},
        {"FourAndFourBitsGive8",
         {},
         {item(4), item(4)},
         {},
         {L("<ProcessDataIn id=\"PD_IN\" bitLength=\"8\">"), L("<RecordItem subindex=\"2\" bitOffset=\"4\">")},
         {}},
        {"OneBitItemIsBoolean",
         {},
         {item(1, "3")},
         {},
         {L("<SimpleDatatype xsi:type=\"BooleanT\">"),
          L("<RecordItemRef variableId=\"V_ProcessDataInput\" subindex=\"1\" displayFormat=\"Dec\"/>")},
         {L("gradient=\"3\"")}},
        {"MissingIndexGives60",
         {fullVar(L("Index"))},
         {},
         {},
         {L("<Variable id=\"PAR_0\" accessRights=\"ro\"  index=\"60\" defaultValue=\"0\">")},
         {}},
        {"UnreadableIndexGives60", {fullVar(L("Index=\"1O0\""))}, {}, {}, {L("accessRights=\"ro\"  index=\"60\"")}, {}},
        {"GradientWithComma",
         {fullVar(L("Gradient=\"0,5\""))},
         {},
         {},
         {L("<VariableRef variableId=\"PAR_0\" displayFormat=\"Dec\" gradient=\"0.5\" offset=\"0\" unitCode=\"1000\" "
            "/>")},
         {}},
        {"GradientWithPoint", {fullVar(L("Gradient=\"0.5\""))}, {}, {}, {L("gradient=\"0.5\"")}, {}},
        {"UnreadableGradientGives1",
         {fullVar(L("Gradient=\"half\""))},
         {item(8, "1.5,2")},
         {},
         {L("<VariableRef variableId=\"PAR_0\" displayFormat=\"Dec\" gradient=\"1\" offset=\"0\" unitCode=\"1000\" />"),
          L("<RecordItemRef variableId=\"V_ProcessDataInput\" subindex=\"1\" displayFormat=\"Dec\" gradient=\"1\" "
            "offset=\"0\" unitCode=\"1000\"/>")},
         {}},
        {"MissingGradientGives1", {fullVar(L("Gradient"))}, {}, {}, {L("gradient=\"1\"")}, {}},
        {"TinyGradientInPlainDecimal",
         {fullVar(L("Gradient=\"0.000001\""))},
         {},
         {},
         {L("gradient=\"0.000000999999997475243\"")},
         {L("E-7"), L("e-07")}},
        {"AccessReadWrite",
         {fullVar(L("Access=\"Read Write\""))},
         {},
         {},
         {L("accessRights=\"rw\"  index=\"100\"")},
         {}},
        {"AccessWriteOnly",
         {fullVar(L("Access=\"Write Only\""))},
         {},
         {},
         {L("accessRights=\"wo\"  index=\"100\"")},
         {}},
        {"AccessOtherCaseIsEmpty",
         {fullVar(L("Access=\"read write\""))},
         {},
         {},
         {L("accessRights=\"\"  index=\"100\"")},
         {}},
        {"AccessWithBlankIsEmpty",
         {fullVar(L("Access=\" Read Only\""))},
         {},
         {},
         {L("accessRights=\"\"  index=\"100\"")},
         {}},
        {"AccessMissingIsEmpty", {fullVar(L("Access"))}, {}, {}, {L("accessRights=\"\"  index=\"100\"")}, {}},
        {"OneBitVariableIsBoolean",
         {fullVar(L("Length=\"1\""))},
         {},
         {},
         {L("<Datatype xsi:type=\"BooleanT\">"), L("<VariableRef variableId=\"PAR_0\" displayFormat=\"Dec\" />")},
         {L("unitCode=")}},
        {"MissingNumbersGiveZero",
         {fullVar(L("Length")) + fullVar(L("DefaultValue=\"many\"")).replace(L("\"100\""), L("\"101\""))},
         {},
         {},
         {L("<Datatype xsi:type=\"UIntegerT\" bitLength=\"0\">"),
          L("<Variable id=\"PAR_1\" accessRights=\"ro\"  index=\"101\" defaultValue=\"0\">")},
         {}},
        {"NegativeNumbers",
         {fullVar(L("Offset=\"-7\"")).replace(L("DefaultValue=\"0\""), L("DefaultValue=\"-3\""))},
         {},
         {},
         {L("defaultValue=\"-3\">"), L("offset=\"-7\" unitCode=\"1000\" />")},
         {}},
        {"EnableTrimmedAndUpperCased",
         {fullVar(L("Enable=\" y \"")), fullVar(L("Enable=\"N\"")), fullVar(L("Enable")), fullVar(L("Enable=\"YES\"")),
          L("<!-- a comment between rows -->"), fullVar(L("Name=\"Last\""))},
         {item(8, "1", "Enable=\"n\"").replace(L("Enable=\"Y\" "), QString())},
         {},
         {L("<Variable id=\"PAR_1\" accessRights=\"ro\"  index=\"100\" defaultValue=\"0\">"),
          L("<Text id=\"TN_par_1\" value=\"Last\"/>")},
         {L("PAR_2"), L("<ProcessDataIn"), L("M_Observe")}},
        // Lengths of a hand-edited document may be far beyond what the
        // editing window allows: the totals and offsets must not wrap.
        {"HugeLengthsDoNotWrap",
         {},
         {item(2000000000), item(2000000000)},
         {item(2147483647)},
         {L("<ProcessDataIn id=\"PD_IN\" bitLength=\"4000000000\">"),
          L("<RecordItem subindex=\"2\" bitOffset=\"2000000000\">"),
          L("<ProcessDataOut id=\"PD_OUT\" bitLength=\"2147483648\">"), L("minCycleTime=\"132800\"")},
         {L("bitLength=\"-")}},
        // A control character read from the project can be written neither
        // raw nor as a reference; line breaks and tabs stay in the value as
        // references, so that every text line stays one line.
        {"ControlCharactersKeepTheDocumentWellFormed",
         {fullVar(L("Name=\"a&#1;b&#10;c&#9;d&#xFFFE;\""))
              .replace(L("Description=\"D\""), L("Description=\"x&#13;&#10;y\""))},
         {},
         {},
         {L("\t\t\t<Text id=\"TN_par_0\" value=\"ab&#10;c&#9;d\"/>\r\n"),
          L("\t\t\t<Text id=\"TD_par_0\" value=\"x&#13;&#10;y\"/>\r\n")},
         {L("\x01")}},
        {"NamesAndDescriptionsEscaped",
         {fullVar(L("Name=\"A &amp; B &lt;C&gt; &quot;D&quot;\""))
              .replace(L("Description=\"D\""), L("Description=\"x&lt;y &amp;&amp; 'z'\""))},
         {},
         {},
         {L("<Text id=\"TN_par_0\" value=\"A &amp; B &lt;C&gt; &quot;D&quot;\"/>"),
          L("<Text id=\"TD_par_0\" value=\"x&lt;y &amp;&amp; 'z'\"/>")},
         {}},
    };
}

// gtest calls PrintTo to show a parameter; printing only the name keeps failure output short.
void PrintTo(const EdgeCase& c, std::ostream* os)
{
    *os << c.name;
}

class IoddEdge : public IoddGenerator, public ::testing::WithParamInterface<EdgeCase> { };

TEST_P(IoddEdge, WritesWhatTheRulesSay)
{
    const EdgeCase& c = GetParam();
    // Only the slave document is written; ParGen.xml is absent, so the bit rate is the default
    // COM1.
    write(projectFile("IOLink_Slave.xml"), slaveDoc(c.vars, c.inputs, c.outputs));
    // ',' is passed as the third argument here; with it both "0,5" and "0.5" read as 0.5 while
    // "1.5,2" is unreadable.
    const IoddProject p = readIoddProject(projectFile("ParGen.xml"), projectFile("IOLink_Slave.xml"), QLatin1Char(','));
    // Composes the document in memory without writing files, with an empty QString as the third
    // argument.
    const QString doc = QString::fromUtf8(composeIodd(p, kDate, QString()));
    // In the control-character case &#1; and &#xFFFE; vanish from the name, while &#10;, &#9; and
    // &#13; stay as references.
    for (const QString& want : c.present)
        EXPECT_TRUE(doc.contains(want)) << "missing: " << S(want);
    for (const QString& not_ : c.absent)
        EXPECT_FALSE(doc.contains(not_)) << "unexpected: " << S(not_);
}

// Each case's name becomes its test name, so names must stay valid identifiers without blanks.
INSTANTIATE_TEST_SUITE_P(Rules, IoddEdge, ::testing::ValuesIn(edgeCases()),
                         [](const ::testing::TestParamInfo<EdgeCase>& i) { return std::string(i.param.name); });

// Input bits are the plain sum 17, not the published 24, and the bit rate comes from ParGen.
TEST_F(IoddGenerator, CycleTimeCountsTheBitsAsSummedAndReadsTheBitrate)
{
    write(projectFile("ParGen.xml"),
          "<Par_Gen><IOLink_Slave_Baudrate>COM2</IOLink_Slave_Baudrate></Par_Gen><!--SW_VERSION = 1.000-->");
    write(projectFile("IOLink_Slave.xml"), slaveDoc({}, {item(8), item(9)}, {item(12)}));
    const IoddProject p = readIoddProject(projectFile("ParGen.xml"), projectFile("IOLink_Slave.xml"), QLatin1Char('.'));
    EXPECT_EQ(p.bitrate, QStringLiteral("COM2"));
    EXPECT_EQ(p.inputBits, 17);
    EXPECT_EQ(p.outputBits, 12);
    // COM2: 12 * 3 + 14 * 2 + 61 = 125 bit times of 26040 ns = 3255000 ns.
    EXPECT_EQ(p.minCycleTime, 3300);
    const QString doc = QString::fromUtf8(composeIodd(p, kDate, QString()));
    EXPECT_TRUE(doc.contains(QStringLiteral("\t\t\t<PhysicalLayer minCycleTime=\"3300\" sioSupported=\"true\" "
                                            "bitrate=\"COM2\" mSequenceCapability=\"41\">\r\n")));
}

// Only an output item; with no input items the input total is 0.
TEST_F(IoddGenerator, NoInputItemsPassZeroInputBits)
{
    write(projectFile("IOLink_Slave.xml"), slaveDoc({}, {}, {item(16)}));
    const IoddProject p = readIoddProject(projectFile("ParGen.xml"), projectFile("IOLink_Slave.xml"), QLatin1Char('.'));
    EXPECT_EQ(p.inputBits, 0);
    // COM1: 12 * 0 + 14 * 2 + 61 = 89 bit times of 208330 ns = 18541370 ns,
    // above 6400 us in steps of 400 us: 6400 + 31 * 400. Input bits counted
    // as 16 would give 18000.
    EXPECT_EQ(p.minCycleTime, 18800);
}

// COM1 without process data: 61 bit times of 208330 ns = 12708130 ns, above 6400 µs in steps of
// 400: 6400 + 16 × 400 = 12800.
TEST_F(IoddGenerator, BitrateDefaultsToCom1)
{
    // No ParGen at all, then one without the key.
    IoddProject p = readIoddProject(projectFile("ParGen.xml"), projectFile("IOLink_Slave.xml"), QLatin1Char('.'));
    EXPECT_EQ(p.bitrate, QStringLiteral("COM1"));
    EXPECT_EQ(p.minCycleTime, 12800);
    // A ParGen without the bit rate key also falls back to COM1.
    write(projectFile("ParGen.xml"), "<Par_Gen><EtherNetIP_IP1>10</EtherNetIP_IP1></Par_Gen>");
    p = readIoddProject(projectFile("ParGen.xml"), projectFile("IOLink_Slave.xml"), QLatin1Char('.'));
    EXPECT_EQ(p.bitrate, QStringLiteral("COM1"));
}

TEST_F(IoddGenerator, MissingSlaveDocumentGivesOnlyTheFixedParts)
{
    // With neither document the variables, the process data and both menus are left out, but the
    // empty ProcessData element and the identification menu remain.
    const QString doc = QString::fromUtf8(
        composeIodd(readIoddProject(projectFile("ParGen.xml"), projectFile("IOLink_Slave.xml"), QLatin1Char('.')),
                    kDate, QString()));
    for (const char* gone : {"<Variable ", "<ProcessDataIn", "<ProcessDataOut", "M_Par", "M_Observe"})
        EXPECT_FALSE(doc.contains(QLatin1String(gone))) << gone;
    EXPECT_TRUE(doc.contains(QStringLiteral("\t\t\t\t<ProcessData id=\"PD\">\r\n\t\t\t\t</ProcessData>\r\n")));
    EXPECT_TRUE(doc.contains(QStringLiteral("\t\t\t\t<ObserverRoleMenuSet>\r\n\t\t\t\t\t<IdentificationMenu "
                                            "menuId=\"M_Ident\"/>\r\n\t\t\t\t</ObserverRoleMenuSet>\r\n")));
}

// ---------------------------------------------------------------------------
// Small computed parts.
// ---------------------------------------------------------------------------

TEST(IoddParts, GradientInPlainDecimalWith15SignificantDigits)
{
    // Each value is written as a plain decimal from the float's exact value rounded to 15
    // significant digits, with no exponent and no trailing fractional zeros: 0.1f gives
    // 0.100000001490116, and 1e20f keeps 100000002004088 followed by zeros. Negative zero prints
    // as 0.
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {1.0f, "1"},
        {0.5f, "0.5"},
        {0.1f, "0.100000001490116"},
        {0.000001f, "0.000000999999997475243"},
        {0.00001f, "0.00000999999974737875"},
        {-2.5f, "-2.5"},
        {0.0f, "0"},
        {-0.0f, "0"},
        {123456.789f, "123456.7890625"},
        {1e20f, "100000002004088000000"},
        {1e15f, "999999986991104"},
        {3.0e38f, "300000000549776000000000000000000000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(S(ioddGradientText(c.value)), c.text) << c.value;
}

TEST(IoddParts, BitTotalsAsPublished)
{
    // Totals up to 16 stay as they are; above 16 they round up to a whole number of octets, so 17
    // gives 24 and 255 gives 256. qint64 lets 2147483647 become 2147483648 without overflow.
    const qint64 cases[][2] = {{0, 0},
                               {1, 1},
                               {8, 8},
                               {12, 12},
                               {15, 15},
                               {16, 16},
                               {17, 24},
                               {24, 24},
                               {25, 32},
                               {255, 256},
                               {2147483647, 2147483648}};
    for (const auto& c : cases)
        EXPECT_EQ(ioddPublishedBits(c[0]), c[1]) << c[0];
}

TEST(IoddParts, NamesAndCrc)
{
    // The date goes into the name as year, month and day, month and day zero-padded to two digits.
    EXPECT_EQ(S(ioddBaseName(QDate(2024, 1, 31))), "Talvex-GX40217-20240131-IODD1.1");
    EXPECT_EQ(S(ioddBaseName(QDate(2025, 12, 5))), "Talvex-GX40217-20251205-IODD1.1");
    // 3421780262 is 0xCBF43926, the usual CRC-32 check value for "123456789"; an empty input gives
    // 0.
    EXPECT_EQ(ioddCrc("123456789"), 3421780262u);
    EXPECT_EQ(ioddCrc(QByteArray()), 0u);
    // The apostrophe stays as it is; the other four signs become entities.
    EXPECT_EQ(S(ioddEscape(QStringLiteral("a&b<c>d\"e'f"))), "a&amp;b&lt;c&gt;d&quot;e'f");
    // Tab, LF and CR become character references; U+0001, U+001F, U+FFFE and U+FFFF are dropped; é
    // and € stay as characters.
    EXPECT_EQ(S(ioddEscape(QString::fromUtf16(u"\t\n\r\x01\x1f\xfffe\xffff\xe9\x20ac"))), "&#9;&#10;&#13;\u00e9\u20ac");
}

// ---------------------------------------------------------------------------
// The stamp.
// ---------------------------------------------------------------------------

TEST_F(IoddGenerator, StampHoldsTheCrcOfTheFileWithAnEmptyCrc)
{
    // The stamp must be decimal digits only, equal to the CRC of the same file with the stamp
    // value emptied; the result reports the same value.
    const IoddResult r = generateIoddFiles(fixture(QStringLiteral("full")), iodd_, out_, kDate);
    const QByteArray final = read(r.ioddFile);
    const QString value = stampValue(final);
    ASSERT_FALSE(value.isEmpty());
    for (const QChar c : value)
        ASSERT_TRUE(c.isDigit()) << S(value);
    bool ok = false;
    const quint32 stamped = value.toUInt(&ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(referenceCrc(blankStamp(final)), stamped);
    EXPECT_EQ(r.crc, stamped);
}

// Two runs on one date give the same bytes, and the second replaces the first files instead of
// adding copies.
TEST_F(IoddGenerator, TwoRunsOnOneDateGiveIdenticalFiles)
{
    const IoddResult a = generateIoddFiles(fixture(QStringLiteral("full")), iodd_, out_, kDate);
    const QByteArray first = read(a.ioddFile);
    const IoddResult b = generateIoddFiles(fixture(QStringLiteral("full")), iodd_, out_, kDate);
    EXPECT_EQ(a.ioddFile, b.ioddFile);
    EXPECT_TRUE(first == read(b.ioddFile));
    // One file and one archive, replaced: nothing else left in the folders.
    EXPECT_EQ(entries(iodd_),
              (QStringList {QStringLiteral("Talvex-GX40217-20240131-IODD1.1.xml"), QStringLiteral("Talvex-icon.png"),
                            QStringLiteral("Talvex-logo.png"), QStringLiteral("Talvex-pic.png")}));
    EXPECT_EQ(entries(out_), QStringList {kBase + QStringLiteral(".zip")});
}

// ---------------------------------------------------------------------------
// The archive, read back through libzip.
// ---------------------------------------------------------------------------

TEST_F(IoddGenerator, ArchiveHoldsFourDeflatedEntriesInOrder)
{
    // ZIP_CHECKCONS makes libzip check the archive's consistency on open. Entries must come in the
    // order xml, pic, icon, logo, each deflated and byte for byte equal to its source.
    const IoddResult r = generateIoddFiles(fixture(QStringLiteral("full")), iodd_, out_, kDate);
    int err = 0;
    zip_t* za = zip_open(QFile::encodeName(r.archiveFile).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
    ASSERT_NE(za, nullptr) << "libzip error " << err;
    const QStringList names = {kBase + QStringLiteral(".xml"), QStringLiteral("Talvex-pic.png"),
                               QStringLiteral("Talvex-icon.png"), QStringLiteral("Talvex-logo.png")};
    const QStringList sources = {r.ioddFile, iodd_ + QStringLiteral("/Talvex-pic.png"),
                                 iodd_ + QStringLiteral("/Talvex-icon.png"),
                                 iodd_ + QStringLiteral("/Talvex-logo.png")};
    ASSERT_EQ(zip_get_num_entries(za, 0), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(S(names[i]));
        zip_stat_t st;
        zip_stat_init(&st);
        ASSERT_EQ(zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &st), 0);
        EXPECT_EQ(QString::fromUtf8(st.name), names[i]);
        EXPECT_EQ(st.comp_method, ZIP_CM_DEFLATE);
        const QByteArray want = read(sources[i]);
        ASSERT_FALSE(want.isEmpty());
        ASSERT_EQ(st.size, static_cast<zip_uint64_t>(want.size()));
        zip_file_t* f = zip_fopen_index(za, static_cast<zip_uint64_t>(i), 0);
        ASSERT_NE(f, nullptr);
        // A buffer of exactly the expected size; zip_fread returns the count read, which must be
        // the full size.
        QByteArray got(want.size(), '\0');
        EXPECT_EQ(zip_fread(f, got.data(), static_cast<zip_uint64_t>(got.size())), want.size());
        zip_fclose(f);
        EXPECT_TRUE(got == want);
    }
    zip_close(za);
    // The IODD file stays beside the images after packing.
    EXPECT_TRUE(QFile::exists(r.ioddFile));
}

// ---------------------------------------------------------------------------
// Failures: the file and the reason; nothing half-done left behind.
// ---------------------------------------------------------------------------

class IoddFailure : public IoddGenerator {
protected:
    // The images stay in the IODD folder, so only an .xml there counts as written; the output
    // folder must be empty.
    void expectNothingWritten() const
    {
        EXPECT_EQ(entries(iodd_).filter(QStringLiteral(".xml")), QStringList());
        EXPECT_EQ(entries(out_), QStringList());
    }
};

TEST_F(IoddFailure, MalformedSlaveDocumentWritesNothing)
{
    // The row element is never closed, so the slave document is not well-formed.
    write(projectFile("IOLink_Slave.xml"), "<IOLinkSlave><Variables><row Enable=\"Y\"></Variables></IOLinkSlave>");
    try {
        generateIoddFiles(project_, iodd_, out_, kDate);
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_EQ(e.path(), projectFile("IOLink_Slave.xml"));
        EXPECT_FALSE(e.reason().isEmpty());
        EXPECT_TRUE(e.text().startsWith(projectFile("IOLink_Slave.xml"))) << e.what();
    }
    expectNothingWritten();
}

TEST_F(IoddFailure, MalformedParGenWritesNothing)
{
    // A mismatched end tag in ParGen beside a valid slave document: the error must name
    // ParGen.xml.
    write(projectFile("ParGen.xml"), "<Par_Gen><IOLink_Slave_Baudrate>COM2</Par_Gen>");
    write(projectFile("IOLink_Slave.xml"), slaveDoc({fullVar()}, {}, {}));
    try {
        generateIoddFiles(project_, iodd_, out_, kDate);
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_EQ(e.path(), projectFile("ParGen.xml"));
        EXPECT_FALSE(e.reason().isEmpty());
    }
    expectNothingWritten();
}

TEST_F(IoddFailure, MissingImageNamesItAndWritesNothing)
{
    // Each image is removed in turn after all are reinstalled, and the error must name exactly the
    // missing one.
    for (const QString& img : kIoddImages) {
        SCOPED_TRACE(S(img));
        installImages(iodd_);
        const QString path = iodd_ + QLatin1Char('/') + img;
        ASSERT_TRUE(QFile::remove(path));
        try {
            generateIoddFiles(fixture(QStringLiteral("full")), iodd_, out_, kDate);
            ADD_FAILURE() << "no error";
        } catch (const FileError& e) {
            EXPECT_EQ(e.path(), path);
            EXPECT_TRUE(e.reason().contains(QStringLiteral("No such file"))) << e.what();
        }
        expectNothingWritten();
    }
}

TEST_F(IoddFailure, ArchiveFolderMissingNamesTheArchive)
{
    // The output folder does not exist; the error names the archive path and the folder is not
    // created.
    const QString missing = tmp_.path() + QStringLiteral("/gone");
    try {
        generateIoddFiles(fixture(QStringLiteral("full")), iodd_, missing, kDate);
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_EQ(e.path(), missing + QLatin1Char('/') + kBase + QStringLiteral(".zip"));
        EXPECT_TRUE(e.reason().contains(QStringLiteral("No such file"))) << e.what();
    }
    EXPECT_FALSE(QFile::exists(missing));
}

TEST_F(IoddFailure, ArchiveThatCannotReplaceLeavesNoPartialFile)
{
    // A folder in the archive's place: the final rename fails.
    const QString blocked = out_ + QLatin1Char('/') + kBase + QStringLiteral(".zip");
    // A folder with an entry inside sits where the archive should go.
    ASSERT_TRUE(QDir().mkpath(blocked + QStringLiteral("/inside")));
    try {
        generateIoddFiles(fixture(QStringLiteral("full")), iodd_, out_, kDate);
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_EQ(e.path(), blocked);
        EXPECT_FALSE(e.reason().isEmpty());
    }
    // Only the blocking folder remains in the output folder, its content untouched: no temporary
    // or partial archive is left.
    EXPECT_EQ(entries(out_), QStringList {kBase + QStringLiteral(".zip")});
    EXPECT_EQ(entries(blocked), QStringList {QStringLiteral("inside")});
}

}  // namespace
