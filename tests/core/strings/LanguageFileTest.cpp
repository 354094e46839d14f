// Language files: the line grammar, the encodings, line ends, the choice of
// file, and the writer that must read back to the same table.
#include "core/Conversions.h"
#include "core/strings/StringTable.h"
#include "support/TempExeDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cctype>
#include <string>

namespace {

// Turns a UTF-8 literal into a QString, so expected texts with non-ASCII characters can be given
// as escaped bytes.
QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Fixture giving each test a context whose string table holds the compiled English defaults, plus
// a copy of them to compare against.
class LanguageFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.ctx().strings.fillDefaults();
        // Copied right after fillDefaults and before any test step, so english_ is the untouched
        // reference for the checks.
        english_ = dir.ctx().strings.entries();
    }

    // Every entry but `index` still holds its English default.
    void expectOnlyChanged(int index) const
    {
        const QStringList& entries = dir.ctx().strings.entries();
        // The size check comes first, so a table that grew or shrank fails here instead of
        // indexing past english_.
        ASSERT_EQ(entries.size(), english_.size());
        // Passing -1 compares every entry, since no index equals it.
        for (int i = 0; i < entries.size(); ++i)
            if (i != index) {
                EXPECT_EQ(entries[i], english_[i]) << "index " << i;
            }
    }

    // Each test builds its own directory and context, so no table state carries over between
    // tests.
    TempExeDir dir;
    QStringList english_;
};

// ---------------------------------------------------------------------------
// One line at a time
// ---------------------------------------------------------------------------

struct LineCase {
    const char* name;
    const char* line;  // UTF-8
    int index;         // -1: the line changes nothing
    const char* text;  // UTF-8, the entry's text afterwards
};

// Each row is applied as one line ended by CR LF. Rows with index -1 must leave the whole table
// English, and the others change only their one entry. Literals are split after a quote escape
// wherever a letter follows, because a C++ hex escape would otherwise swallow the following
// hex-digit letters.
const LineCase kLines[] = {
    {"first entry", "STR0 = Anfang", 0, "Anfang"},
    {"last entry", "STR5499 = Ende", 5499, "Ende"},
    {"index past the table", "STR5500 = text", -1, nullptr},
    {"negative index", "STR-1 = text", -1, nullptr},
    {"empty quotes give an empty text", "STR9 = \xC2\xB6\xC2\xB6", 9, ""},
    {"nothing after the equals sign", "STR9 =", -1, nullptr},
    {"only blanks after the equals sign", "STR9 =   \t ", -1, nullptr},
    {"quotes keep the final blank",
     "STR11 = \xC2\xB6"
     "Configuration : \xC2\xB6",
     11, "Configuration : "},
    {"without quotes the final blank is lost", "STR11 = Configuration : ", 11, "Configuration :"},
    {"quoted equals sign",
     "STR3222 = \xC2\xB6"
     "A = \xC2\xB6",
     3222, "A = "},
    {"equals sign in the text", "STR18 = a = b", 18, "a = b"},
    {"quote and comment", "STR9 = \xC2\xB6None Configuration Opened \xC2\xB6 /#/ shown when no project is open", 9,
     "None Configuration Opened "},
    {"comment after a plain text", "STR18 = Fehler! /#/ message", 18, "Fehler!"},
    {"comment only", "STR18 = /#/ nothing", -1, nullptr},
    {"comment right after the equals sign", "STR18 =/#/", -1, nullptr},
    {"text after a closing quote is dropped",
     "STR18 = \xC2\xB6"
     "ab\xC2\xB6"
     "cd",
     18, "ab"},
    {"a quote inside a plain text ends it",
     "STR18 = ab\xC2\xB6"
     "cd",
     18, "ab"},
    {"lower-case str", "str18 = text", -1, nullptr},
    {"mixed-case Str", "Str18 = text", -1, nullptr},
    {"without the blank the index loses its last digit", "STR12=text", 1, "text"},
    {"without the blank a one-digit index is empty", "STR9=text", -1, nullptr},
    {"no equals sign", "STR18 text", -1, nullptr},
    {"no index", "STR = text", -1, nullptr},
    {"letters in the index", "STRx = text", -1, nullptr},
    {"hexadecimal index", "STR$A = text", -1, nullptr},
    {"hexadecimal index with 0x", "STR0x5 = text", -1, nullptr},
    {"blanks around the index", "STR 18  = text", 18, "text"},
    {"blanks and control characters around the line", " \t STR18 = text\t ", 18, "text"},
    {"title line", "[English]", -1, nullptr},
    {"comment line", "/#/ STR18 = text", -1, nullptr},
    {"non-ASCII text", "STR18 = Fehler! Projekt ung\xC3\xBCltig \xE2\x82\xAC", 18,
     "Fehler! Projekt ung\xC3\xBCltig \xE2\x82\xAC"},
};

