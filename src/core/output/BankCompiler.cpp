/*
 * Compiles the project's two XML documents into two little-endian memory images. compile starts
 * from GeneralParameters::defaults and an empty device record. readGeneral fills both records from
 * the ParGen document, and its com code is then read by readDevice to choose the rate for the
 * cycle time, so the order of the two reads matters. readDevice fills the rest of the device
 * record from the IO-Link slave document. encodeBank1 and encodeBank2 write the records field by
 * field at fixed offsets through the put helpers, bank 1 ending in a byte-sum checksum, and save
 * replaces both files in the project's bin folder.
 */
#include "core/output/BankCompiler.h"

#include "core/AppContext.h"
#include "core/Conversions.h"
#include "core/Version.h"
#include "core/comm/ParGenDocument.h"
#include "core/iolink/IOLinkSlaveDocument.h"
#include "platform/os/Files.h"

#include <algorithm>
#include <optional>

namespace {

// Fixed values of the reserved fields of bank 1: offset, size, value.
struct Reserved {
    // Byte offset within the 2048-byte bank 1 image.
    int offset;
    // Only 4 writes a 32-bit value; encodeBank1 writes any other size as 16 bits.
    int size;
    quint32 value;
};
// Written first by encodeBank1; none of these ranges overlaps a record field or the run of eights,
// so the later puts leave them intact.
constexpr Reserved kReserved[] = {
    {0x000, 4, 250000}, {0x004, 4, 250000}, {0x00C, 4, 9600}, {0x034, 2, 10000}, {0x036, 2, 10001}, {0x038, 2, 10001},
};
constexpr int kOffEightEights = 0x1B4;  // eight bytes, each 8

constexpr const char kVersionText[] = KELVAN_VERSION;
// sizeof counts the terminating zero, so at most 8 characters reach the 8-byte version field in
// readGeneral.
static_assert(sizeof(kVersionText) <= 8 + 1, "the version field holds 8 characters");

void put8(QByteArray& b, int off, quint8 v)
{
    b[off] = static_cast<char>(v);
}

// Least significant byte first: 0x1234 at off gives 0x34, then 0x12 at off + 1. Every put helper
// expects its whole field to lie inside b.
void put16(QByteArray& b, int off, quint16 v)
{
    b[off] = static_cast<char>(v & 0xFF);
    b[off + 1] = static_cast<char>((v >> 8) & 0xFF);
}

void put32(QByteArray& b, int off, quint32 v)
{
    // 0x11223344 is stored as 44 33 22 11.
    for (int i = 0; i < 4; ++i)
        b[off + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Copies the array in its own order with no byte swapping, so addresses and names keep the order
// in which they were read.
template<size_t N> void putBytes(QByteArray& b, int off, const std::array<quint8, N>& v)
{
    for (size_t i = 0; i < N; ++i)
        b[off + static_cast<int>(i)] = static_cast<char>(v[i]);
}

// A ParGen key as an integer: the document's default for the key when the
// text is not an integer.
int keyInt(const ParGenDocument& doc, int key)
{
    // The key's default text is parsed too, falling back to 0; a key text "abc" with default "10"
    // gives 10.
    const int def = strToIntDef(QString::fromLatin1(parGenKeyOf(key).defaultText), 0);
    return strToIntDef(doc[key], def);
}

std::array<quint8, 4> octets(const ParGenDocument& doc, int firstKey)
{
    std::array<quint8, 4> out {};
    // Reads four consecutive keys starting at firstKey, so that key must be the first of four
    // adjacent ones; each value keeps only its low byte, so 300 becomes 44.
    for (int i = 0; i < 4; ++i)
        out[static_cast<size_t>(i)] = static_cast<quint8>(keyInt(doc, firstKey + i) & 0xFF);
    return out;
}

// An attribute as an integer, 0 when missing or not an integer.
int attrInt(const std::optional<QString>& v)
{
    return v ? strToIntDef(*v, 0) : 0;
}

// A row counts only when it is a "row" element with an Enable attribute
// that reads "Y" once upper-cased (blanks around it are not forgiven here).
bool rowEnabled(const RawRow& row, int enableAttr)
{
    if (!row.isRow)
        return false;
    const std::optional<QString>& e = row.at(enableAttr);
    return e && e->toUpper() == QLatin1String("Y");
}

// Bit total of the enabled process data items, wrapped to 32 bits.
quint32 bitTotal(const RawTable& table)
{
    quint32 total = 0;
    for (const RawRow& row : table.rows)
        if (rowEnabled(row, PdEnable))
            total += static_cast<quint32>(attrInt(row.at(PdLength)));
    return total;
}

void readGeneral(const QString& parGenFile, GeneralParameters& g, IoLinkDeviceRecord& d)
{
    const ParGenDocument doc = readParGen(parGenFile);

    // Copies up to the terminating zero; the static_assert keeps this inside the 8-byte array, and
    // the bytes after it stay zero.
    for (int i = 0; kVersionText[i] != 0; ++i)
        g.version[static_cast<size_t>(i)] = static_cast<quint8>(kVersionText[i]);

    // Stored in the device record here because readDevice later picks its cycle-time rate from it.
    d.com = static_cast<quint8>(baudRateCode(doc[IOLink_Slave_Baudrate]));

    const QString name = doc[Eth_Conn_Device_Name];
    // Only the low byte of each UTF-16 unit is kept, for at most 31 characters, so the 32nd byte
    // of the array stays zero.
    for (int i = 0; i < name.size() && i < BankCompiler::kDeviceNameMax; ++i)
        g.deviceName[static_cast<size_t>(i)] = static_cast<quint8>(name[i].unicode() & 0xFF);

    g.netFlags = doc.checked(Eth_Conn_DHCP_Cable) ? 1 : 0;

    // With DNS disabled, both DNS addresses keep their zero defaults.
    if (doc.checked(Eth_Conn_Enable_DNS)) {
        g.primaryDns = octets(doc, Eth_Conn_Primary_DNS1);
        g.secondaryDns = octets(doc, Eth_Conn_Secondary_DNS1);
    }

    g.ipAddress = octets(doc, EtherNetIP_IP1);
    g.subnetMask = octets(doc, EtherNetIP_SM1);
    g.gateway = octets(doc, EtherNetIP_GAT1);
    // A disabled gateway is written as all 255, whatever address the document holds.
    if (!doc.checked(EtherNetIP_EN_GAT))
        g.gateway = {255, 255, 255, 255};

    g.eipInputBytes = static_cast<quint32>(keyInt(doc, EtherNetIP_NB_Input));
    g.eipOutputBytes = static_cast<quint32>(keyInt(doc, EtherNetIP_NB_Output));
}

void readDevice(const QString& ioLinkSlaveFile, IoLinkDeviceRecord& d)
{
    const IOLinkSlaveRaw raw = readIOLinkSlave(ioLinkSlaveFile);

    d.pdInBitLength = bitTotal(raw.input);
    d.pdOutBitLength = bitTotal(raw.output);

    // Codes 2 and 3 pick their rate texts; any other code, including 0 when there was no ParGen
    // file, falls back to COM1.
    const QString rate = d.com == 2   ? QStringLiteral("COM2")
                         : d.com == 3 ? QStringLiteral("COM3")
                                      : QStringLiteral("COM1");
    // minCycleTimeCode also writes a time into micros, which is not kept; only the returned code
    // goes into the record.
    int micros = 0;
    d.minCycleTime =
        minCycleTimeCode(rate, static_cast<int>(d.pdInBitLength), static_cast<int>(d.pdOutBitLength), micros);

    // Without a variables table, the parameter list stays empty and nPar stays 0.
    if (!raw.variables.present)
        return;
    for (const RawRow& row : raw.variables.rows) {
        if (!rowEnabled(row, VarEnable))
            continue;
        IoLinkVariableRecord p;
        // The index keeps its low 16 bits, so 65537 becomes 1; the subindex is always 0.
        p.index = static_cast<quint16>(attrInt(row.at(VarIndex)) & 0xFFFF);
        p.subindex = 0;
        // A missing Access attribute reads as 2, the same code accessCode gives an unknown text.
        p.access = row.at(VarAccess) ? BankCompiler::accessCode(*row.at(VarAccess)) : 2;
        p.bitLength = static_cast<quint32>(attrInt(row.at(VarLength)));
        p.defaultValue = attrInt(row.at(VarDefaultValue));
        p.positionRead = static_cast<quint16>(attrInt(row.at(VarPositionRead)) & 0xFFFF);
        p.bitAddressRead = static_cast<quint8>(attrInt(row.at(VarStartBitRead)) & 0xFF);
        p.positionWrite = static_cast<quint16>(attrInt(row.at(VarPositionWrite)) & 0xFFFF);
        p.bitAddressWrite = static_cast<quint8>(attrInt(row.at(VarStartBitWrite)) & 0xFF);
        d.parameter.push_back(p);
    }
    // nPar mirrors the list size, but encodeBank2 takes its count from the list itself, not from
    // this field.
    d.nPar = static_cast<quint32>(d.parameter.size());
}

}  // namespace

GeneralParameters GeneralParameters::defaults()
{
    // Fields not set here stay zero, including the name, the DNS addresses and bank2Address, which
    // compile sets afterwards.
    GeneralParameters g;
    g.ipAddress = {192, 168, 2, 205};
    g.subnetMask = {255, 255, 255, 0};
    g.gateway = {255, 255, 255, 255};
    return g;
}

namespace BankCompiler {

// Exact, case-sensitive comparison: "read write" maps to 2.
quint8 accessCode(const QString& text)
{
    if (text == QLatin1String("Write Only"))
        return 1;
    if (text == QLatin1String("Read Write"))
        return 3;
    return 2;  // "Read Only" and anything else
}

QString accessText(quint8 code)
{
    switch (code) {
    case 1:
        return QStringLiteral("Write Only");
    case 2:
        return QStringLiteral("Read Only");
    case 3:
        return QStringLiteral("Read Write");
    default:
        return {};
    }
}

Records compile(const QString& parGenFile, const QString& ioLinkSlaveFile)
{
    Records r;
    r.general = GeneralParameters::defaults();
    r.device = IoLinkDeviceRecord {};
    if (Files::fileExists(parGenFile))
        readGeneral(parGenFile, r.general, r.device);
    // Set after readGeneral so the fixed address holds whether or not the ParGen file exists; the
    // parameters start right after the 28-byte header, at 0x80000 + 28 = 0x8001C.
    r.general.bank2Address = kBank2DeviceAddress;
    r.device.addParameters = kBank2DeviceAddress + kBank2HeaderSize;
    if (Files::fileExists(ioLinkSlaveFile))
        readDevice(ioLinkSlaveFile, r.device);
    return r;
}

QByteArray encodeBank1(GeneralParameters& g)
{
    // Unwritten bytes stay zero, and so does the checksum field until the very end.
    QByteArray b(kBank1Size, '\0');
    for (const Reserved& r : kReserved) {
        if (r.size == 4)
            put32(b, r.offset, r.value);
        else
            put16(b, r.offset, static_cast<quint16>(r.value));
    }
    for (int i = 0; i < 8; ++i)
        put8(b, kOffEightEights + i, 8);
    putBytes(b, kOffIpAddress, g.ipAddress);
    putBytes(b, kOffSubnetMask, g.subnetMask);
    putBytes(b, kOffGateway, g.gateway);
    put32(b, kOffEipInput, g.eipInputBytes);
    put32(b, kOffEipOutput, g.eipOutputBytes);
    put16(b, kOffNetFlags, g.netFlags);
    putBytes(b, kOffDeviceName, g.deviceName);
    // The name field holds at most 31 characters: its last byte ends it.
    put8(b, kOffDeviceName + 31, 0);
    putBytes(b, kOffSecondaryDns, g.secondaryDns);
    putBytes(b, kOffPrimaryDns, g.primaryDns);
    put32(b, kOffBank2Address, g.bank2Address);
    putBytes(b, kOffVersion, g.version);
    // Summed before the checksum is stored, so the field is not part of its own sum; the value
    // also returns to the caller through g.
    g.checksum = bank1Checksum(b);
    put32(b, kOffChecksum, g.checksum);
    return b;
}

quint32 stored32(const QByteArray& image, int offset)
{
    quint32 v = 0;
    // Reads from the highest byte down, so bytes 44 33 22 11 give 0x11223344.
    for (int i = 3; i >= 0; --i)
        v = v << 8 | static_cast<quint8>(image[offset + i]);
    return v;
}

quint32 bank1Checksum(const QByteArray& image)
{
    quint32 sum = 0;
    // A shorter image is summed whole; bytes from 0x7FC on, which hold the checksum, are never
    // included.
    const int end = std::min<int>(static_cast<int>(image.size()), kOffChecksum);
    for (int i = 0; i < end; ++i)
        sum += static_cast<quint8>(image[i]);
    return sum;
}

QByteArray encodeBank2(const IoLinkDeviceRecord& d)
{
    const int n = static_cast<int>(d.parameter.size());
    // A 28-byte header, then 20 bytes per variable: three variables give 88 bytes.
    QByteArray b(kBank2HeaderSize + kParRecordSize * n, '\0');
    put8(b, 0, d.com);
    put8(b, 1, d.minCycleTime);
    // Header bytes 2 and 3 stay zero.
    put32(b, 4, static_cast<quint32>(n));
    put32(b, 8, d.nEvents);
    put32(b, 12, d.addParameters);
    put32(b, 16, d.addEvent);
    put32(b, 20, d.pdInBitLength);
    put32(b, 24, d.pdOutBitLength);
    for (int i = 0; i < n; ++i) {
        const IoLinkVariableRecord& p = d.parameter[static_cast<size_t>(i)];
        const int o = kBank2HeaderSize + kParRecordSize * i;
        put16(b, o + 0, p.index);
        put8(b, o + 2, p.subindex);
        put8(b, o + 3, p.access);
        put8(b, o + 4, p.bitAddressWrite);
        put8(b, o + 5, p.bitAddressRead);
        // Bytes 6 and 7 of each record stay zero.
        put16(b, o + 8, p.positionRead);
        put16(b, o + 10, p.positionWrite);
        put32(b, o + 12, p.bitLength);
        // The signed default is stored as its two's-complement bits, so -1 becomes FF FF FF FF.
        put32(b, o + 16, static_cast<quint32>(p.defaultValue));
    }
    return b;
}

QString bank1Path(const QString& projectDir)
{
    return Files::join(Files::join(projectDir, QStringLiteral("bin")), QStringLiteral("bank1.bin"));
}

QString bank2Path(const QString& projectDir)
{
    return Files::join(Files::join(projectDir, QStringLiteral("bin")), QStringLiteral("bank2.bin"));
}

void save(const QString& projectDir, const QByteArray& bank1, const QByteArray& bank2)
{
    // Bank 1 is written first; if writing bank 2 throws, the new bank 1 is already in place.
    Files::writeAtomic(bank1Path(projectDir), bank1);
    Files::writeAtomic(bank2Path(projectDir), bank2);
}

void compileAndSave(const Project& project)
{
    const Records r = compile(project.parGenFile(), project.ioLinkSlaveFile());
    // encodeBank1 needs a mutable record to store its checksum, and r is const, so a copy is
    // passed.
    GeneralParameters general = r.general;
    const QByteArray bank1 = encodeBank1(general);
    save(project.dir, bank1, encodeBank2(r.device));
}

}  // namespace BankCompiler
