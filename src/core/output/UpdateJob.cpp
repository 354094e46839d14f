/*
 * Builds the job file for the external updater: a root element with the device address, fixed
 * ports and protection, then one Operation per image to send. `build` empties the given document,
 * writes that header and appends a firmware operation, the two bank operations or all three, as
 * `job.option` selects. Operations always run firmware, then bank 1, then bank 2. Only the last
 * one carries GoToApp_After "1". `compose` runs `build` in a fresh document and returns its bytes,
 * and the path helpers join fixed file names onto the given folders.
 */
#include "core/output/UpdateJob.h"

#include "core/output/BankCompiler.h"
#include "platform/os/Files.h"
#include "platform/xml/XmlDocument.h"

namespace UpdateJob {

namespace {

// The image an operation sends; it selects the start address, the bank type and whether Write_CSS
// is set.
enum class Kind { Firmware, Bank1, Bank2 };

// Appends one Operation whose children are fixed apart from the file name, start address, bank
// type, read-back and CSS flags and GoToApp_After; `fileName` is written exactly as given.
void addOperation(pugi::xml_node operations, Kind kind, const QString& fileName, bool readBack, bool lastGoesToApp)
{
    // Wraps Latin-1 literals as QString so every value goes through addTextChild the same way.
    const auto t = [](const char* s) { return QString::fromLatin1(s); };
    pugi::xml_node op = operations.append_child("Operation");
    Xml::addTextChild(op, "Ope_Protection_Enabled", QString());
    Xml::addTextChild(op, "Ope_GoToBoot_Before", t("0"));
    Xml::addTextChild(op, "Ope_GoToApp_Before", t("0"));
    Xml::addTextChild(op, "Ope_IP_Address", QString());
    Xml::addTextChild(op, "Ope_Port", t("2008"));
    Xml::addTextChild(op, "Ope_Port_Sec", t("2007"));
    Xml::addTextChild(op, "Ope_Erase_Memory", t("0"));
    Xml::addTextChild(op, "Ope_FileName", fileName);
    // Firmware and Bank1 are tested explicitly; any other kind takes the Bank2 address.
    Xml::addTextChild(op, "Ope_Start_Address",
                      t(kind == Kind::Firmware ? "0x8000"
                        : kind == Kind::Bank1  ? "0x07000"
                                               : "0x80000"));
    Xml::addTextChild(op, "Ope_Memory_Type", t("0"));
    Xml::addTextChild(op, "Ope_Bank_Type", t(kind == Kind::Firmware ? "1" : "2"));
    Xml::addTextChild(op, "Ope_Read_Back", t(readBack ? "1" : "0"));
    // Only the firmware operation asks for the CSS write; both bank operations write "0".
    Xml::addTextChild(op, "Ope_Write_CSS", t(kind == Kind::Firmware ? "1" : "0"));
    Xml::addTextChild(op, "Ope_Address_CSS", t("0x07A00"));
    Xml::addTextChild(op, "Ope_Command_CSS", t("0x02"));
    Xml::addTextChild(op, "Ope_Write_Internal_Data", t("0"));
    Xml::addTextChild(op, "Ope_WID_Address", t("0x07810"));
    Xml::addTextChild(op, "Ope_WID_Command", t("0x02"));
    Xml::addTextChild(op, "Ope_WID_Data", t("0x00, 0x00, 0x00, 0x01"));
    // Only the last operation of a job sends the device to its application.
    Xml::addTextChild(op, "Ope_GoToApp_After", t(lastGoesToApp ? "1" : "0"));
}

}  // namespace

void build(XmlDocument& xml, const Job& job)
{
    // Clearing first lets a caller reuse one document without keeping nodes from an earlier job.
    xml.clear();
    pugi::xml_node root = xml.addRoot("Ethernet_Update");
    Xml::addTextChild(root, "Version", QStringLiteral("1000"));
    Xml::addTextChild(root, "Title", QStringLiteral("Talvex - CX40217 Ethernet Update"));
    Xml::addTextChild(root, "IP_Address_Dev", job.ipText);
    Xml::addTextChild(root, "Application_Port", QStringLiteral("10000"));
    Xml::addTextChild(root, "Boot_Port", QStringLiteral("2008"));
    Xml::addTextChild(root, "Boot_Port_Sec", QStringLiteral("2007"));
    Xml::addTextChild(root, "Address_Protection", QStringLiteral("0x07800"));
    pugi::xml_node protections = root.append_child("Protections");
    Xml::addTextChild(protections, "Protection", QStringLiteral("0x437"));
    pugi::xml_node operations = root.append_child("Operations");

    // FirmwareOnly gives firmware true and configuration false; FirmwareAndConfiguration gives
    // both. An option value outside the three leaves both false and Operations empty.
    const bool firmware = job.option == FirmwareAndConfiguration || job.option == FirmwareOnly;
    const bool configuration = job.option == FirmwareAndConfiguration || job.option == ConfigurationOnly;
    if (firmware)
        addOperation(operations, Kind::Firmware, firmwarePath(job.masterDir), job.readBack, job.option == FirmwareOnly);
    if (configuration) {
        // Bank 1 never ends the job; bank 2 always does when configuration is sent.
        addOperation(operations, Kind::Bank1, BankCompiler::bank1Path(job.projectDir), job.readBack, false);
        addOperation(operations, Kind::Bank2, BankCompiler::bank2Path(job.projectDir), job.readBack, true);
    }
}

QByteArray compose(const Job& job)
{
    // A local document keeps compose free of shared state between calls.
    XmlDocument xml;
    build(xml, job);
    return xml.toBytes();
}

QString jobPath(const QString& exeDir)
{
    return Files::join(exeDir, QStringLiteral("Ethernet_Update.xml"));
}

QString updaterPath(const QString& exeDir)
{
    return Files::join(exeDir, QStringLiteral("Ethernet_Update"));
}

QString firmwarePath(const QString& masterDir)
{
    return Files::join(masterDir, QStringLiteral("Sim40217.sim"));
}

}  // namespace UpdateJob
