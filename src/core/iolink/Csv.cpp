#include "core/iolink/Csv.h"

#include <QStringDecoder>

#include <optional>
#include <utility>

namespace {

const QChar kQuote = QLatin1Char('"');

bool isBreakChar(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

// Length of the line break at `i`: CRLF counts as one break.
qsizetype breakAt(const QString& text, qsizetype i)
{
    if (text[i] == QLatin1Char('\n'))
        return 1;
    if (text[i] != QLatin1Char('\r'))
        return 0;
    return i + 1 < text.size() && text[i + 1] == QLatin1Char('\n') ? 2 : 1;
}

// The first ',' or ';' outside quotes on the first line that holds anything.
QChar detectSeparator(const QString& text)
{
    bool inQuotes = false;
    bool started = false;
    for (const QChar c : text) {
        if (c == kQuote) {
            inQuotes = !inQuotes;
        } else if (!inQuotes) {
            if (c == QLatin1Char(',') || c == QLatin1Char(';'))
                return c;
            if (isBreakChar(c)) {
                if (started)
                    break;
                continue;
            }
        }
        started = true;
    }
    return QLatin1Char(',');
}

bool validUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder works only when its result is turned into a string.
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

// The line of the first byte sequence that is not UTF-8, counting breaks as
// the reader does (no UTF-8 sequence holds a CR or LF byte).
int firstBadLine(QByteArrayView bytes)
{
    int line = 1;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= bytes.size(); ++i) {
        const bool end = i == bytes.size();
        if (!end && bytes[i] != '\n' && bytes[i] != '\r')
            continue;
        if (!validUtf8(bytes.sliced(start, i - start)))
            return line;
        if (end)
            break;
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        ++line;
        start = i + 1;
    }
    return line;
}

class Parser {
public:
    Parser(const QString& text, QChar separator) : m_text(text), m_sep(separator) { }

    // Fills `data` up to the end or the first fault.
    void run(CsvData& data)
    {
        const qsizetype n = m_text.size();
        while (m_pos < n) {
            CsvRecord record;
            record.line = m_line;
            for (;;) {
                QString field;
                if (!(m_pos < n && m_text[m_pos] == kQuote ? quoted(field, data) : plain(field, data)))
                    return;
                record.fields << field;
                if (m_pos < n && m_text[m_pos] == m_sep) {
                    ++m_pos;
                    continue;
                }
                break;
            }
            data.records << record;
            if (m_pos < n) {
                m_pos += breakAt(m_text, m_pos);
                ++m_line;
            }
        }
    }

private:
    bool fault(CsvData& data, CsvFault fault, int line)
    {
        data.fault = fault;
        data.faultLine = line;
        return false;
    }

    bool plain(QString& field, CsvData& data)
    {
        const qsizetype start = m_pos;
        for (; m_pos < m_text.size(); ++m_pos) {
            const QChar c = m_text[m_pos];
            if (c == m_sep || isBreakChar(c))
                break;
            if (c == kQuote)
                return fault(data, CsvFault::QuoteInPlainField, m_line);
        }
        field = m_text.mid(start, m_pos - start);
        return true;
    }

    bool quoted(QString& field, CsvData& data)
    {
        const int opened = m_line;
        const qsizetype n = m_text.size();
        ++m_pos;
        for (;;) {
            // Copy the run up to the next quote or line break in one go.
            qsizetype end = m_pos;
            while (end < n && m_text[end] != kQuote && !isBreakChar(m_text[end]))
                ++end;
            field += QStringView(m_text).sliced(m_pos, end - m_pos);
            m_pos = end;
            if (m_pos >= n)
                return fault(data, CsvFault::UnterminatedQuote, opened);
            if (m_text[m_pos] == kQuote) {
                if (m_pos + 1 < n && m_text[m_pos + 1] == kQuote) {
                    field += kQuote;
                    m_pos += 2;
                    continue;
                }
                ++m_pos;
                break;
            }
            const qsizetype br = breakAt(m_text, m_pos);
            field += QStringView(m_text).sliced(m_pos, br);
            m_pos += br;
            ++m_line;
        }
        if (m_pos < n && m_text[m_pos] != m_sep && !isBreakChar(m_text[m_pos]))
            return fault(data, CsvFault::TextAfterQuote, m_line);
        return true;
    }