// Parameterised form of the fixture, so each line case runs on a fresh default table.
class LanguageLine : public LanguageFile, public ::testing::WithParamInterface<LineCase> { };

TEST_P(LanguageLine, AppliesAsTheGrammarSays)
{
    const LineCase& c = GetParam();
    // The CR LF is appended so every case is a complete line, as it would be inside a file.
    dir.ctx().strings.applyText(QByteArray(c.line) + "\r\n");
    if (c.index >= 0) {
        EXPECT_EQ(dir.ctx().strings.text(c.index).toUtf8(), QByteArray(c.text));
    }
    // Runs for every case. For index -1 it becomes a check that nothing changed at all.
    expectOnlyChanged(c.index);
}

INSTANTIATE_TEST_SUITE_P(Lines, LanguageLine, ::testing::ValuesIn(kLines),
                         [](const ::testing::TestParamInfo<LineCase>& param) {
                             // GoogleTest allows only letters, digits and underscores in parameter
                             // names, so every other character of the case name becomes an
                             // underscore.
                             std::string n;
                             // The cast keeps bytes above 127 from reaching isalnum as negative
                             // values, which it does not accept.
                             for (const char* p = param.param.name; *p; ++p)
                                 n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return n;
                         });

// Lines are applied in order and each overwrites its entry, so the last line for an index decides
// the text.
TEST_F(LanguageFile, LaterLineForTheSameIndexWins)
{
    dir.ctx().strings.applyText("STR0 = Erste\r\nSTR0 = Zweite\r\n");
    EXPECT_EQ(dir.ctx().text(0), QStringLiteral("Zweite"));
    expectOnlyChanged(0);
}

TEST_F(LanguageFile, BadLinesDoNotStopTheReading)
{
    // A title line, out-of-range and missing indexes, an empty value and an empty line are each
    // skipped without ending the pass, so STR18 on the last line still applies.
    dir.ctx().strings.applyText("Deutsch\n"
                                "STR-1 = x\n"
                                "STR5500 = x\n"
                                "STR = x\n"
                                "STR9 =\n"
                                "\n"
                                "STR18 = Fehler\n");
    EXPECT_EQ(dir.ctx().text(18), QStringLiteral("Fehler"));
    expectOnlyChanged(18);
}

TEST_F(LanguageFile, EmptyQuotesThenNothingKeepsTheEmptyText)
{
    // "STR9 =" leaves the entry as the earlier line set it.
    dir.ctx().strings.applyText("STR9 = \xC2\xB6\xC2\xB6\nSTR9 =\n");
    // QString() compares equal to an empty string, so this matches the empty text the quotes
    // produced.
    EXPECT_EQ(dir.ctx().text(9), QString());
}

TEST_F(LanguageFile, IgnoredBeforeTheTableIsFilled)
{
    // After clear the table has no entries, and applying a line does not add one. The table must
    // be filled before any text is applied.
    dir.ctx().strings.clear();
    dir.ctx().strings.applyText("STR0 = Anfang\n");
    EXPECT_TRUE(dir.ctx().strings.isEmpty());
}

// ---------------------------------------------------------------------------
// Line ends and encodings
// ---------------------------------------------------------------------------

TEST_F(LanguageFile, AllLineEndsSeparateLines)
{
    // The same three lines with each kind of line end. A lone CR must end a line too, and runs of
    // empty lines must be skipped. Entry 9 is quoted, so its trailing blank shows the line end is
    // not taken into the text.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"LF", "STR0 = A\nSTR9 = \xC2\xB6"
               "B \xC2\xB6\nSTR18 = C\n"},
        {"CRLF", "STR0 = A\r\nSTR9 = \xC2\xB6"
                 "B \xC2\xB6\r\nSTR18 = C\r\n"},
        {"CR", "STR0 = A\rSTR9 = \xC2\xB6"
               "B \xC2\xB6\rSTR18 = C\r"},
        {"mixed, no final line end", "STR0 = A\r\nSTR9 = \xC2\xB6"
                                     "B \xC2\xB6\rSTR18 = C"},
        {"blank lines between", "\r\n\r\nSTR0 = A\n\n\rSTR9 = \xC2\xB6"
                                "B \xC2\xB6\r\n\r\nSTR18 = C\n\n"},
    };
    for (const auto& c : cases) {
        // Refilling before each case wipes what the previous case set, so every case starts from
        // English.
        dir.ctx().strings.fillDefaults();
        dir.ctx().strings.applyText(c.bytes);
        EXPECT_EQ(dir.ctx().text(0), QStringLiteral("A")) << c.name;
        EXPECT_EQ(dir.ctx().text(9), QStringLiteral("B ")) << c.name;
        EXPECT_EQ(dir.ctx().text(18), QStringLiteral("C")) << c.name;
        // Entry 10 lies between the changed entries and must keep its English text.
        EXPECT_EQ(dir.ctx().text(10), english_[10]) << c.name;
    }
}

