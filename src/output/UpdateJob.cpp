/*
 * Builds the XML job that the Ethernet updater reads: device address, fixed ports and protection
 * settings under one root, then one Operation per image to send. Build fills a caller's document,
 * and Compose runs it on a fresh document and returns the bytes. The job's option picks the
 * firmware image, the two configuration banks or both. Operations are appended firmware first,
 * then bank 1, then bank 2, and only the last one tells the device to start its application. The
 * path helpers place the job file and the updater beside the executable and the firmware image in
 * the master folder.
 */
#include "output/UpdateJob.h"

#include "output/USaveBincc.h"
#include "platform/os/Files.h"
#include "platform/xml/XmlDocument.h"

namespace UpdateJob {

namespace {

// Picks the per-image values in an Operation: start address, bank type and whether the CSS write
// is enabled.
enum class Kind { Firmware, Bank1, Bank2 };

// Every field becomes a text child. Only the file name, the Kind-dependent fields, read-back and
// GoToApp_After vary between calls; all others are fixed.
void AddOperation(pugi::xml_node operations, Kind kind, const QString& fileName, bool readBack, bool lastGoesToApp)
{
    // Wraps a Latin-1 literal as a QString for the text children.
    const auto t = [](const char* s) { return QString::fromLatin1(s); };
    pugi::xml_node op = operations.append_child("Operation");
    Xml::AddTextChild(op, "Ope_Protection_Enabled", QString());
    Xml::AddTextChild(op, "Ope_GoToBoot_Before", t("0"));
    Xml::AddTextChild(op, "Ope_GoToApp_Before", t("0"));
    Xml::AddTextChild(op, "Ope_IP_Address", QString());
    Xml::AddTextChild(op, "Ope_Port", t("2008"));
    Xml::AddTextChild(op, "Ope_Port_Sec", t("2007"));
    Xml::AddTextChild(op, "Ope_Erase_Memory", t("0"));
    Xml::AddTextChild(op, "Ope_FileName", fileName);
    Xml::AddTextChild(op, "Ope_Start_Address",
                      t(kind == Kind::Firmware ? "0x8000"
                        : kind == Kind::Bank1  ? "0x07000"
                                               : "0x80000"));
    Xml::AddTextChild(op, "Ope_Memory_Type", t("0"));
    Xml::AddTextChild(op, "Ope_Bank_Type", t(kind == Kind::Firmware ? "1" : "2"));
    Xml::AddTextChild(op, "Ope_Read_Back", t(readBack ? "1" : "0"));
    Xml::AddTextChild(op, "Ope_Write_CSS", t(kind == Kind::Firmware ? "1" : "0"));
    Xml::AddTextChild(op, "Ope_Address_CSS", t("0x07A00"));
    Xml::AddTextChild(op, "Ope_Command_CSS", t("0x02"));
    Xml::AddTextChild(op, "Ope_Write_Internal_Data", t("0"));
    Xml::AddTextChild(op, "Ope_WID_Address", t("0x07810"));
    Xml::AddTextChild(op, "Ope_WID_Command", t("0x02"));
    Xml::AddTextChild(op, "Ope_WID_Data", t("0x00, 0x00, 0x00, 0x01"));
    // Only the last operation of a job sends the device to its application.
    Xml::AddTextChild(op, "Ope_GoToApp_After", t(lastGoesToApp ? "1" : "0"));
}

}  // namespace

void Build(XmlDocument& xml, const Job& job)
{
    // Emptying first lets the same document be built again without keeping the previous root.
    xml.Clear();
    pugi::xml_node root = xml.AddRoot("Ethernet_Update");
    Xml::AddTextChild(root, "Version", QStringLiteral("1000"));
    Xml::AddTextChild(root, "Title", QStringLiteral("Talvex - CX40217 Ethernet Update"));
    Xml::AddTextChild(root, "IP_Address_Dev", job.ipText);
    Xml::AddTextChild(root, "Application_Port", QStringLiteral("10000"));
    Xml::AddTextChild(root, "Boot_Port", QStringLiteral("2008"));
    Xml::AddTextChild(root, "Boot_Port_Sec", QStringLiteral("2007"));
    Xml::AddTextChild(root, "Address_Protection", QStringLiteral("0x07800"));
    pugi::xml_node protections = root.append_child("Protections");
    Xml::AddTextChild(protections, "Protection", QStringLiteral("0x437"));
    pugi::xml_node operations = root.append_child("Operations");

    // FirmwareOnly gives one operation that also starts the application. FirmwareAndConfiguration
    // gives three, where only bank 2 starts it. ConfigurationOnly gives bank 1 then bank 2. Any
    // other value leaves Operations empty.
    const bool firmware = job.option == FirmwareAndConfiguration || job.option == FirmwareOnly;
    const bool configuration = job.option == FirmwareAndConfiguration || job.option == ConfigurationOnly;
    if (firmware)
        AddOperation(operations, Kind::Firmware, FirmwarePath(job.masterDir), job.readBack, job.option == FirmwareOnly);
    if (configuration) {
        AddOperation(operations, Kind::Bank1, Bank::Bank1Path(job.projectDir), job.readBack, false);
        AddOperation(operations, Kind::Bank2, Bank::Bank2Path(job.projectDir), job.readBack, true);
    }
}

// A fresh document per call, so nothing carries over between jobs.
QByteArray Compose(const Job& job)
{
    XmlDocument xml;
    Build(xml, job);
    return xml.ToBytes();
}

QString JobPath(const QString& exeDir)
{
    return Files::Join(exeDir, QStringLiteral("Ethernet_Update.xml"));
}

QString UpdaterPath(const QString& exeDir)
{
    return Files::Join(exeDir, QStringLiteral("Ethernet_Update"));
}

QString FirmwarePath(const QString& masterDir)
{
    return Files::Join(masterDir, QStringLiteral("Sim40217.sim"));
}

}  // namespace UpdateJob
