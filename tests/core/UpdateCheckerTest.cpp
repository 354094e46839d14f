// The online version check: the request as it goes on the wire, the replies
// that do and do not mean an update, failures and the time limit, one check
// at a time in the caller's event loop, and the version numbers themselves.
#include "support/VersionServer.h"

#include "core/AppContext.h"
#include "core/UpdateChecker.h"
#include "core/strings/StringTable.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpServer>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

namespace {

// Runs the event loop until `done` holds or `limitMs` have passed.
bool spinUntil(const std::function<bool()>& done, int limitMs)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < limitMs) {
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return done();
}

UpdateServer at(quint16 port)
{
    return {QStringLiteral("127.0.0.1"), port};
}
UpdateServer at(const VersionServer& server)
{
    return at(server.port());
}

// A port that was free a moment ago: nobody listens there.
quint16 closedPort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

class VersionQuery : public ::testing::Test {
protected:
    // One whole check: its answer, or none within the limit.
    std::optional<bool> check(const UpdateServer& server)
    {
        std::optional<bool> answer;
        const QMetaObject::Connection c =
            QObject::connect(&checker_, &UpdateChecker::finished, [&](bool newer) { answer = newer; });
        if (checker_.start(server))
            spinUntil([&] { return answer.has_value(); }, kVersionConnectLimitMs + kVersionReadLimitMs + 10000);
        QObject::disconnect(c);
        return answer;
    }
    std::optional<bool> check(const VersionServer& server) { return check(at(server)); }

    UpdateChecker checker_;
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
    EXPECT_EQ(check(server), GetParam().update);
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
    const VersionServer server(S::http(200, "VER. 1.002", "Content-Length: 10\r\n"), VersionServer::Mode::ReplyAndHold);
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(check(server), true);
    EXPECT_LT(t.elapsed(), kVersionReadLimitMs);
}

// ---------------------------------------------------------------------------
// The request
// ---------------------------------------------------------------------------

TEST_F(VersionQuery, SendsOnePlainHttp10GetWithPathQueryAndAccept)
{
    const VersionServer server(S::http(302, "", "Location: http://127.0.0.1:1/\r\nSet-Cookie: a=b\r\n"));
    EXPECT_EQ(check(server), false);
    EXPECT_EQ(check(server), false);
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
    EXPECT_EQ(versionRequest(at(server)), server.requests().first());
}

TEST_F(VersionQuery, ProductServerIsTheMakersHostOnPort80)
{
    const UpdateServer product;
    EXPECT_EQ(product.host, QStringLiteral("www.talvex.example"));
    EXPECT_EQ(product.port, 80);
    // The program's context asks it.
    EXPECT_EQ(AppContext().updateServer.host, product.host);
    EXPECT_EQ(AppContext().updateServer.port, product.port);
    EXPECT_EQ(downloadUrl(product), QStringLiteral("http://www.talvex.example/Home/download/download.asp#GX40217"));
    EXPECT_TRUE(versionRequest(product).contains("\r\nHost: www.talvex.example\r\n"));
    StringTable english;
    english.fillDefaults();
    EXPECT_EQ(linkCaption(product, english.text(19)),
              QStringLiteral("<a href=\"http://www.talvex.example/Home/download/download.asp#GX40217\">"
                             "New Version Available. Click Here for more Details</a>"));
}

TEST_F(VersionQuery, LinkCaptionEscapesItsText)
{
    EXPECT_EQ(linkCaption(UpdateServer {}, QStringLiteral("a < b & c")),
              QStringLiteral(
                  "<a href=\"http://www.talvex.example/Home/download/download.asp#GX40217\">a &lt; b &amp; c</a>"));
}

// ---------------------------------------------------------------------------
// Failures and the time limit
// ---------------------------------------------------------------------------

