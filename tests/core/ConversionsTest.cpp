/*
 * Unit tests for the text conversion helpers and for AppContext, checked through GoogleTest tables
 * of input and expected output. The integer cases cover signs, the $, x and 0x hexadecimal
 * prefixes, and wrapping of up to 8 hex digits into 32 bits. The float cases accept either '.' or
 * ',' as the decimal mark. The serial cases map COM names to a baud code and turn frame sizes into
 * cycle-time codes, and the last two tests cover IPv4 splitting and the folders and project files
 * that AppContext builds from the executable folder.
 */
#include "core/Conversions.h"
#include "core/AppContext.h"

#include <gtest/gtest.h>

namespace {

// Each row holds an input text and the value strToIntDef must return when it is given -7 as its
// default.
struct IntCase {
    const char* text;
    int expected;  // -7 stands for "not an integer" (the caller's default)
};

// Leading spaces are accepted but trailing spaces and a leading tab are not. Decimal text beyond
// the int range is rejected, while hex text wraps, so "$FFFFFFFF" gives -1.
TEST(IntegerConversion, AcceptsTheCommonForms)
{
    // INT_MIN is written as -2147483647 - 1 because the literal 2147483648 does not fit an int, so
    // negating it would give a wider type.
    const IntCase cases[] = {
        {"0", 0},
        {"42", 42},
        {"  42", 42},
        {"-5", -5},
        {"+7", 7},
        {"$40", 64},
        {"$ff", 255},
        {"x1F", 31},
        {"X1f", 31},
        {"0x40", 64},
        {"0X40", 64},
        {"-$10", -16},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"$FFFFFFFF", -1},
        // Up to 8 hexadecimal digits wrap into 32 bits in every prefix form.
        {"0xFFFFFFFF", -1},
        {"0X80000000", -2147483647 - 1},
        {"0x80000001", -2147483647},
        {"xFFFFFFFE", -2},
        {"x80000000", -2147483647 - 1},
        {"X7FFFFFFF", 2147483647},
        {"  0xFFFFFFFF", -1},
        // not integers
        {"", -7},
        {" ", -7},
        {"42 ", -7},
        {"4 2", -7},
        {"40h", -7},
        {"1.5", -7},
        {"$", -7},
        {"0x", -7},
        {"+", -7},
        {"--1", -7},
        {"2147483648", -7},
        {"3000000000", -7},
        {"$1FFFFFFFF", -7},
        {"0x100000000", -7},
        {"x1FFFFFFFF", -7},
        {"abc", -7},
        {"\t1", -7},
    };
    for (const IntCase& c : cases)
        EXPECT_EQ(strToIntDef(QString::fromUtf8(c.text), -7), c.expected) << '"' << c.text << '"';
}

TEST(IntegerConversion, ParseIntegerKeepsValuesBeyond32Bits)
{
    // Unlike strToIntDef, parseInteger keeps values above INT_MAX, and it returns an empty
    // optional only when even its wider type overflows.
    EXPECT_EQ(parseInteger(QStringLiteral("3000000000")), 3000000000LL);
    EXPECT_EQ(parseInteger(QStringLiteral("65536")), 65536);
    EXPECT_FALSE(parseInteger(QStringLiteral("99999999999999999999")).has_value());
}

// The value field is what the out parameter must hold afterwards, and every failing row expects
// 1.0f.
struct FloatCase {
    const char* text;
    char separator;
    bool ok;
    float value;
};

TEST(StrToFloatSep, PointOrCommaWhateverTheSeparator)
{
    // Either mark is taken as the decimal point whatever the separator argument is. Two marks, an
    // exponent without digits, or a float overflow such as "1e99" make it fail.
    const FloatCase cases[] = {
        {"1.5", ',', true, 1.5f}, {"1,5", ',', true, 1.5f},    {"1.5", '.', true, 1.5f},
        {"1,5", '.', true, 1.5f}, {"2.5", ',', true, 2.5f},    {"-0,25", '.', true, -0.25f},
        {"3", ',', true, 3.0f},   {"1e3", '.', true, 1000.0f}, {"1,5E-2", ',', true, 0.015f},
        {".5", '.', true, 0.5f},  {"5.", '.', true, 5.0f},     {"word", ',', false, 1.0f},
        {"", '.', false, 1.0f},   {"1.2,3", '.', false, 1.0f}, {"1,000.5", ',', false, 1.0f},
        {"e5", '.', false, 1.0f}, {"1e", '.', false, 1.0f},    {"1e99", '.', false, 1.0f},
    };
    for (const FloatCase& c : cases) {
        // Because v starts at -99, the check shows that the function writes v on failure too,
        // leaving 1.0.
        float v = -99.0f;
        EXPECT_EQ(strToFloatSep(QString::fromUtf8(c.text), QLatin1Char(c.separator), v), c.ok) << c.text;
        EXPECT_FLOAT_EQ(v, c.value) << c.text;
    }
}

