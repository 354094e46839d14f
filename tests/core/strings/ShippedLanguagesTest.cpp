// The language files shipped with the program: every entry line reads back,
// the English template matches the compiled-in table, and the translations
// cover every text the windows of this model show.
#include "core/Conversions.h"
#include "core/strings/StringTable.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <map>

namespace {

const QString kSourceDir = QStringLiteral(KELVAN_SOURCE_DIR "/resources/lang");
const QString kBuiltDir = QStringLiteral(KELVAN_BIN_DIR "/LANGUAGE");
const QChar kPilcrow(0x00B6);

QByteArray readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// What one file sets, entry by entry, as ParseLanguageFile applies it.
std::map<int, QString> entriesOf(const QString& path)
{
    StringTable table;
    table.fillDefaults();
    const QString unset = QStringLiteral("\x01unset");
    for (int i = 0; i < StringTable::kSize; ++i)
        table.setText(i, unset);
    table.applyFile(path);
    std::map<int, QString> out;
    for (int i = 0; i < StringTable::kSize; ++i)
        if (table.text(i) != unset)
            out[i] = table.text(i);
    return out;
}

class ShippedLanguage : public ::testing::TestWithParam<const char*> {
protected:
    QString path() const { return kSourceDir + QLatin1Char('/') + QLatin1String(GetParam()) + QStringLiteral(".lng"); }
};

// Each entry line, read alone, sets exactly the entry its own index names, to
// the text between its marks; no line is skipped, none lands elsewhere.
TEST_P(ShippedLanguage, EveryEntryLineReadsBackToItsOwnIndex)
{
    const QByteArray bytes = readFile(path());
    ASSERT_FALSE(bytes.isEmpty()) << path().toStdString();
    const QStringList lines = decodeLanguageBytes(bytes).split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    static const QRegularExpression entry(QStringLiteral("^STR(\\d+) = \u00B6([^\u00B6]*)\u00B6$"));
    static const QRegularExpression lookalike(QStringLiteral("^\\s*s\\s*t\\s*r"),
                                              QRegularExpression::CaseInsensitiveOption);
    StringTable table;
    table.fillDefaults();  // sets the bound of the indexes
    int entries = 0;
    for (int n = 0; n < lines.size(); ++n) {
        const QString& line = lines[n];
        const QRegularExpressionMatch m = entry.match(line);
        if (!m.hasMatch()) {
            // Titles and remarks only: nothing that was meant as an entry.
            EXPECT_FALSE(lookalike.match(line).hasMatch())
                << GetParam() << " line " << n + 1 << ": " << line.toStdString();
            continue;
        }
        ++entries;
        const int index = m.captured(1).toInt();
        for (int i = 0; i < StringTable::kSize; ++i)
            table.setText(i, QStringLiteral("\x01"));
        table.applyText(line.toUtf8());
        int changed = 0;
        for (int i = 0; i < StringTable::kSize; ++i)
            if (table.text(i) != QStringLiteral("\x01")) {
                ++changed;
                EXPECT_EQ(i, index) << GetParam() << " line " << n + 1;
            }
        EXPECT_EQ(changed, 1) << GetParam() << " line " << n + 1 << " was skipped: " << line.toStdString();
        EXPECT_EQ(table.text(index), m.captured(2)) << GetParam() << " line " << n + 1;
    }
    EXPECT_GT(entries, 0);
}

INSTANTIATE_TEST_SUITE_P(Files, ShippedLanguage, ::testing::Values("English", "Italian", "German"),
                         [](const ::testing::TestParamInfo<const char*>& i) { return std::string(i.param); });

TEST(ShippedEnglish, IsTheTemplateOfTheCompiledInTable)
{
    StringTable table;
    table.fillDefaults();
    EXPECT_EQ(readFile(kSourceDir + QStringLiteral("/English.lng")), writeLanguageFile(table.entries()))
        << "regenerate resources/lang/English.lng with: kelvan-cli strings";
}

class ShippedTranslation : public ShippedLanguage { };

// Every text that English does not leave blank has its translation; texts the
// program joins with values keep the blanks on the joined side, and format
// texts keep their placeholders.
TEST_P(ShippedTranslation, SetsEveryEntryTheWindowsShow)
{
    const std::map<int, QString> set = entriesOf(path());
    StringTable table;
    table.fillDefaults();
    const QStringList english = table.entries();
    static const QRegularExpression placeholder(QStringLiteral("%d"));
    for (int i = 0; i < english.size(); ++i) {
        const QString& en = english[i];
        const auto it = set.find(i);
        if (en == QStringLiteral(" ")) {
            EXPECT_EQ(it, set.end()) << GetParam() << " sets reserved entry " << i;
            continue;
        }
        ASSERT_NE(it, set.end()) << GetParam() << " leaves entry " << i << " in English: " << en.toStdString();
        const QString& tr = it->second;
        EXPECT_FALSE(tr.trimmed().isEmpty()) << GetParam() << " entry " << i;
        if (en.endsWith(QLatin1Char(' '))) {
            EXPECT_TRUE(tr.endsWith(QLatin1Char(' '))) << GetParam() << " entry " << i << " lost its final blank";
        }
        if (en.startsWith(QLatin1Char(' '))) {
            EXPECT_TRUE(tr.startsWith(QLatin1Char(' '))) << GetParam() << " entry " << i << " lost its leading blank";
        }
        EXPECT_EQ(tr.count(placeholder), en.count(placeholder)) << GetParam() << " entry " << i;
    }
}

// The access words are words of the project files, never translated: a hint
// that names them names them as the drop-down list shows them.
TEST_P(ShippedTranslation, KeepsTheAccessWordsOfTheFiles)
{
    const std::map<int, QString> set = entriesOf(path());
    for (const char* word : {"Read Only", "Write Only", "Read Write"})
        EXPECT_TRUE(set.at(1735).contains(QLatin1String(word))) << GetParam() << ": " << word;
}

INSTANTIATE_TEST_SUITE_P(Files, ShippedTranslation, ::testing::Values("Italian", "German"),
                         [](const ::testing::TestParamInfo<const char*>& i) { return std::string(i.param); });

// The build puts the files beside the executable, unchanged.
TEST(ShippedFiles, AreCopiedBesideTheExecutable)
{
    for (const char* name :
         {"English.lng", "Italian.lng", "German.lng", "English.bmp", "Italian.bmp", "German.bmp", "DefaultFlag.bmp"}) {
        const QByteArray source = readFile(kSourceDir + QLatin1Char('/') + QLatin1String(name));
        ASSERT_FALSE(source.isEmpty()) << name;
        EXPECT_EQ(readFile(kBuiltDir + QLatin1Char('/') + QLatin1String(name)), source) << name;
    }
}

// The flags are plain 24-bit Windows bitmaps no larger than a slot.
TEST(ShippedFiles, FlagsAreSmallBitmaps)
{
    for (const char* name : {"English.bmp", "Italian.bmp", "German.bmp", "DefaultFlag.bmp"}) {
        const QByteArray b = readFile(kSourceDir + QLatin1Char('/') + QLatin1String(name));
        ASSERT_GE(b.size(), 54) << name;
        EXPECT_TRUE(b.startsWith("BM")) << name;
        const auto u16 = [&](int at) { return static_cast<quint8>(b[at]) | static_cast<quint8>(b[at + 1]) << 8; };
        const auto u32 = [&](int at) { return u16(at) | u16(at + 2) << 16; };
        EXPECT_EQ(u32(2), b.size()) << name;
        EXPECT_LE(u32(18), 48) << name;
        EXPECT_LE(u32(22), 48) << name;
        EXPECT_EQ(u16(28), 24) << name;
    }
}

}  // namespace
