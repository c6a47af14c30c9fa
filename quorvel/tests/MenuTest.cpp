#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Scenario.h"
#include "toolkit/Menu.h"
#include "toolkit/Sounds.h"

namespace {

using Menu::MenuItem;

class MenuTest : public Scenario::Test {
protected:
    void SetUp() override {
        Scenario::Test::SetUp();
        Sounds::SetStyle(Sounds::Style::Full);
    }
};

// The attribute of the first cell of each main-menu item.
std::vector<int> MainMenuAttrs() {
    std::vector<int> attrs;
    for (const MenuItem& item : Menu::kMainMenu) attrs.push_back(Scenario::Attr(item.column, item.row));
    return attrs;
}

std::vector<int> Highlighted(int index, int count) {
    std::vector<int> attrs(static_cast<std::size_t>(count), 0x70);
    if (index >= 0) attrs[static_cast<std::size_t>(index)] = 0x1F;
    return attrs;
}

TEST_F(MenuTest, BarMenuDrawsItsItemsAndAnswersWithTheLetter) {
    Scenario::AtWait([] {
        EXPECT_EQ(Scenario::Text(10, 0, 59), "Input   Review   Arrange   Output   Setup   Help   Complete");
        EXPECT_EQ(MainMenuAttrs(), Highlighted(2, 7));
        EXPECT_TRUE(Scenario::AttrRun(27, 0, 7, 0x1F));
    });
    Scenario::Keys("c");  // the letter of an item not highlighted
    EXPECT_EQ(Menu::BarMenu(2, Menu::kMainMenu), 'C');
    EXPECT_EQ(MainMenuAttrs(), Highlighted(-1, 7));
    EXPECT_EQ(Scenario::Beeps(), 0);
}

TEST_F(MenuTest, BarMenuKeys) {
    struct Case {
        const char* keys;
        int choice;
        char result;
        int beeps;
    };
    const Case cases[] = {
        {"\n", 0, 'I', 0},
        {"{R}{R}\n", 0, 'A', 0},
        {"{R}{Down}", 0, 'R', 0},
        {"{L}\n", 0, 'I', 0},            // leftmost: nothing, no beep
        {"{R}\n", 6, 'C', 0},            // rightmost: nothing, no beep
        {"x\n", 1, 'R', 1},              // not a letter of the menu
        {"{Up}{Home}\n", 1, 'R', 2},     // other extended keys beep
        {"{F1}", 3, Menu::kHelp, 0},
        {"{Del}", 3, Menu::kEsc, 0},
        {"{Esc}", 3, Menu::kEsc, 0},
        {"h", 0, 'H', 0},
    };
    for (const Case& c : cases) {
        Scenario::ResetAll();
        Sounds::SetStyle(Sounds::Style::Full);
        Scenario::Script(c.keys);
        EXPECT_EQ(Menu::BarMenu(c.choice, Menu::kMainMenu), c.result) << c.keys;
        EXPECT_EQ(Scenario::Beeps(), c.beeps) << c.keys;
    }
}

TEST_F(MenuTest, MovingTheHighlightRedrawsBothItems) {
    Scenario::Key(keyspec::Right);
    Scenario::AtWait([] { EXPECT_EQ(MainMenuAttrs(), Highlighted(1, 7)); });
    Scenario::Key(keyspec::Right);
    Scenario::AtWait([] { EXPECT_EQ(MainMenuAttrs(), Highlighted(2, 7)); });
    Scenario::Key(keyspec::Left);
    Scenario::AtWait([] { EXPECT_EQ(MainMenuAttrs(), Highlighted(1, 7)); });
    Scenario::Esc();
    EXPECT_EQ(Menu::BarMenu(0, Menu::kMainMenu), Menu::kEsc);
}

TEST_F(MenuTest, ColumnMenuKeys) {
    struct Case {
        const char* keys;
        int choice;
        char result;
        int beeps;
    };
    const Case cases[] = {
        {"{Up}", 0, Menu::kEsc, 0},               // Up on the top item leaves
        {"{Down}{Down}{Up}\n", 0, 'M', 0},
        {"{Down}{Down}{Down}{Down}\n", 0, '-', 0},  // nothing below the bottom
        {"-", 0, '-', 0},
        {"a", 3, 'A', 0},
        {"{L}{R}\n", 1, 'M', 2},
        {"{F1}", 2, Menu::kHelp, 0},
        {"{Del}", 2, Menu::kEsc, 0},
        {"q{Esc}", 2, Menu::kEsc, 1},
    };
    for (const Case& c : cases) {
        Scenario::ResetAll();
        Sounds::SetStyle(Sounds::Style::Full);
        Scenario::Script(c.keys);
        EXPECT_EQ(Menu::ColumnMenu(c.choice, Menu::kSortMenu), c.result) << c.keys;
        EXPECT_EQ(Scenario::Beeps(), c.beeps) << c.keys;
    }
}

TEST_F(MenuTest, EraseMenuBlanksTheLastMenuDrawn) {
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 80; ++c) Video::Put(c, r, '#', 0x1F);
    Scenario::Esc();
    Menu::ColumnMenu(0, Menu::kCompleteMenu);
    EXPECT_EQ(Scenario::Text(58, 1, 17), "#Update  & stay##");
    Menu::EraseMenu();
    EXPECT_EQ(Scenario::Text(58, 1, 17), "#               #");
    EXPECT_TRUE(Scenario::AttrRun(59, 1, 15, 0x00));
    EXPECT_EQ(Scenario::Text(61, 5, 10), "#        #");  // " -=*=- " and one more
    EXPECT_EQ(Scenario::Text(59, 4, 15), "#             #");  // "Open another" and one more
}

