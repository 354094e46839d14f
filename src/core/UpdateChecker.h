#pragma once

#include "core/Product.h"

#include <QByteArray>
#include <QObject>
#include <QString>

class QTcpSocket;
class QTimer;

// The web server asked whether a newer version is published: the maker's
// unless changed (tests point it at a server of their own on loopback).
struct UpdateServer {
    QString host = Product::MakerHost;
    quint16 port = 80;
};

// Time limits of the query, in milliseconds.
inline constexpr int kVersionConnectLimitMs = 5000;
inline constexpr int kVersionReadLimitMs = 5000;

// "VER. 1.002" (or "1.002") to 1002; -1 when invalid.
int versionNumber(const QString& text);
// The request exactly as sent to `server`.
QByteArray versionRequest(const UpdateServer& server);
// The download page offered when an update is found (same host as the query).
QString downloadUrl(const UpdateServer& server);
// The anchor caption of a link label: <a href="download page">text</a>.
QString linkCaption(const UpdateServer& server, const QString& text);
// Whether the body of the server's reply names a version newer than this one.
bool announcesNewerVersion(const QString& replyText);

// Asks a server whether a newer version is published, while the caller's
// event loop goes on: one plain HTTP/1.0 GET (no cookies, no redirects),
// 5 s to connect, 5 s to send and read. Any failure or time-out counts as
// "no newer version". One check at a time: start() during a check starts
// nothing, and every listener of finished() gets the running check's answer.
class UpdateChecker : public QObject {
    Q_OBJECT
public:
    explicit UpdateChecker(QObject* parent = nullptr);
    ~UpdateChecker() override;

    // Starts a check of `server`; false, and nothing started, while one runs.
    // finished() always comes later from the event loop, never from inside.
    bool start(const UpdateServer& server);
    bool isRunning() const { return m_phase != Phase::Idle; }
    // The body of the last check's reply; empty when it failed (no
    // connection, time-out, a status other than 2xx, a reply cut short or
    // too large).
    const QString& replyText() const { return m_replyText; }

Q_SIGNALS:
    void finished(bool newerVersionPublished);

private:
    enum class Phase { Idle, Starting, Connecting, Reading };

    void connectToServer();
    void sendRequest();
    void readReply();
    void socketFailed();
    void serverClosed();
    void conclude(const QString& replyText);

    Phase m_phase = Phase::Idle;
    UpdateServer m_server;
    QTcpSocket* m_socket;
    QTimer* m_timeLimit;
    QByteArray m_data;
    QString m_replyText;
};
