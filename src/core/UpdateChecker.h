#pragma once

#include <QByteArray>
#include <QString>

// Asks the maker's web server whether a newer version is published: one plain
// HTTP/1.0 GET, synchronous for the caller but bounded (5 s to connect, 5 s to
// send and read). Any failure or time-out counts as "no newer version".
bool newerVersionPublished();
// "VER. 1.002" (or "1.002") to 1002; -1 when invalid.
int versionNumber(const QString& Ver_str);
// The download page offered when an update is found (same host as the query).
QString downloadUrl();
// The anchor caption of a link label: <a href="link">text</a>.
QString linkCaption(const QString& text);

// The server asked by newerVersionPublished; MakerHost port 80 unless changed (tests
// point it at a server of their own).
void setVersionServer(const QString& host, quint16 port);
QString versionServerHost();
quint16 versionServerPort();

// Time limits of the query, in milliseconds.
inline constexpr int kVersionConnectLimitMs = 5000;
inline constexpr int kVersionReadLimitMs = 5000;

// The request exactly as sent.
QByteArray versionRequest();
// The body of the server's reply; empty on any failure (no connection, time-out,
// a status other than 2xx, a reply cut short or too large).
QString queryVersionText();
// True while a query waits for the server (its local loop still runs timers).
bool versionQueryRunning();