TEST_F(MenuTest, MenuTablesHaveAKeyLetterForEveryItem) {
    const std::span<const MenuItem> tables[] = {
        Menu::kMainMenu,           Menu::kReviewMenu,           Menu::kInputMenu,
        Menu::kSortMenu,           Menu::kOutputKindMenu,       Menu::kOutputSelectionMenu,
        Menu::kOutputGroupingMenu, Menu::kOutputDestinationMenu, Menu::kPrintOptionsReportMenu,
        Menu::kPrintOptionsLabelMenu, Menu::kSetupMenu,         Menu::kCompleteMenu,
    };
    for (std::span<const MenuItem> table : tables)
        for (const MenuItem& item : table) EXPECT_NE(Menu::KeyLetter(item), 0) << item.label;
    EXPECT_EQ(Menu::KeyLetter(Menu::kInputMenu[2]), '-');
    EXPECT_EQ(Menu::IndexOf(Menu::kCompleteMenu, 'o'), 3);
    EXPECT_EQ(Menu::IndexOf(Menu::kCompleteMenu, 'z'), -1);
}

TEST_F(MenuTest, YesNoKeyAnswers) {
    struct Case {
        const char* keys;
        bool answer;
        int beeps;
    };
    const Case cases[] = {
        {"Y", true, 0},  {"y", true, 0},    {"\n", true, 0},     {"N", false, 0},
        {"n", false, 0}, {"{Esc}", false, 0}, {"{Del}", false, 0}, {"{F1}xy", true, 2},
    };
    for (const Case& c : cases) {
        Scenario::ResetAll();
        Sounds::SetStyle(Sounds::Style::Full);
        Scenario::Script(c.keys);
        EXPECT_EQ(Menu::YesNoKey(), c.answer) << c.keys;
        EXPECT_EQ(Scenario::Beeps(), c.beeps) << c.keys;
    }
}

std::vector<int> helpPages;
void RecordHelp(int page) {
    helpPages.push_back(page);
    EXPECT_EQ(Scenario::Trimmed(24), "");  // the question is gone while the help shows
}

TEST_F(MenuTest, AskYesNoIgnoresKeysTypedAheadAndAsksAgainAfterHelp) {
    helpPages.clear();
    Menu::SetHelpHook(RecordHelp);
    MemoryHost::TypeAhead("yyy");
    Scenario::AtWait([] { EXPECT_EQ(Scenario::Text(0, 24, 24), "Exit the program (y/n)? "); });
    Scenario::Script("q{F1}");
    Scenario::AtWait([] { EXPECT_EQ(Scenario::Text(0, 24, 24), "Exit the program (y/n)? "); });
    Scenario::Key(keyspec::Del);
    EXPECT_FALSE(Menu::AskYesNo("Exit the program (y/n)?", 2));
    EXPECT_EQ(helpPages, std::vector<int>{2});
    EXPECT_EQ(Scenario::Beeps(), 1);
    EXPECT_EQ(Scenario::Trimmed(24), "");
    EXPECT_TRUE(Scenario::AttrRun(0, 24, 53, 0x5A));
}

