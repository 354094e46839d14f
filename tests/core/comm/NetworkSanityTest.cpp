/*
 * Tests NetworkSanity on the network fields of a parameter document, together with its helpers for
 * host names, subnet masks and dotted addresses. Each table row starts from the default document
 * and sets a device name, the DHCP flag, a four-part address and mask, and an optional gateway.
 * The row then compares the complete list of English warnings, whose order is part of what is
 * checked. The helper tests pin down the limits behind those warnings: label and total length of
 * host names, contiguous masks, and byte ranges.
 */
#include "core/comm/NetworkSanity.h"
#include "core/strings/StringTable.h"

#include <gtest/gtest.h>

namespace {

// The table is filled with its defaults, so the expected messages are the default English texts.
StringTable english()
{
    StringTable t;
    t.fillDefaults();
    return t;
}

// Writes the dotted parts into four consecutive keys starting at firstKey, so the keys for one
// address must be numbered in a row. Missing parts become empty text through value(i); for
// example, "10.0" leaves parts 3 and 4 empty.
void setAddress(ParGenDocument& d, int firstKey, const char* dotted)
{
    const QStringList bytes = QString::fromLatin1(dotted).split(QLatin1Char('.'));
    for (int i = 0; i < 4; ++i)
        d[firstKey + i] = bytes.value(i);
}

// One row of the table: the inputs and the exact list of warnings they must yield, in order.
struct Case {
    const char* what;
    const char* name;
    const char* ip;
    const char* mask;
    const char* gateway;  // nullptr: gateway off
    bool dhcp;
    QStringList expected;
};

}  // namespace

TEST(NetworkSanityTest, WarningsForAddressesMasksGatewaysAndNames)
{
    // The host-name warning is filled with the tested name through arg, so each row names its own
    // invalid text.
    const QString badName = QStringLiteral(
        "The device name \"%1\" is not a valid host name (letters, digits and hyphens; parts of 1 to 63 characters "
        "between dots, none starting or ending with a hyphen)");
    const Case cases[] = {
        {"sound settings", "line-1-gw", "192.168.0.5", "255.255.255.0", "192.168.0.1", false, {}},
        {"empty name leaves it to the device", "", "10.0.0.7", "255.0.0.0", nullptr, false, {}},
        {"dotted host name", "gw1.plant.local", "10.0.0.7", "255.0.0.0", nullptr, false, {}},
        {"mask with a hole",
         "gw",
         "192.168.0.5",
         "255.0.255.0",
         nullptr,
         false,
         {"The subnet mask 255.0.255.0 is not a run of ones followed by zeros"}},
        {"network address",
         "gw",
         "192.168.0.0",
         "255.255.255.0",
         nullptr,
         false,
         {"The IP address 192.168.0.0 is the network address of its subnet"}},
        {"broadcast address",
         "gw",
         "192.168.0.255",
         "255.255.255.0",
         nullptr,
         false,
         {"The IP address 192.168.0.255 is the broadcast address of its subnet"}},
        {"broadcast of a /22",
         "gw",
         "10.1.3.255",
         "255.255.252.0",
         nullptr,
         false,
         {"The IP address 10.1.3.255 is the broadcast address of its subnet"}},
        {"a /31 has no broadcast", "gw", "10.0.0.1", "255.255.255.254", nullptr, false, {}},
        {"gateway outside",
         "gw",
         "192.168.0.5",
         "255.255.255.0",
         "192.168.1.1",
         false,
         {"The gateway 192.168.1.1 is outside the subnet of the IP address 192.168.0.5 (mask 255.255.255.0)"}},
        {"gateway is the device",
         "gw",
         "192.168.0.5",
         "255.255.255.0",
         "192.168.0.5",
         false,
         {"The gateway 192.168.0.5 is the device's own IP address"}},
        {"gateway off is not looked at", "gw", "192.168.0.5", "255.255.255.0", nullptr, false, {}},
        {"with DHCP only the name counts",
         "Line 1 GW #1",
         "192.168.0.255",
         "255.0.255.0",
         "1.2.3.4",
         true,
         {badName.arg(QStringLiteral("Line 1 GW #1"))}},
        {"everything wrong, in order",
         "-gw",
         "192.168.0.0",
         "255.255.0.255",
         "192.168.0.0",
         false,
         {badName.arg(QStringLiteral("-gw")), "The subnet mask 255.255.0.255 is not a run of ones followed by zeros",
          "The gateway 192.168.0.0 is the device's own IP address"}},
    };
    const StringTable t = english();
    for (const Case& c : cases) {
        // Each row starts from defaults, so fields a row does not set keep default values instead
        // of carrying over from the previous row.
        ParGenDocument d = ParGenDocument::defaults();
        d[Eth_Conn_Device_Name] = QString::fromLatin1(c.name);
        d[Eth_Conn_DHCP_Cable] = c.dhcp ? QStringLiteral("1") : QStringLiteral("0");
        setAddress(d, EtherNetIP_IP1, c.ip);
        setAddress(d, EtherNetIP_SM1, c.mask);
        // When the gateway is off, its four keys keep their defaults, and the warnings must not
        // look at them.
        d[EtherNetIP_EN_GAT] = c.gateway ? QStringLiteral("1") : QStringLiteral("0");
        if (c.gateway)
            setAddress(d, EtherNetIP_GAT1, c.gateway);
        EXPECT_EQ(NetworkSanity::warnings(d, t), c.expected) << c.what;
    }
}

