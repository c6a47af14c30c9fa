// Review: the bar, browsing, delete and undelete, the modify line, Place and
// Line, driven through the memory host.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "EntryMaker.h"
#include "Scenario.h"
#include "app/Review.h"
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

class ReviewTest : public Scenario::Test {
protected:
    void SetUp() override {
        Scenario::Test::SetUp();
        file::ResetTable();
        file::ResetCustomisation();
        screen::Reset();
        Review::Reset();
        Sounds::SetStyle(Sounds::Style::Full);
        Edit::SetQuitConfirm(screen::ConfirmLeaveForm);
    }
    // A freshly opened data file holding these File #s.
    static void Entries(std::initializer_list<std::string> fileNos) {
        file::EntryTable& t = file::TableForTests();
        t.count = 0;
        for (const std::string& f : fileNos) t.entries[t.count++] = MakeEntry(f, "1-5", "about " + f, '1');
        t.inOrder = true;
        t.changed = false;
    }
    static void Numbered(int n) {
        file::EntryTable& t = file::TableForTests();
        for (int i = 0; i < n; ++i) t.entries[i] = MakeEntry(std::to_string(i + 1));
        t.count = n;
        t.inOrder = true;
    }
    static std::string FileNos() {
        std::string out;
        for (int i = 0; i < file::Table().count; ++i) {
            const std::string f = FileNoOf(file::Table().entries[i]);
            out += f.substr(0, f.find_last_not_of(' ') + 1) + " ";
        }
        return out;
    }
    // The File # shown on a row of the window.
    static std::string Shown(int row) {
        const std::string f = Text(4, row, 12);
        const std::size_t end = f.find_last_not_of(' ');
        return end == std::string::npos ? "" : f.substr(0, end + 1);
    }
    static int Line() { return file::Table().reviewLine; }
    static int Top() { return file::Table().reviewTop; }
    // The message line without its trailing blanks.
    static std::string Message() {
        const std::string text = Text(0, 24, 53);
        const std::size_t end = text.find_last_not_of(' ');
        return end == std::string::npos ? "" : text.substr(0, end + 1);
    }
};

TEST_F(ReviewTest, TopPutsTheFirstEntryOnTheMarks) {
    Entries({"87-1", "87-2", "87-3"});
    std::vector<std::string> rows;
    std::string count, marks;
    std::uint8_t markAttr = 0;
    Keys("T");
    AtWait([&] {
        for (int r = 2; r <= 13; ++r) rows.push_back(Shown(r));
        count = Text(75, 23, 3);
        marks = Text(1, 11, 1) + Text(77, 11, 1);
        markAttr = Scenario::Attr(77, 11);
    });
    Key(keyspec::Up);
    Esc();
    Keys("E");
    Review::ReviewCommand();
    EXPECT_EQ(rows, (std::vector<std::string>{"", "", "", "", "", "", "", "", "", "87-1", "87-2", "87-3"}));
    EXPECT_EQ(count, "  1");
    EXPECT_EQ(Scenario::Beeps(), 1);  // Up at the top
    EXPECT_EQ(marks, "><");
    EXPECT_EQ(markAttr, Wstring::ReverseAttr(Wstring::ColourRole::Info));
    EXPECT_EQ(Trimmed(5), "");  // E cleared the screen
}

TEST_F(ReviewTest, TheBarStartsEachBrowse) {
    const struct {
        int count;
        std::string keys;
        int line;   // the current entry afterwards
        int beeps;
    } cases[] = {
        {1, "M", 0, 1},       // top -10 is cut to -9
        {10, "M", 4, 0},      // count div 2 - 10
        {5, "B", 4, 0},       // the last entry on the marks
        {0, "B", 0, 1},       // an empty table: cut to -9
        {5, "L0\n", 0, 1},    // line 0: like Top, with a beep
        {5, "L3\n", 2, 0},    // line 3 on the marks
        {5, "L99\n", 4, 1},   // past the end: the last entry
        {5, "L5\n", 4, 0},
    };
    for (const auto& c : cases) {
        Scenario::ResetAll();
        Sounds::SetStyle(Sounds::Style::Full);
        file::ResetTable();
        Numbered(c.count);
        Keys(c.keys);
        int line = -100;
        AtWait([&] { line = Line(); });
        Esc();
        Keys("E");
        Review::ReviewCommand();
        EXPECT_EQ(line, c.line) << c.count << " " << c.keys;
        EXPECT_EQ(Scenario::Beeps(), c.beeps) << c.count << " " << c.keys;
    }
}

