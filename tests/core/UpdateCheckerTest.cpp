// The online version check: the request as it goes on the wire, the replies
// that do and do not mean an update, failures and the time limit, and the
// version numbers themselves.
#include "support/VersionServer.h"

#include "core/Conversions.h"
#include "core/Product.h"
#include "core/strings/StringTable.h"
#include "core/UpdateChecker.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTcpServer>

namespace {

class VersionQuery : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.ctx().strings.fillDefaults();
        setVersionServer(QStringLiteral("127.0.0.1"), 9);  // nothing leaves the machine
    }
    void TearDown() override { setVersionServer(Product::MakerHost, 80); }

    static void use(const VersionServer& server) { setVersionServer(QStringLiteral("127.0.0.1"), server.port()); }
};

// ---------------------------------------------------------------------------
// Replies
// ---------------------------------------------------------------------------

struct ReplyCase {
    const char* name;
    QByteArray response;
    bool update;
};

class VersionReply : public VersionQuery, public ::testing::WithParamInterface<ReplyCase> { };

TEST_P(VersionReply, DecidesWhetherAnUpdateIsOffered)
{
    const VersionServer server(GetParam().response);
    use(server);
    EXPECT_EQ(newerVersionPublished(), GetParam().update);
    EXPECT_EQ(server.connections(), 1);
}

using S = VersionServer;
INSTANTIATE_TEST_SUITE_P(
    Replies, VersionReply,
    ::testing::Values(
        ReplyCase {"Newer", S::http(200, "VER. 1.001"), true}, ReplyCase {"Same", S::http(200, "VER. 1.000"), false},
        ReplyCase {"NoneMarker", S::http(200, "VER. 0.000"), false}, ReplyCase {"Empty", S::http(200, ""), false},
        ReplyCase {"ShortVersion", S::http(200, "VER. 1.0"), false},
        ReplyCase {"TwoDigitMajor", S::http(200, "VER. 12.00"), false},
        ReplyCase {"Older", S::http(200, "VER. 0.999"), false},
        ReplyCase {"MuchNewer", S::http(200, "VER. 9.999"), true},
        // The case of the reply does not matter, and nor do
        // blanks and line ends around it.
        ReplyCase {"LowerCase", S::http(200, "ver. 1.002"), true},
        ReplyCase {"Padded", S::http(200, "  VER. 1.002\r\n"), true},
        ReplyCase {"NoneMarkerLowerCase", S::http(200, " ver. 0.000 "), false},
        ReplyCase {"NotAVersion", S::http(200, "<html>maintenance</html>"), false},
        // An error page is no version, whatever it says.
        ReplyCase {"NotFound", S::http(404, "VER. 9.999"), false},
        ReplyCase {"ServerError", S::http(500, "VER. 9.999"), false},
        // Redirects are not followed, and their body is no version.
        ReplyCase {"Redirect", S::http(302, "VER. 9.999", "Location: /elsewhere\r\n"), false},
        ReplyCase {"ContentLengthCutsBody", S::http(200, "VER. 1.0019", "Content-Length: 9\r\n"), false},
        ReplyCase {"ContentLengthExact", S::http(200, "VER. 1.002", "Content-Length: 10\r\n"), true},
        // The server closes before the announced length arrived.
        ReplyCase {"CutShort", S::http(200, "VER. 1.002", "Content-Length: 50\r\n"), false},
        ReplyCase {"NoHttpAtAll", QByteArray("VER. 1.002"), false}, ReplyCase {"NothingAtAll", QByteArray(), false}),
    [](const ::testing::TestParamInfo<ReplyCase>& i) { return std::string(i.param.name); });

TEST_F(VersionQuery, ReplyWithLengthNeedsNoClosedConnection)
{
    const VersionServer server(S::http(200, "VER. 1.002", "Content-Length: 10\r\n"),
                                    VersionServer::Mode::ReplyAndHold);
    use(server);
    QElapsedTimer t;
    t.start();
    EXPECT_TRUE(newerVersionPublished());
    EXPECT_LT(t.elapsed(), kVersionReadLimitMs);
}

// ---------------------------------------------------------------------------
// The request
// ---------------------------------------------------------------------------

