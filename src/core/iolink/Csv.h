#pragma once

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

// Comma-separated text as spreadsheets write it. Our own small reader and
// writer: Debian's only C CSV library is unmaintained since 2015 and
// callback-based, and we need the line of each record for the messages.
// Below them, the tab-separated text of the tables' clipboard.

// One record of the file and the 1-based physical line it starts on.
struct CsvRecord {
    int line = 0;
    QStringList fields;
};

// Why a file could not be read.
enum class CsvFault {
    None,
    NotUtf8,            // a byte sequence that is not UTF-8
    QuoteInPlainField,  // '"' inside a field that does not start with one
    TextAfterQuote,     // anything but a separator or a line end after the closing quote
    UnterminatedQuote,  // the file ends inside a quoted field
};

struct CsvData {
    QChar separator = QLatin1Char(',');
    QList<CsvRecord> records;
    CsvFault fault = CsvFault::None;
    int faultLine = 0;  // where the fault lies (the opening line for an unterminated field)
};

// Reads UTF-8 text, with or without a byte-order mark. The separator is the
// first ',' or ';' outside quotes on the first line (',' when there is
// none). Line ends are CRLF, LF or a lone CR; an empty line is a record of
// one empty field; a last line needs no line end. Fields keep their text as
// typed (no trimming); quoted fields may hold separators, doubled quotes and
// line breaks. On a fault the records read before it are kept.
CsvData readCsv(const QByteArray& bytes);

// UTF-8 without a byte-order mark, ',' between fields, LF after every
// record (LF: what our own files use, and every spreadsheet reads it). A
// field is quoted only when it holds ',', '"', CR or LF.
QByteArray writeCsv(const QList<QStringList>& records);

// Tab-separated text as spreadsheets put blocks of cells on the clipboard.
// Lines end with LF, CR-LF or a lone CR; a trailing line end closes the last
// line (one empty cell copied from a spreadsheet is a line end alone). A cell
// that starts with a quote is read as a quoted cell (tabs, line ends and
// doubled quotes inside) when it is closed right before a tab, a line end or
// the end; otherwise it is plain text, quotes and all. Any text is accepted.
QList<QStringList> readTabText(const QString& text);

// The cells back as tab-separated text, lines joined by LF with none after
// the last. A cell holding a tab, a line end or a leading quote is quoted
// ("a""b"), so that readTabText gives it back whole.
QString writeTabText(const QList<QStringList>& lines);
