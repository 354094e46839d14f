#pragma once

#include "core/comm/ParGenDocument.h"

#include <QStringList>
#include <optional>

class StringTable;

// Network settings that pass the window's range checks and still leave the
// device unreachable or confused once it takes them. They only warn: a
// technician may know better (a test bench, a routed plant network).
namespace NetworkSanity {

// Four byte texts as one address; nothing when a byte is not 0..255.
std::optional<quint32> addressOf(const QString& b1, const QString& b2, const QString& b3, const QString& b4);
QString addressText(quint32 address);
// Ones from the top, then only zeros (0.0.0.0 and 255.255.255.255 too).
bool contiguousMask(quint32 mask);
// Letters, digits and hyphens in labels of 1 to 63 characters separated by
// dots, no label starting or ending with a hyphen, 253 characters at most.
bool validHostName(const QString& name);

// The warnings for a document, in the window's order (device name, then
// mask, device address, gateway). The address checks only apply without
// DHCP on the cable: with DHCP the device ignores the fixed address, mask
// and gateway. An empty device name leaves the name to the device.
QStringList warnings(const ParGenDocument& doc, const StringTable& strings);

struct Warning {
    int entry = 0;  // string-table entry of the message
    QString message;
};
// The same warnings with their string-table entries.
QList<Warning> findings(const ParGenDocument& doc, const StringTable& strings);

}  // namespace NetworkSanity
