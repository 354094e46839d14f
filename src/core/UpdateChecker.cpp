#include "core/UpdateChecker.h"

#include "core/Conversions.h"
#include "core/Product.h"

#include <QEventLoop>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

namespace {

QString g_host = Product::MakerHost;
quint16 g_port = 80;
bool g_busy = false;

// The version reply is a few bytes; anything this large is not one.
constexpr qsizetype kMaxReplyBytes = 64 * 1024;

const char* const kAccept = "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8";

QString hostHeader()
{
    QString h = g_host;
    if (h.contains(QLatin1Char(':')))  // an IPv6 literal
        h = QLatin1Char('[') + h + QLatin1Char(']');
    if (g_port != 80)
        h += QLatin1Char(':') + QString::number(g_port);
    return h;
}

struct Reply {
    bool headersDone = false;
    int status = 0;
    qsizetype bodyStart = 0;
    qsizetype contentLength = -1;  // -1: not given, the body ends with the connection
};

// Parses the status line and headers once they are all in `data`.
bool parseHead(const QByteArray& data, Reply& r)
{
    qsizetype end = data.indexOf("\r\n\r\n");
    qsizetype sep = 4;
    if (end < 0) {
        end = data.indexOf("\n\n");
        sep = 2;
    }
    if (end < 0)
        return false;
    const QList<QByteArray> lines = data.left(end).split('\n');
    static const QRegularExpression statusLine(QStringLiteral("^HTTP/\\d+\\.\\d+\\s+(\\d{3})(\\s|$)"));
    const QRegularExpressionMatch m = statusLine.match(QString::fromLatin1(lines.first().trimmed()));
    r.status = m.hasMatch() ? m.captured(1).toInt() : 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        if (line.left(colon).trimmed().toLower() == "content-length") {
            bool ok = false;
            const qlonglong n = line.mid(colon + 1).trimmed().toLongLong(&ok);
            r.contentLength = ok && n >= 0 ? n : -1;
        }
    }
    r.bodyStart = end + sep;
    r.headersDone = true;
    return true;
}

}  // namespace

void setVersionServer(const QString& host, quint16 port)
{
    g_host = host;
    g_port = port;
}

QString versionServerHost()
{
    return g_host;
}

quint16 versionServerPort()
{
    return g_port;
}

bool versionQueryRunning()
{
    return g_busy;
}

QByteArray versionRequest()
{
    QByteArray r =
        "GET /home/download/GetversionSW.asp?nomesw=" + QUrl::toPercentEncoding(Product::SoftwareCode) + " HTTP/1.0\r\n";
    r += "Host: " + hostHeader().toLatin1() + "\r\n";
    r += QByteArray("Accept: ") + kAccept + "\r\n";
    r += "User-Agent: Kelvan/" + Product::ProgramVersion.toLatin1() + "\r\n";
    r += "\r\n";
    return r;
}

QString queryVersionText()
{
    // The automatic check may fire while a manual one waits in its local loop;
    // one query at a time is enough.
    if (g_busy)
        return {};
    g_busy = true;
    const auto release = qScopeGuard([] { g_busy = false; });

    QTcpSocket sock;
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    limit.setTimerType(Qt::PreciseTimer);
    bool timedOut = false;
    QObject::connect(&limit, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });

    QByteArray data;
    Reply reply;
    bool tooLarge = false;
    const auto complete = [&] {
        return reply.headersDone && reply.contentLength >= 0 && data.size() - reply.bodyStart >= reply.contentLength;
    };
    const auto quit = [&] { loop.quit(); };
    QObject::connect(&sock, &QAbstractSocket::connected, &loop, quit);
    QObject::connect(&sock, &QAbstractSocket::errorOccurred, &loop, quit);
    QObject::connect(&sock, &QAbstractSocket::disconnected, &loop, quit);
    QObject::connect(&sock, &QIODevice::readyRead, &loop, [&] {
        data += sock.readAll();
        if (data.size() > kMaxReplyBytes)
            tooLarge = true;
        if (!reply.headersDone)
            parseHead(data, reply);
        if (tooLarge || complete())
            loop.quit();
    });

    // Connecting, the name lookup included. Signals only arrive while the
    // loop runs, so the state is checked before every wait.
    sock.connectToHost(g_host, g_port);
    limit.start(kVersionConnectLimitMs);
    while (!timedOut && sock.state() != QAbstractSocket::ConnectedState &&
           sock.state() != QAbstractSocket::UnconnectedState)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (sock.state() != QAbstractSocket::ConnectedState) {
        sock.abort();
        return {};
    }

    // Sending the request and reading the reply, until the server closes the
    // connection (HTTP/1.0) or the announced length has arrived.
    timedOut = false;
    limit.start(kVersionReadLimitMs);
    sock.write(versionRequest());
    while (!timedOut && !tooLarge && !complete() && sock.state() != QAbstractSocket::UnconnectedState)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    limit.stop();
    const bool finished = complete() || sock.state() == QAbstractSocket::UnconnectedState;
    data += sock.readAll();
    sock.abort();
    if (!finished || tooLarge || data.size() > kMaxReplyBytes)
        return {};
    if (!reply.headersDone && !parseHead(data, reply))
        return {};
    // Redirects are not followed and error pages are not versions.
    if (reply.status < 200 || reply.status > 299)
        return {};
    QByteArray body = data.mid(reply.bodyStart);
    if (reply.contentLength >= 0) {
        if (body.size() < reply.contentLength)
            return {};  // cut short
        body.truncate(reply.contentLength);
    }
    return QString::fromUtf8(body);
}

bool newerVersionPublished()
{
    const QString answer = queryVersionText();
    const QString s = trimLow(answer.toUpper());
    if (s.isEmpty() || s == QLatin1String("VER. 0.000"))
        return false;
    const int local = versionNumber(Product::ProgramVersion);
    const int remote = versionNumber(trimLow(answer));
    return local != -1 && remote != -1 && remote > local;
}

int versionNumber(const QString& Ver_str)
{
    const qsizetype blank = Ver_str.indexOf(QLatin1Char(' '));
    const QString v = trimLow(blank >= 0 ? Ver_str.mid(blank + 1) : Ver_str);
    if (v.size() < 5)
        return -1;
    // The point in the second place is skipped, not checked.
    const QString digits = QString(v[0]) + v[2] + v[3] + v[4];
    static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]+$"));
    if (!decimal.match(digits).hasMatch())
        return -1;
    return digits.toInt();
}

QString downloadUrl()
{
    return QStringLiteral("http://") + hostHeader() + QStringLiteral("/Home/download/download.asp#") + Product::HardwareCode;
}

QString linkCaption(const QString& text)
{
    return QStringLiteral("<a href=\"") + downloadUrl().toHtmlEscaped() + QStringLiteral("\">") + text.toHtmlEscaped() +
           QStringLiteral("</a>");
}