TEST_F(VersionQuery, ServerThatNeverAnswersIsNoUpdateWithinTheLimit)
{
    const VersionServer server(QByteArray(), VersionServer::Mode::Silent);
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(check(server), false);
    // 5 s to read; generous room for a loaded machine.
    EXPECT_LT(t.elapsed(), kVersionReadLimitMs + 5000);
    EXPECT_EQ(server.connections(), 1);
}

TEST_F(VersionQuery, NoServerIsNoUpdate)
{
    const quint16 port = closedPort();
    ASSERT_NE(port, 0);
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(check(at(port)), false);
    EXPECT_LT(t.elapsed(), kVersionConnectLimitMs + 5000);
    EXPECT_TRUE(checker_.replyText().isEmpty());
}

// ---------------------------------------------------------------------------
// One check at a time, in the caller's event loop
// ---------------------------------------------------------------------------

// The caller goes on at once; the answer comes from its event loop, never
// from inside start(), even when the connection is refused at once.
TEST_F(VersionQuery, StartReturnsAtOnceAndTheAnswerComesLater)
{
    VersionServer slow(S::http(200, "VER. 1.002"));
    // The answer comes seconds later; the start must return well before it,
    // with room for a loaded machine under the sanitizers.
    slow.setReplyDelay(3000);
    const quint16 closed = closedPort();
    ASSERT_NE(closed, 0);
    for (const UpdateServer& server : {at(slow), at(closed)}) {
        SCOPED_TRACE(server.port);
        int answers = 0;
        const QMetaObject::Connection c = QObject::connect(&checker_, &UpdateChecker::finished, [&] { ++answers; });
        QElapsedTimer t;
        t.start();
        ASSERT_TRUE(checker_.start(server));
        EXPECT_LT(t.elapsed(), 1500);
        EXPECT_EQ(answers, 0);
        EXPECT_TRUE(checker_.isRunning());
        EXPECT_TRUE(spinUntil([&] { return answers > 0; }, 15000));
        EXPECT_FALSE(checker_.isRunning());
        EXPECT_EQ(answers, 1);
        QObject::disconnect(c);
    }
    EXPECT_EQ(checker_.replyText(), QString()) << "the refused one was last";
}

TEST_F(VersionQuery, StartDuringACheckStartsNothing)
{
    VersionServer server(S::http(200, "VER. 1.002"));
    server.setReplyDelay(300);
    QList<bool> answers;
    QObject::connect(&checker_, &UpdateChecker::finished, [&](bool newer) { answers << newer; });
    ASSERT_TRUE(checker_.start(at(server)));
    EXPECT_FALSE(checker_.start(at(server)));
    EXPECT_FALSE(checker_.start(at(closedPort())));
    ASSERT_TRUE(spinUntil([&] { return !answers.isEmpty(); }, 15000));
    spinUntil([] { return false; }, 200);  // nothing more comes
    EXPECT_EQ(answers, QList<bool> {true});
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.connections(), 1);
    EXPECT_EQ(checker_.replyText(), QStringLiteral("VER. 1.002"));

    // Over: the next start asks again.
    EXPECT_TRUE(checker_.start(at(server)));
    EXPECT_TRUE(spinUntil([&] { return answers.size() == 2; }, 15000));
    EXPECT_EQ(server.requests().size(), 2);
}

// Quitting while the server has not answered yet: before connecting, and
// once the request is out.
TEST(VersionQueryEnd, DestroyingTheCheckerDuringACheckSaysNothing)
{
    const VersionServer silent(QByteArray(), VersionServer::Mode::Silent);
    for (const bool requestOut : {false, true}) {
        SCOPED_TRACE(requestOut);
        int answers = 0;
        auto checker = std::make_unique<UpdateChecker>();
        QObject::connect(checker.get(), &UpdateChecker::finished, [&] { ++answers; });
        ASSERT_TRUE(checker->start(at(silent)));
        if (requestOut) {
            ASSERT_TRUE(spinUntil([&] { return silent.requests().size() == 1; }, 5000));
        }
        checker.reset();
        spinUntil([] { return false; }, 300);
        EXPECT_EQ(answers, 0);
    }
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
