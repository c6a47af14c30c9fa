#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scenario.h"
#include "toolkit/Edit.h"
#include "toolkit/Place.h"
#include "toolkit/Sounds.h"

namespace {

using Edit::FieldDescriptor;

class EditTest : public Scenario::Test {
protected:
    void SetUp() override {
        Scenario::Test::SetUp();
        Sounds::SetStyle(Sounds::Style::Full);
    }
};

std::string Padded(std::string text, int width) {
    text.resize(static_cast<std::size_t>(width), ' ');
    return text;
}

// The field editor's key table on one field of width 5 at (10, 5): the text,
// length and cursor column when the last key has been handled (seen at the
// wait for the ENTER that ends the edit), and the beeps heard.
TEST_F(EditTest, KeyTableOfASingleField) {
    struct Case {
        const char* name;
        bool insert;
        const char* initial;
        const char* keys;
        const char* text;
        int cursor;
        int beeps;
    };
    const Case cases[] = {
        {"insert before b fills the field", true, "abcd", "{Home}{R}X", "aXbcd", 11, 0},
        {"insert into a full field beeps", true, "abcde", "Z", "abcde", 14, 1},
        {"overwrite on the last cell beeps and replaces", false, "abcde", "Z", "abcdZ", 14, 1},
        {"overwrite on the text", false, "abc", "{Home}XY", "XYc", 12, 0},
        {"overwrite in the middle of a full field", false, "abcde", "{Home}{R}Q", "aQcde", 12, 0},
        {"typing behind the text appends", false, "ab", "cd", "abcd", 14, 0},
        {"appending the last character stays on it", true, "", "abcde", "abcde", 14, 0},
        {"typing on into a full field in insert mode", true, "", "abcdef", "abcde", 14, 1},
        {"Ins switches to insert", false, "abc", "{Home}{Ins}X", "Xabc", 11, 0},
        {"Backspace at the end", true, "abc", "{BS}", "ab", 12, 0},
        {"Backspace in the middle", true, "abcd", "{L}{L}{BS}", "acd", 11, 0},
        {"Backspace at the start does nothing", true, "abc", "{Home}{BS}", "abc", 10, 0},
        {"Backspace on the last cell of a full field", true, "abcde", "{BS}", "abce", 13, 0},
        {"Del on the text", true, "abc", "{Home}{Del}", "bc", 10, 0},
        {"Del behind the text does nothing", true, "abc", "{Del}", "abc", 13, 0},
        {"Del on the last cell of a full field", true, "abcde", "{Del}", "abcd", 14, 0},
        {"F7 empties the field", true, "abc", "{F7}", "", 10, 0},
        {"F7 then F8 brings it back", true, "abc", "{F7}{F8}", "abc", 13, 0},
        {"F7 on an empty field overwrites the undo slot", true, "abc", "{F7}{F7}{F8}", "", 10, 0},
        {"Left and Right move on the text", true, "abc", "{L}{L}{R}", "abc", 12, 0},
        {"Left at the start of the only field", true, "abc", "{Home}{L}", "abc", 10, 0},
        {"Right at the end of the only field", true, "abc", "{R}", "abc", 13, 0},
        {"End goes to the end of a single field's text", true, "abc", "{Home}{End}", "abc", 13, 0},
        {"Up and Down beep in a single field", true, "abc", "{Up}{Down}", "abc", 13, 2},
        {"F10 beeps in the last field", true, "abc", "{F10}", "abc", 13, 1},
        {"Tab in the last field does nothing", true, "abc", "{Tab}", "abc", 13, 0},
        {"other keys are ignored without a beep", true, "abc", "\x01\x7F{PgDn}{F2}{F4}", "abc", 13, 0},
        {"F9 with an empty repeat slot empties the field", true, "abc", "{F9}", "", 10, 0},
    };
    for (const Case& c : cases) {
        Scenario::ResetAll();
        Sounds::SetStyle(Sounds::Style::Full);
        Edit::SetInitialMode(c.insert);
        FieldDescriptor field = Edit::Field(10, 5, 5, c.initial);
        Scenario::Script(c.keys);
        int cursor = -1;
        std::string shown;
        Scenario::AtWait([&] {
            cursor = Place::GetCursor().column;
            shown = Scenario::Text(10, 5, 5);
        });
        Scenario::Enter();
        bool quit = true;
        Edit::EditSingle(field, false, nullptr, quit);

        EXPECT_FALSE(quit) << c.name;
        EXPECT_EQ(std::string(Edit::TextOf(field)), c.text) << c.name;
        EXPECT_EQ(field.length, static_cast<int>(std::string(c.text).size())) << c.name;
        EXPECT_EQ(std::string(field.text, 5), Padded(c.text, 5)) << c.name;
        EXPECT_EQ(shown, Padded(c.text, 5)) << c.name;
        EXPECT_EQ(cursor, c.cursor) << c.name;
        EXPECT_EQ(Scenario::Beeps(), c.beeps) << c.name;
    }
}

// The entry form: four fields in one column.
struct Form {
    FieldDescriptor fields[4];
    Form(const char* a = "", const char* b = "", const char* c = "", const char* d = "")
        : fields{Edit::Field(20, 5, 12, a), Edit::Field(20, 6, 14, b), Edit::Field(20, 7, 35, c),
                 Edit::Field(20, 8, 1, d)} {}
    std::string Text(int i) const { return std::string(Edit::TextOf(fields[i])); }
};

TEST_F(EditTest, FormMovesBetweenFieldsInOneColumn) {
    Form form("87-133", "3,5", "Harbour at dawn", "2");
    std::vector<std::pair<int, int>> seen;
    auto look = [&] { seen.emplace_back(Place::GetCursor().column, Place::GetCursor().row); };
    // Start at the end of field 0; ENTER goes to the end of field 1's text.
    Scenario::AtWait(look);
    Scenario::Enter();
    Scenario::AtWait(look);
    Scenario::Key(keyspec::Down);  // same column, one row down: inside field 2
    Scenario::AtWait(look);
    Scenario::Script("{R}{R}{R}{R}{R}{R}");  // to column 29 of field 2
    Scenario::AtWait(look);
    Scenario::Key(keyspec::Up);  // field 1 is shorter: the redraw puts the cursor at its end
    Scenario::AtWait(look);
    Scenario::Key(keyspec::Right);  // at the end of the text: start of the next field
    Scenario::AtWait(look);
    Scenario::Key(keyspec::Left);  // at the start: end of the previous field
    Scenario::AtWait(look);
    Scenario::Key(keyspec::End);  // start of the last field
    Scenario::AtWait(look);
    Scenario::Key(keyspec::Down);  // beeps
    Scenario::AtWait(look);
    Scenario::Key(keyspec::Home);
    Scenario::AtWait(look);
    Scenario::Key(keyspec::Up);  // beeps
    Scenario::AtWait(look);
    Scenario::Script("{F10}{F10}{F10}");  // to the last field
    Scenario::AtWait(look);
    Scenario::Script("{F10}{Tab}");  // beep, then nothing
    Scenario::AtWait(look);
    Scenario::Enter();
    bool quit = true;
    Edit::EditForm(form.fields, false, nullptr, quit);
    EXPECT_FALSE(quit);

    const std::vector<std::pair<int, int>> expected = {
        {26, 5}, {23, 6}, {23, 7}, {29, 7}, {23, 6}, {20, 7}, {23, 6}, {20, 8},
        {20, 8}, {20, 5}, {20, 5}, {20, 8}, {20, 8},
    };
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(Scenario::Beeps(), 3);
    EXPECT_EQ(form.Text(2), "Harbour at dawn");
}

// Right on the last cell of a full field goes on to the start of the next
// field, as Right at the end of a shorter text does.
TEST_F(EditTest, RightOnTheLastCellOfAFullFieldGoesToTheNextField) {
    Form form("87-133-ABCDE", "3,5");  // field 0 (width 12) is full
    Place::Position at{};
    Scenario::Key(keyspec::Right);
    Scenario::AtWait([&] { at = Place::GetCursor(); });
    Scenario::Esc();
    bool quit = false;
    Edit::EditForm(form.fields, false, nullptr, quit);
    EXPECT_EQ(at.column, 20);
    EXPECT_EQ(at.row, 6);
}

TEST_F(EditTest, FieldsOnOneRowMoveToStartOrEnd) {
    // The modify line: fields side by side.
    FieldDescriptor fields[2] = {Edit::Field(2, 10, 12, "AB"), Edit::Field(16, 10, 14, "xyz")};
    std::vector<Place::Position> at;
    Scenario::Key(keyspec::Down);  // not the same column: start of the next field
    Scenario::AtWait([&] { at.push_back(Place::GetCursor()); });
    Scenario::Key(keyspec::Up);  // end of the previous field's text
    Scenario::AtWait([&] { at.push_back(Place::GetCursor()); });
    Scenario::Tab();  // end of the next field's text
    Scenario::AtWait([&] { at.push_back(Place::GetCursor()); });
    Scenario::Enter();
    bool quit = true;
    Edit::EditForm(fields, false, nullptr, quit);
    ASSERT_EQ(at.size(), 3u);
    EXPECT_FALSE(quit);
    EXPECT_EQ(at[0].column, 16);
    EXPECT_EQ(at[1].column, 4);
    EXPECT_EQ(at[2].column, 19);
    EXPECT_EQ(at[2].row, 10);
}

int quitQuestions = 0;
bool quitAnswer = false;
bool AskToLeave() {
    ++quitQuestions;
    return quitAnswer;
}

TEST_F(EditTest, EscAsksOnlyAfterARealChange) {
    struct Case {
        const char* initial;
        const char* keys;
        bool asks;
    };
    const Case cases[] = {
        {"AB", "{Esc}", false}, {"AB", "{BS}{Del}{F7}{F8}{Esc}", false}, {"AB", "x{Esc}", true},
        {"AB", "{F9}{Esc}", true}, {"AB", "{Home}{Ins}{L}{Esc}", false},
        // A key refused by a full field (insert mode) still counts as a change.
        {"87-133-ABCDE", "x{Esc}", true},
    };
    for (const Case& c : cases) {
        Scenario::ResetAll();
        Edit::SetQuitConfirm(AskToLeave);
        quitQuestions = 0;
        quitAnswer = true;
        Form form(c.initial);
        Scenario::Script(c.keys);
        bool quit = false;
        Edit::EditForm(form.fields, false, nullptr, quit);
        EXPECT_TRUE(quit) << c.keys;
        EXPECT_EQ(quitQuestions, c.asks ? 1 : 0) << c.initial << ": " << c.keys;
    }

    // The answer no goes on with the edit unchanged.
    Scenario::ResetAll();
    Edit::SetQuitConfirm(AskToLeave);
    quitQuestions = 0;
    quitAnswer = false;
    Form form("AB");
    Scenario::Script("C{Esc}D\n\n\n\n");
    bool quit = true;
    Edit::EditForm(form.fields, false, nullptr, quit);
    EXPECT_FALSE(quit);
    EXPECT_EQ(quitQuestions, 1);
    EXPECT_EQ(form.Text(0), "ABCD");
}

TEST_F(EditTest, AcceptedFormsFillTheRepeatMemory) {
    Form first;
    Scenario::Script("87-133\n3,5\nHarbour\n2\n");
    bool quit = true;
    Edit::EditForm(first.fields, true, nullptr, quit);
    ASSERT_FALSE(quit);
    EXPECT_EQ(first.Text(0), "87-133");
    EXPECT_EQ(first.Text(3), "2");

    // A form left with ESC does not change the memory.
    Form left;
    Scenario::Script("zz{Esc}");
    Edit::EditForm(left.fields, true, nullptr, quit);
    EXPECT_TRUE(quit);

    Form second;
    Scenario::Script("{F9}\n\n{F9}\n{F9}\n");
    Edit::EditForm(second.fields, true, nullptr, quit);
    EXPECT_EQ(second.Text(0), "87-133");
    EXPECT_EQ(second.Text(1), "");
    EXPECT_EQ(second.Text(2), "Harbour");
    EXPECT_EQ(second.Text(3), "2");

    // A single field repeats slot 0; a value longer than the field is cut to its width.
    FieldDescriptor narrow = Edit::Field(0, 19, 4);
    Scenario::Script("{F9}\n");
    Edit::EditSingle(narrow, true, nullptr, quit);
    EXPECT_EQ(std::string(Edit::TextOf(narrow)), "87-1");
    EXPECT_EQ(std::string(narrow.text, 8), "87-1    ");

    // That accepted single value is now slot 0; the other slots stay.
    Form third;
    Scenario::Script("{F9}\n\n{F9}\n\n");
    Edit::EditForm(third.fields, true, nullptr, quit);
    EXPECT_EQ(third.Text(0), "87-1");
    EXPECT_EQ(third.Text(2), "Harbour");

    Edit::ClearRepeatMemory();
    Form fourth("x");
    Scenario::Script("{F9}\n\n\n\n");
    Edit::EditForm(fourth.fields, false, nullptr, quit);
    EXPECT_EQ(fourth.Text(0), "");
}

TEST_F(EditTest, TheUndoSlotsAreEmptiedAtTheStartOfEveryEdit) {
    Form first("87-133", "3,5");
    Scenario::Script("{F7}{Tab}{F7}\n\n\n");  // both fields deleted, the form accepted
    bool quit = true;
    Edit::EditForm(first.fields, false, nullptr, quit);
    ASSERT_FALSE(quit);
    EXPECT_EQ(first.Text(0), "");

    Form second("LX35", "9");
    Scenario::Script("{F8}{Tab}{F8}\n\n\n");  // nothing to bring back in this edit
    Edit::EditForm(second.fields, false, nullptr, quit);
    EXPECT_EQ(second.Text(0), "LX35");
    EXPECT_EQ(second.Text(1), "9");
}

TEST_F(EditTest, AcceptKeyWorksOnlyWhileEnabled) {
    Form form("a", "b");
    Scenario::Script("{F4}{Esc}");
    bool quit = false;
    Edit::EditForm(form.fields, false, nullptr, quit);
    EXPECT_TRUE(quit);

    Edit::EnableAcceptKey(true);
    Scenario::Script("X{F4}");
    Edit::EditForm(form.fields, false, nullptr, quit);
    EXPECT_FALSE(quit);
    EXPECT_EQ(form.Text(0), "aX");
}

std::vector<bool> modes;
void RecordMode(bool insert) { modes.push_back(insert); }

TEST_F(EditTest, ModesStartInsertUnlessAModeIsRemembered) {
    modes.clear();
    Edit::SetModeDisplay(RecordMode);
    FieldDescriptor field = Edit::Field(0, 19, 10, "ab");
    bool quit;
    Scenario::Script("{Ins}\n");
    Edit::EditSingle(field, false, nullptr, quit);
    Scenario::Script("\n");
    Edit::EditSingle(field, false, nullptr, quit);
    EXPECT_EQ(modes, (std::vector<bool>{true, false, true}));

    // With a remembered mode, Ins carries over into the next edit.
    modes.clear();
    Edit::SetInitialMode(false);
    Scenario::Script("{Ins}\n");
    Edit::EditSingle(field, false, nullptr, quit);
    Scenario::Script("\n");
    Edit::EditSingle(field, false, nullptr, quit);
    EXPECT_EQ(modes, (std::vector<bool>{false, true, true}));
}

bool helpSawHiddenCursor = false;
void HelpThatLeaves() {
    helpSawHiddenCursor = !Scenario::CursorShown();
    Edit::RequestQuit();
}

TEST_F(EditTest, HelpRunsWithTheCursorHiddenAndMayEndTheInput) {
    helpSawHiddenCursor = false;
    FieldDescriptor field = Edit::Field(0, 19, 10, "ab");
    Scenario::Script("c{F1}");
    bool quit = false;
    Edit::EditSingle(field, false, HelpThatLeaves, quit);
    EXPECT_TRUE(quit);
    EXPECT_TRUE(helpSawHiddenCursor);
    EXPECT_TRUE(Scenario::CursorShown());
}

TEST_F(EditTest, FieldsAreDrawnInTheTextRole) {
    for (int c = 0; c < 80; ++c) Video::Put(c, 5, '.', 0x1F);
    // Not cleared: only the text is drawn at the start, the cells behind it stay.
    FieldDescriptor field = Edit::Field(10, 5, 6, "abc");
    Scenario::AtWait([] {
        EXPECT_EQ(Scenario::Text(9, 5, 8), ".abc   .");
        EXPECT_TRUE(Scenario::AttrRun(10, 5, 6, 0x07));
        EXPECT_TRUE(Scenario::CursorShown());
    });
    Scenario::Enter();
    bool quit;
    Edit::EditSingle(field, false, nullptr, quit);

    // Cleared: the field starts empty whatever the descriptor held.
    FieldDescriptor cleared = Edit::Field(10, 5, 6, "old");
    Scenario::Script("n\n");
    Edit::EditSingle(cleared, true, nullptr, quit);
    EXPECT_EQ(std::string(Edit::TextOf(cleared)), "n");
}

TEST_F(EditTest, TrimmedLengthCountsToTheLastNonBlank) {
    EXPECT_EQ(Edit::TrimmedLength("   "), 0);
    EXPECT_EQ(Edit::TrimmedLength(""), 0);
    EXPECT_EQ(Edit::TrimmedLength(" a b  "), 4);
    char full[3] = {'x', ' ', 'y'};
    EXPECT_EQ(Edit::TrimmedLength(full), 3);
}

TEST_F(EditTest, ReadNumberTakesUpToFourDigits) {
    struct Case {
        const char* keys;
        bool ok;
        unsigned n;
    };
    const Case cases[] = {
        {"0\n", true, 0},        {"\n", false, 0},          {"12345\n", true, 1234},
        {"12{BS}3\n", true, 13}, {"12{L}\n", true, 1},      {"1234{Del}5\n", true, 1235},
        {"12{Del}\n", true, 12}, {"a1{F1}\n", true, 1},     {"{BS}7\n", true, 7},
        {"12{Esc}", false, 0},   {"0042\n", true, 42},
    };
    for (const Case& c : cases) {
        Scenario::ResetAll();
        Place::SetCursor(30, 19);
        Scenario::Script(c.keys);
        unsigned n = 99999;
        const bool ok = Edit::ReadNumber(n);
        EXPECT_EQ(ok, c.ok) << c.keys;
        if (c.ok) {
            EXPECT_EQ(n, c.n) << c.keys;
        }
    }
}

TEST_F(EditTest, ReadNumberShowsItsDigitsInStatus) {
    for (int c = 0; c < 80; ++c) Video::Put(c, 19, '#', 0x1F);
    Place::SetCursor(30, 19);
    Scenario::Keys("12");
    Scenario::AtWait([] {
        EXPECT_EQ(Scenario::Text(29, 19, 7), "#12   #");
        EXPECT_TRUE(Scenario::AttrRun(30, 19, 5, 0x5A));
        EXPECT_TRUE(Scenario::CursorShown());
    });
    Scenario::Keys("34");
    Scenario::AtWait([] { EXPECT_FALSE(Scenario::CursorShown()); });
    Scenario::Esc();
    unsigned n = 0;
    EXPECT_FALSE(Edit::ReadNumber(n));
    EXPECT_EQ(Scenario::Text(29, 19, 7), "#     #");
}

}  // namespace