    const QString& m_text;
    QChar m_sep;
    qsizetype m_pos = 0;
    int m_line = 1;
};

// U+FEFF, the byte-order mark once written as UTF-8.
constexpr QChar kByteOrderMark(0xFEFF);

bool needsQuotes(const QString& field)
{
    // Unquoted at the start of the file, it would be read as the mark.
    if (field.startsWith(kByteOrderMark))
        return true;
    for (const QChar c : field)
        if (c == QLatin1Char(',') || c == kQuote || isBreakChar(c))
            return true;
    return false;
}

}  // namespace

CsvData readCsv(const QByteArray& bytes)
{
    CsvData data;
    QByteArrayView body(bytes);
    if (body.startsWith("\xEF\xBB\xBF"))
        body = body.sliced(3);
    // One mark is taken away above; a second one belongs to the first field
    // (the decoder would otherwise drop it too).
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString text = decoder.decode(body);
    if (decoder.hasError()) {
        data.fault = CsvFault::NotUtf8;
        data.faultLine = firstBadLine(body);
        return data;
    }
    data.separator = detectSeparator(text);
    Parser(text, data.separator).run(data);
    return data;
}

QByteArray writeCsv(const QList<QStringList>& records)
{
    QString out;
    for (const QStringList& record : records) {
        for (qsizetype i = 0; i < record.size(); ++i) {
            if (i > 0)
                out += QLatin1Char(',');
            const QString& field = record[i];
            if (needsQuotes(field)) {
                QString doubled = field;
                doubled.replace(kQuote, QStringLiteral("\"\""));
                out += kQuote + doubled + kQuote;
            } else {
                out += field;
            }
        }
        out += QLatin1Char('\n');
    }
    return out.toUtf8();
}

namespace {

bool isTabTextEnd(const QString& text, qsizetype i)
{
    return i == text.size() || text[i] == QLatin1Char('\t') || isBreakChar(text[i]);
}

// The quoted cell that starts at `from` (on its quote): its text and the
// position behind the closing quote; none when it is not closed right
// before a tab, a line end or the end of the text.
std::optional<std::pair<QString, qsizetype>> quotedTabCell(const QString& text, qsizetype from)
{
    QString cell;
    for (qsizetype i = from + 1; i < text.size(); ++i) {
        if (text[i] != kQuote) {
            cell += text[i];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == kQuote) {
            cell += kQuote;
            ++i;
            continue;
        }
        if (isTabTextEnd(text, i + 1))
            return std::pair {cell, i + 1};
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

QList<QStringList> readTabText(const QString& text)
{
    QList<QStringList> lines;
    QStringList line;
    qsizetype i = 0;
    while (i < text.size()) {
        std::optional<std::pair<QString, qsizetype>> quoted;
        if (text[i] == kQuote)
            quoted = quotedTabCell(text, i);
        if (quoted) {
            line << quoted->first;
            i = quoted->second;
        } else {
            const qsizetype start = i;
            while (!isTabTextEnd(text, i))
                ++i;
            line << text.mid(start, i - start);
        }
        if (i == text.size())
            break;
        if (text[i] == QLatin1Char('\t')) {
            ++i;
            if (i == text.size())
                line << QString();
            continue;
        }
        i += breakAt(text, i);
        lines << line;
        line.clear();
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

QString writeTabText(const QList<QStringList>& lines)
{
    QStringList out;
    for (const QStringList& cells : lines) {
        QStringList written;
        for (const QString& cell : cells) {
            if (!cell.startsWith(kQuote) && !cell.contains(QLatin1Char('\t')) && !cell.contains(QLatin1Char('\n')) &&
                !cell.contains(QLatin1Char('\r'))) {
                written << cell;
                continue;
            }
            QString doubled = cell;
            doubled.replace(kQuote, QStringLiteral("\"\""));
            written << kQuote + doubled + kQuote;
        }
        out << written.join(QLatin1Char('\t'));
    }
    return out.join(QLatin1Char('\n'));
}
