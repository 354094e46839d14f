/*
 * Implements three command-line commands around the device's binary banks. compile opens a project
 * folder and lets BankCompiler write both bank files. inspect reads a file, recognises it as bank
 * 1 or bank 2 by its size and stored address fields, and prints each decoded field. job writes the
 * update job XML into the data folder. Each command returns 0 on success, usage()'s result on bad
 * arguments and 1 after printing an error to stderr.
 */
#include "cli/Commands.h"

#include "core/AppContext.h"
#include "core/Conversions.h"
#include "core/output/BankCompiler.h"
#include "core/output/UpdateJob.h"
#include "platform/Errors.h"
#include "platform/os/Files.h"
#include "platform/xml/XmlDocument.h"

#include <QFileInfo>

namespace {

// Every failure of these commands goes through here: the text and a newline go to stderr and are
// flushed at once, then the exit status is 1.
int fail(const QString& text)
{
    cliErr() << text << "\n";
    cliErr().flush();
    return 1;
}

// A project folder as the windows would open it: its documents and bin
// folder.
bool openProjectDir(const QString& dir, Project& project)
{
    // A missing folder returns false and leaves the project untouched, so callers report "not a
    // folder" instead of a compile or save error.
    if (!Files::dirExists(dir))
        return false;
    project.dir = QFileInfo(dir).absoluteFilePath();
    project.name = QFileInfo(project.dir).fileName();
    return true;
}

using BankCompiler::stored32;

quint16 get16(const QByteArray& b, int off)
{
    // Little-endian: bytes 0x34 then 0x12 give 0x1234. Each byte is cast to quint8 first, so a
    // byte above 0x7F is not sign-extended into the high bits; the shift binds tighter than the
    // OR.
    return static_cast<quint16>(static_cast<quint8>(b[off]) | static_cast<quint8>(b[off + 1]) << 8);
}

quint8 get8(const QByteArray& b, int off)
{
    return static_cast<quint8>(b[off]);
}

QString dotted(const QByteArray& b, int off)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(get8(b, off))
        .arg(get8(b, off + 1))
        .arg(get8(b, off + 2))
        .arg(get8(b, off + 3));
}

QString hex(quint32 v)
{
    // Upper-case digits without padding: 255 gives "0xFF", 0 gives "0x0".
    return QStringLiteral("0x") + QString::number(v, 16).toUpper();
}

QString zeroEnded(const QByteArray& b, int off, int size)
{
    // mid() clips at the end of the array, so a field running past it yields a shorter text; a
    // field without a NUL is used whole.
    const QByteArray field = b.mid(off, size);
    const qsizetype end = field.indexOf('\0');
    return QString::fromLatin1(end < 0 ? field : field.left(end));
}

bool isBank1(const QByteArray& b)
{
    // Bank 1 is recognised by its exact size together with the bank 2 device address it stores.
    return b.size() == BankCompiler::kBank1Size &&
           stored32(b, BankCompiler::kOffBank2Address) == BankCompiler::kBank2DeviceAddress;
}

bool isBank2(const QByteArray& b)
{
    // A file shorter than a header is rejected before stored32 reads offsets 4 and 12.
    if (b.size() < BankCompiler::kBank2HeaderSize)
        return false;
    const quint32 n = stored32(b, 4);
    // Bank 2 stores the address of its parameter records, which start right after the header, and
    // its size must be exactly the header plus n records. The product is taken in qint64, so a
    // huge n read from a foreign file cannot overflow into a false match.
    return stored32(b, 12) == BankCompiler::kBank2DeviceAddress + BankCompiler::kBank2HeaderSize &&
           static_cast<qint64>(b.size()) == BankCompiler::kBank2HeaderSize + qint64(BankCompiler::kParRecordSize) * n;
}

int inspectBank1(const QString& path, const QByteArray& b)
{
    QTextStream& o = cliOut();
    // Both the stored and the recomputed checksum are printed; a mismatch is still shown in full
    // before failing with status 1.
    const quint32 stored = stored32(b, BankCompiler::kOffChecksum);
    const quint32 sum = BankCompiler::bank1Checksum(b);
    o << path << ": bank 1, general parameters, " << b.size() << " bytes\n";
    o << "ip_address: " << dotted(b, BankCompiler::kOffIpAddress) << "\n";
    o << "subnet_mask: " << dotted(b, BankCompiler::kOffSubnetMask) << "\n";
    o << "gateway: " << dotted(b, BankCompiler::kOffGateway) << "\n";
    o << "primary_dns: " << dotted(b, BankCompiler::kOffPrimaryDns) << "\n";
    o << "secondary_dns: " << dotted(b, BankCompiler::kOffSecondaryDns) << "\n";
    o << "device_name: \"" << zeroEnded(b, BankCompiler::kOffDeviceName, 32) << "\"\n";
    // Only bit 0 of the flags is decoded, as the DHCP switch; the whole value is printed as well.
    o << "net_flags: " << get16(b, BankCompiler::kOffNetFlags) << " (DHCP "
      << ((get16(b, BankCompiler::kOffNetFlags) & 1) ? "on" : "off") << ")\n";
    o << "eip_input_bytes: " << stored32(b, BankCompiler::kOffEipInput) << "\n";
    o << "eip_output_bytes: " << stored32(b, BankCompiler::kOffEipOutput) << "\n";
    o << "bank2_address: " << hex(stored32(b, BankCompiler::kOffBank2Address)) << "\n";
    o << "version: \"" << zeroEnded(b, BankCompiler::kOffVersion, 8) << "\"\n";
    o << "checksum: " << stored << " (" << hex(stored) << "), " << (stored == sum ? "ok" : "BAD") << "\n";
    o.flush();
    if (stored != sum)
        return fail(QStringLiteral("%1: checksum %2 does not match the byte sum %3").arg(path).arg(stored).arg(sum));
    return 0;
}