TEST_F(VersionQuery, SendsOnePlainHttp10GetWithPathQueryAndAccept)
{
    const VersionServer server(S::http(302, "", "Location: http://127.0.0.1:1/\r\nSet-Cookie: a=b\r\n"));
    use(server);
    EXPECT_FALSE(newerVersionPublished());
    EXPECT_FALSE(newerVersionPublished());
    // Two checks, two connections: no redirect followed, one request each.
    ASSERT_EQ(server.requests().size(), 2);
    for (const QByteArray& request : server.requests()) {
        ASSERT_TRUE(request.endsWith("\r\n\r\n")) << request.toStdString();
        const QList<QByteArray> lines = request.left(request.size() - 4).split('\n');
        EXPECT_EQ(lines[0], "GET /home/download/GetversionSW.asp?nomesw=CX40217 HTTP/1.0\r");
        QList<QByteArray> accept;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].chopped(lines[i].endsWith('\r') ? 1 : 0);
            const QByteArray name = line.left(line.indexOf(':')).toLower();
            if (name == "accept")
                accept << line.mid(line.indexOf(':') + 1).trimmed();
            EXPECT_NE(name, "cookie") << "cookies are off";
        }
        ASSERT_EQ(accept.size(), 1);
        EXPECT_EQ(accept[0], "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
    }
    EXPECT_EQ(versionRequest(), server.requests().first());
}

TEST_F(VersionQuery, ProductServerIsTheMakersHostOnPort80)
{
    setVersionServer(Product::MakerHost, 80);
    EXPECT_EQ(versionServerHost(), QStringLiteral("www.talvex.example"));
    EXPECT_EQ(versionServerPort(), 80);
    EXPECT_EQ(downloadUrl(), QStringLiteral("http://www.talvex.example/Home/download/download.asp#GX40217"));
    EXPECT_TRUE(versionRequest().contains("\r\nHost: www.talvex.example\r\n"));
    EXPECT_EQ(linkCaption(dir.ctx().text(19)),
              QStringLiteral("<a href=\"http://www.talvex.example/Home/download/download.asp#GX40217\">"
                             "New Version Available. Click Here for more Details</a>"));
}

TEST_F(VersionQuery, LinkCaptionEscapesItsText)
{
    setVersionServer(Product::MakerHost, 80);
    EXPECT_EQ(linkCaption(QStringLiteral("a < b & c")),
              QStringLiteral(
                  "<a href=\"http://www.talvex.example/Home/download/download.asp#GX40217\">a &lt; b &amp; c</a>"));
}

// ---------------------------------------------------------------------------
// Failures and the time limit
// ---------------------------------------------------------------------------

TEST_F(VersionQuery, ServerThatNeverAnswersIsNoUpdateWithinTheLimit)
{
    const VersionServer server(QByteArray(), VersionServer::Mode::Silent);
    use(server);
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(newerVersionPublished());
    // 5 s to read; generous room for a loaded machine.
    EXPECT_LT(t.elapsed(), kVersionReadLimitMs + 5000);
    EXPECT_EQ(server.connections(), 1);
}

TEST_F(VersionQuery, NoServerIsNoUpdate)
{
    quint16 port = 0;
    {
        QTcpServer probe;  // a port that was free a moment ago
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    setVersionServer(QStringLiteral("127.0.0.1"), port);
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(newerVersionPublished());
    EXPECT_LT(t.elapsed(), kVersionConnectLimitMs + 5000);
    EXPECT_TRUE(queryVersionText().isEmpty());
}

// ---------------------------------------------------------------------------
// Version numbers
// ---------------------------------------------------------------------------

TEST(ConvVersion, Table)
{
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"1.000", 1000},
        {"VER. 1.002", 1002},
        {"VER. 1.001", 1001},
        {"VER. 0.000", 0},
        {"VER. 12.00", -1},  // the joined characters "1.00" are no integer
        {"VER. 1.0", -1},    // too short
        {"", -1},
        {"VER.", -1},
        {"VER.  1.002 ", 1002},     // trimmed after the first blank
        {"VER.1.002", -1},          // no blank: the whole text, "VR.1" is no number
        {"1,234", 1234},            // the second character is skipped, not checked
        {"VER. 1.002 beta", 1002},  // only the first five characters count
        {"VER. x.002", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(versionNumber(QString::fromUtf8(c.text)), c.value) << c.text;
}

}  // namespace