// Builds UTF-16 bytes behind a byte order mark, writing each 16-bit unit high byte first for
// big-endian and low byte first otherwise. For example, 'a' becomes 00 61 or 61 00. QString
// iterates by UTF-16 code units, so characters above the BMP would come out as surrogate pairs.
QByteArray utf16(const QString& s, bool bigEndian)
{
    QByteArray out = bigEndian ? QByteArray("\xFE\xFF", 2) : QByteArray("\xFF\xFE", 2);
    for (QChar ch : s) {
        const char hi = static_cast<char>(ch.unicode() >> 8);
        const char lo = static_cast<char>(ch.unicode() & 0xFF);
        if (bigEndian) {
            out += hi;
            out += lo;
        } else {
            out += lo;
            out += hi;
        }
    }
    return out;
}

TEST_F(LanguageFile, EncodingsGiveTheSameTexts)
{
    // The reference lines hold a title line, a euro sign, a quoted value followed by a comment,
    // and an accented letter, covering the parts of the grammar an encoding could disturb.
    const QString text = U("Italiano\r\n"
                           "STR0 = Inizio \xE2\x82\xAC\r\n"
                           "STR9 = \xC2\xB6Nessuna configurazione aperta \xC2\xB6 /#/ nota\r\n"
                           "STR18 = Errore! Progetto non valido (\xC3\xA8)\r\n");
    // The same lines with each non-ASCII character, the quote marks included, stored as a single
    // byte. Only the single-byte fallback can read this buffer correctly.
    QByteArray ansi("Italiano\r\n"
                    "STR0 = Inizio \x80\r\n"
                    "STR9 = \xB6Nessuna configurazione aperta \xB6 /#/ nota\r\n"
                    "STR18 = Errore! Progetto non valido (\xE8)\r\n");
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"UTF-8 with BOM", QByteArray("\xEF\xBB\xBF") + text.toUtf8()},
        {"UTF-8 without BOM", text.toUtf8()},
        {"UTF-16 LE with BOM", utf16(text, false)},
        {"UTF-16 BE with BOM", utf16(text, true)},
        {"Windows-1252", ansi},
    };
    for (const auto& c : cases) {
        dir.ctx().strings.fillDefaults();
        dir.ctx().strings.applyText(c.bytes);
        EXPECT_EQ(dir.ctx().text(0), U("Inizio \xE2\x82\xAC")) << c.name;
        EXPECT_EQ(dir.ctx().text(9), U("Nessuna configurazione aperta ")) << c.name;
        EXPECT_EQ(dir.ctx().text(18), U("Errore! Progetto non valido (\xC3\xA8)")) << c.name;
        EXPECT_EQ(dir.ctx().text(10), english_[10]) << c.name;
    }
}

// With no byte order mark, valid UTF-8 is taken as UTF-8. The fallback is chosen for the whole
// buffer: in the fifth check the three bytes after a would form one valid UTF-8 sequence, but the
// final byte can never occur in UTF-8, so every byte is mapped on its own.
TEST(LanguageDecoding, ByteOrderMarksAndFallback)
{
    EXPECT_EQ(decodeLanguageBytes(QByteArray("\xEF\xBB\xBF"
                                             "a\xC3\xA8")),
              U("a\xC3\xA8"));
    // The length is passed explicitly because the data holds zero bytes, which would otherwise end
    // the literal at the first one.
    EXPECT_EQ(decodeLanguageBytes(QByteArray("\xFF\xFE"
                                             "a\0\xE8\0",
                                             6)),
              U("a\xC3\xA8"));
    EXPECT_EQ(decodeLanguageBytes(QByteArray("\xFE\xFF\0a\0\xE8", 6)), U("a\xC3\xA8"));
    EXPECT_EQ(decodeLanguageBytes(QByteArray("a\xC3\xA8")), U("a\xC3\xA8"));
    // Not UTF-8: every byte is one Windows-1252 character.
    EXPECT_EQ(decodeLanguageBytes(QByteArray("a\xE8\x80\x9F\xFF")), U("a\xC3\xA8\xE2\x82\xAC\xC5\xB8\xC3\xBF"));
    // An empty buffer decodes to an empty string.
    EXPECT_EQ(decodeLanguageBytes(QByteArray()), QString());
}

