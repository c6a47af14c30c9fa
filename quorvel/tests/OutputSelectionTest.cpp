// The tests of a report's selection: the range test of From and To, the
// match test, Output by Entry's decision, the group rules, and the frames a
// Section names. The sets are filled as the criteria dialog stores them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "EntryMaker.h"
#include "Scenario.h"
#include "output/frames.h"
#include "output/grouping.h"
#include "output/report.h"
#include "output/selection.h"

namespace {

using selection::Set;

class OutputSelectionTest : public Scenario::Test {
protected:
    void SetUp() override {
        Scenario::Test::SetUp();
        selection::Reset();
        frames::Reset();
        report::ResetForCommand();
        selection::SetRangeOrder('S');
    }
    // A bound as typed: blank-padded, in use.
    static void Bound(Set set, std::string_view fileNo, std::string_view section = "",
                      std::string_view description = "", char descNo = ' ') {
        selection::Values(set) = MakeEntry(fileNo, section, description, descNo);
        selection::SetInUse(set, true);
    }
    // Match values as the dialog stores them: trimmed, upper case unless
    // case sensitive.
    static void Match(Set set, std::string_view fileNo, std::string_view section = "",
                      std::string_view description = "", char descNo = ' ', bool sensitive = false) {
        const int which = set == Set::Match ? 1 : 2;
        selection::Values(set) = MakeEntry(fileNo, section, description, descNo);
        selection::SetInUse(set, true);
        selection::TrimMatchValues(which);
        selection::SetCaseSensitive(which, sensitive);
        if (!sensitive) selection::UpperCaseValues(which);
    }
    static void Table(std::initializer_list<param::Entry> entries) {
        file::EntryTable& t = file::TableForTests();
        t.count = 0;
        for (const param::Entry& e : entries) t.entries[t.count++] = e;
    }
};

TEST_F(OutputSelectionTest, RangeBoundsAreInclusiveAndFieldByField) {
    const param::Entry golden = MakeEntry("87-133", "3,5,8-15", "Golden Gate Bridge", '6');
    const struct {
        const char* what;
        param::Entry from, to;
        bool fromInUse, toInUse;
        bool selected;
    } cases[] = {
        {"both bounds the entry's File #", MakeEntry("87-133"), MakeEntry("87-133"), true, true, true},
        {"From after the entry", MakeEntry("87-134"), {}, true, false, false},
        {"To before the entry", {}, MakeEntry("87-132"), false, true, false},
        {"Standard order: 87-9 before 87-133", MakeEntry("87-9"), MakeEntry("87-200"), true, true, true},
        // A field whose first character is a blank takes no part.
        {"From File # beginning with a blank", MakeEntry(" 88"), {}, true, false, true},
        {"Description bound alone", MakeEntry("", "", "Golden"), MakeEntry("", "", "Golden Gate Bridge"), true, true, true},
        {"Description past the To", {}, MakeEntry("", "", "Gold"), false, true, false},
        {"Desc. # inclusive", MakeEntry("", "", "", '6'), MakeEntry("", "", "", '6'), true, true, true},
        {"Desc. # below the From", MakeEntry("", "", "", '7'), {}, true, false, false},
        {"Section by its key: 3 before 11", MakeEntry("", "3"), MakeEntry("", "11"), true, true, true},
        // Fields are compared each on its own: a File # in range and a
        // Description out of range fail.
        {"no ordering across fields", MakeEntry("87-1", "", "Z"), {}, true, false, false},
    };
    for (const auto& c : cases) {
        selection::Reset();
        selection::SetRangeOrder('S');
        if (c.fromInUse) Bound(Set::From, "");
        if (c.toInUse) Bound(Set::To, "");
        selection::Values(Set::From) = c.from;
        selection::Values(Set::To) = c.to;
        selection::PrepareForRun();
        EXPECT_EQ(selection::EntrySelected(golden), c.selected) << c.what;
    }
}

TEST_F(OutputSelectionTest, OnlyTheFileNumberCountsWhenNotWhole) {
    Bound(Set::From, "87-133", "", "Zebra");
    selection::PrepareForRun();
    const param::Entry e = MakeEntry("87-133", "", "Golden Gate Bridge");
    EXPECT_FALSE(selection::RangeTest(e, true));
    EXPECT_TRUE(selection::RangeTest(e, false));
}

TEST_F(OutputSelectionTest, MethodDateBoundSelectsByMonthDay) {
    selection::SetRangeOrder('M');
    Bound(Set::From, "*5");
    Bound(Set::To, "*531");
    selection::PrepareForRun();
    EXPECT_TRUE(selection::EntrySelected(MakeEntry("3LX512")));
    EXPECT_FALSE(selection::EntrySelected(MakeEntry("3LX612")));
}

// The bounds' keys are not made anew for every entry; a bound or a range
// order changed between two entries still counts at once.
TEST_F(OutputSelectionTest, ABoundOrOrderChangedBetweenEntriesCountsAtOnce) {
    const param::Entry e = MakeEntry("87-10", "5");
    Bound(Set::From, "87-9");
    EXPECT_TRUE(selection::RangeTest(e, true));
    selection::SetRangeOrder('A');  // as text, 87-9 comes after 87-10
    EXPECT_FALSE(selection::RangeTest(e, true));
    selection::SetRangeOrder('S');
    EXPECT_TRUE(selection::RangeTest(e, true));
    std::memcpy(selection::Values(Set::From).fileNo, "87-11", 5);
    EXPECT_FALSE(selection::RangeTest(e, true));
    std::memcpy(selection::Values(Set::From).fileNo, "87-10", 5);
    EXPECT_TRUE(selection::RangeTest(e, true));
    std::memcpy(selection::Values(Set::From).section, "12", 2);
    EXPECT_FALSE(selection::RangeTest(e, true));
    selection::Values(Set::From) = MakeEntry("87-10", "5");
    Bound(Set::To, "87-10", "5");
    EXPECT_TRUE(selection::RangeTest(e, true));
    std::memcpy(selection::Values(Set::To).section, "4", 1);
    EXPECT_FALSE(selection::RangeTest(e, true));
}

TEST_F(OutputSelectionTest, MatchValues) {
    const param::Entry golden = MakeEntry("187-3", "3,5,8-15", "Golden Gate Bridge", '6');
    const struct {
        const char* what;
        const char* fileNo;
        const char* section;
        const char* description;
        char descNo;
        bool sensitive;
        bool matches;
    } cases[] = {
        {"File # anywhere in the field", "87", "", "", ' ', false, true},
        {"lower case, not case sensitive", "", "", "gate", ' ', false, true},
        {"lower case, case sensitive", "", "", "gate", ' ', true, false},
        {"exact case, case sensitive", "", "", "Gate", ' ', true, true},
        {"the field's lower case matches from the first letter", "", "", "RIDGE", ' ', false, true},
        {"every value must hold", "87", "", "Boats", ' ', false, false},
        {"Section substring", "", "8-15", "", ' ', false, true},
        {"Desc. # equal", "", "", "", '6', false, true},
        {"Desc. # different", "", "", "", '5', false, false},
        {"trailing blanks are no part of a value", "", "", "Bridge     ", ' ', false, true},
        {"a value longer than the field", "187-3 and more", "", "", ' ', false, false},
    };
    for (const auto& c : cases) {
        selection::Reset();
        Match(Set::Match, c.fileNo, c.section, c.description, c.descNo, c.sensitive);
        EXPECT_EQ(selection::MatchTest(golden, 1), c.matches) << c.what;
    }
}

TEST_F(OutputSelectionTest, StoredMatchValuesAreTrimmedAndUpperCased) {
    selection::Values(Set::Match) = MakeEntry("ab-1", "", "gate", ' ');
    selection::TrimMatchValues(1);
    EXPECT_TRUE(selection::HasLowerCase(1));
    selection::UpperCaseValues(1);
    const param::Entry& v = selection::Values(Set::Match);
    EXPECT_EQ(std::string(v.fileNo, 5), std::string("AB-1\0", 5));
    EXPECT_EQ(v.section[0], '\0');
    EXPECT_EQ(std::string(v.description, 5), std::string("GATE\0", 5));
    EXPECT_EQ(v.descNo, '\0');
    EXPECT_FALSE(selection::HasLowerCase(1));
}

TEST_F(OutputSelectionTest, AndAndOrWithAndWithoutMatch) {
    const param::Entry boats = MakeEntry("87-1", "", "Boats on the Bay");
    const param::Entry golden = MakeEntry("87-2", "", "Golden Gate Bridge");
    const param::Entry filter = MakeEntry("88-1", "", "Polarizing Filter");
    const struct {
        const char* what;
        bool match;      // Match: Description BOATS
        bool andOr;      // And/Or: File # 87
        bool orMode;
        std::string selected;  // of boats, golden, filter
    } cases[] = {
        {"Match alone", true, false, false, "100"},
        {"Match and And/Or", true, true, false, "100"},
        {"Match or And/Or", true, true, true, "110"},
        // And/Or without Match (a From bound in use, so not Select all): in
        // Or mode every entry in range, in And mode the And/Or test alone.
        {"And/Or alone, Or mode", false, true, true, "111"},
        {"And/Or alone, And mode", false, true, false, "110"},
    };
    for (const auto& c : cases) {
        selection::Reset();
        if (c.match) Match(Set::Match, "", "", "Boats");
        if (c.andOr) Match(Set::AndOr, "87");
        if (!c.match) Bound(Set::From, "87-1");
        selection::SetOrMode(c.orMode);
        selection::PrepareForRun();
        std::string selected;
        for (const param::Entry* e : {&boats, &golden, &filter}) selected += selection::EntrySelected(*e) ? '1' : '0';
        EXPECT_EQ(selected, c.selected) << c.what;
    }
}

TEST_F(OutputSelectionTest, SelectAllIgnoresAndOr) {
    Match(Set::AndOr, "99");
    selection::PrepareForRun();
    EXPECT_TRUE(selection::SelectAll());
    EXPECT_TRUE(selection::EntrySelected(MakeEntry("87-1")));
    // A set not in use is blanked before the run.
    selection::Values(Set::From) = MakeEntry("99");
    selection::PrepareForRun();
    EXPECT_EQ(FileNoOf(selection::Values(Set::From)), std::string(12, ' '));
}

TEST_F(OutputSelectionTest, GroupBoundsFollowTheFileNumberRuns) {
    // Unsorted: 87-1 in two places forms two groups.
    Table({MakeEntry("87-1", "1"), MakeEntry("87-1", "2"), MakeEntry("87-2"), MakeEntry("87-1", "2")});
    int first = 0, last = 0;
    grouping::GroupBounds(1, first, last);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 1);
    grouping::GroupBounds(3, first, last);
    EXPECT_EQ(first, 3);
    EXPECT_EQ(last, 3);
    grouping::GroupBounds(1, first, last);
    grouping::SectionBounds(1, first, last);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 1);
}

