/*
 * Holds the program's texts in one global table and fills it. FillDefaultStrings lays down the
 * compiled-in English first; ParseLanguageText then overwrites entries from a language file's
 * "STR<n> = text" lines, so any entry a file leaves out keeps its English text. LoadLanguage runs
 * that order for the chosen language and falls back to English.lng. Str reads entries, and
 * WriteLanguageFile produces the same line format that the parser reads. StringCount is the shared
 * bound: it stays zero until FillDefaultStrings runs, so no file line can be applied before the
 * table exists.
 */
#include "i18n/ULanguage.h"

#include "common/UComon.h"
#include "platform/os/Files.h"

#include <QFile>
#include <QStringConverter>

QStringList StringTable;
// Upper bound for indexes accepted from a file; it is set only by FillDefaultStrings.
int StringCount = 0;

namespace {

// Wraps entry texts in files so that leading and trailing blanks survive trimming.
const QChar kPilcrow(0x00B6);

// Parses an entry index. Example: "42" gives 42 when StringCount is 5500, while "5500", "-1" and
// any text containing a letter fail, whatever ParseInteger makes of them.
bool DecimalIndex(const QString& text, int& index)
{
    const std::optional<qint64> v = ParseInteger(text);
    if (!v)
        return false;
    // Only plain decimal texts name an entry.
    for (QChar c : text)
        if (!(c.isDigit() || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char(' ')))
            return false;
    if (*v < 0 || *v >= StringCount)
        return false;
    index = static_cast<int>(*v);
    return true;
}

// Used only when the bytes are not valid UTF-8; every byte becomes exactly one character, so this
// decoding never fails.
QString DecodeWindows1252(const QByteArray& bytes)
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
        out += (b >= 0x80 && b <= 0x9F) ? QChar(kHigh[b - 0x80]) : QChar(b);
    }
    return out;
}

}  // namespace

// The reference points into StringTable or at a static blank, so it stays valid only until the
// table is next cleared or refilled. Any n out of range, including a negative one, gives the blank
// instead of failing.
const QString& Str(int n)
{
    static const QString blank = QStringLiteral(" ");
    if (n < 0 || n >= StringTable.size())
        return blank;
    return StringTable[n];
}

// Each index without an English default ends up as a single blank. Every EnglishEntry index must
// lie below kStringTableSize, since the table is indexed directly.
void FillDefaultStrings()
{
    StringTable.clear();
    StringTable.reserve(kStringTableSize);
    for (int i = 0; i < kStringTableSize; ++i)
        StringTable << QStringLiteral(" ");
    for (const EnglishEntry& e : EnglishDefaults())
        StringTable[e.index] = QString::fromUtf8(e.text);
    StringCount = kStringTableSize;
}

// The byte-order marks are tested before any content. The UTF-8 test runs over the whole input
// with a stateless decoder, so one bad sequence anywhere sends the entire file to Windows-1252.
QString DecodeLanguageBytes(const QByteArray& bytes)
{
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
    auto utf8 = QStringDecoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    return DecodeWindows1252(bytes);
}

// Later lines win, so a repeated index keeps the text of its last line. Lines without the STR
// prefix, an '=', a valid index or a non-empty text are skipped silently. In "STR12 = ¶Hi¶" the
// '=' sits at 6, so the index text is the 2 characters from position 3, "12", and the pilcrows
// then leave "Hi".
void ParseLanguageText(const QByteArray& bytes)
{
    const QString all = DecodeLanguageBytes(bytes);
    qsizetype pos = 0;
    const qsizetype n = all.size();
    while (pos <= n) {
        // Lines end with CR LF, LF or CR.
        qsizetype end = pos;
        while (end < n && all[end] != QLatin1Char('\n') && all[end] != QLatin1Char('\r'))
            ++end;
        const QString line = TrimLow(all.mid(pos, end - pos));
        // A CR directly followed by LF is consumed as one break, so CR LF files do not produce an
        // extra empty line in between.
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
        // A line such as "STR =x" has no index characters and is skipped.
        if (indexLen <= 0 || !DecimalIndex(TrimLow(line.mid(3, indexLen)), index))
            continue;
        QString text = TrimLow(line.mid(eq + 1));
        if (text.isEmpty())
            continue;
        // The "/#/" marker starts a remark; a line whose text is only a remark changes nothing.
        const qsizetype comment = text.indexOf(QLatin1String("/#/"));
        if (comment >= 0) {
            text = TrimLow(text.left(comment));
            if (text.isEmpty())
                continue;
        }
        // The leading pilcrow is dropped and the text is cut at the next one. So "¶¶" stores an
        // empty entry, while a text without pilcrows is stored as it stands.
        if (text.startsWith(kPilcrow))
            text.remove(0, 1);
        const qsizetype q = text.indexOf(kPilcrow);
        if (q >= 0)
            text.truncate(q);
        // index is below StringCount, which FillDefaultStrings keeps equal to the table size.
        StringTable[index] = text;
    }
}

namespace {

// Applies a language file; false when it cannot be read.
bool ApplyLanguageFile(const QString& path)
{
    QFile f(path);
    if (!Files::FileExists(path) || !f.open(QIODevice::ReadOnly))
        return false;
    ParseLanguageText(f.readAll());
    return true;
}

}  // namespace

// The read result is dropped; a file that cannot be opened simply leaves the table as it was.
void ParseLanguageFile(const QString& path)
{
    ApplyLanguageFile(path);
}

// English defaults go in first, so any entry the chosen file leaves out keeps its English text. If
// the chosen file cannot be read, LanguageName itself is switched to English and English.lng is
// applied when present. With neither file, the table holds only the defaults.
void LoadLanguage()
{
    FillDefaultStrings();
    // A file that cannot be read counts as missing.
    if (ApplyLanguageFile(Files::Join(LanguageDir, LanguageName + QStringLiteral(".lng"))))
        return;
    LanguageName = QStringLiteral("English");
    const QString english = Files::Join(LanguageDir, QStringLiteral("English.lng"));
    if (Files::FileExists(english))
        ParseLanguageFile(english);
}

// Each line uses the exact " = " spacing that ParseLanguageText counts on, and the pilcrows keep
// blank entries intact: a single-blank entry is written as "¶ ¶" and reads back as one blank.
QByteArray WriteLanguageFile(const QStringList& table)
{
    QByteArray out;
    for (int i = 0; i < table.size(); ++i) {
        out += "STR" + QByteArray::number(i) + " = ";
        out += QString(kPilcrow + table[i] + kPilcrow).toUtf8();
        out += "\r\n";
    }
    return out;
}
