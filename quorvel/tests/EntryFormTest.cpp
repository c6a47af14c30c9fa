// The entry form and the Add entries command, driven through the memory host.
#include <gtest/gtest.h>

#include <string>

#include "EntryMaker.h"
#include "Scenario.h"
#include "app/screen.h"
#include "store/Customisation.h"
#include "store/file.h"

namespace {

using Scenario::AtWait;
using Scenario::Enter;
using Scenario::Esc;
using Scenario::Key;
using Scenario::Keys;
using Scenario::Tab;
using Scenario::Text;
using Scenario::Trimmed;

constexpr const char* kAlmostFull = "This data file is almost full.";
constexpr const char* kAddHint = "Press ENTER on the last field to add.";
constexpr const char* kLeave = "Exit without entering this (y/n)?";

class EntryFormTest : public Scenario::Test {
protected:
    void SetUp() override {
        Scenario::Test::SetUp();
        file::ResetTable();
        file::ResetCustomisation();
        screen::Reset();
        Sounds::SetStyle(Sounds::Style::Full);
    }
    // A freshly opened data file of n entries.
    static void Fill(int n) {
        file::EntryTable& t = file::TableForTests();
        for (int i = 0; i < n; ++i) t.entries[i] = MakeEntry("87-" + std::to_string(i + 1), "", "old");
        t.count = n;
        t.inOrder = true;
        t.changed = false;
    }
    static std::string Message() { return Trimmed(24).substr(0, 53); }
    static std::string Record(int i) {
        const param::Entry& e = file::Table().entries[i];
        return std::string(e.fileNo, param::kEntrySize);
    }
    static int Count() { return file::Table().count; }
};

TEST_F(EntryFormTest, TheFormStandsBetweenColonsWithItsLegend) {
    Esc();
    screen::AddEntries();
    // label, " :", a blank, the field, a blank, ":"
    EXPECT_EQ(Text(5, 7, 28), "File #      :" + std::string(1 + 12 + 1, ' ') + ":");
    EXPECT_EQ(Text(5, 8, 13), "Section     :");
    EXPECT_EQ(Text(5, 9, 13), "Description :");
    EXPECT_EQ(Text(5, 10, 17), "Desc. #     :" + std::string(1 + 1 + 1, ' ') + ":");
    EXPECT_EQ(Text(54, 9, 2), " :");  // after the 35 columns of the Description
    EXPECT_EQ(Text(25, 13, 25), "-= Description Numbers =-");
    EXPECT_EQ(Text(20, 15, 30), "   1 - Format          5 - Who");
    EXPECT_EQ(Trimmed(19), "");  // legend line 4 is empty
    EXPECT_EQ(Text(20, 20, 32), "   0 - File Data       9 - Misc.");
    EXPECT_TRUE(Scenario::AttrRun(19, 13, 37, Wstring::RegularAttr(Wstring::ColourRole::Info)));
    EXPECT_TRUE(Scenario::AttrRun(5, 7, 13, Wstring::RegularAttr(Wstring::ColourRole::Info)));
    EXPECT_TRUE(Scenario::AttrRun(19, 9, 35, Wstring::RegularAttr(Wstring::ColourRole::Text)));
    EXPECT_EQ(Text(75, 23, 3), "  0");
}

TEST_F(EntryFormTest, TheFormShowsTheDataFilesOwnPrompts) {
    file::EntryTable& t = file::TableForTests();
    t.entries[0] = MakeEntry("!!ascii", "1. Last Name", "0 - Name       5 - Work Phone", '1');
    t.count = 1;
    Esc();
    screen::AddEntries();
    EXPECT_EQ(Text(5, 7, 11), "Last Name  ");
    EXPECT_EQ(Text(20, 15, 29), "0 - Name       5 - Work Phone");
    for (int row = 16; row <= 20; ++row) EXPECT_EQ(Trimmed(row), "") << row;  // the other lines are empty
}

TEST_F(EntryFormTest, TheAlmostFullWarningStartsAt930) {
    const struct {
        int count;
        std::string message;
    } cases[] = {{0, kAddHint}, {929, kAddHint}, {930, kAlmostFull}, {949, kAlmostFull}};
    for (const auto& c : cases) {
        Scenario::ResetAll();
        file::ResetTable();
        Fill(c.count);
        std::string seen;
        AtWait([&] { seen = Message(); });
        Esc();
        screen::AddEntries();
        EXPECT_EQ(seen, c.message) << c.count;
        EXPECT_EQ(Count(), c.count);
    }
}

TEST_F(EntryFormTest, The950thEntryEndsTheCommandWithFull) {
    Fill(949);
    Keys("87-950\n\n\n\n");
    std::string seen;
    AtWait([&] { seen = Message(); });
    Keys(" ");  // the full message waits for a key
    screen::AddEntries();
    EXPECT_EQ(seen, "This data file is full.");
    EXPECT_EQ(Count(), 950);
    EXPECT_EQ(FileNoOf(file::Table().entries[949]), Padded("87-950", 12));
    EXPECT_EQ(MemoryHost::KeysLeft(), 0u);

    // A full table ends the command before any form.
    AtWait([&] { seen = Message(); });
    Keys(" ");
    screen::AddEntries();
    EXPECT_EQ(seen, "This data file is full.");
    EXPECT_EQ(Count(), 950);
}

TEST_F(EntryFormTest, AnAllBlankFormStoresNothing) {
    Keys("\n\n\n\n");
    int countAtSecondForm = -1;
    AtWait([&] { countAtSecondForm = Count(); });
    Esc();
    screen::AddEntries();
    EXPECT_EQ(countAtSecondForm, 0);
    EXPECT_EQ(Count(), 0);
    EXPECT_FALSE(file::Table().changed);
    EXPECT_EQ(Trimmed(3), "");
}

TEST_F(EntryFormTest, OnlyADescNumberIsStored) {
    file::TableForTests().inOrder = true;
    Keys("\n\n\n5\n");
    std::string row3, countField;
    AtWait([&] {
        row3 = Scenario::Row(3);
        countField = Text(75, 23, 3);
    });
    Esc();
    screen::AddEntries();
    ASSERT_EQ(Count(), 1);
    EXPECT_EQ(Record(0), std::string(61, ' ') + "5");
    EXPECT_TRUE(file::Table().changed);
    EXPECT_FALSE(file::Table().inOrder);
    EXPECT_EQ(countField, "  1");
    EXPECT_EQ(row3.substr(4, 71), std::string(12, ' ') + " - " + std::string(14 + 3 + 35 + 3, ' ') + "5");
}

TEST_F(EntryFormTest, FieldsAreStoredBlankPaddedAndWhole) {
    const std::string description(35, 'd');
    Keys("87-3\n3,5,8-15\n" + description + "\n6\n");
    Esc();
    screen::AddEntries();
    ASSERT_EQ(Count(), 1);
    EXPECT_EQ(Record(0), Padded("87-3", 12) + Padded("3,5,8-15", 14) + description + "6");
}

TEST_F(EntryFormTest, RowThreeShowsTheLastAddedEntry) {
    Fill(2);
    std::string before, after;
    AtWait([&] { before = Trimmed(3); });
    Keys("87-99\nA\nNew one\n1\n");
    AtWait([&] { after = Scenario::Row(3); });
    Esc();
    screen::AddEntries();
    EXPECT_EQ(before, "");  // an unchanged table
    EXPECT_EQ(after.substr(0, 45), "    " + Padded("87-99", 12) + " - " + Padded("A", 14) + "   " + "New one  ");
    EXPECT_EQ(after.substr(74, 1), "1");
}

TEST_F(EntryFormTest, EscBeforeTypingLeavesAtOnce) {
    Esc();
    screen::AddEntries();
    EXPECT_EQ(MemoryHost::KeysLeft(), 0u);
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(screen::GetFormMode(), screen::FormMode::None);
}

TEST_F(EntryFormTest, EscAfterTypingAsksAndNoGoesBackToTheForm) {
    Keys("87");
    Esc();
    std::string question, hintsAfterNo;
    AtWait([&] { question = Message(); });
    Keys("n");
    AtWait([&] { hintsAfterNo = Trimmed(24); });
    Keys("-1");  // the edit goes on with what was typed
    Esc();
    Keys("y");
    screen::AddEntries();
    EXPECT_EQ(question, kLeave);
    EXPECT_EQ(hintsAfterNo.substr(0, 37), kAddHint);
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(MemoryHost::KeysLeft(), 0u);
}

TEST_F(EntryFormTest, EscAfterTypingAndYesLeavesWithoutStoring) {
    Fill(1);
    Tab();
    Keys("12");
    Esc();
    Keys("y");
    screen::AddEntries();
    EXPECT_EQ(Count(), 1);
    EXPECT_FALSE(file::Table().changed);
}

TEST_F(EntryFormTest, TheLeaveQuestionRestoresTheHintsOfItsMode) {
    const struct {
        screen::FormMode mode;
        const char* answer;
        bool leave;
        std::string message;  // the message line afterwards
    } cases[] = {
        {screen::FormMode::Adding, "n", false, kAddHint},
        {screen::FormMode::Adding, "y", true, ""},
        {screen::FormMode::Modifying, "n", false, "Edit then press F4 (or ENTER on the last field)."},
        {screen::FormMode::Modifying, "y", true, "Edit then press F4 (or ENTER on the last field)."},
    };
    for (const auto& c : cases) {
        Scenario::ResetAll();
        Menu::SetHelpHook(info::ShowHelp);  // as the program installs it
        screen::SetFormMode(c.mode);
        std::string question, help;
        AtWait([&] { question = Message(); });
        Key(keyspec::F1);  // the help page of the question, then the question again
        AtWait([&] { help = Text(8, 12, 5); });
        Keys(" ");
        Keys(c.answer);
        EXPECT_EQ(screen::ConfirmLeaveForm(), c.leave);
        EXPECT_EQ(question, kLeave);
        EXPECT_EQ(help, "Exit:");
        EXPECT_EQ(Trimmed(24), c.message);
        EXPECT_TRUE(Scenario::CursorShown());
        EXPECT_EQ(MemoryHost::KeysLeft(), 0u);
    }
}

TEST_F(EntryFormTest, F1ShowsTheAddingPageAndDrawsTheFormAgain) {
    Keys("87");
    Key(keyspec::F1);
    std::string help;
    AtWait([&] { help = Text(8, 12, 15); });
    Keys(" ");
    std::string label, legendTitle, message;
    AtWait([&] {
        label = Text(5, 7, 13);
        legendTitle = Text(25, 13, 25);
        message = Message();
    });
    Keys("-1\n\n\n\n");
    Esc();
    screen::AddEntries();
    EXPECT_EQ(help, "Adding Entries:");
    EXPECT_EQ(label, "File #      :");
    EXPECT_EQ(legendTitle, "-= Description Numbers =-");
    EXPECT_EQ(message, kAddHint);
    ASSERT_EQ(Count(), 1);
    EXPECT_EQ(FileNoOf(file::Table().entries[0]), Padded("87-1", 12));
}

TEST_F(EntryFormTest, F9BringsBackTheFieldsOfTheFormJustAccepted) {
    Keys("87-133\n11-24\nPolarizing Filter\n2\n");
    Key(keyspec::F9);
    Enter();
    Keys("3,5");
    Enter();
    Key(keyspec::F9);
    Enter();
    Enter();
    Esc();
    screen::AddEntries();
    ASSERT_EQ(Count(), 2);
    EXPECT_EQ(Record(1), Padded("87-133", 12) + Padded("3,5", 14) + Padded("Polarizing Filter", 35) + " ");
}

TEST_F(EntryFormTest, F4DoesNothingInTheEntryForm) {
    Keys("A");
    Key(keyspec::F4);
    int countAfterF4 = -1;
    AtWait([&] { countAfterF4 = Count(); });
    Keys("\n\n\n\n");
    Esc();
    screen::AddEntries();
    EXPECT_EQ(countAfterF4, 0);
    ASSERT_EQ(Count(), 1);
    EXPECT_EQ(FileNoOf(file::Table().entries[0]), Padded("A", 12));
}

TEST_F(EntryFormTest, AnyFieldFilledLooksAtEveryField) {
    Edit::FieldDescriptor fields[4] = {Edit::Field(19, 7, 12), Edit::Field(19, 8, 14), Edit::Field(19, 9, 35),
                                       Edit::Field(19, 10, 1)};
    EXPECT_FALSE(screen::AnyFieldFilled(fields));
    for (int i = 0; i < 4; ++i) {
        Edit::FieldDescriptor filled[4] = {fields[0], fields[1], fields[2], fields[3]};
        filled[i] = Edit::Field(19, 7 + i, fields[i].width, "x");
        EXPECT_TRUE(screen::AnyFieldFilled(filled)) << i;
    }
}

TEST_F(EntryFormTest, AnEntryLineHasItsFieldsInFixedColumns) {
    file::EntryTable& t = file::TableForTests();
    t.entries[0] = MakeEntry("87-133", "3,5,8-15", "Golden Gate Bridge", '6');
    t.entries[0].description[6] = '\0';  // a NUL ends the field's text
    t.count = 1;
    Place::SetCursor(4, 5);
    screen::ShowEntryLine(0);
    const std::string row = Scenario::Row(5);
    EXPECT_EQ(row.substr(4, 15), "87-133       - ");
    EXPECT_EQ(row.substr(19, 17), "3,5,8-15         ");
    EXPECT_EQ(row.substr(36, 38), "Golden" + std::string(32, ' '));
    EXPECT_EQ(row.substr(74, 1), "6");
    EXPECT_EQ(Trimmed(5).size(), 75u);
}

}  // namespace