TEST_F(ReviewTest, LineWithEscapeBrowsesNothing) {
    Numbered(5);
    Keys("L");
    std::string prompt;
    AtWait([&] { prompt = Trimmed(0); });
    Esc();
    Keys("E");
    Review::ReviewCommand();
    EXPECT_EQ(prompt, "        Line # to go to:");
    EXPECT_EQ(MemoryHost::KeysLeft(), 0u);
}

TEST_F(ReviewTest, BrowseKeysMoveTheWindow) {
    const struct {
        int count;
        int top;
        keyspec::Key key;
        int topAfter;
        int beeps;
    } cases[] = {
        {50, -9, keyspec::Key{keyspec::Up, false}, -9, 1},
        {50, 0, keyspec::Key{keyspec::Up, false}, -1, 0},
        {50, 39, keyspec::Key{keyspec::Down, false}, 40, 0},
        {50, 40, keyspec::Key{keyspec::Down, false}, 40, 1},  // the last entry is on the marks
        {50, 20, keyspec::Key{keyspec::PgUp, false}, 1, 0},
        {50, 5, keyspec::Key{keyspec::PgUp, false}, -9, 1},
        {50, 20, keyspec::Key{keyspec::Left, false}, 1, 0},
        {50, 0, keyspec::Key{keyspec::PgDn, false}, 19, 0},
        {50, 20, keyspec::Key{keyspec::PgDn, false}, 39, 0},
        {50, 21, keyspec::Key{keyspec::PgDn, false}, 40, 1},  // 21 + 20 > 50 - 10
        {50, 25, keyspec::Key{keyspec::PgDn, false}, 40, 1},
        {50, 0, keyspec::Key{keyspec::Right, false}, 19, 0},
        {50, 30, keyspec::Key{keyspec::Home, false}, 0, 0},
        {5, 0, keyspec::Key{keyspec::Home, false}, -5, 0},
        {50, 0, keyspec::Key{keyspec::End, false}, 30, 0},
        {5, -9, keyspec::Key{keyspec::End, false}, -9, 1},
        {50, 0, keyspec::Key{'x', true}, 0, 1},
        {50, 0, keyspec::Key{keyspec::F9, false}, 0, 1},
        {0, -9, keyspec::Key{keyspec::F7, false}, -9, 1},  // nothing to delete
        {0, -9, keyspec::Key{keyspec::kEnter, true}, -9, 0},  // nothing to modify, no beep
        {50, 0, keyspec::Key{keyspec::F8, false}, 0, 1},   // nothing deleted
    };
    for (const auto& c : cases) {
        Scenario::ResetAll();
        Sounds::SetStyle(Sounds::Style::Full);
        file::ResetTable();
        Numbered(c.count);
        Review::ShowWindow(c.top);
        MemoryHost::Key(c.key);
        Esc();
        Review::Browse();
        EXPECT_EQ(Top(), c.topAfter) << c.count << " " << c.top << " key " << int(c.key.ch);
        EXPECT_EQ(Line(), c.topAfter + 9);
        EXPECT_EQ(Scenario::Beeps(), c.beeps) << c.count << " " << c.top << " key " << int(c.key.ch);
    }
}

