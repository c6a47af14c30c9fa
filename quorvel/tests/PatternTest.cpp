#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "EntryMaker.h"
#include "ordering/pattern.h"

namespace {

int FileNo(char style, const char* a, const char* b) {
    return pattern::CompareFileNo(style, Padded(a, 12), Padded(b, 12));
}

// Each list is in ascending order under its style: every earlier File #
// compares below every later one.
void ExpectAscending(char style, const std::vector<const char*>& fileNos) {
    for (std::size_t i = 0; i < fileNos.size(); ++i)
        for (std::size_t j = i + 1; j < fileNos.size(); ++j) {
            EXPECT_EQ(FileNo(style, fileNos[i], fileNos[j]), -1) << style << ": " << fileNos[i] << " < " << fileNos[j];
            EXPECT_EQ(FileNo(style, fileNos[j], fileNos[i]), 1) << style << ": " << fileNos[j] << " > " << fileNos[i];
        }
}

TEST(PatternFileNo, StandardOrder) {
    ExpectAscending('S', {"!!Standard", "87-9", "87-10", "87-133", "87-1233", "87-1234", "88-1"});
    EXPECT_EQ(FileNo('S', "87-10", "87-10"), 0);
}

TEST(PatternFileNo, AsciiOrder) {
    ExpectAscending('A', {"87-10", "87-9", "88-1"});
}

TEST(PatternFileNo, MethodOrder) {
    ExpectAscending('M', {"LX35", "LX912", "LX1021", "LX011", "LX0231"});
    ExpectAscending('M', {"1LX35", "2LX35", "1LX36"});
    // A bound *5 lies below every May date and above every April date.
    for (const char* may : {"LX5", "LX51", "LX531", "AB512", "ZZ51 3", "3Q55"}) {
        EXPECT_EQ(FileNo('M', "*5", may), may == std::string("LX5") ? 0 : -1) << may;
        EXPECT_EQ(FileNo('M', may, "*5"), may == std::string("LX5") ? 0 : 1) << may;
    }
    for (const char* april : {"LX430", "AB41", "ZZ4"}) EXPECT_EQ(FileNo('M', "*5", april), 1) << april;
    // Suffixes decide last.
    ExpectAscending('M', {"LX35", "LX35 1", "LX35 2", "LX35 10"});
}

TEST(PatternSection, FramesByValueUnderStandardAndMethod) {
    const auto s = [](char style, const char* a, const char* b) {
        return pattern::CompareSection(style, Padded(a, 14), Padded(b, 14));
    };
    for (char style : {'S', 'M'}) {
        EXPECT_EQ(s(style, "", ""), 0);
        EXPECT_EQ(s(style, "2", "10"), -1);
        EXPECT_EQ(s(style, "-5", "-1"), -1);
        EXPECT_EQ(s(style, "-1", "0"), -1);
        EXPECT_EQ(s(style, "3,5", "3,12"), -1);
    }
    EXPECT_EQ(s('A', "2", "10"), 1);
}

// A prepared File # or Section compares as the texts do, whatever the
// style: the examples above, the odd cases (a NUL ending a field early,
// codes above 127, a date bound, blanks, long groups) and a fixed sweep of
// made-up fields of digits, separators, blanks and letters.
TEST(PatternPrepared, ComparesAsTheTexts) {
    std::vector<std::string> fileNos = {"",        "87-9",     "87-10",     "87-133",      "87-1234",
                                        "88-1",    "3-5-7",    "-1-1-1-1-1-1", "87.133",  " 88",
                                        "LX35",    "3LX0115",  "LX912 3",   "*5",          "*531",
                                        "2LX35",   "LX1021",   "LX0231",    "3LX512-2A",   "87\0" "99",
                                        "\x80" "7-1", "87-\xe9", "!!Standard", "87-10  2"};
    std::vector<std::string> sections = {"",   "5",  "1-5",  "3,5,8-15", "-5", "-1", "12-25", "2",
                                         "10", "0",  "3,12", "24-36",    "\x81" "3", "7\0" "9", " 4"};
    std::mt19937 random(7u);
    const char alphabet[] = "0123456789-. LX*";
    for (int n = 0; n < 300; ++n) {
        std::string made;
        const unsigned length = 1 + random() % 12;
        for (unsigned k = 0; k < length; ++k) made += alphabet[random() % (sizeof alphabet - 1)];
        fileNos.push_back(made);
        if (n % 3 == 0) sections.push_back(made);
    }
    for (const char style : {'S', 'M', 'A', '\0'}) {
        std::vector<pattern::PreparedFileNo> files;
        for (const std::string& f : fileNos) files.push_back(pattern::PrepareFileNo(style, Padded(f, 12)));
        for (std::size_t i = 0; i < fileNos.size(); ++i)
            for (std::size_t j = 0; j < fileNos.size(); ++j) {
                const int direct = pattern::CompareFileNo(style, Padded(fileNos[i], 12), Padded(fileNos[j], 12));
                ASSERT_EQ(pattern::CompareFileNo(files[i], files[j]), direct)
                    << "style " << style << ": " << fileNos[i] << " against " << fileNos[j];
                ASSERT_EQ(pattern::CompareFileNo(files[i], Padded(fileNos[j], 12)), direct)
                    << "style " << style << ": " << fileNos[i] << " against the text " << fileNos[j];
            }
        std::vector<transfl::Key> keys;
        for (const std::string& s : sections) keys.push_back(pattern::PrepareSection(style, Padded(s, 14)));
        for (std::size_t i = 0; i < sections.size(); ++i)
            for (std::size_t j = 0; j < sections.size(); ++j)
                ASSERT_EQ(pattern::CompareSection(keys[i], keys[j]),
                          pattern::CompareSection(style, Padded(sections[i], 14), Padded(sections[j], 14)))
                    << "style " << style << ": " << sections[i] << " against " << sections[j];
    }
}

TEST(PatternOrders, DescNumberGroup) {
    const char descNos[] = {'5', '2', ' ', '0'};
    const auto order = [&](pattern::Before before) {
        std::vector<param::Entry> entries;
        for (char d : descNos) entries.push_back(MakeEntry("87-133", "11-24", "Polarizing Filter", d));
        std::string out;
        // Insertion by the order procedure: the position of each entry is
        // the number of entries strictly before it.
        for (const param::Entry& e : entries) {
            int rank = 0;
            for (const param::Entry& o : entries) rank += before(o, e) ? 1 : 0;
            out.resize(4, '?');
            out[rank] = e.descNo;
        }
        return out;
    };
    EXPECT_EQ(order(pattern::StandardBefore), "02 5");
    EXPECT_EQ(order(pattern::MethodBefore), "02 5");
    EXPECT_EQ(order(pattern::AsciiBefore), " 025");
}

TEST(PatternOrders, FieldsDecideInTurn) {
    using pattern::AsciiBefore;
    using pattern::MethodBefore;
    using pattern::StandardBefore;
    const param::Entry a = MakeEntry("87-9", "3,5,8-15", "Golden Gate Bridge", '6');
    EXPECT_FALSE(StandardBefore(a, a));
    EXPECT_FALSE(MethodBefore(a, a));
    EXPECT_FALSE(AsciiBefore(a, a));

    const param::Entry laterFile = MakeEntry("87-10", "1", "A", '0');
    EXPECT_TRUE(StandardBefore(a, laterFile));
    EXPECT_FALSE(AsciiBefore(a, laterFile));

    const param::Entry lowGroup = MakeEntry("87-9", "99", "Z", '4');
    EXPECT_TRUE(StandardBefore(lowGroup, a));
    EXPECT_FALSE(AsciiBefore(lowGroup, a));

    const param::Entry frame10 = MakeEntry("87-9", "10", "A", '6');
    const param::Entry frame2 = MakeEntry("87-9", "2", "Z", '6');
    EXPECT_TRUE(StandardBefore(frame2, frame10));
    EXPECT_TRUE(AsciiBefore(frame10, frame2));

    const param::Entry d7 = MakeEntry("87-9", "2", "A", '7');
    EXPECT_TRUE(StandardBefore(frame2, d7));

    const param::Entry descA = MakeEntry("87-9", "2", "A", '6');
    EXPECT_TRUE(StandardBefore(descA, frame2));
    EXPECT_TRUE(AsciiBefore(descA, frame2));

    // Method: equal File #s go straight to the rest; dates decide otherwise.
    EXPECT_TRUE(MethodBefore(MakeEntry("LX35"), MakeEntry("LX912")));
    EXPECT_TRUE(MethodBefore(MakeEntry("LX35", "", "", '0'), MakeEntry("LX35", "", "", '5')));
}

// Two entries whose fields point in opposite directions: the field that
// comes earlier in the order decides, whatever the later ones say. A Desc. #
// is compared as a signed byte, so 0x80 comes before the digits.
TEST(PatternOrders, TheEarlierFieldDecidesAgainstTheLater) {
    struct Case {
        const char* what;
        pattern::Before before;
        param::Entry first;
        param::Entry second;
    };
    const param::Entry frame1d7 = MakeEntry("87-9", "1", "B", '7');
    const param::Entry frame2d6 = MakeEntry("87-9", "2", "A", '6');
    const param::Entry d6z = MakeEntry("87-9", "2", "Z", '6');
    const param::Entry d7a = MakeEntry("87-9", "2", "A", '7');
    const param::Entry high = MakeEntry("87-9", "2", "A", '\x80');
    const Case cases[] = {
        {"Standard: Section before Desc. #", pattern::StandardBefore, frame1d7, frame2d6},
        {"Method: Section before Desc. #", pattern::MethodBefore, frame1d7, frame2d6},
        {"ASCII: Section before Desc. #", pattern::AsciiBefore, frame1d7, frame2d6},
        {"Standard: Desc. # before Description", pattern::StandardBefore, d6z, d7a},
        {"Method: Desc. # before Description", pattern::MethodBefore, d6z, d7a},
        {"ASCII: Desc. # before Description", pattern::AsciiBefore, d6z, d7a},
        {"Standard: a Desc. # of 0x80 is below 7", pattern::StandardBefore, high, d7a},
        {"Method: a Desc. # of 0x80 is below 7", pattern::MethodBefore, high, d7a},
        {"ASCII: a Desc. # of 0x80 is below 7", pattern::AsciiBefore, high, d7a},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(c.before(c.first, c.second)) << c.what;
        EXPECT_FALSE(c.before(c.second, c.first)) << c.what;
    }
}

}  // namespace
