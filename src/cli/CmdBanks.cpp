#include "cli/Commands.h"

#include "common/UComon.h"
#include "output/USaveBincc.h"
#include "output/UpdateJob.h"
#include "platform/Errors.h"
#include "platform/os/Files.h"
#include "platform/xml/XmlDocument.h"

#include <QFileInfo>

namespace {

int Fail(const QString& text)
{
    CliErr() << text << "\n";
    CliErr().flush();
    return 1;
}

// Opens a project folder as the windows would: its documents and bin folder.
bool OpenProjectDir(const QString& dir)
{
    if (!Files::DirExists(dir))
        return false;
    ActiveProjectDir = QFileInfo(dir).absoluteFilePath();
    ActiveProjectName = QFileInfo(ActiveProjectDir).fileName();
    Set_Files();
    return true;
}

quint32 Get32(const QByteArray& b, int off)
{
    quint32 v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | static_cast<quint8>(b[off + i]);
    return v;
}

quint16 Get16(const QByteArray& b, int off)
{
    return static_cast<quint16>(static_cast<quint8>(b[off]) | static_cast<quint8>(b[off + 1]) << 8);
}

quint8 Get8(const QByteArray& b, int off)
{
    return static_cast<quint8>(b[off]);
}

QString Dotted(const QByteArray& b, int off)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(Get8(b, off))
        .arg(Get8(b, off + 1))
        .arg(Get8(b, off + 2))
        .arg(Get8(b, off + 3));
}

QString Hex(quint32 v)
{
    return QStringLiteral("0x") + QString::number(v, 16).toUpper();
}

QString ZeroEnded(const QByteArray& b, int off, int size)
{
    const QByteArray field = b.mid(off, size);
    const qsizetype end = field.indexOf('\0');
    return QString::fromLatin1(end < 0 ? field : field.left(end));
}

bool IsBank1(const QByteArray& b)
{
    return b.size() == Bank::kBank1Size && Get32(b, Bank::kOffBank2Address) == Bank::kBank2DeviceAddress;
}

bool IsBank2(const QByteArray& b)
{
    if (b.size() < Bank::kBank2HeaderSize)
        return false;
    const quint32 n = Get32(b, 4);
    return Get32(b, 12) == Bank::kBank2DeviceAddress + Bank::kBank2HeaderSize &&
           static_cast<qint64>(b.size()) == Bank::kBank2HeaderSize + qint64(Bank::kParRecordSize) * n;
}

int InspectBank1(const QString& path, const QByteArray& b)
{
    QTextStream& o = CliOut();
    const quint32 stored = Get32(b, Bank::kOffChecksum);
    const quint32 sum = Bank::Bank1Checksum(b);
    o << path << ": bank 1, general parameters, " << b.size() << " bytes\n";
    o << "ip_address: " << Dotted(b, Bank::kOffIpAddress) << "\n";
    o << "subnet_mask: " << Dotted(b, Bank::kOffSubnetMask) << "\n";
    o << "gateway: " << Dotted(b, Bank::kOffGateway) << "\n";
    o << "primary_dns: " << Dotted(b, Bank::kOffPrimaryDns) << "\n";
    o << "secondary_dns: " << Dotted(b, Bank::kOffSecondaryDns) << "\n";
    o << "device_name: \"" << ZeroEnded(b, Bank::kOffDeviceName, 32) << "\"\n";
    o << "net_flags: " << Get16(b, Bank::kOffNetFlags) << " (DHCP "
      << ((Get16(b, Bank::kOffNetFlags) & 1) ? "on" : "off") << ")\n";
    o << "eip_input_bytes: " << Get32(b, Bank::kOffEipInput) << "\n";
    o << "eip_output_bytes: " << Get32(b, Bank::kOffEipOutput) << "\n";
    o << "bank2_address: " << Hex(Get32(b, Bank::kOffBank2Address)) << "\n";
    o << "version: \"" << ZeroEnded(b, Bank::kOffVersion, 8) << "\"\n";
    o << "checksum: " << stored << " (" << Hex(stored) << "), " << (stored == sum ? "ok" : "BAD") << "\n";
    o.flush();
    if (stored != sum)
        return Fail(QStringLiteral("%1: checksum %2 does not match the byte sum %3").arg(path).arg(stored).arg(sum));
    return 0;
}

