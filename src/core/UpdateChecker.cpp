#include "core/UpdateChecker.h"

#include "core/Conversions.h"

#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

namespace {

// The version reply is a few bytes; anything this large is not one.
constexpr qsizetype kMaxReplyBytes = 64 * 1024;

const char* const kAccept = "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8";

QString hostHeader(const UpdateServer& server)
{
    QString h = server.host;
    if (h.contains(QLatin1Char(':')))  // an IPv6 literal
        h = QLatin1Char('[') + h + QLatin1Char(']');
    if (server.port != 80)
        h += QLatin1Char(':') + QString::number(server.port);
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

// True once the announced length has arrived: the reply is whole without
// waiting for the server to close.
bool hasAnnouncedLength(const QByteArray& data)
{
    Reply r;
    return parseHead(data, r) && r.contentLength >= 0 && data.size() - r.bodyStart >= r.contentLength;
}

// The body of a finished reply; empty for anything but a whole 2xx reply.
QString replyBody(const QByteArray& data)
{
    Reply r;
    if (data.size() > kMaxReplyBytes || !parseHead(data, r))
        return {};
    // Redirects are not followed and error pages are not versions.
    if (r.status < 200 || r.status > 299)
        return {};
    QByteArray body = data.mid(r.bodyStart);
    if (r.contentLength >= 0) {
        if (body.size() < r.contentLength)
            return {};  // cut short
        body.truncate(r.contentLength);
    }
    return QString::fromUtf8(body);
}

}  // namespace

QByteArray versionRequest(const UpdateServer& server)
{
    QByteArray r = "GET /home/download/GetversionSW.asp?nomesw=" + QUrl::toPercentEncoding(Product::SoftwareCode) +
                   " HTTP/1.0\r\n";
    r += "Host: " + hostHeader(server).toLatin1() + "\r\n";
    r += QByteArray("Accept: ") + kAccept + "\r\n";
    r += "User-Agent: Kelvan/" + Product::ProgramVersion.toLatin1() + "\r\n";
    r += "\r\n";
    return r;
}

bool announcesNewerVersion(const QString& replyText)
{
    const QString s = trimLow(replyText.toUpper());
    if (s.isEmpty() || s == QLatin1String("VER. 0.000"))
        return false;
    const int local = versionNumber(Product::ProgramVersion);
    const int remote = versionNumber(trimLow(replyText));
    return local != -1 && remote != -1 && remote > local;
}

int versionNumber(const QString& text)
{
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    const QString v = trimLow(blank >= 0 ? text.mid(blank + 1) : text);
    if (v.size() < 5)
        return -1;
    // The point in the second place is skipped, not checked.
    const QString digits = QString(v[0]) + v[2] + v[3] + v[4];
    static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]+$"));
    if (!decimal.match(digits).hasMatch())
        return -1;
    return digits.toInt();
}

QString downloadUrl(const UpdateServer& server)
{
    return QStringLiteral("http://") + hostHeader(server) + QStringLiteral("/Home/download/download.asp#") +
           Product::HardwareCode;
}

QString linkCaption(const UpdateServer& server, const QString& text)
{
    return QStringLiteral("<a href=\"") + downloadUrl(server).toHtmlEscaped() + QStringLiteral("\">") +
           text.toHtmlEscaped() + QStringLiteral("</a>");
}

UpdateChecker::UpdateChecker(QObject* parent)
    : QObject(parent), m_socket(new QTcpSocket(this)), m_timeLimit(new QTimer(this))
{
    m_timeLimit->setSingleShot(true);
    m_timeLimit->setTimerType(Qt::PreciseTimer);
    connect(m_timeLimit, &QTimer::timeout, this, [this] { conclude({}); });
    connect(m_socket, &QAbstractSocket::connected, this, &UpdateChecker::sendRequest);
    connect(m_socket, &QIODevice::readyRead, this, &UpdateChecker::readReply);
    connect(m_socket, &QAbstractSocket::errorOccurred, this, &UpdateChecker::socketFailed);
    connect(m_socket, &QAbstractSocket::disconnected, this, &UpdateChecker::serverClosed);
}

UpdateChecker::~UpdateChecker()
{
    // Quitting during a check: the connection goes, and nobody is told.
    m_phase = Phase::Idle;
    m_socket->abort();
}

bool UpdateChecker::start(const UpdateServer& server)
{
    if (isRunning())
        return false;
    m_phase = Phase::Starting;
    m_server = server;
    m_data.clear();
    m_replyText.clear();
    // The limit counts from now, the name lookup included.
    m_timeLimit->start(kVersionConnectLimitMs);
    // Some failures (no socket to be had) are reported inside connectToHost;
    // connecting from the event loop keeps the answer out of start() itself.
    QMetaObject::invokeMethod(this, &UpdateChecker::connectToServer, Qt::QueuedConnection);
    return true;
}

void UpdateChecker::connectToServer()
{
    if (m_phase != Phase::Starting)
        return;
    m_phase = Phase::Connecting;
    m_socket->connectToHost(m_server.host, m_server.port);
}

void UpdateChecker::sendRequest()
{
    if (m_phase != Phase::Connecting)
        return;
    m_phase = Phase::Reading;
    m_timeLimit->start(kVersionReadLimitMs);
    m_socket->write(versionRequest(m_server));
}

void UpdateChecker::readReply()
{
    if (m_phase != Phase::Reading)
        return;
    m_data += m_socket->readAll();
    if (m_data.size() > kMaxReplyBytes)
        conclude({});
    else if (hasAnnouncedLength(m_data))
        conclude(replyBody(m_data));
}

void UpdateChecker::socketFailed()
{
    if (m_phase == Phase::Connecting)
        conclude({});
    // While reading, the server closing is reported as an error too; the
    // reply is judged once the connection is gone.
    else if (m_phase == Phase::Reading && m_socket->state() == QAbstractSocket::UnconnectedState)
        serverClosed();
}

void UpdateChecker::serverClosed()
{
    if (m_phase == Phase::Connecting) {
        conclude({});
    } else if (m_phase == Phase::Reading) {
        // HTTP/1.0: the reply ends with the connection.
        m_data += m_socket->readAll();
        conclude(replyBody(m_data));
    }
}

void UpdateChecker::conclude(const QString& replyText)
{
    // Idle first: aborting reports the disconnection at once.
    m_phase = Phase::Idle;
    m_timeLimit->stop();
    m_socket->abort();
    m_data.clear();
    m_replyText = replyText;
    Q_EMIT finished(announcesNewerVersion(replyText));
}
