/*
 * Converts texts to integers, floats, addresses and device codes, and computes a CRC-32.
 * parseInteger is the shared integer grammar. strToIntDef narrows it to 32 bits, and byteText
 * narrows it to decimal bytes for splitIPv4. trimLow strips blanks for the rate and address
 * helpers. minCycleTimeCode turns a rate and process-data sizes into a coded cycle time and passes
 * the decoded time back through `micros`.
 */
#include "core/Conversions.h"

#include "platform/os/Files.h"
#include "platform/os/StartProgram.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include <zlib.h>

std::optional<qint64> parseInteger(const QString& text)
{
    // Leading blanks are skipped, but trailing ones reach the digit loop and fail it: " 12" is 12,
    // while "12 " is not an integer.
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    int base = 10;
    // The hexadecimal prefixes come after the sign, so "-$10", "-x10" and "-0x10" all give -16. A
    // lone "0" stays decimal because the "0x" test needs a second character.
    if (i < n && text[i] == QLatin1Char('$')) {
        base = 16;
        ++i;
    } else if (i < n && (text[i] == QLatin1Char('x') || text[i] == QLatin1Char('X'))) {
        base = 16;
        ++i;
    } else if (i + 1 < n && text[i] == QLatin1Char('0') &&
               (text[i + 1] == QLatin1Char('x') || text[i + 1] == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    }
    if (i >= n)
        return std::nullopt;
    // Large enough for any 32-bit value with room to spare; beyond it the
    // text is not an integer we can hold.
    constexpr qint64 kLimit = qint64(1) << 40;
    qint64 value = 0;
    for (; i < n; ++i) {
        const QChar c = text[i];
        int d;
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            d = c.unicode() - '0';
        else if (base == 16 && c >= QLatin1Char('a') && c <= QLatin1Char('f'))
            d = c.unicode() - 'a' + 10;
        else if (base == 16 && c >= QLatin1Char('A') && c <= QLatin1Char('F'))
            d = c.unicode() - 'A' + 10;
        else
            return std::nullopt;
        // The magnitude is checked after each digit, so it stays near 2^40 and cannot overflow
        // qint64. The sign is applied only at the end.
        value = value * base + d;
        if (value > kLimit)
            return std::nullopt;
    }
    return negative ? -value : value;
}

quint32 crc32Of(const QByteArray& bytes)
{
    // This call returns zlib's initial value, 0, so an empty array yields 0.
    uLong crc = crc32_z(0L, Z_NULL, 0);
    crc = crc32_z(crc, reinterpret_cast<const Bytef*>(bytes.constData()), static_cast<z_size_t>(bytes.size()));
    return static_cast<quint32>(crc);
}

int strToIntDef(const QString& text, int def)
{
    const std::optional<qint64> v = parseInteger(text);
    if (!v)
        return def;
    // Hexadecimal texts up to 8 digits wrap into 32 bits as the platform's
    // conversion does ("$FFFFFFFF" is -1); decimal texts must fit.
    if (*v < std::numeric_limits<int>::min() || *v > qint64(0xFFFFFFFF))
        return def;
    // Only values from INT_MAX+1 to 0xFFFFFFFF reach here. "$80000000" becomes INT_MIN, while
    // "4294967295" gives def because it has no hex prefix.
    if (*v > std::numeric_limits<int>::max()) {
        const QString t = text.trimmed();
        const bool hex = t.startsWith(QLatin1Char('$')) || t.startsWith(QLatin1Char('x'), Qt::CaseInsensitive) ||
                         t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive);
        if (!hex)
            return def;
        return static_cast<int>(static_cast<quint32>(*v));
    }
    return static_cast<int>(*v);
}

QStringView trimLow(QStringView s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && s[b].unicode() <= 32)
        ++b;
    while (e > b && s[e - 1].unicode() <= 32)
        --e;
    return s.sliced(b, e - b);
}

QString trimLow(const QString& s)
{
    return trimLow(QStringView(s)).toString();
}

QChar getDecimalSeparator()
{
    return Os::localeDecimalSeparator();
}

