/*
 * Tests the CSV reader and writer and the reader and writer for tab-separated text in the form
 * spreadsheets write. readCsv takes raw bytes and skips one leading byte order mark. It picks the
 * separator and returns each record with the line it starts on, or else a fault kind and its line.
 * writeCsv quotes only fields that need it. Round-trip tests feed writer output back into the
 * reader, so both sides must keep the same quoting rules.
 */
#include "core/iolink/Csv.h"

#include "support/QtPrint.h"

#include <gtest/gtest.h>

namespace {

// line is the 1-based line where the record begins. A quoted line break makes a record span lines,
// so the next record's line can jump, as from 3 to 5.
struct Record {
    int line;
    QStringList fields;
};

// ASSERT on the count stops the test before indexing past the shorter list.
void expectRecords(const CsvData& data, const QList<Record>& expected)
{
    ASSERT_EQ(data.records.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(data.records[i].line, expected[i].line);
        EXPECT_EQ(data.records[i].fields, expected[i].fields);
    }
}

TEST(CsvReader, ReadsRecordsWithTheirLines)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        char separator;
        QList<Record> records;
    };
    // An empty line is a record of one empty field, and a final line end adds no record. CR, LF
    // and CRLF each end one line. The separator is the first one found outside quotes on the first
    // line that holds anything, and is a comma when there is none. Blanks and decimal commas stay
    // as typed.
    const Case cases[] = {
        {"LF, last line without a line end", "a,b\nc,d", ',', {{1, {"a", "b"}}, {2, {"c", "d"}}}},
        {"semicolon, BOM and CRLF",
         "\xEF\xBB\xBFName;Length\r\nIn\xC3\xA4;8\r\n",
         ';',
         {{1, {"Name", "Length"}}, {2, {QString::fromUtf8("In\xC3\xA4"), "8"}}}},
        {"quoted separators, doubled quotes and line breaks",
         "h1,h2\n\"a,b\",\"say \"\"hi\"\"\"\n\"two\r\nlines\",x\n\"\",\"\"\"\"\nlast,",
         ',',
         {{1, {"h1", "h2"}},
          {2, {"a,b", "say \"hi\""}},
          {3, {"two\r\nlines", "x"}},
          {5, {"", "\""}},
          {6, {"last", ""}}}},
        {"empty lines and empty fields", "a,,\n\n,b\n", ',', {{1, {"a", "", ""}}, {2, {""}}, {3, {"", "b"}}}},
        {"decimal commas and blanks kept as typed", "x;y\n0,5; 1 \n", ';', {{1, {"x", "y"}}, {2, {"0,5", " 1 "}}}},
        {"the separator is the first one outside quotes", "\"a;b\",c;d\n", ',', {{1, {"a;b", "c;d"}}}},
        {"the separator comes from the first line that holds anything",
         "\r\n\r\na;b\n",
         ';',
         {{1, {""}}, {2, {""}}, {3, {"a", "b"}}}},
        {"a lone CR ends a line", "a\rb\r", ',', {{1, {"a"}}, {2, {"b"}}}},
        {"nothing at all", "", ',', {}},
        {"a BOM alone", "\xEF\xBB\xBF", ',', {}},
        // Only the first mark is the file's; a second one is text.
        {"a second BOM belongs to the first field",
         "\xEF\xBB\xBF\xEF\xBB\xBF"
         "a,b\n",
         ',',
         {{1, {QString(QChar(0xFEFF)) + QLatin1Char('a'), "b"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CsvData data = readCsv(c.bytes);
        EXPECT_EQ(data.fault, CsvFault::None);
        EXPECT_EQ(data.separator, QLatin1Char(c.separator));
        expectRecords(data, c.records);
    }
}

TEST(CsvReader, NamesTheLineOfMalformedInput)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        CsvFault fault;
        int line;
    };
    // An unterminated quote reports the line where the field opened, and text after a closing
    // quote reports the line of that quote. Invalid UTF-8 reports the line holding the bad bytes,
    // with CRLF counting as one line end. A blank before an opening quote makes the field plain,
    // so its quote is a fault.
    const Case cases[] = {
        {"unterminated quote: the line where the field opens", "a\nb\n\"open,\nstill\nopen",
         CsvFault::UnterminatedQuote, 3},
        {"a quote inside a plain field", "a,b\nc,d\"e\n", CsvFault::QuoteInPlainField, 2},
        {"a blank before the opening quote", "a,b\n \"c\",d\n", CsvFault::QuoteInPlainField, 2},
        {"text after the closing quote", "a\n\"x\"y,z\n", CsvFault::TextAfterQuote, 2},
        {"text after a closing quote on the field's second line", "a\n\"x\ny\"z\n", CsvFault::TextAfterQuote, 3},
        {"bytes that are not UTF-8", "ok\r\nfine\r\nGr\xFC\xDF\n", CsvFault::NotUtf8, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CsvData data = readCsv(c.bytes);
        EXPECT_EQ(data.fault, c.fault);
        EXPECT_EQ(data.faultLine, c.line);
    }
}

TEST(CsvWriter, QuotesOnlyWhatNeedsIt)
{
    // Fields holding a comma, a quote, LF or CR are quoted with inner quotes doubled; semicolons,
    // blanks and non-ASCII text are not. Each record ends with LF, so a record of one empty field
    // is a bare line end.
    const QList<QStringList> records = {
        {"plain", "semi;colon", " blanks ", "0.5", ""},
        {"a,b", "say \"hi\"", "two\nlines", "cr\rhere", QString::fromUtf8("\xC3\xA4")},
        {""},
    };
    EXPECT_EQ(writeCsv(records), QByteArray("plain,semi;colon, blanks ,0.5,\n"
                                            "\"a,b\",\"say \"\"hi\"\"\",\"two\nlines\",\"cr\rhere\",\xC3\xA4\n"
                                            "\n"));
}

TEST(CsvWriter, WhatItWritesReadsBackUnchanged)
{
    const QList<QStringList> records = {
        {"h1", "h2", "h3"},
        {"\"", "\"\"", ",\r\n,"},
        {"", "", ""},
        {" x ", "\r", "\n\n"},
    };
    const CsvData data = readCsv(writeCsv(records));
    ASSERT_EQ(data.fault, CsvFault::None);
    expectRecords(data, {{1, records[0]}, {2, records[1]}, {4, records[2]}, {5, records[3]}});

    // A field that starts with U+FEFF is quoted: first in the file its
    // bytes would otherwise be taken for the byte-order mark.
    const QString marked = QString(QChar(0xFEFF)) + QStringLiteral("x");
    EXPECT_EQ(writeCsv({{marked, "y"}}), QByteArray("\"\xEF\xBB\xBFx\",y\n"));
    expectRecords(readCsv(writeCsv({{marked, "y"}})), {{1, {marked, "y"}}});
}

// A cell is quoted only when its closing quote is followed by a tab, a line end or the end of
// text. A trailing tab adds an empty cell. Empty text gives no lines, while a lone line end gives
// one empty cell.
TEST(TabText, ReadAsSpreadsheetsWriteIt)
{
    struct Case {
        const char* text;
        QList<QStringList> lines;
    };
    const Case cases[] = {
        {"", {}},
        {"\n", {{""}}},
        {"a\tb\r\nc\r\n", {{"a", "b"}, {"c"}}},
        {"a\rb\n\nc", {{"a"}, {"b"}, {""}, {"c"}}},
        {"a\t", {{"a", ""}}},
        {"\"x\ty\"\t\"\"\"q\"\"\"\n", {{"x\ty", "\"q\""}}},
        {"\"\"\tz", {{"", "z"}}},
        // Not closed before a tab or a line end: plain text, quotes and all.
        {"\"5\" pipe\tb", {{"\"5\" pipe", "b"}}},
        {"\"open\tb", {{"\"open", "b"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readTabText(QString::fromUtf8(c.text)), c.lines) << c.text;
}

TEST(TabText, WhatItWritesReadsBackUnchanged)
{
    const QList<QStringList> lines = {
        {"plain", "", "tab\there", "\"leading quote", "inner \" quote"},
        {"two\nlines", "cr\r", "\"\"", ""},
        {""},
    };
    // Cells with a tab, a line break or a leading quote are quoted with inner quotes doubled; a
    // quote further inside stays plain.
    EXPECT_EQ(writeTabText(lines), QStringLiteral("plain\t\t\"tab\there\"\t\"\"\"leading quote\"\tinner \" quote\n"
                                                  "\"two\nlines\"\t\"cr\r\"\t\"\"\"\"\"\"\t\n"));
    // The last line of one empty cell is written as nothing at all, which
    // reads back as no line: a spreadsheet writes that cell as a line end.
    EXPECT_EQ(readTabText(writeTabText(lines)), lines.mid(0, 2));
}

}  // namespace
