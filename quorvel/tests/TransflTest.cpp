#include <gtest/gtest.h>

#include <string>

#include "EntryMaker.h"
#include "ordering/transfl.h"

namespace {

std::string Trimmed(std::string_view s) {
    const std::size_t end = s.find_last_not_of(' ');
    return std::string(end == std::string_view::npos ? std::string_view{} : s.substr(0, end + 1));
}

TEST(TransflText, SignedCharactersAndPrefixes) {
    const struct {
        std::string a, b;
        int expected;
    } cases[] = {
        {"abc", "abd", -1}, {"abc", "abc", 0},   {"ab", "abc", -1},    {"b", "abc", 1},
        {"\x80", "A", -1},  {"\xFF", " ", -1},   {"", "", 0},          {std::string("ab\0x", 4), "ab", 0},
        {" ", "", 1},       {"A", "a", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(transfl::CompareText(c.a, c.b), c.expected) << c.a << " / " << c.b;
        EXPECT_EQ(transfl::CompareText(c.b, c.a), -c.expected) << c.b << " / " << c.a;
    }
}

TEST(TransflStandard, GroupsAfterSeparatorsAreRightJustified) {
    const struct {
        const char* fileNo;
        const char* key;
    } cases[] = {
        {"87-9", "87-   9"},     {"87-10", "87-  10"},       {"87.133", "87. 133"},
        {"87-1234", "87-1234"},  {"3-5-7", "3-   5-   7"},   {"87-12345", "87-12345"},
        {"87-", "87-"},          {"87- 5", "87- 5"},         {"3LX0115", "3LX0115"},
        {"87-9.1", "87-   9.   1"},
    };
    for (const auto& c : cases) {
        const std::string field = Padded(c.fileNo, 12);
        const transfl::Key key = transfl::StandardKey(field);
        EXPECT_EQ(Trimmed(key.view()), c.key) << c.fileNo;
    }
    // The trailing blanks of the field stay in the key.
    EXPECT_EQ(transfl::StandardKey(Padded("87-9", 12)).view(), "87-   9        ");
}

TEST(TransflStandard, ManyOneCharacterGroupsGrowTheKey) {
    const transfl::Key key = transfl::StandardKey("-1-2-3-4-5-6");
    EXPECT_EQ(key.view(), "-   1-   2-   3-   4-   5-   6");
    EXPECT_EQ(key.length, 30);
}

TEST(TransflSection, FramesCompareByValue) {
    const struct {
        const char* section;
        const char* key;
    } cases[] = {
        {"5", "05"},       {"1-5", "01-05"}, {"3,5,8-15", "03,05,08-15"}, {"-5", "%5"},
        {"-1", "%9"},      {"-0", "%:"},     {"12-25", "12-25"},          {"123", "123"},
        {"2--3", "02-%7"}, {"1, -4", "01, %6"}, {"", ""},                 {"a7b", "a07b"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Trimmed(transfl::SectionKey(Padded(c.section, 14)).view()), c.key) << c.section;
    }
    // A digit in the last position is taken as it stands.
    EXPECT_EQ(transfl::SectionKey("123456789012 5").view(), "123456789012 5");
    EXPECT_EQ(transfl::SectionKey("             5").view(), "             5");
}

TEST(TransflMethod, SubFields) {
    const struct {
        const char* fileNo;
        const char* roll;
        const char* letters;
        const char* monthDay;
        const char* suffixNumber;
        const char* suffixText;
    } cases[] = {
        {"LX35", "", "LX", "305", "", ""},
        {"3LX0115", "3", "LX", "B15", "", ""},
        {"LX912 3", "", "LX", "912", " 3", " "},
        {"*5", "", "*", "5", "", ""},
        {"LX1021", "", "LX", "A21", "", ""},
        {"LX0231", "", "LX", "C31", "", ""},
        {"12LX011", "12", "LX", "B01", "", ""},
        {"LX35-12ab", "", "LX", "305", "12", "ab"},
        {"LX2012", "", "LX", "", " 2", ""},
        {"LX0912", "", "LX", "", "", ""},
        {"12345LX35", "125", "LX", "305", "", ""},
        {"ABCDEFG35", "", "ABCG", "305", "", ""},
        {"LX35 123", "", "LX", "305", "13", " "},
        {"LX", "", "LX", "", "", ""},
    };
    for (const auto& c : cases) {
        const transfl::MethodKeyFields k = transfl::MethodKey(Padded(c.fileNo, 12));
        EXPECT_EQ(k.Roll(), c.roll) << c.fileNo;
        EXPECT_EQ(k.Letters(), c.letters) << c.fileNo;
        EXPECT_EQ(k.MonthDay(), c.monthDay) << c.fileNo;
        EXPECT_EQ(k.SuffixNumber(), c.suffixNumber) << c.fileNo;
        EXPECT_EQ(k.SuffixText(), c.suffixText) << c.fileNo;
    }
}

TEST(TransflMethod, TheTwelfthCharacterIsNeverExamined) {
    // Month 3 at position 9, day at 10 and 11: only position 10 counts.
    EXPECT_EQ(transfl::MethodKey("ABCDEFGHI315").MonthDay(), "301");
    EXPECT_EQ(transfl::MethodKey("ABCDEFGHI319").MonthDay(), "301");
}

}  // namespace
