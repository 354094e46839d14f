// The ICMP echo client, against 127.0.0.1 only (on the host or inside a
// network namespace the test creates).
#include "platform/net/EchoClient.h"
#include "support/EchoChildProcess.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using Net::EchoClient;

EchoClient loopback(EchoClient::SocketKind kind = EchoClient::SocketKind::Automatic)
{
    EchoClient c;
    c.setHost(QStringLiteral("127.0.0.1"));
    c.setReceiveTimeoutMs(400);
    c.setPacketSize(1024);
    c.setSocketKind(kind);
    return c;
}

TEST(EchoClient, LoopbackAnswers)
{
    EchoClient c = loopback();
    for (quint16 seq : {0, 0, 7}) {
        const EchoClient::Result r = c.ping(QByteArrayLiteral("127.0.0.1"), seq);
        if (r.notPermitted)
            GTEST_SKIP() << r.error.toStdString();
        ASSERT_EQ(r.status, EchoClient::Status::Reply) << r.error.toStdString();
        EXPECT_EQ(r.bytesReceived, 8 + 9);  // header and the address text
        EXPECT_LT(r.elapsedMs, 400);
    }
}

TEST(EchoClient, RawSocketSkipsItsOwnRequestOnLoopback)
{
    EchoClient c = loopback(EchoClient::SocketKind::Raw);
    const EchoClient::Result r = c.ping(QByteArray(200, 'z'), 3);
    if (r.status == EchoClient::Status::Error)
        GTEST_SKIP() << "no raw socket here: " << r.error.toStdString();
    EXPECT_EQ(r.usedKind, EchoClient::SocketKind::Raw);
    ASSERT_EQ(r.status, EchoClient::Status::Reply);
    EXPECT_EQ(r.bytesReceived, 208);
}

TEST(EchoClient, HostTextsThatAreNoAddress)
{
    struct Case {
        const char* text;
        bool ok;
        const char* dotted;
    };
    const Case cases[] = {
        {"127.0.0.1", true, "127.0.0.1"},
        {" 10.0.0.1", true, "10.0.0.1"},
        {"10 . 0 . 0 . 1", true, "10.0.0.1"},
        {"192.168.002.205", true, "192.168.2.205"},
        {"1.2.3", false, ""},
        {"1.2.3.4.5", false, ""},
        {"256.0.0.1", false, ""},
        {"a.b.c.d", false, ""},
        {"1..2.3", false, ""},
        {"-1.0.0.1", false, ""},
        {"", false, ""},
        {"localhost", false, ""},
    };
    for (const Case& c : cases) {
        quint32 a = 0;
        ASSERT_EQ(EchoClient::parseIPv4(QString::fromLatin1(c.text), a), c.ok) << c.text;
        if (c.ok) {
            char buf[INET_ADDRSTRLEN];
            in_addr in {a};
            EXPECT_STREQ(inet_ntop(AF_INET, &in, buf, sizeof buf), c.dotted) << c.text;
        }
    }
    EchoClient client;
    client.setHost(QStringLiteral("a.b.c.d"));
    const EchoClient::Result r = client.ping("x", 0);
    EXPECT_EQ(r.status, EchoClient::Status::Error);
    EXPECT_FALSE(r.notPermitted);
    EXPECT_EQ(r.bytesReceived, 0);
}

// --- inside a network namespace --------------------------------------------

// The inner cases run only in the child process that the table below starts
// in a network namespace set up for them.

TEST(EchoInNamespace, SilentTargetTimesOut)
{
    if (!EchoChild::inChild())
        GTEST_SKIP() << "runs inside the namespace made by EchoClientChild.InnerTestPasses/SilentTargetTimesOut";
    EchoClient c = loopback();
    const EchoClient::Result r = c.ping(QByteArrayLiteral("127.0.0.1"), 0);
    ASSERT_EQ(r.status, EchoClient::Status::Timeout) << r.error.toStdString();
    EXPECT_EQ(r.bytesReceived, 0);
    EXPECT_GE(r.elapsedMs, 390);
    EXPECT_LT(r.elapsedMs, 2000);
}

TEST(EchoInNamespace, DatagramSocketAnswers)
{
    if (!EchoChild::inChild())
        GTEST_SKIP() << "runs inside the namespace made by EchoClientChild.InnerTestPasses/DatagramSocketAnswers";
    // The kernel rewrites the identifier: the reply is matched on the
    // sequence number and the data.
    EchoClient c = loopback(EchoClient::SocketKind::Datagram);
    const EchoClient::Result r = c.ping(QByteArrayLiteral("127.0.0.1"), 5);
    ASSERT_EQ(r.status, EchoClient::Status::Reply) << r.error.toStdString();
    EXPECT_EQ(r.usedKind, EchoClient::SocketKind::Datagram);
    EXPECT_EQ(r.bytesReceived, 17);
    // Automatic prefers the unprivileged socket where it is allowed.
    EXPECT_EQ(loopback().ping("abc", 0).usedKind, EchoClient::SocketKind::Datagram);
}

TEST(EchoInNamespace, NeitherSocketAllowed)
{
    if (!EchoChild::inChild())
        GTEST_SKIP() << "runs in the child made by EchoClientChild.InnerTestPasses/NeitherSocketAllowed";
    EchoClient c = loopback();
    const EchoClient::Result r = c.ping(QByteArrayLiteral("127.0.0.1"), 0);
    EXPECT_EQ(r.status, EchoClient::Status::Error);
    EXPECT_TRUE(r.notPermitted);
    EXPECT_TRUE(r.error.contains(QLatin1String("net.ipv4.ping_group_range"))) << r.error.toStdString();
}

struct ChildCase {
    const char* inner;  // the test of EchoInNamespace
    std::vector<std::string> sysctls;
    bool withoutRawSockets;
};

// Names the case in test listings (instead of its bytes).
void PrintTo(const ChildCase& c, std::ostream* out)
{
    *out << c.inner;
}

class EchoClientChild : public ::testing::TestWithParam<ChildCase> { };

TEST_P(EchoClientChild, InnerTestPasses)
{
    const std::string inner = std::string("EchoInNamespace.") + GetParam().inner;
    const EchoChild::Outcome o = EchoChild::runInNamespace(GetParam().sysctls, inner, GetParam().withoutRawSockets);
    if (!o.skipReason.empty())
        GTEST_SKIP() << o.skipReason;
    EXPECT_TRUE(o.passed(inner)) << "child status " << o.status << "\n" << o.output;
}

// A target that never answers, the unprivileged socket where the system
// allows it, and a system that allows neither socket.
INSTANTIATE_TEST_SUITE_P(
    , EchoClientChild,
    ::testing::Values(ChildCase {"SilentTargetTimesOut", {"net.ipv4.icmp_echo_ignore_all=1"}, false},
                      ChildCase {"DatagramSocketAnswers", {"net.ipv4.ping_group_range=0 2147483647"}, false},
                      ChildCase {"NeitherSocketAllowed", {"net.ipv4.ping_group_range=1 0"}, true}),
    [](const ::testing::TestParamInfo<ChildCase>& testCase) { return std::string(testCase.param.inner); });

}  // namespace
