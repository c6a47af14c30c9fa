#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "EntryMaker.h"
#include "store/Customisation.h"
#include "store/file.h"

namespace {

class CustomisationTest : public ::testing::Test {
protected:
    void SetUp() override {
        file::ResetTable();
        file::ResetCustomisation();
    }
    static void Entries(std::initializer_list<param::Entry> entries) {
        file::EntryTable& t = file::TableForTests();
        t.count = 0;
        for (const param::Entry& e : entries) t.entries[t.count++] = e;
    }
    static std::string Label(int i) { return std::string(file::CurrentPrompts().labels[i], file::kLabelWidth); }
    static std::string Line(int i) {
        const char* line = file::CurrentPrompts().legend[i];
        std::string s(line, strnlen(line, file::kLegendWidth));
        const std::size_t end = s.find_last_not_of(' ');
        return end == std::string::npos ? std::string() : s.substr(0, end + 1);
    }
    static std::vector<std::string> Lines() {
        std::vector<std::string> out;
        for (int i = 0; i < file::kLegendLines; ++i) out.push_back(Line(i));
        return out;
    }
    static void ExpectDefaults() {
        EXPECT_EQ(Label(0), "File #     ");
        EXPECT_EQ(Label(1), "Section    ");
        EXPECT_EQ(Label(2), "Description");
        EXPECT_EQ(Label(3), "Desc. #    ");
        EXPECT_EQ(Lines(), (std::vector<std::string>{"   1 - Format          5 - Who", "   2 - Equipment       6 - What",
                                                     "   3 - Processing      7 - Where", "   4 - Technical       8 - When",
                                                     "", "   0 - File Data       9 - Misc."}));
    }
};

const param::Entry kHelpPage[] = {
    MakeEntry("!!ascii", "1. Last Name", "0 - Name       5 - Work Phone", '1'),
    MakeEntry("!!ascii", "2. First Name", "1 - Address 1  6 - Work Phone", '2'),
    MakeEntry("!!ascii", "3.", "2 - Address 2", '3'),
};

TEST_F(CustomisationTest, DefaultsAtStart) {
    ExpectDefaults();
    const file::PromptSet d = file::DefaultPrompts();
    EXPECT_EQ(std::string(d.legend[4], file::kLegendWidth), std::string(file::kLegendWidth, '\0'));
}

TEST_F(CustomisationTest, TheHelpPageExample) {
    for (bool withOrdinaryEntries : {true, false}) {
        file::ResetCustomisation();
        if (withOrdinaryEntries)
            Entries({kHelpPage[0], kHelpPage[1], kHelpPage[2], MakeEntry("Smith", "Ann"), MakeEntry("Jones", "Bo"),
                     MakeEntry("Brown", "Cy"), MakeEntry("Green", "Di")});
        else
            Entries({kHelpPage[0], kHelpPage[1], kHelpPage[2]});
        file::ApplyCustomisation();
        EXPECT_EQ(file::SortChoice(), 'A');
        EXPECT_EQ(Label(0), "Last Name  ");
        EXPECT_EQ(Label(1), "First Name ");
        EXPECT_EQ(Label(2), "Description");
        EXPECT_EQ(Label(3), "Desc. #    ");
        EXPECT_EQ(Lines(), (std::vector<std::string>{"0 - Name       5 - Work Phone", "1 - Address 1  6 - Work Phone",
                                                     "2 - Address 2", "", "", ""}));
    }
}

TEST_F(CustomisationTest, SortLetterAloneKeepsTheDefaultPrompts) {
    Entries({MakeEntry("!!Standard"), MakeEntry("87-1")});
    file::ApplyCustomisation();
    EXPECT_EQ(file::SortChoice(), 'S');
    ExpectDefaults();

    Entries({MakeEntry("!!method"), MakeEntry("!!Ascii"), MakeEntry("87-1")});
    file::ApplyCustomisation();
    EXPECT_EQ(file::SortChoice(), 'A');  // a later letter wins
    Entries({MakeEntry("!!x"), MakeEntry("87-1")});
    file::ApplyCustomisation();
    EXPECT_EQ(file::SortChoice(), 0);
}

TEST_F(CustomisationTest, OnlyTheFirstSixPositionsAndFourLabelsCount) {
    // Position 6 has no effect.
    Entries({MakeEntry("!!S"), MakeEntry("1"), MakeEntry("2"), MakeEntry("3"), MakeEntry("4"), MakeEntry("5"),
             MakeEntry("!!M", "0. Label", "Line six", '1')});
    file::ApplyCustomisation();
    EXPECT_EQ(file::SortChoice(), 'S');
    ExpectDefaults();

    // A label entry at position 4 changes no label; its line counts.
    Entries({MakeEntry("!!"), MakeEntry("1"), MakeEntry("2"), MakeEntry("3"), MakeEntry("!!", "1. Label", "Line four", '9'),
             MakeEntry("5")});
    file::ApplyCustomisation();
    EXPECT_EQ(file::SortChoice(), 0);
    EXPECT_EQ(Label(0), "File #     ");
    EXPECT_EQ(Label(1), "Section    ");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"", "", "", "", "Line four", ""}));

    // A first entry that is not a customisation entry hides all others.
    Entries({MakeEntry("87-1"), MakeEntry("!!A", "1. Label", "Line", '1')});
    file::ApplyCustomisation();
    EXPECT_EQ(file::SortChoice(), 0);
    ExpectDefaults();
}

TEST_F(CustomisationTest, OneLineEmptiesAllOthers) {
    Entries({MakeEntry("!!M", "", "Only line", '1'), MakeEntry("87-1")});
    file::ApplyCustomisation();
    EXPECT_EQ(file::SortChoice(), 'M');
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Only line", "", "", "", "", ""}));
    EXPECT_EQ(Label(0), "File #     ");
}

TEST_F(CustomisationTest, LabelsAloneKeepTheLinesFromTheCountOn) {
    Entries({MakeEntry("!!", "6. Roll", ""), MakeEntry("87-1")});
    file::ApplyCustomisation();
    EXPECT_EQ(Label(0), "Roll       ");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"", "", "   3 - Processing      7 - Where", "   4 - Technical       8 - When",
                                                 "", "   0 - File Data       9 - Misc."}));
    // A digit above 6, or no text from the fourth character on, is no label.
    Entries({MakeEntry("!!", "7. Roll"), MakeEntry("!!", "1.")});
    file::ApplyCustomisation();
    ExpectDefaults();
}

TEST_F(CustomisationTest, EmptyTableAndAnOrdinaryFileAfterACustomisedOne) {
    Entries({kHelpPage[0], kHelpPage[1]});
    file::ApplyCustomisation();
    EXPECT_EQ(Label(0), "Last Name  ");
    Entries({});
    file::ApplyCustomisation();
    EXPECT_EQ(file::SortChoice(), 0);
    ExpectDefaults();
}

}  // namespace
