// The online version check: the request as it goes on the wire, the replies
// that do and do not mean an update, failures and the time limit, and the
// version numbers themselves.
#include "VersionCheckServer.h"

#include "common/UComon.h"
#include "i18n/ULanguage.h"
#include "i18n/VersionCheck.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTcpServer>

namespace {

class VersionQuery : public ::testing::Test {
protected:
    void SetUp() override
    {
        FillDefaultStrings();
        SetVersionServer(QStringLiteral("127.0.0.1"), 9);  // nothing leaves the machine
    }
    void TearDown() override { SetVersionServer(MakerHost, 80); }

    static void Use(const VersionCheckServer& server) { SetVersionServer(QStringLiteral("127.0.0.1"), server.Port()); }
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
    const VersionCheckServer server(GetParam().response);
    Use(server);
    EXPECT_EQ(Check_Version(), GetParam().update);
    EXPECT_EQ(server.Connections(), 1);
}

using S = VersionCheckServer;
INSTANTIATE_TEST_SUITE_P(
    Replies, VersionReply,
    ::testing::Values(
        ReplyCase {"Newer", S::Http(200, "VER. 1.001"), true}, ReplyCase {"Same", S::Http(200, "VER. 1.000"), false},
        ReplyCase {"NoneMarker", S::Http(200, "VER. 0.000"), false}, ReplyCase {"Empty", S::Http(200, ""), false},
        ReplyCase {"ShortVersion", S::Http(200, "VER. 1.0"), false},
        ReplyCase {"TwoDigitMajor", S::Http(200, "VER. 12.00"), false},
        ReplyCase {"Older", S::Http(200, "VER. 0.999"), false},
        ReplyCase {"MuchNewer", S::Http(200, "VER. 9.999"), true},
        // The case of the reply does not matter, and nor do
        // blanks and line ends around it.
        ReplyCase {"LowerCase", S::Http(200, "ver. 1.002"), true},
        ReplyCase {"Padded", S::Http(200, "  VER. 1.002\r\n"), true},
        ReplyCase {"NoneMarkerLowerCase", S::Http(200, " ver. 0.000 "), false},
        ReplyCase {"NotAVersion", S::Http(200, "<html>maintenance</html>"), false},
        // An error page is no version, whatever it says.
        ReplyCase {"NotFound", S::Http(404, "VER. 9.999"), false},
        ReplyCase {"ServerError", S::Http(500, "VER. 9.999"), false},
        // Redirects are not followed, and their body is no version.
        ReplyCase {"Redirect", S::Http(302, "VER. 9.999", "Location: /elsewhere\r\n"), false},
        ReplyCase {"ContentLengthCutsBody", S::Http(200, "VER. 1.0019", "Content-Length: 9\r\n"), false},
        ReplyCase {"ContentLengthExact", S::Http(200, "VER. 1.002", "Content-Length: 10\r\n"), true},
        // The server closes before the announced length arrived.
        ReplyCase {"CutShort", S::Http(200, "VER. 1.002", "Content-Length: 50\r\n"), false},
        ReplyCase {"NoHttpAtAll", QByteArray("VER. 1.002"), false}, ReplyCase {"NothingAtAll", QByteArray(), false}),
    [](const ::testing::TestParamInfo<ReplyCase>& i) { return std::string(i.param.name); });

TEST_F(VersionQuery, ReplyWithLengthNeedsNoClosedConnection)
{
    const VersionCheckServer server(S::Http(200, "VER. 1.002", "Content-Length: 10\r\n"),
                                    VersionCheckServer::Mode::ReplyAndHold);
    Use(server);
    QElapsedTimer t;
    t.start();
    EXPECT_TRUE(Check_Version());
    EXPECT_LT(t.elapsed(), kVersionReadLimitMs);
}

// ---------------------------------------------------------------------------
// The request
// ---------------------------------------------------------------------------

TEST_F(VersionQuery, SendsOnePlainHttp10GetWithPathQueryAndAccept)
{
    const VersionCheckServer server(S::Http(302, "", "Location: http://127.0.0.1:1/\r\nSet-Cookie: a=b\r\n"));
    Use(server);
    EXPECT_FALSE(Check_Version());
    EXPECT_FALSE(Check_Version());
    // Two checks, two connections: no redirect followed, one request each.
    ASSERT_EQ(server.Requests().size(), 2);
    for (const QByteArray& request : server.Requests()) {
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
    EXPECT_EQ(VersionRequest(), server.Requests().first());
}

TEST_F(VersionQuery, ProductServerIsTheMakersHostOnPort80)
{
    SetVersionServer(MakerHost, 80);
    EXPECT_EQ(VersionServerHost(), QStringLiteral("www.talvex.example"));
    EXPECT_EQ(VersionServerPort(), 80);
    EXPECT_EQ(DownloadUrl(), QStringLiteral("http://www.talvex.example/Home/download/download.asp#GX40217"));
    EXPECT_TRUE(VersionRequest().contains("\r\nHost: www.talvex.example\r\n"));
    EXPECT_EQ(LinkCaption(Str(19)),
              QStringLiteral("<a href=\"http://www.talvex.example/Home/download/download.asp#GX40217\">"
                             "New Version Available. Click Here for more Details</a>"));
}

TEST_F(VersionQuery, LinkCaptionEscapesItsText)
{
    SetVersionServer(MakerHost, 80);
    EXPECT_EQ(LinkCaption(QStringLiteral("a < b & c")),
              QStringLiteral(
                  "<a href=\"http://www.talvex.example/Home/download/download.asp#GX40217\">a &lt; b &amp; c</a>"));
}

// ---------------------------------------------------------------------------
// Failures and the time limit
// ---------------------------------------------------------------------------

TEST_F(VersionQuery, ServerThatNeverAnswersIsNoUpdateWithinTheLimit)
{
    const VersionCheckServer server(QByteArray(), VersionCheckServer::Mode::Silent);
    Use(server);
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(Check_Version());
    // 5 s to read; generous room for a loaded machine.
    EXPECT_LT(t.elapsed(), kVersionReadLimitMs + 5000);
    EXPECT_EQ(server.Connections(), 1);
}

TEST_F(VersionQuery, NoServerIsNoUpdate)
{
    quint16 port = 0;
    {
        QTcpServer probe;  // a port that was free a moment ago
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    SetVersionServer(QStringLiteral("127.0.0.1"), port);
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(Check_Version());
    EXPECT_LT(t.elapsed(), kVersionConnectLimitMs + 5000);
    EXPECT_TRUE(QueryVersionText().isEmpty());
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
        EXPECT_EQ(Conv_Version(QString::fromUtf8(c.text)), c.value) << c.text;
}

}  // namespace
