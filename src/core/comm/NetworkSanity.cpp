/*
 * Finds network settings in a document that would leave the device unreachable and turns each one
 * into a Warning. The message text comes from the string table. addressOf, contiguousMask and
 * validHostName are the pure tests. findings reads the device name first, then stops under cable
 * DHCP, and otherwise checks the mask, the device address against its subnet, and the gateway when
 * it is enabled. warnings keeps only the messages, in the same order.
 */
#include "core/comm/NetworkSanity.h"

#include "core/Conversions.h"
#include "core/rules/ProjectRules.h"
#include "core/strings/StringTable.h"

namespace NetworkSanity {

namespace {

// Each code serves both as the Warning's entry and as the string-table entry of its message.
constexpr int kMaskNotContiguous = 2000;
constexpr int kAddressIsNetwork = 2001;
constexpr int kAddressIsBroadcast = 2002;
constexpr int kGatewayOutsideSubnet = 2003;
constexpr int kGatewayIsDevice = 2004;
constexpr int kBadHostName = 2005;

constexpr int kMaxLabel = 63;
constexpr int kMaxHostName = 253;

// Reads the four keys starting at firstKey in key order, so firstKey must be the first of four
// consecutive keys such as EtherNetIP_IP1.
std::optional<quint32> addressAt(const ParGenDocument& doc, int firstKey)
{
    return addressOf(doc[firstKey], doc[firstKey + 1], doc[firstKey + 2], doc[firstKey + 3]);
}

bool hostCharacter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-');
}

QString format(const StringTable& strings, int entry, const QStringList& texts)
{
    return ProjectRules::formatMessage(strings.text(entry), texts, {});
}

}  // namespace

std::optional<quint32> addressOf(const QString& b1, const QString& b2, const QString& b3, const QString& b4)
{
    quint32 address = 0;
    for (const QString* b : {&b1, &b2, &b3, &b4}) {
        // This goes through the common conversion, so "$FF" counts as 255 here. Empty or
        // non-integer text gives -1 and fails.
        const int v = strToIntDef(*b, -1);
        if (v < 0 || v > 255)
            return std::nullopt;
        address = (address << 8) | static_cast<quint32>(v);
    }
    return address;
}

QString addressText(quint32 address)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(address >> 24)
        .arg((address >> 16) & 0xFF)
        .arg((address >> 8) & 0xFF)
        .arg(address & 0xFF);
}

bool contiguousMask(quint32 mask)
{
    // The inverted mask of a contiguous one is 0...01...1, so adding one
    // leaves a single bit (or none, for 0.0.0.0).
    const quint32 host = ~mask;
    return (host & (host + 1)) == 0;
}

bool validHostName(const QString& name)
{
    if (name.isEmpty() || name.size() > kMaxHostName)
        return false;
    // split keeps empty parts, so a leading, trailing or doubled dot fails.
    for (const QString& label : name.split(QLatin1Char('.'))) {
        if (label.isEmpty() || label.size() > kMaxLabel)
            return false;
        if (label.startsWith(QLatin1Char('-')) || label.endsWith(QLatin1Char('-')))
            return false;
        for (QChar c : label)
            if (!hostCharacter(c))
                return false;
    }
    return true;
}

QList<Warning> findings(const ParGenDocument& doc, const StringTable& strings)
{
    QList<Warning> out;
    const QString name = doc[Eth_Conn_Device_Name];
    if (!name.isEmpty() && !validHostName(name))
        out << Warning {kBadHostName, format(strings, kBadHostName, {name})};

    if (doc.checked(Eth_Conn_DHCP_Cable))
        return out;
    const std::optional<quint32> ip = addressAt(doc, EtherNetIP_IP1);
    const std::optional<quint32> mask = addressAt(doc, EtherNetIP_SM1);
    if (mask && !contiguousMask(*mask))
        out << Warning {kMaskNotContiguous, format(strings, kMaskNotContiguous, {addressText(*mask)})};
    // A subnet of one or two addresses has no network or broadcast address.
    if (ip && mask && contiguousMask(*mask) && (~*mask) > 1) {
        if ((*ip & ~*mask) == 0)
            out << Warning {kAddressIsNetwork, format(strings, kAddressIsNetwork, {addressText(*ip)})};
        else if ((*ip & ~*mask) == ~*mask)
            out << Warning {kAddressIsBroadcast, format(strings, kAddressIsBroadcast, {addressText(*ip)})};
    }
    if (doc.checked(EtherNetIP_EN_GAT)) {
        const std::optional<quint32> gateway = addressAt(doc, EtherNetIP_GAT1);
        // A gateway equal to the device address is reported instead of, not as well as, the subnet
        // mismatch. The subnet comparison runs even for a non-contiguous mask.
        if (gateway && ip && *gateway == *ip)
            out << Warning {kGatewayIsDevice, format(strings, kGatewayIsDevice, {addressText(*gateway)})};
        else if (gateway && ip && mask && (*gateway & *mask) != (*ip & *mask))
            out << Warning {
                kGatewayOutsideSubnet,
                format(strings, kGatewayOutsideSubnet, {addressText(*gateway), addressText(*ip), addressText(*mask)})};
    }
    return out;
}

QStringList warnings(const ParGenDocument& doc, const StringTable& strings)
{
    QStringList out;
    for (const Warning& w : findings(doc, strings))
        out << w.message;
    return out;
}

}  // namespace NetworkSanity