// ---------------------------------------------------------------------------
// Choosing the file
// ---------------------------------------------------------------------------

class LoadLanguageTest : public LanguageFile {
protected:
    // A second directory serves as the program directory, and setExeDir derives the language
    // folder from it. The folder is created so each test starts with it present and empty.
    void SetUp() override
    {
        LanguageFile::SetUp();
        dir.ctx().setExeDir(exe_.path());
        ASSERT_TRUE(QDir().mkpath(dir.ctx().folders.language));
    }
    void write(const QString& name, const QByteArray& bytes) const
    {
        // Files are placed in the LANGUAGE subfolder of exe_, which is where loadLanguage finds
        // them in these tests.
        exe_.write(QStringLiteral("LANGUAGE/") + name, bytes);
    }

    TempExeDir exe_;
};

// Entry 0 is changed first, so matching english_ afterwards shows that loadLanguage refills the
// defaults. With no file found, the language option is reset to English.
TEST_F(LoadLanguageTest, EmptyFolderGivesCompiledEnglish)
{
    dir.ctx().options.language = QStringLiteral("Deutsch");
    dir.ctx().strings.setText(0, QStringLiteral("Anfang"));
    dir.ctx().loadLanguage();
    EXPECT_EQ(dir.ctx().options.language, QStringLiteral("English"));
    EXPECT_EQ(dir.ctx().strings.entries(), english_);
}

TEST_F(LoadLanguageTest, MissingFolderGivesCompiledEnglish)
{
    // Points the folder at a path that was never created. Loading must fall back just as it does
    // with an empty folder.
    dir.ctx().folders.language = exe_.file(QStringLiteral("NOWHERE"));
    dir.ctx().options.language = QStringLiteral("Deutsch");
    dir.ctx().loadLanguage();
    EXPECT_EQ(dir.ctx().options.language, QStringLiteral("English"));
    EXPECT_EQ(dir.ctx().strings.entries(), english_);
}

TEST_F(LoadLanguageTest, MissingLanguageFallsBackToEnglishFile)
{
    // When the requested file is missing, English.lng is applied over the defaults and the option
    // becomes English.
    write(QStringLiteral("English.lng"), "STR18 = Error! No valid project\r\n");
    dir.ctx().options.language = QStringLiteral("Deutsch");
    dir.ctx().loadLanguage();
    EXPECT_EQ(dir.ctx().options.language, QStringLiteral("English"));
    EXPECT_EQ(dir.ctx().text(18), QStringLiteral("Error! No valid project"));
    expectOnlyChanged(18);
}

TEST_F(LoadLanguageTest, NamedFileIsReadAndNameKept)
{
    write(QStringLiteral("English.lng"), "STR0 = from English.lng\r\n");
    // English.lng exists too, but it is not applied when the named file is found. Entry 0 keeps
    // its compiled text, which expectOnlyChanged(18) checks.
    write(QStringLiteral("Deutsch.lng"), "Deutsch\r\nSTR18 = Fehler! Projekt nicht g\xC3\xBCltig\r\n");
    dir.ctx().options.language = QStringLiteral("Deutsch");
    dir.ctx().loadLanguage();
    EXPECT_EQ(dir.ctx().options.language, QStringLiteral("Deutsch"));
    EXPECT_EQ(dir.ctx().text(18), U("Fehler! Projekt nicht g\xC3\xBCltig"));
    expectOnlyChanged(18);
}

