/*
 * Tests parGenFailures and firstParGenFailure, which check numeric text fields of a parameter
 * document against their limits and return English messages in the window's order. kAllMessages
 * and kCheckedKeys run in parallel, so index i gives the message for the key at i. Tests pick
 * expected messages by index: 8 for the first IP byte, 13 for mask byte 2, 21 for the output byte
 * count. DNS and gateway keys are checked only while their enable flag is exactly "1"; address,
 * mask and byte counts are checked always.
 */
#include "core/comm/ParGenChecks.h"
#include "core/strings/StringTable.h"
#include "support/TempExeDir.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// The 22 messages in the window's order, as the user reads them.
const QStringList kAllMessages = {
    QStringLiteral("Error Primary DNS!! DNS 1 must be between 0 and 255"),
    QStringLiteral("Error Primary DNS!! DNS 2 must be between 0 and 255"),
    QStringLiteral("Error Primary DNS!! DNS 3 must be between 0 and 255"),
    QStringLiteral("Error Primary DNS!! DNS 4 must be between 0 and 255"),
    QStringLiteral("Error Secondary DNS!! DNS 1 must be between 0 and 255"),
    QStringLiteral("Error Secondary DNS!! DNS 2 must be between 0 and 255"),
    QStringLiteral("Error Secondary DNS!! DNS 3 must be between 0 and 255"),
    QStringLiteral("Error Secondary DNS!! DNS 4 must be between 0 and 255"),
    QStringLiteral("Error EtherNet/IP!! IP Address 1 must be between 0 and 255"),
    QStringLiteral("Error EtherNet/IP!! IP Address 2 must be between 0 and 255"),
    QStringLiteral("Error EtherNet/IP!! IP Address 3 must be between 0 and 255"),
    QStringLiteral("Error EtherNet/IP!! IP Address 4 must be between 0 and 255"),
    QStringLiteral("Error EtherNet/IP!! SUBNET Mask 1 must be between 0 and 255"),
    QStringLiteral("Error EtherNet/IP!! SUBNET Mask 2 must be between 0 and 255"),
    QStringLiteral("Error EtherNet/IP!! SUBNET Mask 3 must be between 0 and 255"),
    QStringLiteral("Error EtherNet/IP!! SUBNET Mask 4 must be between 0 and 255"),
    QStringLiteral("Error EtherNet/IP!! GATEWAY IP 1 must be between 0 and 255"),
    QStringLiteral("Error EtherNet/IP!! GATEWAY IP 2 must be between 0 and 255"),
    QStringLiteral("Error EtherNet/IP!! GATEWAY IP 3 must be between 0 and 255"),
    QStringLiteral("Error EtherNet/IP!! GATEWAY IP 4 must be between 0 and 255"),
    QStringLiteral("Error EtherNet/IP!! Number Byte Input must be between 0 and 496"),
    QStringLiteral("Error EtherNet/IP!! Number Byte Output must be between 0 and 496"),
};

// The checked keys in the same order.
const int kCheckedKeys[22] = {
    Eth_Conn_Primary_DNS1,   Eth_Conn_Primary_DNS2,   Eth_Conn_Primary_DNS3,   Eth_Conn_Primary_DNS4,
    Eth_Conn_Secondary_DNS1, Eth_Conn_Secondary_DNS2, Eth_Conn_Secondary_DNS3, Eth_Conn_Secondary_DNS4,
    EtherNetIP_IP1,          EtherNetIP_IP2,          EtherNetIP_IP3,          EtherNetIP_IP4,
    EtherNetIP_SM1,          EtherNetIP_SM2,          EtherNetIP_SM3,          EtherNetIP_SM4,
    EtherNetIP_GAT1,         EtherNetIP_GAT2,         EtherNetIP_GAT3,         EtherNetIP_GAT4,
    EtherNetIP_NB_Input,     EtherNetIP_NB_Output,
};

class ParGenChecks : public ::testing::Test {
protected:
    // The fixture's context supplies the string table the messages are built from.
    TempExeDir dir_;  // English table
};

TEST_F(ParGenChecks, DefaultsPass)
{
    // Defaults must pass, because the other tests rely on only their changed keys being reported.
    EXPECT_TRUE(parGenFailures(ParGenDocument::defaults(), dir_.ctx().strings).isEmpty());
}