TEST_F(ReviewTest, BrowseShowsItsHintsAndTheCurrentLine) {
    Numbered(50);
    Review::ShowWindow(0);
    Key(keyspec::PgDn);
    std::string hint, message, count;
    AtWait([&] {
        hint = Trimmed(23);
        message = Message();
        count = Text(75, 23, 3);
    });
    Esc();
    Review::Browse();
    EXPECT_EQ(hint.substr(10, 34), "PgUp  PgDn  Home  End  Arrow Keys,");
    EXPECT_EQ(message, "ENTER to Modify,  F7-delete F8-undelete.");
    EXPECT_EQ(count, " 29");
    EXPECT_EQ(Shown(2), "20");
    EXPECT_EQ(Shown(21), "39");
    EXPECT_EQ(Text(10, 23, 60), std::string(60, ' '));  // the hints are cleared at the end
}

TEST_F(ReviewTest, KeysTypedAheadAreThrownAway) {
    Numbered(50);
    Review::ShowWindow(0);
    Key(keyspec::Down);
    MemoryHost::TypeAhead("xxx");  // would each beep if read
    Esc();
    Review::Browse();
    EXPECT_EQ(Top(), 1);
    EXPECT_EQ(Scenario::Beeps(), 0);
}

TEST_F(ReviewTest, DeleteThenF8PutsTheEntryBack) {
    Entries({"A", "B", "C"});
    Review::ShowWindow(-8);  // B on the marks
    Key(keyspec::F7);
    std::string question;
    std::uint8_t attrAsked = 0;
    AtWait([&] {
        question = Message();
        attrAsked = Scenario::Attr(4, 11);
    });
    Keys("y");
    std::string afterDelete, row11;
    AtWait([&] {
        afterDelete = FileNos();
        row11 = Scenario::Text(4, 11, 71);
    });
    Key(keyspec::F8);
    Esc();
    Review::Browse();
    EXPECT_EQ(question, "Delete this record (y/n)?");
    EXPECT_EQ(attrAsked, Wstring::ReverseAttr(Wstring::ColourRole::Text));
    EXPECT_EQ(afterDelete, "A C ");
    EXPECT_EQ(row11, std::string(71, ' '));
    EXPECT_EQ(FileNos(), "A B C ");
    EXPECT_EQ(Shown(11), "B");
    EXPECT_EQ(Scenario::Attr(4, 11), Wstring::RegularAttr(Wstring::ColourRole::Text));
    EXPECT_TRUE(file::Table().changed);
    EXPECT_FALSE(file::Table().inOrder);  // as the deletion left it
    EXPECT_EQ(Scenario::Beeps(), 0);
}

TEST_F(ReviewTest, DeleteAnsweredNoKeepsTheEntry) {
    Entries({"A", "B"});
    Review::ShowWindow(-9);
    Key(keyspec::F7);
    Keys("n");
    Esc();
    Review::Browse();
    EXPECT_EQ(FileNos(), "A B ");
    EXPECT_FALSE(file::Table().changed);
    EXPECT_EQ(Shown(11), "A");
    EXPECT_EQ(Scenario::Attr(4, 11), Wstring::RegularAttr(Wstring::ColourRole::Text));
}

TEST_F(ReviewTest, AfterADeletionDownBringsTheNextEntryAndF8OnlyBeeps) {
    Entries({"A", "B", "C"});
    Review::ShowWindow(-9);
    Key(keyspec::F7);
    Keys("y");
    Enter();  // no modifying right after a deletion
    Key(keyspec::Down);
    std::string onMarks;
    AtWait([&] { onMarks = Shown(11); });
    Key(keyspec::F8);
    Esc();
    Review::Browse();
    EXPECT_EQ(onMarks, "B");
    EXPECT_EQ(Top(), -9);
    EXPECT_EQ(FileNos(), "B C ");
    EXPECT_EQ(Scenario::Beeps(), 2);  // ENTER and F8
}

TEST_F(ReviewTest, DeletingTheLastEntryLeavesAnEmptyTableInOrder) {
    Entries({"A"});
    file::TableForTests().inOrder = false;
    Review::ShowWindow(-9);
    Key(keyspec::F7);
    Keys("y");
    Key(keyspec::Down);   // the window is drawn again: nothing on the marks
    Enter();              // nothing to modify on an empty table, silently
    Key(keyspec::F7);     // nothing to delete: a beep
    Esc();
    Review::Browse();
    EXPECT_EQ(file::Table().count, 0);
    EXPECT_TRUE(file::Table().inOrder);
    EXPECT_TRUE(file::Table().changed);
    EXPECT_EQ(Scenario::Beeps(), 1);
}

