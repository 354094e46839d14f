/*
 * Turns the ParGen and IO-Link slave project files into two little-endian memory images.
 * Bank::Compile reads both files into records, EncodeBank1 and EncodeBank2 lay those records out,
 * and Bank::Save writes the images under the project's bin folder. Compile_Bank_Files keeps the
 * records and images in file-scope globals, which the accessors expose and Save_Bank_Files writes,
 * so it must run before saving. A missing input file leaves its record at the defaults rather than
 * failing.
 */
#include "output/USaveBincc.h"

#include "comm/ParGenDocument.h"
#include "common/UComon.h"
#include "iolink/IOLinkSlaveDocument.h"
#include "platform/os/Files.h"

#include <algorithm>
#include <optional>

namespace {

// Fixed values of the reserved fields of bank 1: offset, size, value.
struct Reserved {
    int offset;
    int size;
    quint32 value;
};
// Each entry is written as a 32-bit or 16-bit little-endian value, so {0x034, 2, 10000} puts 0x10,
// 0x27 at 0x034 and 0x035.
constexpr Reserved kReserved[] = {
    {0x000, 4, 250000}, {0x004, 4, 250000}, {0x00C, 4, 9600}, {0x034, 2, 10000}, {0x036, 2, 10001}, {0x038, 2, 10001},
};
constexpr int kOffEightEights = 0x1B4;  // eight bytes, each 8

constexpr const char kVersionText[] = "1.000";

void Put8(QByteArray& b, int off, quint8 v)
{
    b[off] = static_cast<char>(v);
}

void Put16(QByteArray& b, int off, quint16 v)
{
    b[off] = static_cast<char>(v & 0xFF);
    b[off + 1] = static_cast<char>((v >> 8) & 0xFF);
}

// Low byte first over four bytes: 250000 (0x0003D090) becomes 90 D0 03 00.
void Put32(QByteArray& b, int off, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[off + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

template<size_t N> void PutBytes(QByteArray& b, int off, const std::array<quint8, N>& v)
{
    for (size_t i = 0; i < N; ++i)
        b[off + static_cast<int>(i)] = static_cast<char>(v[i]);
}

// A ParGen key as an integer: the document's default for the key when the
// text is not an integer.
int KeyInt(const ParGenDocument& doc, int key)
{
    // Example: text "x" with a default text of "8" gives 8; when the default text is not an
    // integer either, the result is 0.
    const int def = StrToIntDef(QString::fromLatin1(ParGenKeyOf(key).defaultText), 0);
    return StrToIntDef(doc[key], def);
}

// Reads four consecutive keys starting at firstKey, one per octet, keeping the low byte: 300
// becomes 44.
std::array<quint8, 4> Octets(const ParGenDocument& doc, int firstKey)
{
    std::array<quint8, 4> out {};
    for (int i = 0; i < 4; ++i)
        out[static_cast<size_t>(i)] = static_cast<quint8>(KeyInt(doc, firstKey + i) & 0xFF);
    return out;
}

// An attribute as an integer, 0 when missing or not an integer.
int AttrInt(const std::optional<QString>& v)
{
    return v ? StrToIntDef(*v, 0) : 0;
}

// A row counts only when it is a "row" element with an Enable attribute
// that reads "Y" once upper-cased (blanks around it are not forgiven here).
bool RowEnabled(const RawRow& row, int enableAttr)
{
    if (!row.isRow)
        return false;
    const std::optional<QString>& e = row.at(enableAttr);
    return e && e->toUpper() == QLatin1String("Y");
}

// Bit total of the enabled process data items, wrapped to 32 bits.
quint32 BitTotal(const RawTable& table)
{
    // Enabled lengths 8 and 16 plus a disabled 32 give 24; a missing or non-numeric length adds 0.
    quint32 total = 0;
    for (const RawRow& row : table.rows)
        if (RowEnabled(row, PdEnable))
            total += static_cast<quint32>(AttrInt(row.at(PdLength)));
    return total;
}

void ReadGeneral(const QString& parGenFile, TGeneral_Par& g, TIO_Link_Slave_Dev& d)
{
    const ParGenDocument doc = ReadParGen(parGenFile);

    for (int i = 0; kVersionText[i] != 0; ++i)
        g.version[static_cast<size_t>(i)] = static_cast<quint8>(kVersionText[i]);

    // d.com is set here because ReadDevice later derives the cycle-time rate from it; without a
    // ParGen file it keeps the record's default.
    d.com = static_cast<quint8>(BaudRateCode(doc[IOLink_Slave_Baudrate]));

    const QString name = doc[Eth_Conn_Device_Name];
    // Cut to kDeviceNameMax characters, each reduced to the low byte of its code: U+00E9 gives
    // 0xE9.
    for (int i = 0; i < name.size() && i < Bank::kDeviceNameMax; ++i)
        g.device_name[static_cast<size_t>(i)] = static_cast<quint8>(name[i].unicode() & 0xFF);

    g.net_flags = doc.Checked(Eth_Conn_DHCP_Cable) ? 1 : 0;

    if (doc.Checked(Eth_Conn_Enable_DNS)) {
        g.primary_dns = Octets(doc, Eth_Conn_Primary_DNS1);
        g.secondary_dns = Octets(doc, Eth_Conn_Secondary_DNS1);
    }

    g.ip_address = Octets(doc, EtherNetIP_IP1);
    g.subnet_mask = Octets(doc, EtherNetIP_SM1);
    g.gateway = Octets(doc, EtherNetIP_GAT1);
    if (!doc.Checked(EtherNetIP_EN_GAT))
        g.gateway = {255, 255, 255, 255};

    g.eip_input_bytes = static_cast<quint32>(KeyInt(doc, EtherNetIP_NB_Input));
    g.eip_output_bytes = static_cast<quint32>(KeyInt(doc, EtherNetIP_NB_Output));
}

void ReadDevice(const QString& ioLinkSlaveFile, TIO_Link_Slave_Dev& d)
{
    const IOLinkSlaveRaw raw = ReadIOLinkSlave(ioLinkSlaveFile);

    d.pd_in_bit_length = BitTotal(raw.input);
    d.pd_out_bit_length = BitTotal(raw.output);

    // Only 2 and 3 select COM2 and COM3; any other code is treated as COM1.
    const QString rate = d.com == 2   ? QStringLiteral("COM2")
                         : d.com == 3 ? QStringLiteral("COM3")
                                      : QStringLiteral("COM1");
    // The cycle-time code depends on both bit totals computed just above, so they must come first.
    int micros = 0;
    d.min_cycle_time =
        MinCycleTimeCode(rate, static_cast<int>(d.pd_in_bit_length), static_cast<int>(d.pd_out_bit_length), micros);

    // Without a variables section the device gets no parameters and n_par keeps its initial value.
    if (!raw.variables.present)
        return;
    for (const RawRow& row : raw.variables.rows) {
        if (!RowEnabled(row, VarEnable))
            continue;
        TIO_Link_Slave_Par p;
        // The index keeps 16 bits, so 70000 becomes 4464; the subindex is always 0.
        p.index = static_cast<quint16>(AttrInt(row.at(VarIndex)) & 0xFFFF);
        p.subindex = 0;
        // A missing access attribute gives 2, the code AccessText shows as Read Only.
        p.access = row.at(VarAccess) ? Bank::AccessCode(*row.at(VarAccess)) : 2;
        p.bit_length = static_cast<quint32>(AttrInt(row.at(VarLength)));
        p.default_value = AttrInt(row.at(VarDefaultValue));
        p.position_read = static_cast<quint16>(AttrInt(row.at(VarPositionRead)) & 0xFFFF);
        p.bit_address_read = static_cast<quint8>(AttrInt(row.at(VarStartBitRead)) & 0xFF);
        p.position_write = static_cast<quint16>(AttrInt(row.at(VarPositionWrite)) & 0xFFFF);
        p.bit_address_write = static_cast<quint8>(AttrInt(row.at(VarStartBitWrite)) & 0xFF);
        d.parameter.push_back(p);
    }
    d.n_par = static_cast<quint32>(d.parameter.size());
}

// The records and images of the last compilation, kept for the program's life.
TGeneral_Par g_general = TGeneral_Par::Defaults();
TIO_Link_Slave_Dev g_device;
QByteArray g_bank1;
QByteArray g_bank2;

}  // namespace

TGeneral_Par TGeneral_Par::Defaults()
{
    TGeneral_Par g;
    g.ip_address = {192, 168, 2, 205};
    g.subnet_mask = {255, 255, 255, 0};
    g.gateway = {255, 255, 255, 255};
    return g;
}

namespace Bank {

quint8 AccessCode(const QString& text)
{
    if (text == QLatin1String("Write Only"))
        return 1;
    if (text == QLatin1String("Read Write"))
        return 3;
    return 2;  // "Read Only" and anything else
}

QString AccessText(quint8 code)
{
    // Inverse of AccessCode for codes 1 to 3; any other code gives an empty string.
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

Records Compile(const QString& parGenFile, const QString& ioLinkSlaveFile)
{
    Records r;
    r.general = TGeneral_Par::Defaults();
    r.device = TIO_Link_Slave_Dev {};
    if (Files::FileExists(parGenFile))
        ReadGeneral(parGenFile, r.general, r.device);
    // Set before ReadDevice, whether or not a ParGen file exists; add_parameters is the device
    // address of the first parameter record, just past the bank 2 header.
    r.general.bank2_address = kBank2DeviceAddress;
    r.device.add_parameters = kBank2DeviceAddress + kBank2HeaderSize;
    if (Files::FileExists(ioLinkSlaveFile))
        ReadDevice(ioLinkSlaveFile, r.device);
    return r;
}

QByteArray EncodeBank1(TGeneral_Par& g)
{
    QByteArray b(kBank1Size, '\0');
    // Reserved values go in first, then the eight-byte run of 8s, then the configured fields.
    for (const Reserved& r : kReserved) {
        if (r.size == 4)
            Put32(b, r.offset, r.value);
        else
            Put16(b, r.offset, static_cast<quint16>(r.value));
    }
    for (int i = 0; i < 8; ++i)
        Put8(b, kOffEightEights + i, 8);
    PutBytes(b, kOffIpAddress, g.ip_address);
    PutBytes(b, kOffSubnetMask, g.subnet_mask);
    PutBytes(b, kOffGateway, g.gateway);
    Put32(b, kOffEipInput, g.eip_input_bytes);
    Put32(b, kOffEipOutput, g.eip_output_bytes);
    Put16(b, kOffNetFlags, g.net_flags);
    PutBytes(b, kOffDeviceName, g.device_name);
    // The name field holds at most 31 characters: its last byte ends it.
    Put8(b, kOffDeviceName + 31, 0);
    PutBytes(b, kOffSecondaryDns, g.secondary_dns);
    PutBytes(b, kOffPrimaryDns, g.primary_dns);
    Put32(b, kOffBank2Address, g.bank2_address);
    PutBytes(b, kOffVersion, g.version);
    // The checksum is computed only after every other field is written; g is taken by non-const
    // reference so the caller's record receives it too.
    g.checksum = Bank1Checksum(b);
    Put32(b, kOffChecksum, g.checksum);
    return b;
}

quint32 Bank1Checksum(const QByteArray& image)
{
    quint32 sum = 0;
    // Sums unsigned bytes up to the checksum offset, or to the end of a shorter image, wrapping
    // modulo 2^32: bytes 0x90 and 0xD0 sum to 0x160.
    const int end = std::min<int>(static_cast<int>(image.size()), kOffChecksum);
    for (int i = 0; i < end; ++i)
        sum += static_cast<quint8>(image[i]);
    return sum;
}

QByteArray EncodeBank2(const TIO_Link_Slave_Dev& d)
{
    const int n = static_cast<int>(d.parameter.size());
    // The size follows the vector, not n_par: three parameters give kBank2HeaderSize + 3 *
    // kParRecordSize bytes, all zero until filled.
    QByteArray b(kBank2HeaderSize + kParRecordSize * n, '\0');
    Put8(b, 0, d.com);
    Put8(b, 1, d.min_cycle_time);
    Put32(b, 4, static_cast<quint32>(n));
    Put32(b, 8, d.n_events);
    Put32(b, 12, d.add_parameters);
    Put32(b, 16, d.add_event);
    Put32(b, 20, d.pd_in_bit_length);
    Put32(b, 24, d.pd_out_bit_length);
    for (int i = 0; i < n; ++i) {
        const TIO_Link_Slave_Par& p = d.parameter[static_cast<size_t>(i)];
        const int o = kBank2HeaderSize + kParRecordSize * i;
        Put16(b, o + 0, p.index);
        Put8(b, o + 2, p.subindex);
        Put8(b, o + 3, p.access);
        Put8(b, o + 4, p.bit_address_write);
        Put8(b, o + 5, p.bit_address_read);
        // Bytes 6-7 of each record stay zero; default_value is written as its two's-complement
        // bits.
        Put16(b, o + 8, p.position_read);
        Put16(b, o + 10, p.position_write);
        Put32(b, o + 12, p.bit_length);
        Put32(b, o + 16, static_cast<quint32>(p.default_value));
    }
    return b;
}

QString Bank1Path(const QString& projectDir)
{
    return Files::Join(Files::Join(projectDir, QStringLiteral("bin")), QStringLiteral("bank1.bin"));
}

QString Bank2Path(const QString& projectDir)
{
    return Files::Join(Files::Join(projectDir, QStringLiteral("bin")), QStringLiteral("bank2.bin"));
}

void Save(const QString& projectDir, const QByteArray& bank1, const QByteArray& bank2)
{
    // bank1 is written before bank2 is attempted, so if writing bank2 throws, bank1 is already
    // written.
    Files::WriteAtomic(Bank1Path(projectDir), bank1);
    Files::WriteAtomic(Bank2Path(projectDir), bank2);
}

}  // namespace Bank

void Compile_Bank_Files()
{
    // Nothing of an earlier run may survive a failed read.
    g_general = TGeneral_Par::Defaults();
    g_device = TIO_Link_Slave_Dev {};
    g_bank1.clear();
    g_bank2.clear();
    // If reading throws, the globals keep the defaults just set and both images stay empty.
    Bank::Records r = Bank::Compile(ParGenFile, IOLinkSlaveFile);
    g_general = r.general;
    g_device = std::move(r.device);
    g_bank1 = Bank::EncodeBank1(g_general);
    g_bank2 = Bank::EncodeBank2(g_device);
}

void Save_Bank_Files()
{
    // Writes whatever the last compile produced; before any Compile_Bank_Files both images are
    // empty.
    Bank::Save(ActiveProjectDir, g_bank1, g_bank2);
}

const TGeneral_Par& GeneralPar()
{
    // The references stay valid for the program's life, but their contents change on the next
    // Compile_Bank_Files.
    return g_general;
}

const TIO_Link_Slave_Dev& IOLinkSlaveDev()
{
    return g_device;
}

const QByteArray& Bank1Image()
{
    return g_bank1;
}

const QByteArray& Bank2Image()
{
    return g_bank2;
}
