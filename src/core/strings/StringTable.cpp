/*
 * Builds the table of user-visible texts by fixed index. fillDefaults sets every entry to a blank
 * and lays the compiled-in English texts over it, then applyText lays a language file's entries
 * over those, line by line. load runs these steps in that order and falls back to the English file
 * when the chosen one cannot be read. decodeLanguageBytes picks the encoding from a byte-order
 * mark or a trial UTF-8 decode. writeLanguageFile produces the line format that applyText parses,
 * with each text between pilcrows that mark where it starts and ends.
 */
#include "core/strings/StringTable.h"

#include "core/Conversions.h"

#include "platform/os/Files.h"

#include <QFile>
#include <QStringConverter>

namespace {

const QChar kPilcrow(0x00B6);

// Where a comment ("/#/") starts; -1 without one.
qsizetype commentStart(QStringView s)
{
    // The bound i + 2 < size makes sure both characters after the slash exist. For example "abc
    // /#/ note" gives 4, and "a/#" gives -1.
    for (qsizetype i = s.indexOf(QLatin1Char('/')); i >= 0 && i + 2 < s.size(); i = s.indexOf(QLatin1Char('/'), i + 1))
        if (s[i + 1] == QLatin1Char('#') && s[i + 2] == QLatin1Char('/'))
            return i;
    return -1;
}

// Only plain decimal texts name an entry: an optional sign, then digits.
bool decimalIndex(QStringView text, int count, int& index)
{
    // With count 5500: "12" gives 12 and "-0" gives 0; "-3", "+", "" and "5500" are rejected.
    // Digits stop being added once the value passes count, so a very long run of digits cannot
    // overflow and is still rejected.
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    if (i >= text.size())
        return false;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        // Past the table already; the remaining characters must still be digits.
        if (value <= count)
            value = value * 10 + (c - u'0');
    }
    if ((negative && value != 0) || value >= count)
        return false;
    index = static_cast<int>(value);
    return true;
}

QString decodeWindows1252(const QByteArray& bytes)
{
    // The 0x80-0x9F range of Windows-1252; the rest is Latin-1.
    static const char16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                       0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    QString out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        // Bytes 0x80 to 0x9F are looked up in the 32-entry table by b - 0x80; every other byte
        // becomes the character with the same code.
        out += (b >= 0x80 && b <= 0x9F) ? QChar(kHigh[b - 0x80]) : QChar(b);
    }
    return out;
}

}  // namespace

const QString& StringTable::text(int n) const
{
    // The blank is static, so the reference returned for an index outside the table stays valid
    // for the caller.
    static const QString blank = QStringLiteral(" ");
    if (n < 0 || n >= m_entries.size())
        return blank;
    return m_entries[n];
}

void StringTable::setText(int n, const QString& text)
{
    if (n >= 0 && n < m_entries.size())
        m_entries[n] = text;
}

void StringTable::fillDefaults()
{
    // The table is always rebuilt at kSize entries, which undoes an earlier clear().
    m_entries = QStringList(kSize, QStringLiteral(" "));
    for (const EnglishEntry& e : englishDefaults())
        m_entries[e.index] = QString::fromUtf8(e.text);
}

QString decodeLanguageBytes(const QByteArray& bytes)
{
    // The byte-order mark itself is not decoded; only the bytes after it are.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    if (bytes.startsWith("\xFF\xFE")) {
        auto dec = QStringDecoder(QStringConverter::Utf16LE);
        return dec(bytes.mid(2));
    }
    if (bytes.startsWith("\xFE\xFF")) {
        auto dec = QStringDecoder(QStringConverter::Utf16BE);
        return dec(bytes.mid(2));
    }
    // Stateless decoding of the whole buffer in one call, so hasError covers every sequence. A
    // lone byte such as 0xE9 makes the whole file fall back to Windows-1252, not only that
    // character.
    auto utf8 = QStringDecoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    return decodeWindows1252(bytes);
}

void StringTable::applyText(const QByteArray& bytes)
{
    const QString decoded = decodeLanguageBytes(bytes);
    const QStringView all(decoded);
    const int count = static_cast<int>(m_entries.size());
    qsizetype pos = 0;
    const qsizetype n = all.size();
    // The test pos <= n lets a last line without a line end be read; after that line pos becomes n
    // + 1 and the loop stops.
    while (pos <= n) {
        // Lines end with CR LF, LF or CR.
        qsizetype end = pos;
        while (end < n && all[end] != QLatin1Char('\n') && all[end] != QLatin1Char('\r'))
            ++end;
        const QStringView line = trimLow(all.sliced(pos, end - pos));
        // A CR directly followed by LF is taken as one line end, so the LF does not start another
        // line.
        if (end < n && all[end] == QLatin1Char('\r') && end + 1 < n && all[end + 1] == QLatin1Char('\n'))
            ++end;
        pos = end + 1;

        if (!line.startsWith(QLatin1String("STR")))
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        // The index ends two characters before "=": the one just before it is
        // the blank of the format.
        const qsizetype indexLen = eq - 1 - 3;
        int index = 0;
        if (indexLen <= 0 || !decimalIndex(trimLow(line.sliced(3, indexLen)), count, index))
            continue;
        QStringView text = trimLow(line.sliced(eq + 1));
        // An entry with no text after "=", or only a comment, keeps its earlier text.
        if (text.isEmpty())
            continue;
        const qsizetype comment = commentStart(text);
        if (comment >= 0) {
            text = trimLow(text.first(comment));
            if (text.isEmpty())
                continue;
        }
        // A leading pilcrow is dropped and the text ends at the next one, so "¶ Hi ¶" keeps its
        // spaces as " Hi ". A text without pilcrows is taken whole, as trimmed.
        if (text.startsWith(kPilcrow))
            text = text.sliced(1);
        const qsizetype q = text.indexOf(kPilcrow);
        if (q >= 0)
            text.truncate(q);
        m_entries[index] = text.toString();
    }
}

bool StringTable::applyFile(const QString& path)
{
    QFile f(path);
    // Returns false before anything is applied, so the table stays as it was.
    if (!Files::fileExists(path) || !f.open(QIODevice::ReadOnly))
        return false;
    applyText(f.readAll());
    return true;
}

bool StringTable::load(const QString& languageDir, const QString& language)
{
    // Defaults come first, so an entry a language file leaves out keeps its English text.
    fillDefaults();
    // A file that cannot be read counts as missing.
    if (applyFile(Files::join(languageDir, language + QStringLiteral(".lng"))))
        return true;
    // The English file's own success is not reported; the false return says only that the chosen
    // language was not read.
    applyFile(Files::join(languageDir, QStringLiteral("English.lng")));
    return false;
}

QByteArray writeLanguageFile(const QStringList& entries)
{
    QByteArray out;
    for (int i = 0; i < entries.size(); ++i) {
        // Entry 3 holding "Open" gives the line "STR3 = ¶Open¶" followed by CR LF, with the index
        // as written in decimal.
        out += "STR" + QByteArray::number(i) + " = ";
        out += QString(kPilcrow + entries[i] + kPilcrow).toUtf8();
        out += "\r\n";
    }
    return out;
}
