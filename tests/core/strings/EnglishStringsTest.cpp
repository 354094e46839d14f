// The compiled-in English table: its shape, and the texts that other windows
// join with values (their blanks matter byte for byte).
#include "core/strings/StringTable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// The list itself, checked before anything indexes the table with it: a
// duplicate would silently lose a text, an index out of range would write
// past the table.
TEST(EnglishDefaults, IndexesAreUniqueAscendingAndInsideTheTable)
{
    std::set<int> seen;
    int previous = -1;
    for (const EnglishEntry& e : englishDefaults()) {
        EXPECT_GE(e.index, 0) << "index " << e.index;
        EXPECT_LT(e.index, StringTable::kSize) << "index " << e.index;
        EXPECT_TRUE(seen.insert(e.index).second) << "index " << e.index << " listed twice";
        EXPECT_GT(e.index, previous) << "index " << e.index << " out of order";
        previous = e.index;
        ASSERT_NE(e.text, nullptr) << "index " << e.index;
        // Blanks are filled in by the table itself; listing one hides a missing text.
        EXPECT_NE(std::string(e.text), " ") << "index " << e.index;
        EXPECT_NE(std::string(e.text), "") << "index " << e.index;
    }
}

TEST(EnglishDefaults, FillGivesFiveThousandFiveHundredEntriesWithBlanksElsewhere)
{
    StringTable table;
    table.fillDefaults();
    ASSERT_EQ(table.entries().size(), StringTable::kSize);

    std::set<int> listed;
    for (const EnglishEntry& e : englishDefaults())
        listed.insert(e.index);
    for (int i = 0; i < StringTable::kSize; ++i) {
        if (!listed.count(i)) {
            EXPECT_EQ(table.entries()[i], QStringLiteral(" ")) << "index " << i;
        }
    }
    // Reserved entries of the table's own blocks.
    EXPECT_EQ(table.text(150), QStringLiteral(" "));
    EXPECT_EQ(table.text(5499), QStringLiteral(" "));
    // Outside the table: a blank, never a crash.
    EXPECT_EQ(table.text(-1), QStringLiteral(" "));
    EXPECT_EQ(table.text(StringTable::kSize), QStringLiteral(" "));
}

TEST(EnglishDefaults, FillStartsFromScratch)
{
    StringTable table;
    table.fillDefaults();
    table.setText(0, QStringLiteral("Anfang"));
    table.applyText("STR5499 = \xC2\xB6"
                    "extra\xC2\xB6");
    table.fillDefaults();
    EXPECT_EQ(table.entries().size(), StringTable::kSize);
    EXPECT_EQ(table.text(5499), QStringLiteral(" "));
    EXPECT_EQ(table.text(0), QStringLiteral("Begin"));
}

struct Expected {
    int index;
    const char* utf8;
};

// Texts shown as they are, and texts joined with a project name, a number or
// a value (leading and trailing blanks included).
constexpr Expected kTexts[] = {
    {0, "Begin"},
    {9, "None Configuration Opened "},
    {10, "Use Step1 to open or create new configuration"},
    {11, "Opened Configuration of the Converter : "},
    {18, "Error! Project not Valid"},
    {19, "New Version Available. Click Here for more Details"},
    {105, "Error! Name project is not valid"},
    {106, "Error! Name project is not valid because directory already exists"},
    {107, "Error! Name Project is not valid"},
    {304, "Selected Language : "},
    {305, "Page "},
    {306, " / "},
    {316, "Do you want to change the Language from "},
    {317, " to "},
    {318, "?"},
    {406, "IO-Link Slave"},
    {652, "EtherNet/IP"},
    {666, "Insert Second byte of Default Gateway"},
    {1165, "Error EtherNet/IP!! Number Byte Input must be between 0 and "},
    {1166, "Error EtherNet/IP!! Number Byte Output must be between 0 and "},
    {1307, "Ethernet Connection"},
    {1324, "Insert Third byte of Secondary DNS"},
    {1500, "Row Already used. Do you want to overwrite the values?"},
    {1501, "Error in the Copy values!!! Copy a valid row before Paste it"},
    {1502, "Error!!! Copy a valid row before Paste it"},
    {1505, "File already exists. Do you want to overwrite?"},
    {1615, "Firmware + Configuration"},
    {1623, "Insert third byte of IP Address"},
    {1636, "Device Not Found!"},
    {1637, "Error!!! Check the Ip Address"},
    {1735, "Select the Access of Variable (Read Only or Write Only or Read Wreite)"},
    {1785, "Error row "},
    {1801, "Error row %d!! [Variables] Position Read must be between %d and  %d"},
    {1803, "Error row %d!! [Variables] Position Write must be between %d and %d"},
    {1805, "Description"},
    {1809, "!! [Process Data Input] Unit Code must be between 1000 and 65535"},
    {1988, "Are you sure to delete the Row number "},
};

TEST(EnglishDefaults, TextsAreExactToTheByte)
{
    StringTable table;
    table.fillDefaults();
    for (const Expected& e : kTexts)
        EXPECT_EQ(table.text(e.index).toUtf8(), QByteArray(e.utf8)) << "index " << e.index;
}

TEST(EnglishDefaults, OverwriteQuestionsAreTexts)
{
    StringTable table;
    table.fillDefaults();
    for (int i = 1503; i <= 1505; ++i) {
        EXPECT_NE(table.text(i).trimmed(), QString()) << "index " << i;
        EXPECT_TRUE(table.text(i).endsWith(QLatin1Char('?'))) << "index " << i;
    }
}

}  // namespace