int InspectBank2(const QString& path, const QByteArray& b)
{
    QTextStream& o = CliOut();
    const quint32 n = Get32(b, 4);
    o << path << ": bank 2, IO-Link device, " << b.size() << " bytes (28 + 20 x " << n << ")\n";
    o << "com: " << Get8(b, 0) << "\n";
    o << "min_cycle_time: " << Hex(Get8(b, 1)) << "\n";
    o << "n_par: " << n << "\n";
    o << "n_events: " << Get32(b, 8) << "\n";
    o << "add_parameters: " << Hex(Get32(b, 12)) << "\n";
    o << "add_event: " << Get32(b, 16) << "\n";
    o << "pd_in_bit_length: " << Get32(b, 20) << "\n";
    o << "pd_out_bit_length: " << Get32(b, 24) << "\n";
    for (quint32 i = 0; i < n; ++i) {
        const int r = Bank::kBank2HeaderSize + Bank::kParRecordSize * static_cast<int>(i);
        const quint8 access = Get8(b, r + 3);
        const QString accessText = Bank::AccessText(access);
        o << "variable " << (i + 1) << ": index " << Get16(b, r) << ", subindex " << Get8(b, r + 2) << ", access "
          << access << " (" << (accessText.isEmpty() ? QStringLiteral("unknown") : accessText) << "), bit_length "
          << Get32(b, r + 12) << ", default_value " << static_cast<qint32>(Get32(b, r + 16)) << ", position_read "
          << Get16(b, r + 8) << ", bit_address_read " << Get8(b, r + 5) << ", position_write " << Get16(b, r + 10)
          << ", bit_address_write " << Get8(b, r + 4) << "\n";
    }
    o.flush();
    return 0;
}

}  // namespace

// kelvan-cli compile PROJECT_DIR: bin/bank1.bin and bin/bank2.bin as the
// "Update Device UDP" button writes them.
int CmdCompile(const QStringList& args)
{
    if (args.size() != 1)
        return Usage();
    if (!OpenProjectDir(args[0]))
        return Fail(args[0] + QStringLiteral(": not a folder"));
    try {
        Compile_Bank_Files();
        Save_Bank_Files();
    } catch (const FileError& e) {
        return Fail(e.Text());
    }
    CliOut() << Bank::Bank1Path(ActiveProjectDir) << "\n" << Bank::Bank2Path(ActiveProjectDir) << "\n";
    CliOut().flush();
    return 0;
}

// kelvan-cli inspect FILE: decodes a bank1.bin or bank2.bin.
int CmdInspect(const QStringList& args)
{
    if (args.size() != 1)
        return Usage();
    QByteArray b;
    try {
        b = Files::ReadAll(args[0]);
    } catch (const FileError& e) {
        return Fail(e.Text());
    }
    if (IsBank1(b))
        return InspectBank1(args[0], b);
    if (IsBank2(b))
        return InspectBank2(args[0], b);
    return Fail(args[0] + QStringLiteral(": neither a bank1.bin nor a bank2.bin image"));
}

// kelvan-cli job PROJECT_DIR --ip TEXT --option 0|1|2 --read-back 0|1: the
// job file beside the program, as the update window writes it after a
// successful echo check (no check here).
int CmdJob(const QStringList& args)
{
    if (args.size() != 7)
        return Usage();
    QString ip;
    QString option;
    QString readBack;
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--ip"))
            ip = args[i + 1];
        else if (args[i] == QLatin1String("--option"))
            option = args[i + 1];
        else if (args[i] == QLatin1String("--read-back"))
            readBack = args[i + 1];
        else
            return Usage();
    }
    // The window joins four fields: the text has exactly three dots.
    if (ip.count(QLatin1Char('.')) != 3 ||
        (option != QLatin1String("0") && option != QLatin1String("1") && option != QLatin1String("2")) ||
        (readBack != QLatin1String("0") && readBack != QLatin1String("1")))
        return Usage();
    if (!OpenProjectDir(args[0]))
        return Fail(args[0] + QStringLiteral(": not a folder"));
    UpdateJob::Job job;
    job.ipText = ip;
    job.option = option.toInt();
    job.readBack = readBack == QLatin1String("1");
    job.masterDir = MasterDir;
    job.projectDir = ActiveProjectDir;
    XmlDocument xml;
    UpdateJob::Build(xml, job);
    const QString path = UpdateJob::JobPath(ExeDir);
    try {
        xml.Save(path);
    } catch (const FileError& e) {
        return Fail(e.Text());
    }
    CliOut() << path << "\n";
    CliOut().flush();
    return 0;
}
