#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <span>

// The string table: every text a user sees, by a fixed index.
inline constexpr int kStringTableSize = 5500;
extern QStringList StringTable;
extern int StringCount;

// Entry n of the table (a blank for an index outside it).
const QString& Str(int n);

// Empties the table and fills it with the 5500 English defaults.
void FillDefaultStrings();
// Applies the entry lines of a language file to the table. A file that
// cannot be read changes nothing.
void ParseLanguageFile(const QString& path);
// Applies the entry lines of language-file text already in memory.
void ParseLanguageText(const QByteArray& bytes);
// English defaults, then LANGUAGE/<LanguageName>.lng; falls back to English.
void LoadLanguage();

// Decodes a language file: byte-order mark for UTF-8 and UTF-16 (either
// byte order); without one UTF-8 when the bytes are valid UTF-8, otherwise
// Windows-1252.
QString DecodeLanguageBytes(const QByteArray& bytes);

// The whole table as a language file (UTF-8, one "STR<n> = ¶<text>¶" line
// per entry) that ParseLanguageFile reads back to the same table.
QByteArray WriteLanguageFile(const QStringList& table);

// The compiled-in English texts that are not a single blank.
struct EnglishEntry {
    int index;
    const char* text;  // UTF-8
};
std::span<const EnglishEntry> EnglishDefaults();
