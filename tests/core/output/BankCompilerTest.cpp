// The bank compiler: bank1.bin and bank2.bin byte for byte from the project
// documents, and the kelvan-cli commands over it.
#include "core/output/BankCompiler.h"
#include "cli/Commands.h"
#include "core/Conversions.h"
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

void set32(QByteArray& b, int off, quint32 v)
{
    // Writes v little-endian, lowest byte first: 250000 = 0x0003D090 becomes 90 D0 03 00 at off.
    for (int i = 0; i < 4; ++i)
        b[off + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

void set16(QByteArray& b, int off, quint16 v)
{
    // Little-endian as well: 10000 = 0x2710 is stored as 10 27.
    b[off] = static_cast<char>(v & 0xFF);
    b[off + 1] = static_cast<char>(v >> 8);
}

void setBytes(QByteArray& b, int off, std::initializer_list<int> bytes)
{
    // Stores each value at the next offset; the char cast keeps only its low 8 bits.
    for (int v : bytes)
        b[off++] = static_cast<char>(v);
}

// Bank 1 with only the fixed defaults and the bank 2 address; the checksum
// is filled by Seal.
QByteArray defaultBank1()
{
    // All 2048 bytes start at zero and only the fields below differ, so any other non-zero byte in
    // a compiled bank 1 shows up as a mismatch.
    QByteArray b(2048, '\0');
    set32(b, 0x000, 250000);
    set32(b, 0x004, 250000);
    set32(b, 0x00C, 9600);
    setBytes(b, 0x028, {192, 168, 2, 205});
    setBytes(b, 0x02C, {255, 255, 255, 0});
    // All 0xFF here stands for no gateway, as the gateway flag cases show.
    setBytes(b, 0x030, {255, 255, 255, 255});
    set16(b, 0x034, 10000);
    set16(b, 0x036, 10001);
    set16(b, 0x038, 10001);
    setBytes(b, 0x1B4, {8, 8, 8, 8, 8, 8, 8, 8});
    set32(b, 0x660, 0x80000);
    return b;
}

// Adds bytes 0 to 0x7FB as unsigned values, so 0xFF counts 255 and not -1, then writes the sum
// into the four bytes at 0x7FC and returns it. The defaults give 3466: 710 for the two 250000
// words, 165 for 9600, 567, 765 and 1020 for address, mask and gateway, 55 and 112 for the three
// 16-bit values, 64 for the eight 8s and 8 for 0x80000.
quint32 seal(QByteArray& b)
{
    quint32 sum = 0;
    for (int i = 0; i < 0x7FC; ++i)
        sum += static_cast<quint8>(b[i]);
    set32(b, 0x7FC, sum);
    return sum;
}

QByteArray hex(const char* hex)
{
    return QByteArray::fromHex(hex);
}

// --- project fixtures ------------------------------------------------------

QByteArray parGenXml(std::initializer_list<std::pair<const char*, const char*>> keys)
{
    // Each key becomes one element of that name holding its value as raw text, in the order given,
    // followed by a version comment after the root; values are not escaped, so a case can pass
    // bytes such as a two-byte UTF-8 character straight through.
    QByteArray x = "<Par_Gen>";
    for (const auto& [k, v] : keys)
        x += QByteArray("<") + k + ">" + v + "</" + k + ">";
    return x + "</Par_Gen><!--SW_VERSION = 1.000-->";
}

// Each test gets its own temporary folder with a project P, so files left by one test never reach
// another.
class BankCompilerTest : public ::testing::Test {
protected:
    // project keeps the folder path makeProject returns, used with the bank path helpers and in
    // expected error texts.
    void SetUp() override { project = dir.makeProject(QStringLiteral("P")); }

    void writeParGen(const QByteArray& xml) { dir.write(QStringLiteral("PROJECTS/P/ParGen.xml"), xml); }
    void writeIOLink(const QByteArray& xml) { dir.write(QStringLiteral("PROJECTS/P/IOLink_Slave.xml"), xml); }
    void build()
    {
        // compileAndSave writes both files; reading them back means the tests check what reached
        // the disk, not an in-memory image.
        BankCompiler::compileAndSave(dir.ctx().project);
        bank1 = dir.read(QStringLiteral("PROJECTS/P/bin/bank1.bin"));
        bank2 = dir.read(QStringLiteral("PROJECTS/P/bin/bank2.bin"));
    }

    TempExeDir dir;
    QString project;
    QByteArray bank1;
    QByteArray bank2;
};

// With neither document the compiler still writes both files: bank 1 with only the fixed defaults
// and bank 2 of 28 bytes with no variable record, its first byte 0 because no bit rate was read.
TEST_F(BankCompilerTest, NoDocumentsGiveTheFixedDefaults)
{
    build();
    QByteArray expected = defaultBank1();
    // The 3466 worked out at seal.
    EXPECT_EQ(seal(expected), 3466u);
    EXPECT_EQ(bank1, expected);
    EXPECT_EQ(bank2, hex("00000000"
                         "00000000"
                         "00000000"
                         "1C000800"
                         "00000000"
                         "00000000"
                         "00000000"));
}

// The product's own sum, against sums worked out by hand: bytes unsigned,
// up to the checksum field and not over it.
TEST(Bank1Checksum, SumsTheBytesBeforeItsField)
{
    // Only the checksum field is 0xFF; a sum of 0 proves the field itself is left out of the sum.
    QByteArray fieldOnly(2048, '\0');
    fieldOnly.replace(0x7FC, 4, QByteArray(4, '\xFF'));
    const struct {
        const char* name;
        QByteArray image;
        quint32 sum;
    } cases[] = {
        {"zeros", QByteArray(2048, '\0'), 0},
        {"every byte 0xFF: 2044 x 255", QByteArray(2048, '\xFF'), 521220},
        {"only the field set", fieldOnly, 0},
        {"the fixed defaults", defaultBank1(), 3466},
        {"a short image: 1 + 2 + 254", QByteArray("\x01\x02\xFE", 3), 257},
    };
    // Checks the product's function, not the local seal, against the hand sums, so the expected
    // images built with seal rest on the same rule.
    for (const auto& c : cases)
        EXPECT_EQ(BankCompiler::bank1Checksum(c.image), c.sum) << c.name;
}

// An empty Par_Gen root is enough to switch from the fixed defaults to the reader's defaults for
// every key it does not find.
TEST_F(BankCompilerTest, EmptyParGenRootGivesTheReaderDefaults)
{
    writeParGen("<Par_Gen/>");
    build();
    QByteArray expected = defaultBank1();
    setBytes(expected, 0x028, {192, 168, 0, 5});
    set32(expected, 0x074, 496);
    set32(expected, 0x078, 496);
    setBytes(expected, 0x66C, {'1', '.', '0', '0', '0'});
    // 3466 less 207 for the address octets 2 and 205, plus 5 for octets 0 and 5, plus 482 for two
    // byte counts of 496 (0x1F0: 240 + 1 each) and 239 for "1.000" gives 3985.
    EXPECT_EQ(seal(expected), 3985u);
    EXPECT_EQ(bank1, expected);
    // The rate is known now: COM1, and without the IO-Link document no cycle time.
    EXPECT_EQ(bank2.left(4), hex("01000000"));
    // No IO-Link document means no variable records, so bank 2 stays at 28 bytes.
    EXPECT_EQ(bank2.size(), 28);
}

TEST_F(BankCompilerTest, FullProjectByteForByte)
{
    // IP, SM and GAT keys fill the address, mask and gateway octets; EN_GAT 1 keeps the gateway
    // instead of the all-0xFF field.
    writeParGen(parGenXml(
        {{"Eth_Conn_Device_Name", "gw-1"}, {"Eth_Conn_DHCP_Cable", "1"},     {"Eth_Conn_Enable_DNS", "1"},
         {"Eth_Conn_Primary_DNS1", "1"},   {"Eth_Conn_Primary_DNS2", "2"},   {"Eth_Conn_Primary_DNS3", "3"},
         {"Eth_Conn_Primary_DNS4", "4"},   {"Eth_Conn_Secondary_DNS1", "5"}, {"Eth_Conn_Secondary_DNS2", "6"},
         {"Eth_Conn_Secondary_DNS3", "7"}, {"Eth_Conn_Secondary_DNS4", "8"}, {"IOLink_Slave_Baudrate", "COM2"},
         {"EtherNetIP_IP1", "10"},         {"EtherNetIP_IP2", "1"},          {"EtherNetIP_IP3", "2"},
         {"EtherNetIP_IP4", "3"},          {"EtherNetIP_SM1", "255"},        {"EtherNetIP_SM2", "255"},
         {"EtherNetIP_SM3", "0"},          {"EtherNetIP_SM4", "0"},          {"EtherNetIP_GAT1", "10"},
         {"EtherNetIP_GAT2", "1"},         {"EtherNetIP_GAT3", "0"},         {"EtherNetIP_GAT4", "254"},
         {"EtherNetIP_EN_GAT", "1"},       {"EtherNetIP_NB_Input", "32"},    {"EtherNetIP_NB_Output", "300"}}));
    // The second variable row is disabled and the third uses a lower-case y, so two records
    // follow; of the three input rows only the two enabled ones count, giving 16 input bits.
    writeIOLink(R"(<IOLinkSlave><Variables>)"
                R"(<row Enable="Y" Index="100" Name="a" Access="Read Write" Length="16" DefaultValue="-1" )"
                R"(PositionRead="2" StartBitRead="3" PositionWrite="4" StartBitWrite="5"/>)"
                R"(<row Enable="N" Index="101" Access="Read Only" Length="8"/>)"
                R"(<row Enable="y" Index="65536" Access="Write Only" Length="1" DefaultValue="7" )"
                R"(PositionRead="513" StartBitRead="7" PositionWrite="70000" StartBitWrite="260"/>)"
                R"(</Variables><Process_Data><Process_Data_Input>)"
                R"(<row Enable="Y" Length="8"/><row Enable="Y" Length="8"/><row Enable="N" Length="64"/>)"
                R"(</Process_Data_Input><Process_Data_Output><row Enable="Y" Length="8"/>)"
                R"(</Process_Data_Output></Process_Data></IOLinkSlave>)");
    build();

    // Starts from the defaults and overwrites only what the documents set, so every untouched
    // field must still hold its default.
    QByteArray e1 = defaultBank1();
    setBytes(e1, 0x028, {10, 1, 2, 3});
    setBytes(e1, 0x02C, {255, 255, 0, 0});
    setBytes(e1, 0x030, {10, 1, 0, 254});
    set32(e1, 0x074, 32);
    set32(e1, 0x078, 300);
    // A 16-bit field; only the exact text "1" sets it, while "1 " leaves it 0.
    set16(e1, 0x4E8, 1);
    setBytes(e1, 0x514, {'g', 'w', '-', '1'});
    setBytes(e1, 0x53C, {5, 6, 7, 8});
    setBytes(e1, 0x58C, {1, 2, 3, 4});
    setBytes(e1, 0x66C, {'1', '.', '0', '0', '0'});
    // The defaults' 3466, less 551 (address), 255 (mask) and 755 (gateway),
    // plus 77 (byte counts 32 and 300), 1 (DHCP), 316 ("gw-1"), 26 and 10
    // (DNS servers) and 239 ("1.000").
    EXPECT_EQ(seal(e1), 2574u);
    EXPECT_EQ(bank1, e1);

    // COM2, 16 input bits and 8 output bits: code 26; two enabled variables.
    EXPECT_EQ(bank2, hex("02"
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
    // Printed with each failing expectation, so it has to say which case failed.
    const char* name;
    // nullopt means the file is absent; WorkedValues deletes both documents before each case, so
    // an absent document never carries over from the previous case.
    std::optional<QByteArray> parGen;
    std::optional<QByteArray> ioLink;
    int bank;  // 1 or 2
    // Byte offset in the chosen bank; records start at 28 and are 20 bytes apart, so 28 + 3 is the
    // access byte of the first record and 28 + 20 the start of the second.
    int offset;
    const char* hex;  // expected bytes at the offset
};

// Variables only; the process data lists are empty, so both bit totals stay 0.
QByteArray vars(const QByteArray& rows)
{
    return "<IOLinkSlave><Variables>" + rows +
           "</Variables><Process_Data><Process_Data_Input/><Process_Data_Output/>"
           "</Process_Data></IOLinkSlave>";
}

// Process data rows only; the Variables element is empty, so the record count stays 0.
QByteArray pd(const QByteArray& in, const QByteArray& out)
{
    return "<IOLinkSlave><Variables/><Process_Data><Process_Data_Input>" + in + "</Process_Data_Input>" +
           "<Process_Data_Output>" + out + "</Process_Data_Output></Process_Data></IOLinkSlave>";
}

// 40 characters, 9 more than the 31 the name field keeps before its terminating zero byte at
// 0x533.
const QByteArray kName40 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd";

// Bank 2 offsets used here, as in the full-project image: byte 0 the COM number, byte 1 the cycle
// code, 4 to 7 the record count, 20 to 23 the input bits, 24 to 27 the output bits, records from
// 28. In a record the index is at +0, 16 bits and kept modulo 65536 (65537 gives 1), access at +3,
// the default value at +16.
std::vector<Case> cases()
{
    // EN_GAT exactly "1" keeps the gateway octets 10.0.0.1.
    const QByteArray gatewayOn = parGenXml({{"EtherNetIP_GAT1", "10"},
                                            {"EtherNetIP_GAT2", "0"},
                                            {"EtherNetIP_GAT3", "0"},
                                            {"EtherNetIP_GAT4", "1"},
                                            {"EtherNetIP_EN_GAT", "1"}});
    // Only GAT1 is given and the flag has a leading blank; since that flag is not read as 1, the
    // whole gateway field stays 0xFF.
    const QByteArray gatewayBlank = parGenXml({{"EtherNetIP_GAT1", "10"}, {"EtherNetIP_EN_GAT", " 1"}});
    // Octets "300", "abc", "$10" and "7 " give 300 mod 256 = 44 (0x2C), the default 168 (0xA8), 16
    // and the default 5, since a trailing blank makes a value non-integer; "0x20" reads 32 and
    // "many" falls back to 496 (0x1F0). In the process-data case only the enabled rows of 3 and 5
    // bits count, 8 in all, while " Y" and "2.5" count 0 and "$10" gives 16 output bits.
    return {
        {"gateway flag 1 keeps the octets", gatewayOn, {}, 1, 0x030, "0A000001"},
        {"gateway flag with a blank means no gateway", gatewayBlank, {}, 1, 0x030, "FFFFFFFF"},
        {"gateway flag missing means no gateway", parGenXml({{"EtherNetIP_GAT1", "10"}}), {}, 1, 0x030, "FFFFFFFF"},
        {"40-character name keeps 31, byte 0x533 is 0",
         parGenXml({{"Eth_Conn_Device_Name", kName40.constData()}}),
         {},
         1,
         0x514,
         "4142434445464748494A4B4C4D4E4F505152535455565758595A3031323334"
         "00"},
        {"name character stored as its low 8 bits",
         parGenXml({{"Eth_Conn_Device_Name", "\xC5\x82x"}}),
         {},
         1,
         0x514,
         "427800"},
        {"DHCP 1 sets bit 0", parGenXml({{"Eth_Conn_DHCP_Cable", "1"}}), {}, 1, 0x4E8, "0100"},
        {"DHCP with a blank is off", parGenXml({{"Eth_Conn_DHCP_Cable", "1 "}}), {}, 1, 0x4E8, "0000"},
        {"DNS on without servers gives 8.8.8.8", parGenXml({{"Eth_Conn_Enable_DNS", "1"}}), {}, 1, 0x58C, "08080808"},
        {"DNS on without servers gives 8.8.4.4", parGenXml({{"Eth_Conn_Enable_DNS", "1"}}), {}, 1, 0x53C, "08080404"},
        {"DNS off keeps 0.0.0.0", parGenXml({{"Eth_Conn_Primary_DNS1", "9"}}), {}, 1, 0x58C, "00000000"},
        {"octet keeps its low 8 bits, non-integer gives the default",
         parGenXml({{"EtherNetIP_IP1", "300"},
                    {"EtherNetIP_IP2", "abc"},
                    {"EtherNetIP_IP3", "$10"},
                    {"EtherNetIP_IP4", "7 "}}),
         {},
         1,
         0x028,
         "2CA81005"},
        {"byte counts: hex read, text gives 496",
         parGenXml({{"EtherNetIP_NB_Input", "0x20"}, {"EtherNetIP_NB_Output", "many"}}),
         {},
         1,
         0x074,
         "20000000F0010000"},
        {"COM3 with blanks is trimmed", parGenXml({{"IOLink_Slave_Baudrate", " COM3 "}}), {}, 2, 0, "03"},
        {"com3 in lower case is COM1", parGenXml({{"IOLink_Slave_Baudrate", "com3"}}), {}, 2, 0, "01"},
        {"no ParGen: com 0", {}, pd("", ""), 2, 0, "00"},
        {"COM2 16 in 8 out: cycle code 26", parGenXml({{"IOLink_Slave_Baudrate", "COM2"}}),
         pd(R"(<row Enable="Y" Length="16"/>)", R"(<row Enable="Y" Length="8"/>)"), 2, 1, "1A"},
        {"COM1 without process data: cycle code 0x50", parGenXml({}), pd("", ""), 2, 1, "50"},
        {"COM3 without process data: cycle code 4", parGenXml({{"IOLink_Slave_Baudrate", "COM3"}}), pd("", ""), 2, 1,
         "04"},
        {"no IO-Link document: cycle code 0", parGenXml({}), {}, 2, 1, "00"},
        {"process data: disabled, unmarked and non-integer rows count 0",
         {},
         pd(R"(<row Enable="Y" Length="3"/><row Enable="N" Length="8"/><row Length="8"/>)"
            R"(<row Enable=" Y" Length="8"/><row Enable="y" Length="5"/><row Enable="Y" Length="2.5"/>)",
            R"(<row Enable="Y" Length="$10"/>)"),
         2,
         20,
         "0800000010000000"},
        {"Write Only gives access 1", {}, vars(R"(<row Enable="Y" Index="1" Access="Write Only"/>)"), 2, 28 + 3, "01"},
        {"Read Write gives access 3", {}, vars(R"(<row Enable="Y" Index="1" Access="Read Write"/>)"), 2, 28 + 3, "03"},
        {"empty access gives 2", {}, vars(R"(<row Enable="Y" Index="1" Access=""/>)"), 2, 28 + 3, "02"},
        {"missing access gives 2", {}, vars(R"(<row Enable="Y" Index="1"/>)"), 2, 28 + 3, "02"},
        {"access in lower case gives 2", {}, vars(R"(<row Enable="Y" Access="write only"/>)"), 2, 28 + 3, "02"},
        {"DefaultValue -1", {}, vars(R"(<row Enable="Y" Index="1" DefaultValue="-1"/>)"), 2, 28 + 16, "FFFFFFFF"},
        {"DefaultValue not an integer gives 0",
         {},
         vars(R"(<row Enable="Y" DefaultValue="1.5"/>)"),
         2,
         28 + 16,
         "00000000"},
        {"Index 65536 is stored as 0", {}, vars(R"(<row Enable="Y" Index="65536"/>)"), 2, 28, "0000"},
        {"Index 65537 is stored as 1", {}, vars(R"(<row Enable="Y" Index="65537"/>)"), 2, 28, "0100"},
        {"disabled variables between enabled ones",
         {},
         vars(R"(<row Enable="Y" Index="1"/><row Enable="N" Index="2"/><row Index="3"/><row Enable="Y " Index="4"/>)"
              R"(<!-- note --><row Enable="y" Index="5"/>)"),
         2,
         4,
         "02000000"},
        {"only row elements are variables",
         {},
         vars(R"(<item Enable="Y" Index="9"/><row Enable="Y" Index="5"/><Row Enable="Y" Index="8"/>)"),
         2,
         4,
         "01000000"},
        {"the variable record comes from the row element",
         {},
         vars(R"(<item Enable="Y" Index="9"/><row Enable="Y" Index="5"/>)"),
         2,
         28,
         "0500"},
        {"only row elements count for the process data",
         {},
         pd(R"(<item Enable="Y" Length="8"/><row Enable="Y" Length="3"/>)", R"(<pd Enable="Y" Length="8"/>)"),
         2,
         20,
         "0300000000000000"},
        {"second record follows the first directly",
         {},
         vars(R"(<row Enable="Y" Index="1"/><row Enable="N" Index="2"/><row Enable="y" Index="5"/>)"),
         2,
         28 + 20,
         "0500"},
    };
}

// For each case both documents are deleted and only the case's own rewritten before a full
// compilation; beyond the one field, every compilation must leave bank 1 sealed and bank 2 sized
// to its record count.
TEST_F(BankCompilerTest, WorkedValues)
{
    for (const Case& c : cases()) {
        QFile::remove(dir.ctx().project.parGenFile());
        QFile::remove(dir.ctx().project.ioLinkSlaveFile());
        if (c.parGen)
            writeParGen(*c.parGen);
        if (c.ioLink)
            writeIOLink(*c.ioLink);
        build();
        const QByteArray& image = c.bank == 1 ? bank1 : bank2;
        const QByteArray want = hex(c.hex);
        // Comparing hex text makes a wrong byte readable; if the bank is shorter than offset plus
        // length, mid returns fewer bytes and the comparison fails.
        EXPECT_EQ(image.mid(c.offset, want.size()).toHex(), want.toHex()) << c.name;
        // Whatever the input, bank 1 stays sealed and bank 2 has its length.
        EXPECT_EQ(bank1.size(), 2048) << c.name;
        // Resealing a copy recomputes the sum over the bytes before 0x7FC; it must equal the
        // little-endian value the compiler stored there.
        QByteArray resealed = bank1;
        EXPECT_EQ(seal(resealed),
                  static_cast<quint32>(static_cast<quint8>(bank1[0x7FC]) | static_cast<quint8>(bank1[0x7FD]) << 8 |
                                       static_cast<quint8>(bank1[0x7FE]) << 16 |
                                       static_cast<quint8>(bank1[0x7FF]) << 24))
            << c.name;
        // Reads the record count as a 16-bit little-endian value from bytes 4 and 5; two variables
        // give 28 + 20 × 2 = 68 bytes.
        const int nPar = static_cast<quint8>(bank2[4]) | static_cast<quint8>(bank2[5]) << 8;
        EXPECT_EQ(bank2.size(), 28 + 20 * nPar) << c.name;
    }
}

// A long name and two records, then a short name and no IO-Link document: the second pair of files
// must carry nothing of the first.
TEST_F(BankCompilerTest, NothingOfAnEarlierCompilationLeaks)
{
    writeParGen(parGenXml({{"Eth_Conn_Device_Name", "first-name"}, {"IOLink_Slave_Baudrate", "COM3"}}));
    writeIOLink(vars(R"(<row Enable="Y" Index="1"/><row Enable="Y" Index="2"/>)"));
    build();
    ASSERT_EQ(bank2.size(), 68);
    QFile::remove(dir.ctx().project.ioLinkSlaveFile());
    writeParGen(parGenXml({{"Eth_Conn_Device_Name", "b"}}));
    build();
    // "first-name" is 10 characters; after "b" the next 10 bytes must be zero again, so the name
    // field is cleared and not overwritten in place.
    EXPECT_EQ(bank1.mid(0x514, 11), QByteArray("b\0\0\0\0\0\0\0\0\0\0", 11));
    // COM1 again since the new Par_Gen has no bit rate key, cycle code 0 without the IO-Link
    // document, and no records.
    EXPECT_EQ(bank2, hex("01000000"
                         "00000000"
                         "00000000"
                         "1C000800"
                         "00000000"
                         "00000000"
                         "00000000"));
}

TEST_F(BankCompilerTest, MalformedDocumentStopsBeforeAnyFileIsWritten)
{
    for (const char* which : {"ParGen", "IOLink"}) {
        QFile::remove(dir.ctx().project.parGenFile());
        QFile::remove(dir.ctx().project.ioLinkSlaveFile());
        // Removing the bank files first means their absence afterwards shows that this run wrote
        // nothing.
        QFile::remove(BankCompiler::bank1Path(project));
        QFile::remove(BankCompiler::bank2Path(project));
        const QString bad = QLatin1String(which) == QLatin1String("ParGen") ? dir.ctx().project.parGenFile()
                                                                            : dir.ctx().project.ioLinkSlaveFile();
        // dir.write takes a path relative to the temporary folder, hence relativeFilePath.
        dir.write(QDir(dir.path()).relativeFilePath(bad), "<Par_Gen><EtherNetIP_IP1>1</Par_Gen>");
        try {
            BankCompiler::compileAndSave(dir.ctx().project);
            ADD_FAILURE() << which << ": no error";
        } catch (const FileError& e) {
            EXPECT_EQ(e.path(), bad);
            EXPECT_TRUE(e.text().contains(QLatin1String("line 1"))) << e.text().toStdString();
        }
        EXPECT_FALSE(QFile::exists(BankCompiler::bank1Path(project))) << which;
        EXPECT_FALSE(QFile::exists(BankCompiler::bank2Path(project))) << which;
    }
}

// Without the bin folder the first write fails and the error names bank1.bin; the compiler does
// not create the folder.
TEST_F(BankCompilerTest, MissingBinFolderIsAnErrorNamingTheFile)
{
    QDir(project + QStringLiteral("/bin")).removeRecursively();
    try {
        BankCompiler::compileAndSave(dir.ctx().project);
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_EQ(e.path(), project + QStringLiteral("/bin/bank1.bin"));
        EXPECT_EQ(e.text(), project + QStringLiteral("/bin/bank1.bin: No such file or directory"));
    }
    EXPECT_FALSE(QDir(project + QStringLiteral("/bin")).exists()) << "the folder is not created here";
}

// A 500-byte older bank2.bin must give way to the 28-byte one, with no tail of the old file left.
TEST_F(BankCompilerTest, OlderFilesAreReplacedWhole)
{
    dir.write(QStringLiteral("PROJECTS/P/bin/bank2.bin"), QByteArray(500, 'x'));
    build();
    EXPECT_EQ(bank2.size(), 28);
}

// --- kelvan-cli compile / inspect ------------------------------------------

class BankCli : public ::testing::Test, protected CliCapture {
protected:
    int run(const QStringList& args) { return CliCapture::run(args, dir.path()); }
    TempExeDir dir;
};

// The command's files must equal what compile and the two encoders give in-process for the same
// documents.
TEST_F(BankCli, CompileWritesWhatTheButtonWrites)
{
    const QString project = dir.makeProject(QStringLiteral("P"));
    dir.write(QStringLiteral("PROJECTS/P/ParGen.xml"), parGenXml({{"Eth_Conn_Device_Name", "cli"}}));
    dir.write(QStringLiteral("PROJECTS/P/IOLink_Slave.xml"),
              vars(R"(<row Enable="Y" Index="7" Access="Read Write" Length="8" DefaultValue="-2"/>)"));
    BankCompiler::Records records =
        BankCompiler::compile(dir.ctx().project.parGenFile(), dir.ctx().project.ioLinkSlaveFile());
    const QByteArray b1 = BankCompiler::encodeBank1(records.general);
    const QByteArray b2 = BankCompiler::encodeBank2(records.device);

    ASSERT_EQ(run({QStringLiteral("compile"), project}), 0) << err().toStdString();
    EXPECT_EQ(dir.read(QStringLiteral("PROJECTS/P/bin/bank1.bin")), b1);
    EXPECT_EQ(dir.read(QStringLiteral("PROJECTS/P/bin/bank2.bin")), b2);

    ASSERT_EQ(run({QStringLiteral("inspect"), project + QStringLiteral("/bin/bank1.bin")}), 0);
    // This Par_Gen has no address keys, so inspect shows the reader default address.
    EXPECT_TRUE(out().contains(QLatin1String("ip_address: 192.168.0.5\n"))) << out().toStdString();
    EXPECT_TRUE(out().contains(QLatin1String("device_name: \"cli\"\n")));
    EXPECT_TRUE(out().contains(QLatin1String("version: \"1.000\"\n")));
    EXPECT_TRUE(out().contains(QLatin1String(", ok\n")));

    ASSERT_EQ(run({QStringLiteral("inspect"), project + QStringLiteral("/bin/bank2.bin")}), 0);
    EXPECT_TRUE(out().contains(QLatin1String("n_par: 1\n"))) << out().toStdString();
    // The default -2 is read back as a signed value.
    EXPECT_TRUE(out().contains(QLatin1String("variable 1: index 7, subindex 0, access 3 (Read Write), bit_length 8, "
                                             "default_value -2")))
        << out().toStdString();
}

// Each failing run gives status 1 with a message on stderr; a missing project argument gives
// status 2.
TEST_F(BankCli, Failures)
{
    const QString project = dir.makeProject(QStringLiteral("P"));
    // Not a folder, no bin folder, malformed document: message on stderr, status 1.
    EXPECT_EQ(run({QStringLiteral("compile"), dir.file(QStringLiteral("nowhere"))}), 1);
    EXPECT_FALSE(err().isEmpty());
    dir.write(QStringLiteral("PROJECTS/P/ParGen.xml"), "<Par_Gen>");
    EXPECT_EQ(run({QStringLiteral("compile"), project}), 1);
    // A parse error starts with the document's path.
    EXPECT_TRUE(err().startsWith(project + QStringLiteral("/ParGen.xml"))) << err().toStdString();
    QFile::remove(project + QStringLiteral("/ParGen.xml"));
    QDir(project + QStringLiteral("/bin")).removeRecursively();
    EXPECT_EQ(run({QStringLiteral("compile"), project}), 1);
    // The message for a missing bin folder is the compiler's error text followed by a newline.
    EXPECT_EQ(err(), project + QStringLiteral("/bin/bank1.bin: No such file or directory\n"));
    EXPECT_EQ(run({QStringLiteral("compile")}), 2);

    // A bank 1 with a wrong checksum, a file of neither kind, a missing file.
    QByteArray b1 = defaultBank1();
    seal(b1);
    // Raising the stored checksum's low byte by one makes it disagree with the sum; 3466 = 0x0D8A,
    // so 0x8A becomes 0x8B without carry.
    b1[0x7FC] = static_cast<char>(b1[0x7FC] + 1);
    dir.write(QStringLiteral("bad1.bin"), b1);
    EXPECT_EQ(run({QStringLiteral("inspect"), dir.file(QStringLiteral("bad1.bin"))}), 1);
    EXPECT_TRUE(err().contains(QLatin1String("checksum"))) << err().toStdString();
    // 48 zero bytes: not 2048 long, and with a record count of 0 a bank 2 would be 28 bytes.
    dir.write(QStringLiteral("other.bin"), QByteArray(48, '\0'));
    EXPECT_EQ(run({QStringLiteral("inspect"), dir.file(QStringLiteral("other.bin"))}), 1);
    EXPECT_TRUE(err().contains(QLatin1String("neither"))) << err().toStdString();
    // A file that does not exist also gives status 1.
    EXPECT_EQ(run({QStringLiteral("inspect"), dir.file(QStringLiteral("none.bin"))}), 1);
}

}  // namespace