// Only the exact, trimmed names COM1 to COM3 give their own code. Lower case, unknown names and an
// empty string all give 1.
TEST(BaudRateCode, TrimmedAndCaseSensitive)
{
    EXPECT_EQ(baudRateCode(QStringLiteral("COM1")), 1);
    EXPECT_EQ(baudRateCode(QStringLiteral("COM2")), 2);
    EXPECT_EQ(baudRateCode(QStringLiteral("  COM3 ")), 3);
    EXPECT_EQ(baudRateCode(QStringLiteral("com3")), 1);
    EXPECT_EQ(baudRateCode(QStringLiteral("COM4")), 1);
    EXPECT_EQ(baudRateCode(QString()), 1);
}

// The bit counts are passed as given, and micros is the cycle time that minCycleTimeCode writes to
// its out parameter.
struct CycleCase {
    const char* rate;
    int inBits;
    int outBits;
    int code;
    int micros;
};

// Worked: COM2 with 16 in and 8 out bits is 2 and 1 bytes, so 24 + 14 + 61 = 99 bit times. 99 *
// 26040 = 2577960 ns rounds up to 2600 us, which is code 0x1A (26 steps of 100 us).
TEST(MinCycleTimeCode, EveryRangeAndEdge)
{
    // Bit times: COM1 208330 ns, COM2 26040 ns, COM3 4340 ns;
    // frame = 12 * in bytes + 14 * out bytes + 61 bit times.
    const CycleCase cases[] = {
        {"COM2", 16, 8, 0x1A, 2600},       // worked value: 99 bit times
        {"COM1", 0, 0, 0x50, 12800},       // worked value: 61 bit times
        {"COM3", 0, 0, 4, 400},            // worked value
        {"COM1", 256, 256, 0xBF, 132800},  // beyond the last range
        {"com2", 16, 8, 0x1A, 2600},       // the rate is upper-cased here
        {" COM3 ", 0, 0, 4, 400},
        {"COM9", 0, 0, 0x50, 12800},  // anything else is COM1
        // COM3, 99 bit times: 429660 ns, just above 400000 -> m = 5
        {"COM3", 16, 8, 5, 500},
    };
    for (const CycleCase& c : cases) {
        int us = -1;
        const int code = minCycleTimeCode(QString::fromUtf8(c.rate), c.inBits, c.outBits, us);
        EXPECT_EQ(code, c.code) << c.rate << ' ' << c.inBits << ' ' << c.outBits;
        EXPECT_EQ(us, c.micros) << c.rate << ' ' << c.inBits << ' ' << c.outBits;
    }
}

// The codes show three scales: up to 63 in 100 us steps, from 0x40 at 6400 us in 400 us steps, and
// from 0x80 at 32000 us in 1600 us steps. The scale ends at 0xBF, 132800 us.
TEST(MinCycleTimeCode, RangeEdgesByFrameTime)
{
    // COM2 bit time 26040 ns; frame = 12 * in bytes + 14 * out bytes + 61.
    struct Edge {
        int inBytes, outBytes, code, micros;
    } edges[] = {
        {13, 1, 61, 6100},    // 231 bit times = 6015240 ns
        {15, 0, 63, 6300},    // 241 = 6275640 ns: last step of 100 us
        {0, 13, 0x40, 6400},  // 243 = 6327720 ns: just above 6300000
        {12, 3, 0x41, 6800},  // 247 = 6431880 ns: just above 6400000
    };
    for (const Edge& e : edges) {
        int us = 0;
        // The table is in bytes, so it is multiplied by 8 to pass bit counts.
        EXPECT_EQ(minCycleTimeCode(QStringLiteral("COM2"), e.inBytes * 8, e.outBytes * 8, us), e.code) << e.inBytes;
        EXPECT_EQ(us, e.micros) << e.inBytes;
    }
    int us = 0;
    // 12 * 100 + 61 = 1261 bit times = 262704130 ns: beyond 132800000.
    EXPECT_EQ(minCycleTimeCode(QStringLiteral("COM1"), 800, 0, us), 0xBF);
    // 12 * 10 + 61 = 181 -> 37707730 ns: 0x80 + ceil(5707730 / 1600000) = 0x84.
    EXPECT_EQ(minCycleTimeCode(QStringLiteral("COM1"), 80, 0, us), 0x84);
    // Code 0x84 means four 1600 us steps above 32000, which is 38400 us.
    EXPECT_EQ(us, 32000 + 4 * 1600);
    // Bits round up to whole bytes: 9 bits count as two bytes.
    int a = 0, b = 0;
    EXPECT_EQ(minCycleTimeCode(QStringLiteral("COM2"), 9, 0, a), minCycleTimeCode(QStringLiteral("COM2"), 16, 0, b));
}

