#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <vector>

struct Project;

// The binary configuration compiler: turns ParGen.xml and IOLink_Slave.xml
// of the open project into the gateway's two memory images, bank1.bin (the
// general parameters) and bank2.bin (the IO-Link device).
//
// The records below hold only the fields this program sets; the encoders
// write them field by field at their fixed offsets, little-endian, so the
// images never depend on how the compiler lays out a struct.

// General parameter record, image of bank1.bin (2048 bytes).
struct GeneralParameters {
    std::array<quint8, 4> ipAddress {};
    std::array<quint8, 4> subnetMask {};
    std::array<quint8, 4> gateway {};
    quint32 eipInputBytes = 0;
    quint32 eipOutputBytes = 0;
    quint16 netFlags = 0;                  // bit 0: address by DHCP
    std::array<quint8, 32> deviceName {};  // at most 31 characters, zero-filled
    std::array<quint8, 4> secondaryDns {};
    std::array<quint8, 4> primaryDns {};
    quint32 bank2Address = 0;
    std::array<quint8, 8> version {};  // the program version ("1.000"), zero-filled
    quint32 checksum = 0;              // set by EncodeBank1

    // The fixed defaults before any document is read.
    static GeneralParameters defaults();
};

// One IO-Link variable, a 20-byte record of bank2.bin.
struct IoLinkVariableRecord {
    quint16 index = 0;
    quint8 subindex = 0;
    quint8 access = 0;  // 1 write only, 2 read only, 3 read write
    quint8 bitAddressWrite = 0;
    quint8 bitAddressRead = 0;
    quint16 positionRead = 0;
    quint16 positionWrite = 0;
    quint32 bitLength = 0;
    qint32 defaultValue = 0;
};

// Events have no fields in this model; the list is always empty.
struct IoLinkEventRecord { };

// IO-Link device record, header of bank2.bin followed by the variables.
struct IoLinkDeviceRecord {
    quint8 com = 0;
    quint8 minCycleTime = 0;
    quint32 nPar = 0;
    quint32 nEvents = 0;
    quint32 addParameters = 0;
    std::vector<IoLinkVariableRecord> parameter;
    quint32 addEvent = 0;
    std::vector<IoLinkEventRecord> event;
    quint32 pdInBitLength = 0;
    quint32 pdOutBitLength = 0;
};

namespace BankCompiler {

inline constexpr int kBank1Size = 2048;
inline constexpr int kBank2HeaderSize = 28;
inline constexpr int kParRecordSize = 20;
inline constexpr quint32 kBank1DeviceAddress = 0x07000;
inline constexpr quint32 kBank2DeviceAddress = 0x80000;
inline constexpr int kDeviceNameMax = 31;

// Field offsets of bank1.bin.
inline constexpr int kOffIpAddress = 0x028;
inline constexpr int kOffSubnetMask = 0x02C;
inline constexpr int kOffGateway = 0x030;
inline constexpr int kOffEipInput = 0x074;
inline constexpr int kOffEipOutput = 0x078;
inline constexpr int kOffNetFlags = 0x4E8;
inline constexpr int kOffDeviceName = 0x514;
inline constexpr int kOffSecondaryDns = 0x53C;
inline constexpr int kOffPrimaryDns = 0x58C;
inline constexpr int kOffBank2Address = 0x660;
inline constexpr int kOffVersion = 0x66C;
inline constexpr int kOffChecksum = 0x7FC;

// Access code of an access text: anything but the three texts reads as 2.
quint8 accessCode(const QString& text);
// The text of an access code; empty for a code that has none.
QString accessText(quint8 code);

// Builds the two records from the documents. A missing file gives the
// defaults of its record; a file that is not well-formed throws FileError.
struct Records {
    GeneralParameters general;
    IoLinkDeviceRecord device;
};
Records compile(const QString& parGenFile, const QString& ioLinkSlaveFile);

// The images of the records; EncodeBank1 also stores the checksum.
QByteArray encodeBank1(GeneralParameters& general);
QByteArray encodeBank2(const IoLinkDeviceRecord& device);
// Byte sum of bytes 0x000..0x7FB of a bank 1 image, modulo 2^32.
quint32 bank1Checksum(const QByteArray& image);
// The 32-bit value at `offset`, as the images store it (least significant
// byte first); the offset and the three bytes after it must lie in `image`.
quint32 stored32(const QByteArray& image, int offset);

// The two image files of a project.
QString bank1Path(const QString& projectDir);
QString bank2Path(const QString& projectDir);

// Writes both images into the project's bin folder (which must exist), each
// replaced whole. Throws FileError naming the file that failed.
void save(const QString& projectDir, const QByteArray& bank1, const QByteArray& bank2);

// Compiles the project's documents and writes both images into its bin
// folder. Throws FileError (a document not well-formed, a file that cannot
// be written).
void compileAndSave(const Project& project);

}  // namespace BankCompiler