TEST_F(MenuTest, AskYesNoBlinksByTimeWhileItWaits) {
    std::vector<int> attrs;
    auto look = [&] { attrs.push_back(Scenario::Attr(0, 24)); };
    for (int i = 0; i < 4; ++i) {
        Scenario::AtWait(look);
        MemoryHost::Idle(250);
    }
    Scenario::AtWait(look);
    Scenario::Keys("y");
    const std::size_t waitsBefore = MemoryHost::Waits();
    EXPECT_TRUE(Menu::AskYesNo("Sort & save the current file (y/n)?", 19));
    EXPECT_EQ(attrs, (std::vector<int>{0x0E, 0x5A, 0x0E, 0x5A, 0x0E}));
    // One wait per change of colour; the key that ends the last one is the answer.
    EXPECT_EQ(MemoryHost::Waits() - waitsBefore, 5u);
    EXPECT_EQ(MemoryHost::Now(), 1000u);
}

// A directory-like list: four columns of fifteen names.
std::vector<MenuItem> Names(int count, int slots = Menu::kMaxPicks) {
    std::vector<MenuItem> items(static_cast<std::size_t>(slots));
    for (int i = 0; i < count; ++i) {
        items[i].column = 5 + (i / 15) * 18;
        items[i].row = 3 + i % 15;
        std::snprintf(items[i].label, sizeof items[i].label, "FILE%02d", i + 1);
    }
    return items;
}

std::vector<std::string> Labels(const std::vector<MenuItem>& items) {
    std::vector<std::string> labels;
    for (const MenuItem& item : items) labels.emplace_back(Wstring::Str(item.label).view());
    while (!labels.empty() && labels.back().empty()) labels.pop_back();
    return labels;
}

TEST_F(MenuTest, SinglePickMovesThroughTheColumns) {
    struct Case {
        const char* keys;
        int start;
        int chosen;  // -1: none
        int beeps;
    };
    const Case cases[] = {
        {"\n", 0, 0, 0},
        {"{Up}\n", 0, 39, 0},              // from the first to the last
        {"{Down}\n", 39, 0, 1},            // from the last: beep, then the first
        {"{R}{R}\n", 2, 32, 0},            // same row, further right
        {"{R}\n", 32, 32, 0},              // no item to the right on that row
        {"{L}\n", 17, 2, 0},
        {"{L}\n", 2, 2, 0},
        {"{R}{R}{R}\n", 9, 39, 0},
        {"x{PgDn}{Esc}", 5, -1, 2},
        {"{Del}", 5, -1, 0},
    };
    for (const Case& c : cases) {
        Scenario::ResetAll();
        Sounds::SetStyle(Sounds::Style::Full);
        std::vector<MenuItem> items = Names(40);
        Scenario::Script(c.keys);
        int current = c.start;
        Menu::PickList(current, items, true);
        EXPECT_EQ(Scenario::Beeps(), c.beeps) << c.keys;
        if (c.chosen < 0) {
            EXPECT_EQ(current, c.start) << c.keys;
            EXPECT_TRUE(Labels(items).empty()) << c.keys;
        } else {
            EXPECT_EQ(current, c.chosen) << c.keys;
            std::vector<std::string> expected(static_cast<std::size_t>(c.chosen) + 1);
            expected.back() = "FILE" + std::string(c.chosen < 9 ? "0" : "") + std::to_string(c.chosen + 1);
            EXPECT_EQ(Labels(items), expected) << c.keys;
        }
        // The list stays on the screen, all in regular colours.
        EXPECT_EQ(Scenario::Text(5, 3, 6), "FILE01");
        EXPECT_TRUE(Scenario::AttrRun(5, 3 + c.start % 15, 6, 0x70)) << c.keys;
    }
}

TEST_F(MenuTest, AFullPickListSaysSo) {
    std::vector<MenuItem> full = Names(60);
    int current = -1;
    Menu::PickList(current, full, true);
    EXPECT_EQ(Scenario::Trimmed(24), "Maximum # of files are shown.");
    EXPECT_EQ(Scenario::Beeps(), 1);
    EXPECT_EQ(Scenario::Text(59, 17, 6), "FILE60");

    Scenario::ResetAll();
    Sounds::SetStyle(Sounds::Style::Full);
    std::vector<MenuItem> some = Names(59);
    Menu::PickList(current, some, true);
    EXPECT_EQ(Scenario::Trimmed(24), "");
    EXPECT_EQ(Scenario::Beeps(), 0);
}

