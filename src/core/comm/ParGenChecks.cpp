#include "core/comm/ParGenChecks.h"

#include "core/Conversions.h"
#include "core/strings/StringTable.h"

namespace {

// One range check of the communication settings.
struct RangeCheck {
    int key;         // the value checked
    int condition;   // the check box that must be checked, or -1 for always
    int max;         // accepted 0 to max
    int entry;       // string table entry of the message
    bool withLimit;  // the message is followed by the limit
};

constexpr int kNoCondition = -1;

// The window's order: DNS (only while DNS is enabled), address and mask
// (always, DHCP or not), gateway (only while enabled), then the byte counts.
constexpr RangeCheck kChecks[] = {
    {Eth_Conn_Primary_DNS1, Eth_Conn_Enable_DNS, 255, 1405, false},
    {Eth_Conn_Primary_DNS2, Eth_Conn_Enable_DNS, 255, 1406, false},
    {Eth_Conn_Primary_DNS3, Eth_Conn_Enable_DNS, 255, 1407, false},
    {Eth_Conn_Primary_DNS4, Eth_Conn_Enable_DNS, 255, 1408, false},
    {Eth_Conn_Secondary_DNS1, Eth_Conn_Enable_DNS, 255, 1409, false},
    {Eth_Conn_Secondary_DNS2, Eth_Conn_Enable_DNS, 255, 1410, false},
    {Eth_Conn_Secondary_DNS3, Eth_Conn_Enable_DNS, 255, 1411, false},
    {Eth_Conn_Secondary_DNS4, Eth_Conn_Enable_DNS, 255, 1412, false},
    {EtherNetIP_IP1, kNoCondition, 255, 1152, false},
    {EtherNetIP_IP2, kNoCondition, 255, 1153, false},
    {EtherNetIP_IP3, kNoCondition, 255, 1154, false},
    {EtherNetIP_IP4, kNoCondition, 255, 1155, false},
    {EtherNetIP_SM1, kNoCondition, 255, 1156, false},
    {EtherNetIP_SM2, kNoCondition, 255, 1157, false},
    {EtherNetIP_SM3, kNoCondition, 255, 1158, false},
    {EtherNetIP_SM4, kNoCondition, 255, 1159, false},
    {EtherNetIP_GAT1, EtherNetIP_EN_GAT, 255, 1160, false},
    {EtherNetIP_GAT2, EtherNetIP_EN_GAT, 255, 1161, false},
    {EtherNetIP_GAT3, EtherNetIP_EN_GAT, 255, 1162, false},
    {EtherNetIP_GAT4, EtherNetIP_EN_GAT, 255, 1163, false},
    {EtherNetIP_NB_Input, kNoCondition, kEtherNetIPMaxBytes, 1165, true},
    {EtherNetIP_NB_Output, kNoCondition, kEtherNetIPMaxBytes, 1166, true},
};

}  // namespace

QList<ParGenFailure> parGenCheck(const ParGenDocument& doc, const StringTable& strings)
{
    QList<ParGenFailure> failures;
    for (const RangeCheck& c : kChecks) {
        if (c.condition != kNoCondition && !doc.checked(c.condition))
            continue;
        // Empty or not an integer counts as -1, so it fails like any value
        // out of range.
        const int v = strToIntDef(doc[c.key], -1);
        if (v >= 0 && v <= c.max)
            continue;
        QString text = strings.text(c.entry);
        if (c.withLimit)
            text += QString::number(c.max);
        failures.append({c.entry, text});
    }
    return failures;
}

QStringList parGenFailures(const ParGenDocument& doc, const StringTable& strings)
{
    QStringList messages;
    for (const ParGenFailure& f : parGenCheck(doc, strings))
        messages << f.message;
    return messages;
}

QString firstParGenFailure(const ParGenDocument& doc, const StringTable& strings)
{
    const QStringList f = parGenFailures(doc, strings);
    return f.isEmpty() ? QString() : f.first();
}

QStringList checkParGenFile(const QString& path, const StringTable& strings)
{
    return parGenFailures(readParGen(path), strings);
}