TEST_F(ReviewTest, DeletingTheBottomEntryLeavesNothingOnTheMarks) {
    Entries({"A", "B"});
    Review::ShowWindow(-8);
    Key(keyspec::F7);
    Keys("y");
    Key(keyspec::Down);
    Enter();
    Key(keyspec::F7);
    Key(keyspec::Up);
    std::string onMarks;
    AtWait([&] { onMarks = Shown(11); });
    Esc();
    Review::Browse();
    EXPECT_EQ(FileNos(), "A ");
    EXPECT_EQ(onMarks, "A");
    EXPECT_EQ(Scenario::Beeps(), 2);
}

TEST_F(ReviewTest, ModifyWorksOnTheEntrysOwnRowAndF4AcceptsFromAnyField) {
    Entries({"87-1", "87-2"});
    Review::ShowWindow(-9);
    Enter();
    std::string hints;
    Place::Position cursor;
    AtWait([&] {
        hints = Message();
        cursor = Scenario::Cursor();
    });
    Tab();
    Keys("Z");  // Section "1-5Z"
    Key(keyspec::F4);
    Esc();
    Review::Browse();
    EXPECT_EQ(hints, "Edit then press F4 (or ENTER on the last field).");
    EXPECT_EQ(cursor.column, 8);  // the end of "87-1" on row 11
    EXPECT_EQ(cursor.row, 11);
    const param::Entry& e = file::Table().entries[0];
    EXPECT_EQ(std::string(e.section, 14), Padded("1-5Z", 14));
    EXPECT_EQ(std::string(e.description, 35), Padded("about 87-1", 35));
    EXPECT_TRUE(file::Table().changed);
    EXPECT_FALSE(file::Table().inOrder);
    EXPECT_EQ(Text(19, 11, 4), "1-5Z");
    EXPECT_EQ(screen::GetFormMode(), screen::FormMode::None);
}

// Accepted unchanged, the entry still counts as a change, but the same bytes
// leave the table in the order it had.
TEST_F(ReviewTest, AcceptingAnUnchangedModifyMarksTheTableChangedButInOrder) {
    Entries({"87-1"});
    Review::ShowWindow(-9);
    Enter();
    Keys("\n\n\n\n");
    Esc();
    Review::Browse();
    EXPECT_EQ(FileNos(), "87-1 ");
    EXPECT_TRUE(file::Table().changed);
    EXPECT_TRUE(file::Table().inOrder);
}

TEST_F(ReviewTest, EscInTheModifyLineChangesNothing) {
    Entries({"87-1"});
    Review::ShowWindow(-9);
    Enter();
    Keys("X");
    Esc();
    std::string question;
    AtWait([&] { question = Message(); });
    Keys("y");
    Esc();
    Review::Browse();
    EXPECT_EQ(question, "Exit without entering this (y/n)?");
    EXPECT_EQ(FileNos(), "87-1 ");
    EXPECT_FALSE(file::Table().changed);
}

TEST_F(ReviewTest, BlankingAllFourFieldsAsksToDeleteTheEntry) {
    for (const bool yes : {false, true}) {
        Scenario::ResetAll();
        Sounds::SetStyle(Sounds::Style::Full);
        file::ResetTable();
        Entries({"A", "B", "C"});
        Review::ShowWindow(-7);  // C, the last entry, on the marks
        Enter();
        for (int i = 0; i < 3; ++i) {
            Key(keyspec::F7);
            Tab();
        }
        Key(keyspec::F7);
        Enter();
        std::string question;
        AtWait([&] { question = Message(); });
        Keys(yes ? "y" : "n");
        Key(keyspec::F8);  // such a deletion cannot be undone
        Esc();
        Review::Browse();
        EXPECT_EQ(question, "Delete this entry (y/n)?");
        EXPECT_EQ(FileNos(), yes ? "A B " : "A B C ");
        EXPECT_EQ(file::Table().changed, yes);
        EXPECT_EQ(Line(), yes ? 1 : 2);  // the entry before the removed last one
        EXPECT_EQ(Scenario::Beeps(), 1);
    }
}