TEST_F(MenuTest, MultiPickKeepsTheOrderOfSelection) {
    std::vector<MenuItem> items = Names(10);
    // Select items 4, 1 and 7, then deselect 1.
    Scenario::Script("{Down}{Down}{Down}\n");  // item 4; the highlight moves to 5
    Scenario::Script("{Up}{Up}{Up}{Up}\n");  // item 1; the highlight moves to 2
    Scenario::Script("{Down}{Down}{Down}{Down}{Down}\n");  // item 7
    Scenario::AtWait([] {
        EXPECT_EQ(Scenario::Text(2, 6, 2), "01");
        EXPECT_EQ(Scenario::Text(2, 3, 2), "02");
        EXPECT_EQ(Scenario::Text(2, 9, 2), "03");
        EXPECT_TRUE(Scenario::AttrRun(2, 6, 2, 0x3E));
        EXPECT_TRUE(Scenario::AttrRun(5, 10, 6, 0x1F));  // the highlight below item 7
    });
    Scenario::Script("{Up}{Up}{Up}{Up}{Up}{Up}{Up}\n");  // item 1 again: deselected
    Scenario::AtWait([] {
        EXPECT_EQ(Scenario::Text(2, 6, 2), "01");
        EXPECT_EQ(Scenario::Text(2, 9, 2), "02");
        EXPECT_EQ(Scenario::Text(2, 3, 3), "   ");
        EXPECT_TRUE(Scenario::AttrRun(2, 3, 3, 0x00));
        EXPECT_TRUE(Scenario::AttrRun(5, 3, 6, 0x1F));  // the highlight stays
    });
    Scenario::Keys(" ");
    int current = 0;
    Menu::PickList(current, items, false);
    EXPECT_EQ(Labels(items), (std::vector<std::string>{"FILE04", "FILE07"}));
    EXPECT_EQ(items[0].row, 6);
    EXPECT_EQ(items[1].row, 9);
    // Marks and list are gone.
    for (int r = 3; r < 13; ++r) EXPECT_EQ(Scenario::Trimmed(r), "") << r;
}

TEST_F(MenuTest, MultiPickEscAsksWhetherToUseTheSelections) {
    for (const bool use : {false, true}) {
        Scenario::ResetAll();
        std::vector<MenuItem> items = Names(10);
        Scenario::Script("\n\n");
        Scenario::AtWait([] { EXPECT_EQ(Scenario::Trimmed(24), ""); });
        Scenario::Esc();
        Scenario::AtWait([] { EXPECT_EQ(Scenario::Trimmed(24), "Use these selections (y/n)?"); });
        Scenario::Keys(use ? "y" : "N");
        int current = 0;
        Menu::PickList(current, items, false);
        EXPECT_EQ(Labels(items), use ? (std::vector<std::string>{"FILE01", "FILE02"}) : std::vector<std::string>{});
        EXPECT_EQ(Scenario::Trimmed(24), "");
        EXPECT_EQ(Scenario::Text(2, 3, 2), "  ");
    }

    // Nothing selected: no question.
    std::vector<MenuItem> items = Names(3);
    Scenario::Key(keyspec::Del);
    int current = 0;
    Menu::PickList(current, items, false);
    EXPECT_TRUE(Labels(items).empty());
}

TEST_F(MenuTest, PickListWithoutKeysOnlyDraws) {
    std::vector<MenuItem> items = Names(5);
    int current = -1;
    Menu::PickList(current, items, true);  // would throw if it read a key
    EXPECT_EQ(Scenario::Text(5, 7, 6), "FILE05");
    EXPECT_TRUE(Labels(items).empty());
    Menu::EraseMenu();
    EXPECT_EQ(Scenario::Text(5, 7, 6), "      ");

    items = Names(5);
    Menu::PickList(current, items, false);
    EXPECT_TRUE(Labels(items).empty());
    EXPECT_EQ(Scenario::Text(5, 3, 6), "      ");
}

// An array without slots has nothing to pick and nowhere to put a choice:
// the list returns at once, whatever current asks for.
TEST_F(MenuTest, PickListOfNoSlotsReturnsAtOnce) {
    for (const bool single : {true, false}) {
        std::span<MenuItem> none;
        int current = 0;
        Menu::PickList(current, none, single);  // would throw if it read a key
        EXPECT_EQ(current, 0);
    }
}

}  // namespace
