/*
 * Test HTTP server whose thread accepts one connection at a time on a loopback port, records each
 * request, waits the set delay and answers according to Mode. The constructor returns only once
 * the port is known. The destructor raises stop_, which the polling loops check between 20 ms
 * waits, then joins the thread.
 */
#include "support/VersionServer.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>

#include <chrono>
#include <future>
#include <memory>

VersionServer::VersionServer(QByteArray response, Mode mode) : response_(std::move(response)), mode_(mode)
{
    std::promise<quint16> ready;
    std::future<quint16> port = ready.get_future();
    // The reference to the local promise is used only up to set_value, which happens before
    // port.get() lets the constructor return.
    thread_ = std::thread([this, &ready] {
        QTcpServer server;
        // Port 0 lets the system pick a free port.
        server.listen(QHostAddress::LocalHost, 0);
        ready.set_value(server.serverPort());
        while (!stop_) {
            if (!server.waitForNewConnection(20))
                continue;
            std::unique_ptr<QTcpSocket> s(server.nextPendingConnection());
            ++connections_;
            QByteArray request;
            QElapsedTimer t;
            t.start();
            // Reads until the blank line that ends the headers, for at most 5 s, or until the
            // client goes away; whatever arrived, even nothing, is recorded.
            while (!stop_ && !request.contains("\r\n\r\n") && t.elapsed() < 5000 &&
                   s->state() == QAbstractSocket::ConnectedState)
                if (s->waitForReadyRead(20))
                    request += s->readAll();
            {
                const std::lock_guard<std::mutex> lock(mutex_);
                requests_ << request;
            }
            QElapsedTimer delay;
            delay.start();
            while (!stop_ && delay.elapsed() < delayMs_)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            if (mode_ != Mode::Silent) {
                s->write(response_);
                while (s->bytesToWrite() > 0 && s->waitForBytesWritten(1000)) { }
            }
            if (mode_ == Mode::Reply) {
                s->disconnectFromHost();
                if (s->state() != QAbstractSocket::UnconnectedState)
                    s->waitForDisconnected(1000);
                continue;
            }
            // Hold the connection until the client gives up or the test ends.
            while (!stop_ && s->state() == QAbstractSocket::ConnectedState)
                if (s->waitForReadyRead(20))
                    s->readAll();
        }
    });
    port_ = port.get();
}

VersionServer::~VersionServer()
{
    stop_ = true;
    thread_.join();
}

QList<QByteArray> VersionServer::requests() const
{
    const std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

QByteArray VersionServer::http(int status, const QByteArray& body, const QByteArray& extraHeaders)
{
    // Unlisted codes get the reason Status. http(404, "x") gives "HTTP/1.0 404 Not
    // Found\r\nContent-Type: text/html\r\n\r\nx", so each line of extraHeaders must end with its
    // own \r\n.
    QByteArray reason = status == 200 ? "OK" : status == 404 ? "Not Found" : status == 302 ? "Found" : "Status";
    return "HTTP/1.0 " + QByteArray::number(status) + " " + reason + "\r\nContent-Type: text/html\r\n" + extraHeaders +
           "\r\n" + body;
}