TEST_F(OutputSelectionTest, TheLastGroupOfAFullTableEndsAtTheLastEntry) {
    file::EntryTable& t = file::TableForTests();
    for (int i = 0; i < file::kCapacity; ++i) t.entries[i] = MakeEntry(i < 900 ? std::to_string(i) : "LAST");
    t.count = file::kCapacity;
    int first = 0, last = 0;
    grouping::GroupBounds(920, first, last);
    EXPECT_EQ(first, 900);
    EXPECT_EQ(last, file::kCapacity - 1);
}

TEST_F(OutputSelectionTest, AGroupQualifiesOnItsLinesTogether) {
    // One line supplies the range (Desc. # 5 within 5..5), another the match.
    Table({MakeEntry("87-1", "", "Boats on the Bay", '5'), MakeEntry("87-1", "", "Golden Gate Bridge", '2')});
    Bound(Set::From, "", "", "", '5');
    Bound(Set::To, "", "", "", '5');
    Match(Set::Match, "", "", "Golden");
    selection::PrepareForRun();
    EXPECT_FALSE(selection::EntrySelected(file::Table().entries[0]));
    EXPECT_FALSE(selection::EntrySelected(file::Table().entries[1]));
    EXPECT_TRUE(grouping::GroupQualifies(0, 1));
    Match(Set::AndOr, "", "", "Filter");
    selection::SetOrMode(false);
    EXPECT_FALSE(grouping::GroupQualifies(0, 1));
    selection::SetOrMode(true);
    EXPECT_TRUE(grouping::GroupQualifies(0, 1));
}