TEST(NetworkSanityTest, HostNameRules)
{
    // A label of 63 characters passes and one of 64 fails. The last row joins four 63-character
    // labels with three dots into 255 characters and is rejected, so the whole name has a length
    // limit besides the label limit.
    const struct {
        QString name;
        bool valid;
    } cases[] = {
        {QStringLiteral("a"), true},
        {QStringLiteral("GW-01"), true},
        {QStringLiteral("gw.plant-2.example"), true},
        {QString(63, QLatin1Char('x')), true},
        {QString(64, QLatin1Char('x')), false},
        {QStringLiteral("gw-"), false},
        {QStringLiteral("-gw"), false},
        {QStringLiteral("gw..plant"), false},
        {QStringLiteral("gw."), false},
        {QStringLiteral("gw_1"), false},
        {QStringLiteral("Line 1"), false},
        {QStringLiteral("gwè"), false},
        {(QString(63, QLatin1Char('x')) + QLatin1Char('.')).repeated(4).chopped(1), false},  // 255 characters
    };
    for (const auto& c : cases)
        EXPECT_EQ(NetworkSanity::validHostName(c.name), c.valid) << c.name.toStdString();
}

TEST(NetworkSanityTest, MasksAndAddresses)
{
    // Zero and all ones both count as contiguous. 0x00FFFFFF fails because ones follow zeros.
    EXPECT_TRUE(NetworkSanity::contiguousMask(0));
    EXPECT_TRUE(NetworkSanity::contiguousMask(0xFFFFFFFFu));
    EXPECT_TRUE(NetworkSanity::contiguousMask(0xFFFFFF00u));
    EXPECT_FALSE(NetworkSanity::contiguousMask(0xFF00FF00u));
    EXPECT_FALSE(NetworkSanity::contiguousMask(0x00FFFFFFu));
    // Parts are packed with the first one highest: 10, 0, 0, 255 gives 0x0A0000FF. A part above
    // 255, or an empty part, yields a result that tests as false.
    EXPECT_EQ(
        NetworkSanity::addressOf(QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("255")),
        0x0A0000FFu);
    EXPECT_FALSE(NetworkSanity::addressOf(QStringLiteral("10"), QStringLiteral("256"), QStringLiteral("0"),
                                          QStringLiteral("1")));
    EXPECT_FALSE(NetworkSanity::addressOf(QStringLiteral("10"), QString(), QStringLiteral("0"), QStringLiteral("1")));
}