TEST_F(ParGenChecks, EveryFailureInTheWindowsOrder)
{
    ParGenDocument d = ParGenDocument::defaults();
    // DNS and gateway are switched on first; without this their twelve keys would be skipped and
    // the list would come out short.
    d[Eth_Conn_Enable_DNS] = QStringLiteral("1");
    d[EtherNetIP_EN_GAT] = QStringLiteral("1");
    for (int k : kCheckedKeys)
        d[k] = QStringLiteral("x");
    EXPECT_EQ(parGenFailures(d, dir_.ctx().strings), kAllMessages);
    // The first failure is the head of the same ordered list.
    EXPECT_EQ(firstParGenFailure(d, dir_.ctx().strings), kAllMessages.first());

    // Each one alone gives its own message.
    for (int i = 0; i < 22; ++i) {
        ParGenDocument one = ParGenDocument::defaults();
        one[Eth_Conn_Enable_DNS] = QStringLiteral("1");
        one[EtherNetIP_EN_GAT] = QStringLiteral("1");
        // "-1" breaks both the byte and the count limit, so each key alone yields exactly its own
        // message.
        one[kCheckedKeys[i]] = QStringLiteral("-1");
        EXPECT_EQ(parGenFailures(one, dir_.ctx().strings), QStringList {kAllMessages[i]}) << i;
    }
}

TEST_F(ParGenChecks, DnsAndGatewayOnlyWhileEnabledAddressAlwaysDhcpOrNot)
{
    ParGenDocument d = ParGenDocument::defaults();
    // DHCP on does not skip the address check, so "256" in the first IP byte is still reported.
    d[Eth_Conn_DHCP_Cable] = QStringLiteral("1");
    d[Eth_Conn_Primary_DNS1] = QStringLiteral("300");
    d[Eth_Conn_Secondary_DNS4] = QString();
    d[EtherNetIP_GAT3] = QStringLiteral("abc");
    d[EtherNetIP_IP1] = QStringLiteral("256");
    // DNS off and gateway off: only the address byte.
    EXPECT_EQ(parGenFailures(d, dir_.ctx().strings), QStringList {kAllMessages[8]});
    // "true" is not checked.
    d[Eth_Conn_Enable_DNS] = QStringLiteral("true");
    EXPECT_EQ(parGenFailures(d, dir_.ctx().strings), QStringList {kAllMessages[8]});
    d[Eth_Conn_Enable_DNS] = QStringLiteral("1");
    d[EtherNetIP_EN_GAT] = QStringLiteral("1");
    // Once both flags are "1", the bad DNS, gateway and address values appear in window order:
    // indices 0, 7, 8 and 18.
    EXPECT_EQ(parGenFailures(d, dir_.ctx().strings),
              (QStringList {kAllMessages[0], kAllMessages[7], kAllMessages[8], kAllMessages[18]}));
}

// The common integer conversion, with empty or not an integer as -1.
TEST_F(ParGenChecks, ValueTextsAgainstTheLimits)
{
    // byteOk is judged on mask byte 2 (limit 255) and countOk on the output byte count (limit
    // 496), both fed the same text.
    struct Case {
        const char* text;
        bool byteOk;   // 0 to 255
        bool countOk;  // 0 to 496
    };
    // Leading blanks and a '+' are accepted, but trailing blanks are not. "$FF" reads as 255 and
    // passes both limits. "0x1F0" reads as 496, so it passes the count but not the byte limit.
    // "99999999999" is too large for an int and fails both.
    const std::vector<Case> cases = {
        {"0", true, true},    {"255", true, true},           {"256", false, true},
        {"496", false, true}, {"497", false, false},         {"-1", false, false},
        {"", false, false},   {"abc", false, false},         {"1.5", false, false},
        {"  42", true, true}, {"42 ", false, false},         {"+7", true, true},
        {"$FF", true, true},  {"0x1F0", false, true},        {"x1F1", false, false},
        {"010", true, true},  {"99999999999", false, false},
    };
    for (const Case& c : cases) {
        ParGenDocument d = ParGenDocument::defaults();
        d[EtherNetIP_SM2] = QString::fromUtf8(c.text);
        d[EtherNetIP_NB_Output] = QString::fromUtf8(c.text);
        QStringList expected;
        // Built in window order, so a mask message always comes before the byte-count message.
        if (!c.byteOk)
            expected << kAllMessages[13];
        if (!c.countOk)
            expected << kAllMessages[21];
        EXPECT_EQ(parGenFailures(d, dir_.ctx().strings), expected) << c.text;
    }
}

TEST_F(ParGenChecks, LimitFollowsTheTableEntry)
{
    // The number after the translated text is the limit itself.
    dir_.ctx().strings.setText(1165, QStringLiteral("Eingabe 0 bis "));
    ParGenDocument d = ParGenDocument::defaults();
    // One above the maximum, so only the input byte count fails.
    d[EtherNetIP_NB_Input] = QString::number(kEtherNetIPMaxBytes + 1);
    EXPECT_EQ(parGenFailures(d, dir_.ctx().strings), QStringList {QStringLiteral("Eingabe 0 bis 496")});
}

}  // namespace