TEST_F(OutputSelectionTest, FramesASectionNames) {
    const struct {
        const char* section;
        const char* named;  // frames -5..50 named, as a list
    } cases[] = {
        {"3,5,8-15", "3 5 8 9 10 11 12 13 14 15"},
        {"8-15,20-25", "8 9 10 11 12 13 14 15 20 25"},  // only the first range is a range
        {"-5-5", "-5 -4 -3 -2 -1 0 1 2 3 4 5"},
        {"50", "50"},
        {"", ""},
        {"sky", ""},
        {"12- 14", "12 13 14"},
        {"0", "0"},
        {"-1", "-1"},
    };
    for (const auto& c : cases) {
        std::string named;
        for (int n = frames::kLowest; n <= frames::kHighest; ++n) {
            const std::string section = Padded(c.section, 14);
            if (frames::FrameMatches(n, section)) named += (named.empty() ? "" : " ") + std::to_string(n);
        }
        EXPECT_EQ(named, c.named) << c.section;
    }
}

TEST_F(OutputSelectionTest, FrameRangeOfAGroup) {
    const struct {
        const char* what;
        std::initializer_list<const char*> sections;
        const char* from;  // From Section, "" not in use
        const char* to;
        int lo, hi;
    } cases[] = {
        {"no frame named", {"", "sky"}, "", "", 0, 0},
        {"only frame 50", {"50"}, "", "", 50, 50},
        {"lowest to highest", {"7", "3,5"}, "", "", 3, 7},
        {"From Section 3 below the group", {"5-10"}, "3", "", 3, 10},
        {"To Section 12 inside the group", {"5-20"}, "", "12", 5, 12},
        {"From -5 changes nothing", {"5-10"}, "-5", "", 5, 10},
    };
    for (const auto& c : cases) {
        selection::Reset();
        file::EntryTable& t = file::TableForTests();
        t.count = 0;
        for (const char* s : c.sections) t.entries[t.count++] = MakeEntry("87-1", s);
        if (*c.from != '\0') Bound(Set::From, "", c.from);
        if (*c.to != '\0') Bound(Set::To, "", c.to);
        int lo = 99, hi = 99;
        frames::FrameRange(0, t.count - 1, lo, hi);
        EXPECT_EQ(lo, c.lo) << c.what;
        EXPECT_EQ(hi, c.hi) << c.what;
    }
}