bool strToFloatSep(const QString& text, QChar separator, float& value)
{
    // Either separator is accepted because the other one is turned into `separator`. With ',' the
    // text "1.5" becomes "1,5" and parses as 1.5. "1,234.5" ends up with two separators and fails.
    QString t = text;
    if (separator == QLatin1Char('.'))
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    else
        t.replace(QLatin1Char('.'), QLatin1Char(','));
    // Grammar: optional sign, digits, at most one separator, optional exponent.
    const QString s = t.trimmed();
    qsizetype i = 0;
    const qsizetype n = s.size();
    QByteArray plain;
    if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
        plain += static_cast<char>(s[i++].unicode());
    int digits = 0;
    // Only ASCII digits are taken. isDigit alone would also pass digits of other scripts, which
    // strtod cannot read.
    while (i < n && s[i].isDigit() && s[i].unicode() < 128) {
        plain += static_cast<char>(s[i++].unicode());
        ++digits;
    }
    if (i < n && s[i] == separator) {
        plain += '.';
        ++i;
        while (i < n && s[i].isDigit() && s[i].unicode() < 128) {
            plain += static_cast<char>(s[i++].unicode());
            ++digits;
        }
    }
    // At least one digit is needed on either side of the separator: "." and "+" fail, while ".5"
    // and "5." pass.
    bool ok = digits > 0;
    if (ok && i < n && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
        plain += 'e';
        ++i;
        if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
            plain += static_cast<char>(s[i++].unicode());
        int expDigits = 0;
        while (i < n && s[i].isDigit() && s[i].unicode() < 128) {
            plain += static_cast<char>(s[i++].unicode());
            ++expDigits;
        }
        ok = expDigits > 0;
    }
    // The whole trimmed text must be consumed. Infinite values and values beyond float's range are
    // rejected before narrowing.
    if (ok && i == n) {
        const double d = std::strtod(plain.constData(), nullptr);
        if (std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max()) {
            value = static_cast<float>(d);
            return true;
        }
    }
    value = 1.0f;
    return false;
}

int baudRateCode(const QString& text)
{
    // The comparison is case-sensitive after trimming. Only "COM2" and "COM3" give 2 and 3; any
    // other text, "com2" included, gives 1.
    const QString t = trimLow(text);
    if (t == QLatin1String("COM2"))
        return 2;
    if (t == QLatin1String("COM3"))
        return 3;
    return 1;
}

namespace {

qint64 ceilDiv(qint64 a, qint64 b)
{
    return (a + b - 1) / b;
}

}  // namespace

quint8 minCycleTimeCode(const QString& rate, int inputBits, int outputBits, int& micros)
{
    const QString r = trimLow(rate.toUpper());
    qint64 bitNs = 208330;
    if (r == QLatin1String("COM2"))
        bitNs = 26040;
    else if (r == QLatin1String("COM3"))
        bitNs = 4340;
    const qint64 inBytes = (static_cast<qint64>(inputBits) + 7) / 8;
    const qint64 outBytes = (static_cast<qint64>(outputBits) + 7) / 8;
    // Example: 8 input and 8 output bits take 1 byte each, so frame = 12 + 14 + 61 = 87. At the
    // default rate, t = 87 * 208330 = 18124710.
    const qint64 frame = 12 * inBytes + 14 * outBytes + 61;
    const qint64 t = frame * bitNs;
    // Each band rounds t up to its step, and micros is that rounded t divided by 1000. Up to
    // 400000 the code is 4. Then come steps of 100000 (codes 5 to 63), steps of 400000 from
    // 6400000 (0x40 to 0x7F) and steps of 1600000 from 32000000 (0x80 to 0xBF).
    if (t <= 400000) {
        micros = 400;
        return 4;
    }
    if (t <= 6300000) {
        const qint64 m = ceilDiv(t, 100000);
        micros = static_cast<int>(100 * m);
        return static_cast<quint8>(m);
    }
    if (t <= 6400000) {
        micros = 6400;
        return 0x40;
    }
    if (t <= 31600000) {
        // For t = 18124710: m = ceilDiv(11724710, 400000) = 30, so micros = 18400 and the code is
        // 0x5E.
        const qint64 m = ceilDiv(t - 6400000, 400000);
        micros = static_cast<int>(6400 + 400 * m);
        return static_cast<quint8>(0x40 + m);
    }
    if (t <= 32000000) {
        micros = 32000;
        return 0x80;
    }
    if (t <= 132800000) {
        const qint64 m = ceilDiv(t - 32000000, 1600000);
        micros = static_cast<int>(32000 + 1600 * m);
        return static_cast<quint8>(0x80 + m);
    }
    // Longer frames are clamped to the largest code rather than failing.
    micros = 132800;
    return 0xBF;
}

namespace {

bool byteText(const QString& s)
{
    const std::optional<qint64> v = parseInteger(s);
    // A decimal integer: the common conversion would also take "$FF"; the
    // address parts are decimal only.
    for (QChar c : s)
        if (!(c.isDigit() || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char(' ')))
            return false;
    // Empty text, and inner or trailing blanks that pass the character loop, fail in parseInteger.
    return v && *v >= 0 && *v <= 255;
}

}  // namespace

bool splitIPv4(const QString& text, QString& p1, QString& p2, QString& p3, QString& p4)
{
    // The first three dots split off p1 to p3, and the rest, any further dots included, becomes
    // p4, which byteText then rejects. Parts assigned before a failure stay assigned. Blanks
    // around parts are dropped: "10 . 0.0 .1" gives "10", "0", "0", "1".
    QString s = trimLow(text);
    QString* parts[3] = {&p1, &p2, &p3};
    for (QString* p : parts) {
        const qsizetype dot = s.indexOf(QLatin1Char('.'));
        if (dot < 0)
            return false;
        *p = trimLow(s.left(dot));
        s = trimLow(s.mid(dot + 1));
    }
    p4 = s;
    return byteText(p1) && byteText(p2) && byteText(p3) && byteText(p4);
}
