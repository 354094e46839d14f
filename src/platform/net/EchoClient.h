#pragma once

#include <QByteArray>
#include <QString>

namespace Net {

// ICMP echo over IPv4. Uses the unprivileged ICMP datagram socket where the
// system grants it (net.ipv4.ping_group_range), a raw socket otherwise.
// Only an echo reply from the target carrying our sequence number and data
// counts as an answer: our own request seen on loopback, replies to other
// programs and ICMP error messages from routers are skipped.
class EchoClient {
public:
    enum class Status {
        Reply,    // the target answered
        Timeout,  // nothing from the target within the receive time-out
        Error     // could not send (no address, no socket, send failed)
    };
    enum class SocketKind { Automatic, Datagram, Raw };

    struct Result {
        Status status = Status::Error;
        int bytesReceived = 0;  // ICMP message length of the reply (0 unless Reply)
        int elapsedMs = 0;
        SocketKind usedKind = SocketKind::Automatic;
        // Neither socket kind is allowed to this user: `error` says so and
        // names the remedy.
        bool notPermitted = false;
        QString error;
    };

    EchoClient() = default;

    // The target: a dotted IPv4 address (blanks around it and around the
    // parts are allowed, leading zeros are decimal). Host names are not
    // looked up.
    void setHost(const QString& host) { m_host = host; }
    const QString& host() const { return m_host; }
    void setReceiveTimeoutMs(int ms) { m_timeoutMs = ms; }
    int receiveTimeoutMs() const { return m_timeoutMs; }
    // Largest echo message accepted (header and data).
    void setPacketSize(int bytes) { m_packetSize = bytes; }
    int packetSize() const { return m_packetSize; }
    // Which socket to use; Automatic tries the datagram socket first.
    void setSocketKind(SocketKind k) { m_kind = k; }

    // Sends one echo request with `data` and `sequence` and waits for the
    // reply up to the receive time-out.
    Result ping(const QByteArray& data, quint16 sequence);

    // Parses the host text as an address (network byte order); false when
    // it is not a dotted IPv4 address.
    static bool parseIPv4(const QString& text, quint32& address);

private:
    QString m_host;
    int m_timeoutMs = 400;
    int m_packetSize = 1024;
    SocketKind m_kind = SocketKind::Automatic;
};

}  // namespace Net