TEST_F(OutputSelectionTest, AMatchSectionLimitsTheFramesLabelled) {
    // The Match Section is kept trimmed; it names its frames as the same
    // text in a Section field would (a single digit is frame 3, not "3").
    const struct {
        const char* group;  // the group's Section
        const char* match;  // Match Section
        const char* labelled;
    } cases[] = {
        {"10-20", "12-14", "12 13 14 "},
        {"1-6", "3", "3 "},
        {"-5-5", "-1", "-1 "},
        {"1-6", "2,5", "2 5 "},
        {"-5-50", "7-9", "7 8 9 "},
    };
    for (const auto& c : cases) {
        selection::Reset();
        frames::Reset();
        Table({MakeEntry("87-1", c.group, "Boats")});
        Match(Set::Match, "", c.match);
        selection::PrepareForRun();
        frames::SetSectionsAside();
        EXPECT_EQ(selection::Values(Set::Match).section[0], '\0');
        std::string labelled;
        for (int n = frames::kLowest; n <= frames::kHighest; ++n)
            if (frames::GroupQualifiesForFrame(0, 0, n)) labelled += std::to_string(n) + " ";
        EXPECT_EQ(labelled, c.labelled) << c.match;
        frames::PutSectionsBack();
        const std::string match(c.match);
        EXPECT_EQ(std::string(selection::Values(Set::Match).section, match.size() + 1), match + '\0');
    }
}

}  // namespace