// The rate and address texts are trimmed as the platform's text functions
// trim: every character up to code 32 (control characters too) goes, other
// spacing such as a no-break space stays and makes the text different.
TEST(Trimming, ControlCharactersGoOtherSpacesStay)
{
    const QString nbsp(QChar(0x00A0));
    EXPECT_EQ(baudRateCode(QStringLiteral("\x01"
                                          "COM3\x1F")),
              3);
    // The trailing no-break space is kept, so the name is unknown and falls back to 1.
    EXPECT_EQ(baudRateCode(QStringLiteral("COM2") + nbsp), 1);
    int micros = 0;
    EXPECT_EQ(minCycleTimeCode(QStringLiteral("\x02"
                                              "com3\x03"),
                               0, 0, micros),
              4);
    // The leading no-break space makes the rate unknown, so it is timed as COM1 (0x50, 12800 us).
    EXPECT_EQ(minCycleTimeCode(nbsp + QStringLiteral("COM3"), 0, 0, micros), 0x50);

    QString p[4];
    // The control characters next to the dots are removed too, which shows that each part is
    // trimmed after splitting.
    EXPECT_TRUE(splitIPv4(QStringLiteral("\x01"
                                         "10\x02.0.0.1\x1F"),
                          p[0], p[1], p[2], p[3]));
    EXPECT_EQ(p[0], QStringLiteral("10"));
    EXPECT_EQ(p[3], QStringLiteral("1"));
    // The split still fills the parts, but "1" followed by a no-break space fails the number
    // check.
    EXPECT_FALSE(splitIPv4(QStringLiteral("10.0.0.1") + nbsp, p[0], p[1], p[2], p[3]));
    EXPECT_EQ(p[3], QStringLiteral("1") + nbsp);
}

struct IpCase {
    const char* text;
    bool ok;
    const char* parts[4];
};

// Each part must be plain decimal text from 0 to 255, so "-1" and "$10" fail even though
// strToIntDef accepts them. A fifth dot stays in the fourth part, as "4.5" shows.
TEST(SplitIPv4, SplitsTrimsAndChecks)
{
    const IpCase cases[] = {
        {"192.168.2.205", true, {"192", "168", "2", "205"}},
        {" 10 . 0 . 0 . 1 ", true, {"10", "0", "0", "1"}},
        {"0.0.0.0", true, {"0", "0", "0", "0"}},
        {"255.255.255.255", true, {"255", "255", "255", "255"}},
        {"256.1.1.1", false, {"256", "1", "1", "1"}},
        {"1.2.3", false, {"1", "2", "", ""}},
        {"1.2.3.4.5", false, {"1", "2", "3", "4.5"}},
        {"a.b.c.d", false, {"a", "b", "c", "d"}},
        {"1..3.4", false, {"1", "", "3", "4"}},
        {"-1.2.3.4", false, {"-1", "2", "3", "4"}},
        {"$10.2.3.4", false, {"$10", "2", "3", "4"}},
        {"", false, {"", "", "", ""}},
    };
    for (const IpCase& c : cases) {
        QString p[4];
        EXPECT_EQ(splitIPv4(QString::fromUtf8(c.text), p[0], p[1], p[2], p[3]), c.ok) << c.text;
        for (int i = 0; i < 4; ++i) {
            // When the split fails, empty expected parts are not checked, so those rows only fix
            // the parts that were found.
            if (*c.parts[i] || c.ok) {
                EXPECT_EQ(p[i], QString::fromUtf8(c.parts[i])) << c.text << " part " << i + 1;
            }
        }
    }
}

// The folders are the executable folder plus upper-case subfolder names. Opening project "A" puts
// its XML files under PROJECTS/A, and closing it clears the name.
TEST(AppContext, FoldersProjectPathsAndDefaults)
{
    AppContext ctx(QStringLiteral("/opt/k"));
    EXPECT_EQ(ctx.folders.exe, QStringLiteral("/opt/k"));
    EXPECT_EQ(ctx.folders.projects, QStringLiteral("/opt/k/PROJECTS"));
    EXPECT_EQ(ctx.folders.language, QStringLiteral("/opt/k/LANGUAGE"));
    EXPECT_EQ(ctx.folders.master, QStringLiteral("/opt/k/MASTER"));
    EXPECT_EQ(ctx.folders.iodd, QStringLiteral("/opt/k/IODD"));
    EXPECT_FALSE(ctx.project.isOpen());
    EXPECT_EQ(ctx.options.deviceIpAddress, QStringLiteral("192.168.2.205"));
    EXPECT_TRUE(ctx.options.updateReadBack);

    ctx.openProject(QStringLiteral("A"));
    EXPECT_TRUE(ctx.project.isOpen());
    EXPECT_EQ(ctx.project.name, QStringLiteral("A"));
    EXPECT_EQ(ctx.project.parGenFile(), QStringLiteral("/opt/k/PROJECTS/A/ParGen.xml"));
    EXPECT_EQ(ctx.project.ioLinkSlaveFile(), QStringLiteral("/opt/k/PROJECTS/A/IOLink_Slave.xml"));
    ctx.closeProject();
    EXPECT_FALSE(ctx.project.isOpen());
    EXPECT_TRUE(ctx.project.name.isEmpty());
}

}  // namespace
