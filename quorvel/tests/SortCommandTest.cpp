#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "EntryMaker.h"
#include "Scenario.h"
#include "store/Customisation.h"
#include "ordering/SortCommand.h"
#include "store/file.h"

namespace {

class SortCommandTest : public Scenario::Test {
protected:
    void SetUp() override {
        Scenario::Test::SetUp();
        file::ResetTable();
        file::ResetCustomisation();
    }
    static void Entries(std::initializer_list<param::Entry> entries) {
        file::EntryTable& t = file::TableForTests();
        t.count = 0;
        for (const param::Entry& e : entries) t.entries[t.count++] = e;
    }
    static std::string DescNos() {
        std::string out;
        for (int i = 0; i < file::Table().count; ++i) out += file::Table().entries[i].descNo;
        return out;
    }
    static std::string FileNos() {
        std::string out;
        for (int i = 0; i < file::Table().count; ++i) {
            const std::string f = FileNoOf(file::Table().entries[i]);
            out += f.substr(0, f.find(' ')) + " ";
        }
        return out;
    }
    static void GroupExample() {
        Entries({MakeEntry("87-133", "11-24", "Polarizing Filter", '5'), MakeEntry("87-133", "11-24", "Polarizing Filter", '2'),
                 MakeEntry("87-133", "11-24", "Polarizing Filter", ' '), MakeEntry("87-133", "11-24", "Polarizing Filter", '0')});
    }
};

TEST_F(SortCommandTest, TheDescNumberGroupInEachOrder) {
    const struct {
        char style;
        const char* order;
        const char* message;
    } cases[] = {
        {'S', "02 5", "sorting ...   (Standard)"},
        {'M', "02 5", "sorting ...   (Method)"},
        {'A', " 025", "sorting ...   (ASCII)"},
        {'X', " 025", "sorting ...   (ASCII)"},
    };
    for (const auto& c : cases) {
        GroupExample();
        SortCommand::SortEntries(c.style);
        EXPECT_EQ(DescNos(), c.order) << c.style;
    }
}

TEST_F(SortCommandTest, SortingASortedTableSetsTheFlags) {
    Entries({MakeEntry("87-9"), MakeEntry("87-10"), MakeEntry("88-1")});
    file::TableForTests().inOrder = false;
    SortCommand::SortEntries('S');
    EXPECT_EQ(FileNos(), "87-9 87-10 88-1 ");
    EXPECT_TRUE(file::InOrder());
    EXPECT_TRUE(file::Changed());
    EXPECT_EQ(Scenario::Trimmed(24).substr(0, 15), "Sort Completed.");
    for (int row = 0; row < 24; ++row) EXPECT_EQ(Scenario::Trimmed(row), "") << row;  // the trail was cleared
}

TEST_F(SortCommandTest, AOneEntryTableIsLeftAlone) {
    Entries({MakeEntry("87-9")});
    SortCommand::SortEntries('S');
    EXPECT_FALSE(file::InOrder());
    EXPECT_FALSE(file::Changed());
    EXPECT_EQ(Scenario::Trimmed(24), "");
    Entries({});
    SortCommand::SortEntries('A');
    EXPECT_FALSE(file::Changed());
}

TEST_F(SortCommandTest, TheSweepFollowsTheSort) {
    Sounds::SetStyle(Sounds::Style::NoBeep);
    Entries({MakeEntry("2"), MakeEntry("1")});
    SortCommand::SortEntries('A');
    const auto tones = Scenario::Tones();
    ASSERT_FALSE(tones.empty());
    EXPECT_EQ(tones.front() == 0 ? tones[1] : tones.front(), 2u * (2 + 100));
}

TEST_F(SortCommandTest, ACustomisedFileSortsWithoutTheMenuAndDropsTypedKeys) {
    Entries({MakeEntry("!!M", "", "", '1'), MakeEntry("LX912"), MakeEntry("LX35"), MakeEntry("LX0231")});
    MemoryHost::TypeAhead("xyz");
    SortCommand::SortCommand();
    EXPECT_EQ(FileNos(), "!!M LX35 LX912 LX0231 ");
    EXPECT_FALSE(Keyboard::Waiting());
    EXPECT_EQ(MemoryHost::Waits(), 0u);  // no menu asked anything
}

TEST_F(SortCommandTest, TheArrangeMenuPicksTheOrder) {
    Entries({MakeEntry("87-9"), MakeEntry("87-10")});
    bool menuShown = false;
    Scenario::AtWait([&] {
        menuShown = Scenario::Text(25, 1, 13) == "Standard sort" && Scenario::Text(26, 3, 11) == "ASCII  sort" &&
                    Scenario::Text(28, 4, 7) == " -=*=- ";
    });
    Scenario::Script("a");
    SortCommand::SortCommand();
    EXPECT_TRUE(menuShown);
    EXPECT_EQ(FileNos(), "87-10 87-9 ");
    EXPECT_TRUE(file::Changed());
    EXPECT_EQ(Scenario::Text(25, 1, 13), std::string(13, ' '));

    Scenario::Script("{Down}{Enter}");
    SortCommand::SortCommand();
    EXPECT_EQ(FileNos(), "87-9 87-10 ");
}

TEST_F(SortCommandTest, EscLeavesTheMenuWithoutSorting) {
    Entries({MakeEntry("87-10"), MakeEntry("87-9")});
    Scenario::Script("{Esc}");
    SortCommand::SortCommand();
    EXPECT_EQ(FileNos(), "87-10 87-9 ");
    EXPECT_FALSE(file::InOrder());
    EXPECT_FALSE(file::Changed());
    EXPECT_EQ(Scenario::Text(25, 1, 13), std::string(13, ' '));
}

TEST_F(SortCommandTest, HelpShowsPageTwelveAndLeavesTheMenu) {
    for (const char* keys : {"{F1}", "-", "{Down}{Down}{Down}{Enter}"}) {
        Entries({MakeEntry("87-10"), MakeEntry("87-9")});
        std::string help;
        Scenario::Script(keys);
        Scenario::AtWait([&] {
            for (int row = 12; row <= 21; ++row) help += Scenario::Row(row);
        });
        Scenario::Esc();
        SortCommand::SortCommand();
        EXPECT_NE(help.find("Arranging:"), std::string::npos) << keys;
        EXPECT_EQ(FileNos(), "87-10 87-9 ") << keys;
        EXPECT_FALSE(file::Changed());
        EXPECT_EQ(MemoryHost::KeysLeft(), 0u) << keys;
    }
}

}  // namespace