int inspectBank2(const QString& path, const QByteArray& b)
{
    QTextStream& o = cliOut();
    // isBank2 has already matched n against the file size, so every record read below lies inside
    // the array.
    const quint32 n = stored32(b, 4);
    o << path << ": bank 2, IO-Link device, " << b.size() << " bytes (28 + 20 x " << n << ")\n";
    o << "com: " << get8(b, 0) << "\n";
    o << "min_cycle_time: " << hex(get8(b, 1)) << "\n";
    o << "n_par: " << n << "\n";
    o << "n_events: " << stored32(b, 8) << "\n";
    o << "add_parameters: " << hex(stored32(b, 12)) << "\n";
    o << "add_event: " << stored32(b, 16) << "\n";
    o << "pd_in_bit_length: " << stored32(b, 20) << "\n";
    o << "pd_out_bit_length: " << stored32(b, 24) << "\n";
    for (quint32 i = 0; i < n; ++i) {
        // Record i starts after the header, i record sizes in; e.g. the third variable (i = 2)
        // starts two whole records past the header.
        const int r = BankCompiler::kBank2HeaderSize + BankCompiler::kParRecordSize * static_cast<int>(i);
        const quint8 access = get8(b, r + 3);
        // An access code without a text prints "unknown" instead of empty brackets.
        const QString accessText = BankCompiler::accessText(access);
        // default_value reinterprets the stored 32 bits as signed, so 0xFFFFFFFF prints as -1.
        o << "variable " << (i + 1) << ": index " << get16(b, r) << ", subindex " << get8(b, r + 2) << ", access "
          << access << " (" << (accessText.isEmpty() ? QStringLiteral("unknown") : accessText) << "), bit_length "
          << stored32(b, r + 12) << ", default_value " << static_cast<qint32>(stored32(b, r + 16)) << ", position_read "
          << get16(b, r + 8) << ", bit_address_read " << get8(b, r + 5) << ", position_write " << get16(b, r + 10)
          << ", bit_address_write " << get8(b, r + 4) << "\n";
    }
    o.flush();
    return 0;
}

}  // namespace

// kelvan-cli compile PROJECT_DIR: bin/bank1.bin and bin/bank2.bin as the
// "Update Device UDP" button writes them.
int cmdCompile(const QStringList& args, AppContext& ctx)
{
    // Exactly one argument is allowed: the project folder.
    if (args.size() != 1)
        return usage();
    if (!openProjectDir(args[0], ctx.project))
        return fail(args[0] + QStringLiteral(": not a folder"));
    try {
        // A FileError from compiling or saving ends the command with status 1; the paths are
        // printed only when this call returns.
        BankCompiler::compileAndSave(ctx.project);
    } catch (const FileError& e) {
        return fail(e.text());
    }
    cliOut() << BankCompiler::bank1Path(ctx.project.dir) << "\n" << BankCompiler::bank2Path(ctx.project.dir) << "\n";
    cliOut().flush();
    return 0;
}

// kelvan-cli inspect FILE: decodes a bank1.bin or bank2.bin.
int cmdInspect(const QStringList& args)
{
    if (args.size() != 1)
        return usage();
    QByteArray b;
    try {
        b = Files::readAll(args[0]);
    } catch (const FileError& e) {
        return fail(e.text());
    }
    // Bank 1 is tried first; a file meeting neither test, an empty one included, fails with status
    // 1.
    if (isBank1(b))
        return inspectBank1(args[0], b);
    if (isBank2(b))
        return inspectBank2(args[0], b);
    return fail(args[0] + QStringLiteral(": neither a bank1.bin nor a bank2.bin image"));
}

// kelvan-cli job PROJECT_DIR --ip TEXT --option 0|1|2 --read-back 0|1: the
// job file beside the program, as the update window writes it after a
// successful echo check (no check here).
int cmdJob(const QStringList& args, AppContext& ctx)
{
    // The folder plus three flag-value pairs; the flags may come in any order.
    if (args.size() != 7)
        return usage();
    QString ip;
    QString option;
    QString readBack;
    // Pairs start after the folder, and an unknown flag stops with usage. A flag given twice
    // overwrites its first value and leaves another flag empty, which the checks below reject.
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--ip"))
            ip = args[i + 1];
        else if (args[i] == QLatin1String("--option"))
            option = args[i + 1];
        else if (args[i] == QLatin1String("--read-back"))
            readBack = args[i + 1];
        else
            return usage();
    }
    // The window joins four fields: the text has exactly three dots.
    if (ip.count(QLatin1Char('.')) != 3 ||
        (option != QLatin1String("0") && option != QLatin1String("1") && option != QLatin1String("2")) ||
        (readBack != QLatin1String("0") && readBack != QLatin1String("1")))
        return usage();
    // The folder is tested only after the arguments, so bad arguments report usage first.
    if (!openProjectDir(args[0], ctx.project))
        return fail(args[0] + QStringLiteral(": not a folder"));
    UpdateJob::Job job;
    job.ipText = ip;
    job.option = option.toInt();
    job.readBack = readBack == QLatin1String("1");
    job.masterDir = ctx.folders.master;
    job.projectDir = ctx.project.dir;
    XmlDocument xml;
    UpdateJob::build(xml, job);
    // The job goes to the context's data folder, not into the project; a save error ends with
    // status 1.
    const QString path = UpdateJob::jobPath(ctx.folders.data);
    try {
        xml.save(path);
    } catch (const FileError& e) {
        return fail(e.text());
    }
    cliOut() << path << "\n";
    cliOut().flush();
    return 0;
}
