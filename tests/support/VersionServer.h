#pragma once

#include <QByteArray>
#include <QList>

#include <atomic>
#include <mutex>
#include <thread>

// A small HTTP server on 127.0.0.1 for the version check, running in a thread
// of its own so that it answers whatever the test's thread is doing. Every
// connection is answered the same way; what arrived is kept for the test.
class VersionServer {
public:
    enum class Mode {
        Reply,         // send the response, then close the connection
        ReplyAndHold,  // send the response and keep the connection open
        Silent,        // accept, read the request, never answer
    };

    explicit VersionServer(QByteArray response, Mode mode = Mode::Reply);
    ~VersionServer();
    VersionServer(const VersionServer&) = delete;
    VersionServer& operator=(const VersionServer&) = delete;

    quint16 port() const { return port_; }
    QList<QByteArray> requests() const;
    int connections() const { return connections_; }
    // Wait this long after a request before answering it.
    void setReplyDelay(int ms) { delayMs_ = ms; }

    // A whole HTTP/1.0 response with a body.
    static QByteArray http(int status, const QByteArray& body, const QByteArray& extraHeaders = {});

private:
    void run();

    QByteArray response_;
    Mode mode_;
    quint16 port_ = 0;
    std::atomic<bool> stop_ {false};
    std::atomic<int> connections_ {0};
    std::atomic<int> delayMs_ {0};
    mutable std::mutex mutex_;
    QList<QByteArray> requests_;
    std::thread thread_;
};
