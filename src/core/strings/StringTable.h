#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <span>

// The string table: every text a user sees, by a fixed index. Filled with
// the compiled-in English texts, then with the entries of a language file.
class StringTable {
public:
    static constexpr int kSize = 5500;

    // Entry n (a blank for an index outside the table).
    const QString& text(int n) const;
    // Sets entry n; an index outside the table changes nothing.
    void setText(int n, const QString& text);

    // Empties the table (no entry at all).
    void clear() { m_entries.clear(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    const QStringList& entries() const { return m_entries; }

    // Every entry a blank, then the English defaults.
    void fillDefaults();
    // Applies the entry lines of a language file; false, with nothing
    // changed, when the file cannot be read.
    bool applyFile(const QString& path);
    // Applies the entry lines of language-file text already in memory.
    void applyText(const QByteArray& bytes);
    // English defaults, then <languageDir>/<language>.lng. When that file
    // cannot be read, English.lng is applied instead and false returned.
    bool load(const QString& languageDir, const QString& language);

private:
    QStringList m_entries;
};

// Decodes a language file: byte-order mark for UTF-8 and UTF-16 (either
// byte order); without one UTF-8 when the bytes are valid UTF-8, otherwise
// Windows-1252.
QString decodeLanguageBytes(const QByteArray& bytes);

// The whole table as a language file (UTF-8, one "STR<n> = ¶<text>¶" line
// per entry) that StringTable::applyFile reads back to the same table.
QByteArray writeLanguageFile(const QStringList& entries);

// The compiled-in English texts that are not a single blank.
struct EnglishEntry {
    int index;
    const char* text;  // UTF-8
};
std::span<const EnglishEntry> englishDefaults();