TEST_F(ReviewTest, AnEditedCustomisationEntryTakesEffectWhenBrowsingEnds) {
    Entries({"87-1"});
    Review::ShowWindow(-9);
    Enter();
    Key(keyspec::F7);
    Keys("!!ascii");
    Key(keyspec::F4);
    Esc();
    Review::Browse();
    EXPECT_EQ(file::SortChoice(), 'A');
}

// Place on 87-1, 87-10, 87-2, 87-3 with the key 87-1; the key is asked once
// per Review command, T, A or B each time.
TEST_F(ReviewTest, PlaceFindsTopAfterTopAndBottom) {
    Entries({"87-1", "87-10", "87-2", "87-3"});
    std::vector<int> lines;
    std::string keyPrompt, choicePrompt, keyShown, choiceHint;
    Keys("P");
    AtWait([&] { keyPrompt = Trimmed(0); });
    Keys("87-1\n");
    AtWait([&] {
        choicePrompt = Trimmed(0);
        keyShown = Message();
        choiceHint = Trimmed(23);
    });
    Keys("T");
    AtWait([&] { lines.push_back(Line()); });
    Esc();
    Keys("P");
    Keys("a");
    AtWait([&] { lines.push_back(Line()); });
    Esc();
    Keys("PB");
    AtWait([&] { lines.push_back(Line()); });
    Esc();
    Keys("E");
    Review::ReviewCommand();
    EXPECT_EQ(keyPrompt, "          File # to go to:");
    EXPECT_EQ(choicePrompt, "        T - Top one,  A - After Top ones,  B - Bottom one.");
    EXPECT_EQ(keyShown, "File # to locate is: 87-1");
    EXPECT_EQ(choiceHint.substr(10), "Select:  T, A or B." + std::string(18, ' ') + "F1 - Info.  ESC to Exit");
    EXPECT_EQ(lines, (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(MemoryHost::KeysLeft(), 0u);
}

TEST_F(ReviewTest, PlaceAfterTopWithThreeEntriesTakesTheOneBeforeTheLast) {
    Entries({"87-1", "87-10", "87-2"});
    int index = -1;
    std::string key;
    Keys("87-1\nA");
    EXPECT_TRUE(Review::LocateFileNo(key, index));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(key, "87-1");
}

TEST_F(ReviewTest, PlaceReportsWhatIsNotLocated) {
    const struct {
        std::string key;
        std::string choice;
    } cases[] = {
        {"88", "A"},  // the run of matches reaches the end of the table
        {"89", "T"},
        {"89", "b"},
        {"8", "a"},  // every entry matches
    };
    for (const auto& c : cases) {
        Scenario::ResetAll();
        Sounds::SetStyle(Sounds::Style::Full);
        file::ResetTable();
        Entries({"87-1", "87-2", "88-1", "88-2"});
        std::string key = c.key;
        int index = -1;
        Keys(c.choice);
        std::string message, hint;
        AtWait([&] {
            message = Message();
            hint = Trimmed(23);
        });
        Keys(" ");
        EXPECT_FALSE(Review::LocateFileNo(key, index)) << c.key << " " << c.choice;
        EXPECT_EQ(message, c.key + " not located.");
        EXPECT_EQ(hint, "                      Press Any Key to continue.");
        EXPECT_EQ(Scenario::Beeps(), 1);
        EXPECT_EQ(Trimmed(0), "");
        EXPECT_EQ(Trimmed(24), "");
    }
}

TEST_F(ReviewTest, PlaceMatchesCaseSensitively) {
    Entries({"lx35", "LX35"});
    std::string key = "LX";
    int index = -1;
    Keys("t");
    EXPECT_TRUE(Review::LocateFileNo(key, index));
    EXPECT_EQ(index, 1);
}

TEST_F(ReviewTest, PlaceCanBeLeftAtTheKeyAndAtTheChoice) {
    Entries({"87-1"});
    std::string key;
    int index = -1;
    Enter();  // an empty key
    EXPECT_FALSE(Review::LocateFileNo(key, index));
    EXPECT_EQ(Trimmed(0), "");
    EXPECT_EQ(key, "");

    Keys("87\x1b");  // ESC ends the line and keeps what was typed
    Esc();           // and leaves at the choice
    EXPECT_FALSE(Review::LocateFileNo(key, index));
    EXPECT_EQ(key, "87");
    Key(keyspec::Del);
    EXPECT_FALSE(Review::LocateFileNo(key, index));
    Key(keyspec::F9);  // beeps
    Keys("xT");        // x is ignored
    EXPECT_TRUE(Review::LocateFileNo(key, index));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(Scenario::Beeps(), 1);
    EXPECT_EQ(Trimmed(0), "");
    EXPECT_EQ(Trimmed(24), "");
}

TEST_F(ReviewTest, TheKeyLineEchoesErasesAndRingsBeyondTwelve) {
    Entries({"87-1"});
    std::string key;
    int index = -1;
    Keys("8x");
    Scenario::Backspace();
    Keys("7-1");
    std::string echoed;
    AtWait([&] { echoed = Text(27, 0, 13); });
    Scenario::Tab();        // blanks up to eight characters
    Keys("abcdx");          // the fifth is beyond twelve
    std::string full;
    AtWait([&] { full = Text(27, 0, 13); });
    Enter();
    Esc();
    EXPECT_FALSE(Review::LocateFileNo(key, index));
    EXPECT_EQ(echoed, "87-1         ");
    EXPECT_EQ(full, "87-1    abcd ");
    EXPECT_EQ(key, "87-1    abcd");
    EXPECT_EQ(Scenario::Tones(), (std::vector<unsigned>{896, 0}));  // the bell, whatever the sound style
}

TEST_F(ReviewTest, EachPlaceShowsItsOwnHelpPage) {
    const struct {
        const char* where;
        std::string before;  // keys up to F1
        std::string after;   // keys after leaving the help page
        std::string page;    // the page's first characters
    } cases[] = {
        {"bar, Help", "H", "E", "Review:"},
        {"bar, F1", "{F1}", "E", "Review:"},
        {"browsing", "T{F1}", "{Esc}E", "While Browsing:"},
        {"modify line", "T\n{F1}", "{Esc}{Esc}E", "While Browsing:"},
        {"T, A or B", "P87{Enter}{F1}", "{Esc}E", "Review:"},
    };
    for (const auto& c : cases) {
        Scenario::ResetAll();
        Entries({"87-1"});
        Scenario::Script(c.before);
        std::string page;
        AtWait([&] { page = Text(8, 12, 15); });
        Keys(" ");
        Scenario::Script(c.after);
        Review::ReviewCommand();
        EXPECT_EQ(page.substr(0, c.page.size()), c.page) << c.where;
        EXPECT_EQ(MemoryHost::KeysLeft(), 0u) << c.where;
    }
}

TEST_F(ReviewTest, TheBarRemembersItsChoiceForTheProgramsLifetime) {
    Numbered(3);
    Keys("B");
    Esc();
    std::uint8_t bottom = 0;
    AtWait([&] { bottom = Scenario::Attr(30, 0); });
    Esc();  // ESC leaves the bar
    Review::ReviewCommand();
    EXPECT_EQ(bottom, Wstring::ReverseAttr(Wstring::ColourRole::Menus));
    EXPECT_EQ(Review::RememberedChoice(), 2);

    AtWait([&] { bottom = Scenario::Attr(30, 0); });
    Keys("E");
    Review::ReviewCommand();
    EXPECT_EQ(bottom, Wstring::ReverseAttr(Wstring::ColourRole::Menus));
    EXPECT_EQ(Review::RememberedChoice(), 2);  // Exit is not remembered
}

}  // namespace
