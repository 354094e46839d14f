#pragma once

#include <QByteArray>
#include <QString>

class XmlDocument;

// The job file Ethernet_Update.xml that tells the external updater what to
// send to the device: the device address, the fixed ports and protections,
// and one operation per image (firmware, bank 1, bank 2).
namespace UpdateJob {

// Update options in the order of the window's list.
enum Option { FirmwareAndConfiguration = 0, FirmwareOnly = 1, ConfigurationOnly = 2 };

struct Job {
    QString ipText;  // the four address fields joined with ".", as typed
    int option = FirmwareAndConfiguration;
    bool readBack = true;
    QString masterDir;   // folder of the firmware image
    QString projectDir;  // folder of the open project (bin/bank1.bin, bin/bank2.bin)
};

// Empties the document and builds the job in it.
void build(XmlDocument& xml, const Job& job);
// The job file exactly as written.
QByteArray compose(const Job& job);

// ExeDir/Ethernet_Update.xml and the updater beside it (no suffix here).
QString jobPath(const QString& exeDir);
QString updaterPath(const QString& exeDir);
QString firmwarePath(const QString& masterDir);

}  // namespace UpdateJob