TEST_F(LoadLanguageTest, SwitchingShowsEnglishForEntriesTheNewFileLacks)
{
    // Deutsch.lng has no entry 0, so after switching, entry 0 must show the compiled English again
    // rather than the Italian text from the earlier load.
    write(QStringLiteral("Italiano.lng"), "STR0 = Inizio\r\nSTR18 = Errore\r\n");
    write(QStringLiteral("Deutsch.lng"), "STR18 = Fehler\r\n");
    dir.ctx().options.language = QStringLiteral("Italiano");
    dir.ctx().loadLanguage();
    ASSERT_EQ(dir.ctx().text(0), QStringLiteral("Inizio"));
    dir.ctx().options.language = QStringLiteral("Deutsch");
    dir.ctx().loadLanguage();
    EXPECT_EQ(dir.ctx().text(0), QStringLiteral("Begin"));
    EXPECT_EQ(dir.ctx().text(18), QStringLiteral("Fehler"));
    expectOnlyChanged(18);
}

TEST_F(LoadLanguageTest, FolderNamedLikeTheFileCountsAsMissing)
{
    // A directory carrying the file's name is not taken as the language file, and the result is
    // the same as having no file at all.
    ASSERT_TRUE(QDir(dir.ctx().folders.language).mkdir(QStringLiteral("Deutsch.lng")));
    dir.ctx().options.language = QStringLiteral("Deutsch");
    dir.ctx().loadLanguage();
    EXPECT_EQ(dir.ctx().options.language, QStringLiteral("English"));
    EXPECT_EQ(dir.ctx().strings.entries(), english_);
}

TEST_F(LoadLanguageTest, MissingPathChangesNothing)
{
    dir.ctx().strings.setText(0, QStringLiteral("Anfang"));
    // applyFile on a path that does not exist leaves the table as it is, unlike loadLanguage,
    // which resets it to English.
    dir.ctx().strings.applyFile(QDir(dir.ctx().folders.language).filePath(QStringLiteral("none.lng")));
    EXPECT_EQ(dir.ctx().text(0), QStringLiteral("Anfang"));
}

// ---------------------------------------------------------------------------
// Writing a table
// ---------------------------------------------------------------------------

TEST_F(LanguageFile, WrittenFileStartsWithQuotedEntries)
{
    // Every entry is written quoted, with CR LF after it and no title line, so the number of CR LF
    // pairs equals the table size. Entry 5499, which has no default text, comes out as a quoted
    // blank.
    const QByteArray bytes = writeLanguageFile(dir.ctx().strings.entries());
    EXPECT_TRUE(bytes.startsWith("STR0 = \xC2\xB6"
                                 "Begin\xC2\xB6\r\n"
                                 "STR1 = \xC2\xB6"
                                 "Step 1\xC2\xB6\r\n"));
    EXPECT_TRUE(bytes.contains("\r\nSTR9 = \xC2\xB6None Configuration Opened \xC2\xB6\r\n"));
    EXPECT_TRUE(bytes.endsWith("\r\nSTR5499 = \xC2\xB6 \xC2\xB6\r\n"));
    EXPECT_EQ(bytes.count("\r\n"), StringTable::kSize);
}

TEST_F(LanguageFile, WrittenTableReadsBackToTheSameTable)
{
    // The entries stress the writer: texts that unquoted reading would trim or reject, equals
    // signs, characters that no single-byte encoding holds, and a text that looks like a line of
    // its own.
    QStringList table = english_;
    table[0] = QString();              // empty
    table[1] = QStringLiteral("   ");  // only blanks
    table[2] = QStringLiteral("  both ends  ");
    table[3] = QStringLiteral("A = B =");                       // equals signs
    table[4] = U("Fehler \xE2\x82\xAC \xC3\xA8 \xE4\xB8\xAD");  // outside Latin-1
    table[5] = QStringLiteral("\ttab\t");                       // control characters at the ends
    // If this text were not kept inside its quotes, reading it back would set entry 1.
    table[5498] = QStringLiteral("STR1 = not a line");

    const QByteArray bytes = writeLanguageFile(table);
    // Start from a table that differs everywhere.
    for (int i = 0; i < StringTable::kSize; ++i)
        dir.ctx().strings.setText(i, QStringLiteral("stale"));
    dir.ctx().strings.applyText(bytes);
    // Every entry was stale before, so equality shows that each one was set from the file.
    EXPECT_EQ(dir.ctx().strings.entries(), table);

    // And through the decoder of every encoding a file can have.
    for (int i = 0; i < StringTable::kSize; ++i)
        dir.ctx().strings.setText(i, QStringLiteral("stale"));
    // With a UTF-8 BOM in front, the decoder must give the same table. Entry 4 holds characters
    // that only a Unicode encoding can carry.
    dir.ctx().strings.applyText(QByteArray("\xEF\xBB\xBF") + bytes);
    EXPECT_EQ(dir.ctx().strings.entries(), table);
}

}  // namespace
