/*
 * Sends one ICMP echo request over IPv4 and waits for the matching reply. ping first parses the
 * host, then opens a datagram or raw ICMP socket according to the chosen kind. It builds the
 * request with its checksum, sends it, then polls until the time left from the start runs out.
 * Each received message is filtered by source, type, identifier, sequence, length and data. Socket
 * closes the descriptor on every return after it is opened. Result carries the outcome, the socket
 * kind used and a message on failure.
 */
#include "platform/net/EchoClient.h"

#include "platform/os/Files.h"

#include <QStringList>

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace Net {

namespace {

// ICMP type values for echo reply and echo request, and the fixed header length.
constexpr quint8 kEchoReply = 0;
constexpr quint8 kEchoRequest = 8;
constexpr int kIcmpHeader = 8;

// Sole owner of the descriptor; copying is deleted so it is closed once.
class Socket {
public:
    explicit Socket(int fd) : m_fd(fd) { }
    ~Socket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

// Adds the bytes as big-endian 16-bit words, pads an odd last byte with a zero low byte, folds the
// carries and returns the complement. Example: bytes 01 02 03 give 0x0102 + 0x0300 = 0x0402, so
// the result is 0xFBFD.
quint16 internetChecksum(const quint8* p, size_t n)
{
    quint32 sum = 0;
    for (size_t i = 0; i + 1 < n; i += 2)
        sum += static_cast<quint32>(p[i] << 8 | p[i + 1]);
    if (n % 2)
        sum += static_cast<quint32>(p[n - 1] << 8);
    // Folding example: 0x1FFFE becomes 0xFFFE + 1 = 0xFFFF.
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<quint16>(~sum & 0xFFFF);
}

// Identifier of our requests on a raw socket (a datagram socket gets one
// from the kernel instead).
quint16 ownIdentifier()
{
    return static_cast<quint16>(::getpid() & 0xFFFF);
}

// The header is laid out big-endian: type, code, checksum, identifier, sequence. The data follows.
QByteArray echoRequest(quint16 id, quint16 sequence, const QByteArray& data)
{
    // Zero-filled, so the checksum field counts as zero while the sum is taken.
    QByteArray m(kIcmpHeader + data.size(), '\0');
    auto* p = reinterpret_cast<quint8*>(m.data());
    p[0] = kEchoRequest;
    p[1] = 0;
    p[4] = static_cast<quint8>(id >> 8);
    p[5] = static_cast<quint8>(id & 0xFF);
    p[6] = static_cast<quint8>(sequence >> 8);
    p[7] = static_cast<quint8>(sequence & 0xFF);
    std::memcpy(p + kIcmpHeader, data.constData(), static_cast<size_t>(data.size()));
    // Covers the header and the data; it is stored only after summing.
    const quint16 sum = internetChecksum(p, static_cast<size_t>(m.size()));
    p[2] = static_cast<quint8>(sum >> 8);
    p[3] = static_cast<quint8>(sum & 0xFF);
    return m;
}

int elapsedMs(std::chrono::steady_clock::time_point start)
{
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}

}  // namespace

bool EchoClient::parseIPv4(const QString& text, quint32& address)
{
    const QStringList parts = text.trimmed().split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    quint32 host = 0;
    for (const QString& raw : parts) {
        const QString part = raw.trimmed();
        if (part.isEmpty() || part.size() > 3)
            return false;
        int v = 0;
        for (QChar c : part) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
            v = v * 10 + (c.unicode() - '0');
        }
        if (v > 255)
            return false;
        // The first part ends up in the most significant byte.
        host = host << 8 | static_cast<quint32>(v);
    }
    address = htonl(host);
    return true;
}

EchoClient::Result EchoClient::ping(const QByteArray& data, quint16 sequence)
{
    // Taken before parsing and socket setup, so the time-out covers the whole call.
    const auto start = std::chrono::steady_clock::now();
    Result r;

    quint32 target = 0;
    if (!parseIPv4(m_host, target)) {
        r.error = QStringLiteral("\"%1\" is not an IPv4 address").arg(m_host);
        return r;
    }

    // The datagram socket needs no privilege where ping_group_range admits
    // our group; the raw socket needs CAP_NET_RAW.
    int fd = -1;
    // Each attempt keeps its own errno, because the second call would overwrite it.
    int dgramErr = 0;
    int rawErr = 0;
    // Automatic and Datagram try the datagram socket; the raw socket is tried only when no
    // descriptor is open yet and the kind is not Datagram. So Datagram never falls back, and Raw
    // skips the datagram attempt.
    if (m_kind != SocketKind::Raw) {
        fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
        if (fd >= 0)
            r.usedKind = SocketKind::Datagram;
        else
            dgramErr = errno;
    }
    if (fd < 0 && m_kind != SocketKind::Datagram) {
        fd = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
        if (fd >= 0)
            r.usedKind = SocketKind::Raw;
        else
            rawErr = errno;
    }
    if (fd < 0) {
        // When both were tried, the datagram socket's reason is reported.
        const int err = dgramErr ? dgramErr : rawErr;
        r.notPermitted = err == EACCES || err == EPERM || err == EPROTONOSUPPORT;
        if (r.notPermitted)
            r.error = QStringLiteral("ICMP echo is not allowed to this user: neither an ICMP datagram socket nor a raw "
                                     "socket can be opened (%1). Allow the user's group in the system setting "
                                     "net.ipv4.ping_group_range (for example: sysctl -w "
                                     "net.ipv4.ping_group_range=\"0 2147483647\"), or give the program the "
                                     "CAP_NET_RAW capability.")
                          .arg(Files::systemReason(err));
        else
            r.error = QStringLiteral("ICMP socket: %1").arg(Files::systemReason(err));
        return r;
    }
    // From here every return closes the descriptor through sock.
    Socket sock(fd);
    const bool raw = r.usedKind == SocketKind::Raw;

    const quint16 id = ownIdentifier();
    const QByteArray request = echoRequest(id, sequence, data);
    sockaddr_in to {};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = target;
    ssize_t sent = -1;
    // Repeats the send when a signal interrupts it before anything is sent.
    do {
        sent = ::sendto(fd, request.constData(), static_cast<size_t>(request.size()), 0,
                        reinterpret_cast<const sockaddr*>(&to), sizeof to);
    } while (sent < 0 && errno == EINTR);
    if (sent < 0) {
        r.error = QStringLiteral("ICMP send: %1").arg(Files::systemReason(errno));
        return r;
    }

    // A raw socket sees the IP header too, and every ICMP message of the host.
    std::vector<quint8> buf(static_cast<size_t>(std::max(m_packetSize, static_cast<int>(request.size())) + 60));
    for (;;) {
        // Recomputed on each pass, so unrelated messages cannot extend the total wait beyond
        // m_timeoutMs.
        const int left = m_timeoutMs - elapsedMs(start);
        if (left <= 0)
            break;
        pollfd pfd {fd, POLLIN, 0};
        const int pr = ::poll(&pfd, 1, left);
        if (pr < 0 && errno == EINTR)
            continue;
        // A poll result of zero means the time has run out; other poll failures end the wait the
        // same way.
        if (pr <= 0)
            break;
        sockaddr_in from {};
        socklen_t fromLen = sizeof from;
        const ssize_t n = ::recvfrom(fd, buf.data(), buf.size(), 0, reinterpret_cast<sockaddr*>(&from), &fromLen);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            break;  // an error queued for the socket: no answer from the target
        }
        // Messages from other hosts are skipped without using up the wait.
        if (from.sin_addr.s_addr != target)
            continue;
        size_t off = 0;
        if (raw) {
            // Shorter than a minimal IPv4 header, so the header-length field cannot be read.
            if (n < 20)
                continue;
            // The low nibble of the first byte counts 32-bit words. Example: 0x45 gives an offset
            // of 20.
            off = static_cast<size_t>(buf[0] & 0x0F) * 4;
        }
        // The ICMP header must be whole before type, identifier and sequence are read.
        if (static_cast<size_t>(n) < off + kIcmpHeader)
            continue;
        const quint8* icmp = buf.data() + off;
        const size_t len = static_cast<size_t>(n) - off;
        if (icmp[0] != kEchoReply || icmp[1] != 0)
            continue;  // our own request on loopback, or an ICMP error
        const quint16 rid = static_cast<quint16>(icmp[4] << 8 | icmp[5]);
        const quint16 rseq = static_cast<quint16>(icmp[6] << 8 | icmp[7]);
        // The kernel rewrites the identifier of a datagram socket and already
        // delivers only replies to it.
        if ((raw && rid != id) || rseq != sequence)
            continue;
        // Requiring the exact request length also guarantees that the data compared by memcmp lies
        // inside the received bytes.
        if (len != static_cast<size_t>(request.size()) ||
            std::memcmp(icmp + kIcmpHeader, data.constData(), static_cast<size_t>(data.size())) != 0)
            continue;
        r.status = Status::Reply;
        // Length of the ICMP message, header included.
        r.bytesReceived = static_cast<int>(len);
        r.elapsedMs = elapsedMs(start);
        return r;
    }
    // Also reached when poll fails or recvfrom reports an error, so those cases are reported as
    // Timeout as well.
    r.status = Status::Timeout;
    r.elapsedMs = elapsedMs(start);
    return r;
}

}  // namespace Net
