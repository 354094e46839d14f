// The standard units as generated from the shipped definitions file.
#include "core/iolink/Units.h"

#include "support/QtPrint.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

namespace {

// Converts a UTF-8 literal, so expected texts with non-ASCII signs such as the degree or micro
// sign compare as the same characters the table holds.
QString L(const char* s)
{
    return QString::fromUtf8(s);
}

}  // namespace

TEST(Units, HoldEveryUnitOfTheDefinitionsFile)
{
    QFile file(QStringLiteral(KELVAN_SOURCE_DIR "/resources/units/IODD-StandardUnitDefinitions1.1.xml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // Counts the opening tags in the raw text instead of parsing it, so the table size is checked
    // against a count that does not depend on how the table was generated.
    const qsizetype inFile = text.count(QRegularExpression(QStringLiteral("<Unit code=")));
    EXPECT_EQ(allUnits().size(), inFile);
    EXPECT_EQ(inFile, 688);
    // Each code must be strictly greater than the one before it, which also rules out duplicate
    // codes; with fewer than two units the loop does not run.
    for (qsizetype i = 1; i < allUnits().size(); ++i)
        ASSERT_LT(allUnits()[i - 1].code, allUnits()[i].code);
}

TEST(Units, FindGivesCodeAbbreviationAndEnglishName)
{
    struct Case {
        int code;
        const char* abbreviation;
        const char* name;
    };
    // 1006 and 1007 have quote characters as abbreviations, and 1997 has an empty one.
    const Case cases[] = {
        {1000, "K", "kelvin"},  {1001, "°C", "degree Celsius"}, {1006, "'", "minute"},
        {1007, "\"", "second"}, {1014, "µm", "micrometer"},     {1997, "", "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const UnitInfo* unit = findUnit(c.code);
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->code, c.code);
        EXPECT_EQ(unit->abbreviation, L(c.abbreviation));
        EXPECT_EQ(unit->name, L(c.name));
    }
    // Codes just outside the tested ones, and a negative code, are not in the table and give a
    // null pointer.
    EXPECT_EQ(findUnit(999), nullptr);
    EXPECT_EQ(findUnit(1998), nullptr);
    EXPECT_EQ(findUnit(-1), nullptr);
}

TEST(Units, DisplayAddsTheAbbreviationToAKnownCodeOnly)
{
    // A leading blank still reads as 1001 but a trailing blank does not; "$3E9" is hexadecimal, 3
    // × 256 + 14 × 16 + 9 = 1001. In every case the shown text keeps the cell as given, not the
    // parsed number.
    const std::pair<const char*, const char*> cases[] = {
        {"1001", "1001 °C"},   {"1000", "1000 K"}, {"1997", "1997 none"},  // no abbreviation: the name
        {" 1001", " 1001 °C"},                                             // the common integer reading, the text kept
        {"$3E9", "$3E9 °C"},   {"999", "999"},     {"65535", "65535"},
        {"1001 ", "1001 "},  // not an integer for the window either
        {"abc", "abc"},        {"", ""},
    };
    for (const auto& [cell, shown] : cases)
        EXPECT_EQ(unitCodeDisplay(L(cell)), L(shown)) << cell;
}
