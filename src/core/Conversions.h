#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
#include <optional>

// ---------------------------------------------------------------------------
// Number and locale helpers
// ---------------------------------------------------------------------------

// The common integer conversion: optional leading blanks, an optional sign,
// then decimal digits, or hexadecimal digits after "$", "x" or "0x" (either
// case). Anything else, trailing blanks included, is not an integer.
std::optional<qint64> parseInteger(const QString& text);
// The same, giving `def` when the text is not an integer (or does not fit 32
// bits).
int strToIntDef(const QString& text, int def);
// CRC-32 (IEEE 802.3, as zip and zlib compute it) of the bytes.
quint32 crc32Of(const QByteArray& bytes);

// Trimming as the platform's text functions do it: every character with a
// code up to 32 (blanks and control characters) at either end.
QString trimLow(const QString& s);
// The same, on a view of the text (no copy).
QStringView trimLow(QStringView s);

QChar getDecimalSeparator();
// Parses a decimal number with "." or "," whatever the separator; out value
// 1.0 and false on failure.
bool strToFloatSep(const QString& text, QChar separator, float& value);

int baudRateCode(const QString& text);
// IO-Link MinCycleTime coding; `micros` receives the cycle time.
quint8 minCycleTimeCode(const QString& rate, int inputBits, int outputBits, int& micros);

bool splitIPv4(const QString& text, QString& p1, QString& p2, QString& p3, QString& p4);
