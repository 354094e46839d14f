// The bank compiler: bank1.bin and bank2.bin byte for byte from the project
// documents, and the kelvan-cli commands over it.
#include "cli/Commands.h"
#include "common/UComon.h"
#include "output/USaveBincc.h"
#include "platform/Errors.h"
#include "support/CliCapture.h"
#include "support/TempExeDir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// --- expected images, built here from the layout the gateway expects -----

void Set32(QByteArray& b, int off, quint32 v)
{
    // Writes v little-endian, low byte first, into the four bytes at off. For example, 250000
    // (0x0003D090) lands as 90 D0 03 00. The array must already be long enough, since indexing
    // does not grow it.
    for (int i = 0; i < 4; ++i)
        b[off + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Uses the same low-byte-first order for 16 bits, so 10000 (0x2710) lands as 10 27.
void Set16(QByteArray& b, int off, quint16 v)
{
    b[off] = static_cast<char>(v & 0xFF);
    b[off + 1] = static_cast<char>(v >> 8);
}

// Each int is truncated to a char and written at the next offset, so the length of the list
// decides how many bytes change.
void SetBytes(QByteArray& b, int off, std::initializer_list<int> bytes)
{
    for (int v : bytes)
        b[off++] = static_cast<char>(v);
}

// Bank 1 with only the fixed defaults and the bank 2 address; the checksum
// is filled by Seal.
QByteArray DefaultBank1()
{
    // Every expected bank 1 starts from these 2048 zero bytes with these fields set, and each test
    // overwrites only what its documents change. A byte not set here must therefore stay zero in
    // the compiler's output too.
    QByteArray b(2048, '\0');
    Set32(b, 0x000, 250000);
    Set32(b, 0x004, 250000);
    Set32(b, 0x00C, 9600);
    SetBytes(b, 0x028, {192, 168, 2, 205});
    SetBytes(b, 0x02C, {255, 255, 255, 0});
    SetBytes(b, 0x030, {255, 255, 255, 255});
    Set16(b, 0x034, 10000);
    Set16(b, 0x036, 10001);
    Set16(b, 0x038, 10001);
    SetBytes(b, 0x1B4, {8, 8, 8, 8, 8, 8, 8, 8});
    Set32(b, 0x660, 0x80000);
    return b;
}

// Sums bytes 0x000 to 0x7FB as unsigned values, stores the total little-endian in the last four
// bytes and returns it. It must run after every change to an expected image. For the defaults:
// 2·(0x90+0xD0+0x03)=710, 0x80+0x25=165, 192+168+2+205=567, 3·255=765, 4·255=1020, 0x10+0x27=55,
// 2·(0x11+0x27)=112, 8·8=64 and 0x08 from 0x80000, giving 3466.
quint32 Seal(QByteArray& b)
{
    quint32 sum = 0;
    // The total is at most 2044·255 = 521220, so the 32-bit sum never wraps.
    for (int i = 0; i < 0x7FC; ++i)
        sum += static_cast<quint8>(b[i]);
    Set32(b, 0x7FC, sum);
    return sum;
}

// Lets expected bytes be written as they would appear in a hex dump.
QByteArray Hex(const char* hex)
{
    return QByteArray::fromHex(hex);
}

// --- project fixtures ------------------------------------------------------

QByteArray ParGenXml(std::initializer_list<std::pair<const char*, const char*>> keys)
{
    // Values go in unescaped, so a case can pass leading or trailing blanks or raw bytes exactly
    // as the reader will see them. The trailing comment comes after the closing root tag.
    QByteArray x = "<Par_Gen>";
    for (const auto& [k, v] : keys)
        x += QByteArray("<") + k + ">" + v + "</" + k + ">";
    return x + "</Par_Gen><!--SW_VERSION = 1.000-->";
}

// The compiler functions take no project argument, yet they read and write under PROJECTS/P. They
// therefore depend on what MakeProject sets up, which happens anew in each test's temp folder.
class BankCompiler : public ::testing::Test {
protected:
    void SetUp() override { project = dir.MakeProject(QStringLiteral("P")); }

    void WriteParGen(const QByteArray& xml) { dir.Write(QStringLiteral("PROJECTS/P/ParGen.xml"), xml); }
    void WriteIOLink(const QByteArray& xml) { dir.Write(QStringLiteral("PROJECTS/P/IOLink_Slave.xml"), xml); }
    // Compile_Bank_Files must run before Save_Bank_Files, because saving writes the images the
    // compile produced. Both files are then read back, so the tests check what reached the disk.
    void Build()
    {
        Compile_Bank_Files();
        Save_Bank_Files();
        bank1 = dir.Read(QStringLiteral("PROJECTS/P/bin/bank1.bin"));
        bank2 = dir.Read(QStringLiteral("PROJECTS/P/bin/bank2.bin"));
    }

    TempExeDir dir;
    QString project;
    QByteArray bank1;
    QByteArray bank2;
};

TEST_F(BankCompiler, NoDocumentsGiveTheFixedDefaults)
{
    Build();
    QByteArray expected = DefaultBank1();
    // This checksum is the one traced at Seal, so changing a default field also changes it.
    EXPECT_EQ(Seal(expected), 3466u);
    EXPECT_EQ(bank1, expected);
    // With no documents, bank 2 is only its 28-byte header with no variable records. Byte 0 holds
    // the COM number and byte 1 the cycle code, bytes 4–5 the variable count, and bytes 20 and 24
    // the input and output bit totals. All of these are 0 here; only bytes 12–15 have fixed
    // content.
    EXPECT_EQ(bank2, Hex("00000000"
                         "00000000"
                         "00000000"
                         "1C000800"
                         "00000000"
                         "00000000"
                         "00000000"));
}

TEST_F(BankCompiler, EmptyParGenRootGivesTheReaderDefaults)
{
    WriteParGen("<Par_Gen/>");
    Build();
    QByteArray expected = DefaultBank1();
    SetBytes(expected, 0x028, {192, 168, 0, 5});
    Set32(expected, 0x074, 496);
    Set32(expected, 0x078, 496);
    SetBytes(expected, 0x66C, {'1', '.', '0', '0', '0'});
    // The checksum is 3466 − (2+200) for the changed address bytes, + 2·(0xF0+0x01) for the two
    // counts, + 239 for '1.000' (49+46+3·48), which gives 3985.
    EXPECT_EQ(Seal(expected), 3985u);
    EXPECT_EQ(bank1, expected);
    // The rate is known now: COM1, and without the IO-Link document no cycle time.
    EXPECT_EQ(bank2.left(4), Hex("01000000"));
    EXPECT_EQ(bank2.size(), 28);
}

TEST_F(BankCompiler, FullProjectByteForByte)
{
    WriteParGen(ParGenXml(
        {{"Eth_Conn_Device_Name", "gw-1"}, {"Eth_Conn_DHCP_Cable", "1"},     {"Eth_Conn_Enable_DNS", "1"},
         {"Eth_Conn_Primary_DNS1", "1"},   {"Eth_Conn_Primary_DNS2", "2"},   {"Eth_Conn_Primary_DNS3", "3"},
         {"Eth_Conn_Primary_DNS4", "4"},   {"Eth_Conn_Secondary_DNS1", "5"}, {"Eth_Conn_Secondary_DNS2", "6"},
         {"Eth_Conn_Secondary_DNS3", "7"}, {"Eth_Conn_Secondary_DNS4", "8"}, {"IOLink_Slave_Baudrate", "COM2"},
         {"EtherNetIP_IP1", "10"},         {"EtherNetIP_IP2", "1"},          {"EtherNetIP_IP3", "2"},
         {"EtherNetIP_IP4", "3"},          {"EtherNetIP_SM1", "255"},        {"EtherNetIP_SM2", "255"},
         {"EtherNetIP_SM3", "0"},          {"EtherNetIP_SM4", "0"},          {"EtherNetIP_GAT1", "10"},
         {"EtherNetIP_GAT2", "1"},         {"EtherNetIP_GAT3", "0"},         {"EtherNetIP_GAT4", "254"},
         {"EtherNetIP_EN_GAT", "1"},       {"EtherNetIP_NB_Input", "32"},    {"EtherNetIP_NB_Output", "300"}}));
    // Only rows whose Enable is Y or y become records, so the row with Enable="N" at index 101 is
    // absent and the count is 2. Each field is cut to its width: 65536 to 16 bits gives 0,
    // StartBitWrite 260 to 8 bits gives 4, PositionWrite 70000 gives 0x1170, and 513 stays 0x0201.
    // Process data adds enabled lengths: 8+8 = 16 input bits (the disabled 64 is left out) and 8
    // output bits.
    WriteIOLink(R"(<IOLinkSlave><Variables>)"
                R"(<row Enable="Y" Index="100" Name="a" Access="Read Write" Length="16" DefaultValue="-1" )"
                R"(PositionRead="2" StartBitRead="3" PositionWrite="4" StartBitWrite="5"/>)"
                R"(<row Enable="N" Index="101" Access="Read Only" Length="8"/>)"
                R"(<row Enable="y" Index="65536" Access="Write Only" Length="1" DefaultValue="7" )"
                R"(PositionRead="513" StartBitRead="7" PositionWrite="70000" StartBitWrite="260"/>)"
                R"(</Variables><Process_Data><Process_Data_Input>)"
                R"(<row Enable="Y" Length="8"/><row Enable="Y" Length="8"/><row Enable="N" Length="64"/>)"
                R"(</Process_Data_Input><Process_Data_Output><row Enable="Y" Length="8"/>)"
                R"(</Process_Data_Output></Process_Data></IOLinkSlave>)");
    Build();

    // The gateway octets are kept because EN_GAT is 1. DHCP 1 sets 0x4E8 to 1, the primary DNS
    // servers go to 0x58C and the secondary ones to 0x53C. The byte counts 32 and 300 are stored
    // at 0x074 and 0x078.
    QByteArray e1 = DefaultBank1();
    SetBytes(e1, 0x028, {10, 1, 2, 3});
    SetBytes(e1, 0x02C, {255, 255, 0, 0});
    SetBytes(e1, 0x030, {10, 1, 0, 254});
    Set32(e1, 0x074, 32);
    Set32(e1, 0x078, 300);
    Set16(e1, 0x4E8, 1);
    SetBytes(e1, 0x514, {'g', 'w', '-', '1'});
    SetBytes(e1, 0x53C, {5, 6, 7, 8});
    SetBytes(e1, 0x58C, {1, 2, 3, 4});
    SetBytes(e1, 0x66C, {'1', '.', '0', '0', '0'});
    // The checksum is recomputed only after every field is set; its value is not asserted, only
    // the whole image is.
    Seal(e1);
    EXPECT_EQ(bank1, e1);

    // COM2, 16 input bits and 8 output bits: code 26; two enabled variables.
    EXPECT_EQ(bank2, Hex("02"
                         "1A"
                         "0000"
                         "02000000"
                         "00000000"
                         "1C000800"
                         "00000000"
                         "10000000"
                         "08000000"
                         // index 100, access 3, bits w5 r3, read 2, write 4, length 16, default -1
                         "6400"
                         "00"
                         "03"
                         "05"
                         "03"
                         "0000"
                         "0200"
                         "0400"
                         "10000000"
                         "FFFFFFFF"
                         // index 65536 -> 0, access 1, 260 -> 4, 70000 -> 0x1170, 513 -> 0x0201
                         "0000"
                         "00"
                         "01"
                         "04"
                         "07"
                         "0000"
                         "0102"
                         "7011"
                         "01000000"
                         "07000000"));
}

// One observed field of a compilation.
struct Case {
    // Printed with each failing expectation so the failing case can be identified.
    const char* name;
    // An absent value means the file is not written at all, which the reader treats differently
    // from an empty document.
    std::optional<QByteArray> parGen;
    std::optional<QByteArray> ioLink;
    // WorkedValues tests only for 1, so any other value reads bank 2.
    int bank;  // 1 or 2
    // The number of bytes compared is the decoded length of hex, starting at this offset.
    int offset;
    const char* hex;  // expected bytes at the offset
};

// Leaves the process data empty, so bank 2 is the 28-byte header plus one 20-byte record per
// enabled row. Each record holds: index (2 bytes), subindex (1), access (1), write start bit (1),
// read start bit (1), two zero bytes, read position (2), write position (2), length (4) and
// default (4). So 28+3 is the first access byte and 28+16 the first default.
QByteArray Vars(const QByteArray& rows)
{
    return "<IOLinkSlave><Variables>" + rows +
           "</Variables><Process_Data><Process_Data_Input/><Process_Data_Output/>"
           "</Process_Data></IOLinkSlave>";
}

// Has no variables, so only the cycle code and the bit totals at 20 and 24 depend on these rows.
// In the worked case, inputs Y/3, N/8, unmarked/8, " Y"/8, y/5 and Y/2.5 give 3+5 = 8, while the
// output Length "$10" counts as 16.
QByteArray Pd(const QByteArray& in, const QByteArray& out)
{
    return "<IOLinkSlave><Variables/><Process_Data><Process_Data_Input>" + in + "</Process_Data_Input>" +
           "<Process_Data_Output>" + out + "</Process_Data_Output></Process_Data></IOLinkSlave>";
}

// Has 40 characters, while the name field keeps 31 and then a 0, so the byte at 0x514+31 = 0x533
// must be 0.
const QByteArray kName40 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd";

// Each case compiles from scratch and checks only the bytes it names. Enable counts only when it
// is exactly Y or y, so "Y " and " Y" rows are skipped. Access is matched case-sensitively, and
// any unknown or missing text gives 2. Only elements named row count, so item, Row and pd are
// ignored. Index keeps its low 16 bits, so 65537 gives 1.
std::vector<Case> Cases()
{
    // The flag is exactly "1", so the octets 10, 0, 0, 1 are stored as 0A000001.
    const QByteArray gatewayOn = ParGenXml({{"EtherNetIP_GAT1", "10"},
                                            {"EtherNetIP_GAT2", "0"},
                                            {"EtherNetIP_GAT3", "0"},
                                            {"EtherNetIP_GAT4", "1"},
                                            {"EtherNetIP_EN_GAT", "1"}});
    // " 1" with a leading blank does not count as 1, so the gateway bytes are FF FF FF FF, the
    // same as when the flag is missing.
    const QByteArray gatewayBlank = ParGenXml({{"EtherNetIP_GAT1", "10"}, {"EtherNetIP_EN_GAT", " 1"}});
    // Worked octets: "300" keeps 300−256 = 44 (0x2C), "abc" and "7 " fall back to the defaults 168
    // and 5, and "$10" reads as hex 16. "0x20" gives 32 and "many" gives 496 (F0 01). The C5 82
    // pair decodes to one character and only its low byte 0x42 is stored. " COM3 " is trimmed, but
    // "com3" falls back to COM1. The cycle codes are 26 for COM2 with 16/8 bits, 0x50 for COM1 and
    // 4 for COM3 without rows, and 0 without an IO-Link document.
    return {
        {"gateway flag 1 keeps the octets", gatewayOn, {}, 1, 0x030, "0A000001"},
        {"gateway flag with a blank means no gateway", gatewayBlank, {}, 1, 0x030, "FFFFFFFF"},
        {"gateway flag missing means no gateway", ParGenXml({{"EtherNetIP_GAT1", "10"}}), {}, 1, 0x030, "FFFFFFFF"},
        {"40-character name keeps 31, byte 0x533 is 0",
         ParGenXml({{"Eth_Conn_Device_Name", kName40.constData()}}),
         {},
         1,
         0x514,
         "4142434445464748494A4B4C4D4E4F505152535455565758595A3031323334"
         "00"},
        {"name character stored as its low 8 bits",
         ParGenXml({{"Eth_Conn_Device_Name", "\xC5\x82x"}}),
         {},
         1,
         0x514,
         "427800"},
        {"DHCP 1 sets bit 0", ParGenXml({{"Eth_Conn_DHCP_Cable", "1"}}), {}, 1, 0x4E8, "0100"},
        {"DHCP with a blank is off", ParGenXml({{"Eth_Conn_DHCP_Cable", "1 "}}), {}, 1, 0x4E8, "0000"},
        {"DNS on without servers gives 8.8.8.8", ParGenXml({{"Eth_Conn_Enable_DNS", "1"}}), {}, 1, 0x58C, "08080808"},
        {"DNS on without servers gives 8.8.4.4", ParGenXml({{"Eth_Conn_Enable_DNS", "1"}}), {}, 1, 0x53C, "08080404"},
        {"DNS off keeps 0.0.0.0", ParGenXml({{"Eth_Conn_Primary_DNS1", "9"}}), {}, 1, 0x58C, "00000000"},
        {"octet keeps its low 8 bits, non-integer gives the default",
         ParGenXml({{"EtherNetIP_IP1", "300"},
                    {"EtherNetIP_IP2", "abc"},
                    {"EtherNetIP_IP3", "$10"},
                    {"EtherNetIP_IP4", "7 "}}),
         {},
         1,
         0x028,
         "2CA81005"},
        {"byte counts: hex read, text gives 496",
         ParGenXml({{"EtherNetIP_NB_Input", "0x20"}, {"EtherNetIP_NB_Output", "many"}}),
         {},
         1,
         0x074,
         "20000000F0010000"},
        {"COM3 with blanks is trimmed", ParGenXml({{"IOLink_Slave_Baudrate", " COM3 "}}), {}, 2, 0, "03"},
        {"com3 in lower case is COM1", ParGenXml({{"IOLink_Slave_Baudrate", "com3"}}), {}, 2, 0, "01"},
        {"no ParGen: com 0", {}, Pd("", ""), 2, 0, "00"},
        {"COM2 16 in 8 out: cycle code 26", ParGenXml({{"IOLink_Slave_Baudrate", "COM2"}}),
         Pd(R"(<row Enable="Y" Length="16"/>)", R"(<row Enable="Y" Length="8"/>)"), 2, 1, "1A"},
        {"COM1 without process data: cycle code 0x50", ParGenXml({}), Pd("", ""), 2, 1, "50"},
        {"COM3 without process data: cycle code 4", ParGenXml({{"IOLink_Slave_Baudrate", "COM3"}}), Pd("", ""), 2, 1,
         "04"},
        {"no IO-Link document: cycle code 0", ParGenXml({}), {}, 2, 1, "00"},
        {"process data: disabled, unmarked and non-integer rows count 0",
         {},
         Pd(R"(<row Enable="Y" Length="3"/><row Enable="N" Length="8"/><row Length="8"/>)"
            R"(<row Enable=" Y" Length="8"/><row Enable="y" Length="5"/><row Enable="Y" Length="2.5"/>)",
            R"(<row Enable="Y" Length="$10"/>)"),
         2,
         20,
         "0800000010000000"},
        {"Write Only gives access 1", {}, Vars(R"(<row Enable="Y" Index="1" Access="Write Only"/>)"), 2, 28 + 3, "01"},
        {"Read Write gives access 3", {}, Vars(R"(<row Enable="Y" Index="1" Access="Read Write"/>)"), 2, 28 + 3, "03"},
        {"empty access gives 2", {}, Vars(R"(<row Enable="Y" Index="1" Access=""/>)"), 2, 28 + 3, "02"},
        {"missing access gives 2", {}, Vars(R"(<row Enable="Y" Index="1"/>)"), 2, 28 + 3, "02"},
        {"access in lower case gives 2", {}, Vars(R"(<row Enable="Y" Access="write only"/>)"), 2, 28 + 3, "02"},
        {"DefaultValue -1", {}, Vars(R"(<row Enable="Y" Index="1" DefaultValue="-1"/>)"), 2, 28 + 16, "FFFFFFFF"},
        {"DefaultValue not an integer gives 0",
         {},
         Vars(R"(<row Enable="Y" DefaultValue="1.5"/>)"),
         2,
         28 + 16,
         "00000000"},
        {"Index 65536 is stored as 0", {}, Vars(R"(<row Enable="Y" Index="65536"/>)"), 2, 28, "0000"},
        {"Index 65537 is stored as 1", {}, Vars(R"(<row Enable="Y" Index="65537"/>)"), 2, 28, "0100"},
        {"disabled variables between enabled ones",
         {},
         Vars(R"(<row Enable="Y" Index="1"/><row Enable="N" Index="2"/><row Index="3"/><row Enable="Y " Index="4"/>)"
              R"(<!-- note --><row Enable="y" Index="5"/>)"),
         2,
         4,
         "02000000"},
        {"only row elements are variables",
         {},
         Vars(R"(<item Enable="Y" Index="9"/><row Enable="Y" Index="5"/><Row Enable="Y" Index="8"/>)"),
         2,
         4,
         "01000000"},
        {"the variable record comes from the row element",
         {},
         Vars(R"(<item Enable="Y" Index="9"/><row Enable="Y" Index="5"/>)"),
         2,
         28,
         "0500"},
        {"only row elements count for the process data",
         {},
         Pd(R"(<item Enable="Y" Length="8"/><row Enable="Y" Length="3"/>)", R"(<pd Enable="Y" Length="8"/>)"),
         2,
         20,
         "0300000000000000"},
        {"second record follows the first directly",
         {},
         Vars(R"(<row Enable="Y" Index="1"/><row Enable="N" Index="2"/><row Enable="y" Index="5"/>)"),
         2,
         28 + 20,
         "0500"},
    };
}

TEST_F(BankCompiler, WorkedValues)
{
    for (const Case& c : Cases()) {
        // Both documents are removed before each case, so a case that names no document really has
        // none and nothing from the previous case carries over.
        QFile::remove(ParGenFile);
        QFile::remove(IOLinkSlaveFile);
        if (c.parGen)
            WriteParGen(*c.parGen);
        if (c.ioLink)
            WriteIOLink(*c.ioLink);
        Build();
        const QByteArray& image = c.bank == 1 ? bank1 : bank2;
        const QByteArray want = Hex(c.hex);
        // Comparing as hex text makes a failure print readable bytes. mid returns fewer bytes when
        // the image is too short, so a short image fails here as well.
        EXPECT_EQ(image.mid(c.offset, want.size()).toHex(), want.toHex()) << c.name;
        // Whatever the input, bank 1 stays sealed and bank 2 has its length.
        EXPECT_EQ(bank1.size(), 2048) << c.name;
        // Seal works on a copy and returns the sum of bytes 0..0x7FB. Comparing it with the four
        // stored bytes read little-endian shows that the compiler sealed the image, whatever the
        // case changed.
        QByteArray resealed = bank1;
        EXPECT_EQ(Seal(resealed),
                  static_cast<quint32>(static_cast<quint8>(bank1[0x7FC]) | static_cast<quint8>(bank1[0x7FD]) << 8 |
                                       static_cast<quint8>(bank1[0x7FE]) << 16 |
                                       static_cast<quint8>(bank1[0x7FF]) << 24))
            << c.name;
        // The count is the 16-bit value at bytes 4–5, and each counted variable adds 20 bytes
        // after the header; two variables give 68.
        const int nPar = static_cast<quint8>(bank2[4]) | static_cast<quint8>(bank2[5]) << 8;
        EXPECT_EQ(bank2.size(), 28 + 20 * nPar) << c.name;
    }
}

TEST_F(BankCompiler, NothingOfAnEarlierCompilationLeaks)
{
    // The first build stores COM3, a ten-character name and two variables (28 + 2·20 = 68 bytes).
    // The second build has no IO-Link document and a one-letter name, so all of that must be gone
    // from both images.
    WriteParGen(ParGenXml({{"Eth_Conn_Device_Name", "first-name"}, {"IOLink_Slave_Baudrate", "COM3"}}));
    WriteIOLink(Vars(R"(<row Enable="Y" Index="1"/><row Enable="Y" Index="2"/>)"));
    Build();
    ASSERT_EQ(bank2.size(), 68);
    QFile::remove(IOLinkSlaveFile);
    WriteParGen(ParGenXml({{"Eth_Conn_Device_Name", "b"}}));
    Build();
    // Eleven bytes cover every character of "first-name" plus one more, and all of them after "b"
    // must be zero.
    EXPECT_EQ(bank1.mid(0x514, 11), QByteArray("b\0\0\0\0\0\0\0\0\0\0", 11));
    EXPECT_EQ(bank2, Hex("01000000"
                         "00000000"
                         "00000000"
                         "1C000800"
                         "00000000"
                         "00000000"
                         "00000000"));
}

TEST_F(BankCompiler, MalformedDocumentStopsBeforeAnyFileIsWritten)
{
    // The same text, whose EtherNetIP_IP1 element is never closed, is written into each document
    // in turn. Compile_Bank_Files must throw a FileError that names that file and the parser's
    // line, before Save_Bank_Files runs. So neither bank file may exist afterwards.
    for (const char* which : {"ParGen", "IOLink"}) {
        QFile::remove(ParGenFile);
        QFile::remove(IOLinkSlaveFile);
        // Leftover bank files are removed so the existence checks below see only what this pass
        // writes.
        QFile::remove(Bank::Bank1Path(project));
        QFile::remove(Bank::Bank2Path(project));
        const QString bad = QLatin1String(which) == QLatin1String("ParGen") ? ParGenFile : IOLinkSlaveFile;
        // dir.Write takes a path relative to the temp folder, hence the conversion of the absolute
        // document path.
        dir.Write(QDir(dir.Path()).relativeFilePath(bad), "<Par_Gen><EtherNetIP_IP1>1</Par_Gen>");
        try {
            Compile_Bank_Files();
            Save_Bank_Files();
            ADD_FAILURE() << which << ": no error";
        } catch (const FileError& e) {
            EXPECT_EQ(e.Path(), bad);
            EXPECT_TRUE(e.Text().contains(QLatin1String("line 1"))) << e.Text().toStdString();
        }
        EXPECT_FALSE(QFile::exists(Bank::Bank1Path(project))) << which;
        EXPECT_FALSE(QFile::exists(Bank::Bank2Path(project))) << which;
    }
}

TEST_F(BankCompiler, MissingBinFolderIsAnErrorNamingTheFile)
{
    // Compiling needs no bin folder; only saving fails, on bank1.bin first, with the system's
    // reason after the path. Saving does not create the missing folder.
    QDir(project + QStringLiteral("/bin")).removeRecursively();
    Compile_Bank_Files();
    try {
        Save_Bank_Files();
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_EQ(e.Path(), project + QStringLiteral("/bin/bank1.bin"));
        EXPECT_EQ(e.Text(), project + QStringLiteral("/bin/bank1.bin: No such file or directory"));
    }
    EXPECT_FALSE(QDir(project + QStringLiteral("/bin")).exists()) << "the folder is not created here";
}

TEST_F(BankCompiler, OlderFilesAreReplacedWhole)
{
    // A longer leftover file must come back at exactly 28 bytes, so saving replaces the file's
    // length as well as its bytes.
    dir.Write(QStringLiteral("PROJECTS/P/bin/bank2.bin"), QByteArray(500, 'x'));
    Build();
    EXPECT_EQ(bank2.size(), 28);
}

// --- kelvan-cli compile / inspect ------------------------------------------

class BankCli : public ::testing::Test, protected CliCapture {
protected:
    // Goes through CliCapture, which fills out and err for the checks; the temp folder path is
    // passed along with the arguments.
    int Run(const QStringList& args) { return CliCapture::Run(args, dir.Path()); }
    TempExeDir dir;
};

TEST_F(BankCli, CompileWritesWhatTheButtonWrites)
{
    const QString project = dir.MakeProject(QStringLiteral("P"));
    dir.Write(QStringLiteral("PROJECTS/P/ParGen.xml"), ParGenXml({{"Eth_Conn_Device_Name", "cli"}}));
    dir.Write(QStringLiteral("PROJECTS/P/IOLink_Slave.xml"),
              Vars(R"(<row Enable="Y" Index="7" Access="Read Write" Length="8" DefaultValue="-2"/>)"));
    // The in-process compile gives the reference images. ResetSharedState then clears what that
    // compile left, so the CLI's compile must reach the same bytes from nothing.
    Compile_Bank_Files();
    const QByteArray b1 = Bank1Image();
    const QByteArray b2 = Bank2Image();
    ResetSharedState();

    ASSERT_EQ(Run({QStringLiteral("compile"), project}), 0) << err.toStdString();
    EXPECT_EQ(dir.Read(QStringLiteral("PROJECTS/P/bin/bank1.bin")), b1);
    EXPECT_EQ(dir.Read(QStringLiteral("PROJECTS/P/bin/bank2.bin")), b2);

    ASSERT_EQ(Run({QStringLiteral("inspect"), project + QStringLiteral("/bin/bank1.bin")}), 0);
    // ParGen holds only a device name, so the address shown is the reader default 192.168.0.5.
    EXPECT_TRUE(out.contains(QLatin1String("ip_address: 192.168.0.5\n"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QLatin1String("device_name: \"cli\"\n")));
    EXPECT_TRUE(out.contains(QLatin1String("version: \"1.000\"\n")));
    EXPECT_TRUE(out.contains(QLatin1String(", ok\n")));

    ASSERT_EQ(Run({QStringLiteral("inspect"), project + QStringLiteral("/bin/bank2.bin")}), 0);
    // The single enabled row gives n_par 1, and its Read Write access is reported as 3 along with
    // length 8 and default -2.
    EXPECT_TRUE(out.contains(QLatin1String("n_par: 1\n"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QLatin1String("variable 1: index 7, subindex 0, access 3 (Read Write), bit_length 8, "
                                           "default_value -2")))
        << out.toStdString();
}

TEST_F(BankCli, Failures)
{
    const QString project = dir.MakeProject(QStringLiteral("P"));
    // A failure exits with 1 and a message on stderr; a missing project argument exits with 2.
    ResetSharedState();
    // Not a folder, no bin folder, malformed document: message on stderr, status 1.
    EXPECT_EQ(Run({QStringLiteral("compile"), dir.File(QStringLiteral("nowhere"))}), 1);
    EXPECT_FALSE(err.isEmpty());
    // "<Par_Gen>" is never closed, so the reported error starts with this document's path.
    dir.Write(QStringLiteral("PROJECTS/P/ParGen.xml"), "<Par_Gen>");
    EXPECT_EQ(Run({QStringLiteral("compile"), project}), 1);
    EXPECT_TRUE(err.startsWith(project + QStringLiteral("/ParGen.xml"))) << err.toStdString();
    // With the broken document gone, the next run gets past the compile and fails on the missing
    // bin folder.
    QFile::remove(project + QStringLiteral("/ParGen.xml"));
    QDir(project + QStringLiteral("/bin")).removeRecursively();
    EXPECT_EQ(Run({QStringLiteral("compile"), project}), 1);
    EXPECT_EQ(err, project + QStringLiteral("/bin/bank1.bin: No such file or directory\n"));
    EXPECT_EQ(Run({QStringLiteral("compile")}), 2);

    // A bank 1 with a wrong checksum, a file of neither kind, a missing file.
    QByteArray b1 = DefaultBank1();
    Seal(b1);
    // Adding one to the lowest checksum byte makes the stored sum disagree with the contents.
    b1[0x7FC] = static_cast<char>(b1[0x7FC] + 1);
    dir.Write(QStringLiteral("bad1.bin"), b1);
    EXPECT_EQ(Run({QStringLiteral("inspect"), dir.File(QStringLiteral("bad1.bin"))}), 1);
    EXPECT_TRUE(err.contains(QLatin1String("checksum"))) << err.toStdString();
    // 48 zero bytes are reported as neither kind of bank file.
    dir.Write(QStringLiteral("other.bin"), QByteArray(48, '\0'));
    EXPECT_EQ(Run({QStringLiteral("inspect"), dir.File(QStringLiteral("other.bin"))}), 1);
    EXPECT_TRUE(err.contains(QLatin1String("neither"))) << err.toStdString();
    EXPECT_EQ(Run({QStringLiteral("inspect"), dir.File(QStringLiteral("none.bin"))}), 1);
}

}  // namespace
