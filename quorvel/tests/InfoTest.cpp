#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "Scenario.h"
#include "toolkit/HelpPages.h"
#include "toolkit/info.h"
#include "toolkit/Menu.h"

namespace {

// Every page has ten lines of printable ASCII within 65 columns, so that a
// line written at column 8 stays inside the help area (columns 4 to 74).
TEST(HelpPagesTest, EveryLineFitsTheHelpArea) {
    for (int page = 0; page < HelpPages::kPages; ++page) {
        int drawn = 0;
        for (int line = 0; line < HelpPages::kLines; ++line) {
            const std::string_view text = HelpPages::Line(page, line);
            EXPECT_LE(text.size(), std::size_t{HelpPages::kLineWidth}) << page << ":" << line;
            for (char c : text) EXPECT_TRUE(c >= ' ' && c <= '~') << page << ":" << line;
            if (!text.empty()) ++drawn;
        }
        EXPECT_GT(drawn, 0) << "page " << page;
    }
}

TEST(HelpPagesTest, OutsideThePagesIsEmpty) {
    EXPECT_TRUE(HelpPages::Line(-1, 0).empty());
    EXPECT_TRUE(HelpPages::Line(21, 0).empty());
    EXPECT_TRUE(HelpPages::Line(0, 10).empty());
    EXPECT_TRUE(HelpPages::Line(0, -1).empty());
}

// The lines each page must carry word for word, leading blanks included.
struct Fixed {
    int page;
    int line;
    const char* text;
};

constexpr Fixed kFixed[] = {
    {0, 0, "Directory - Press ENTER to display up to 60 files from the"},
    {0, 4, "Path  - Press \\ ENTER to change the current directory."},
    {0, 9, "                  F7 - delete   F8 - undelete"},
    {1, 0, "Data files - (.DAT) hold the data used by the program, one"},
    {1, 7, "Text files - (.TXT) are for importing & exporting data for"},
    {2, 0, "Help   - This information section is reached by pressing F1,"},
    {3, 0, "Introduction:"},
    {3, 7, "     - Full details are in the file QUORVEL.DOC. -"},
    {3, 8, ""},
    {3, 9, ""},
    {4, 0, "             -= Sample Part of a Photo Roll =-"},
    {4, 2, ""},
    {4, 6, "87-133    11-24       Polarizing Filter                 2"},
    {5, 1, ""},
    {5, 8, "          011 - Nov 1, 0231 - Dec 31).  i.e. LX35 or 3LX0115"},
    {6, 6, "            Place a comma or space between frames (1,2 or 1 2)."},
    {7, 0, "Add entries - Select this to add new entries."},
    {8, 0, "Adding Entries:"},
    {9, 1, "Up to the first 6 entries in a file can be used for customizing."},
    {9, 9, "!!ascii   3.               2 - Address 2                    3"},
    {10, 0, "Review:     Changes to entries are done from here."},
    {11, 0, "While Browsing: use the Cursor, Home, End, PgUp & PgDn keys."},
    {12, 4, ""},
    {12, 5, "                         ASCII"},
    {12, 7, ""},
    {13, 0, "Output:"},
    {14, 7, ""},
    {14, 9, "month/day as a File # will specify a date range - *5 (May)."},
    {15, 0, "Report to:"},
    {16, 0, "Printing:"},
    {17, 5, "          reports criteria then the entire group is output."},
    {18, 0, "Setup:        Change the initial settings if desired."},
    {18, 9, "To restore the initial settings erase the disk file QUORVEL.INI."},
    {19, 0, "Exit:"},
    {20, 0, "Problems:"},
    {20, 2, "Check accessed hardware: disk drives, printers, etc."},
    {20, 3, "For details check the file QUORVEL.DOC."},
};

TEST(HelpPagesTest, PagesKeepTheirFixedLines) {
    for (const Fixed& f : kFixed)
        EXPECT_EQ(HelpPages::Line(f.page, f.line), f.text) << f.page << ":" << f.line;
}

TEST(HelpPagesTest, PrintingPageKeepsItsPauseLine) {
    bool found = false;
    for (int line = 0; line < HelpPages::kLines; ++line)
        found |= HelpPages::Line(16, line) == "       Press the Space Bar to Pause while Printing.";
    EXPECT_TRUE(found);
}

// ---- ShowHelp through the memory host ----

constexpr int kPgDn = keyspec::PgDn;
constexpr int kPgUp = keyspec::PgUp;
const std::string kHelpHint = "Press PgDn or PgUp for more information,  Space Bar to Exit.";

using ShowHelpTest = Scenario::Test;

// The help area (columns 4 to 74 of rows 12 to 21) as the page should show
// it: each line at column 8, nothing else.
::testing::AssertionResult ShowsPage(int page) {
    for (int line = 0; line < HelpPages::kLines; ++line) {
        std::string expected = "    " + std::string(HelpPages::Line(page, line));
        expected.resize(71, ' ');
        const std::string shown = Scenario::Text(4, 12 + line, 71);
        if (shown != expected)
            return ::testing::AssertionFailure() << "row " << 12 + line << " shows \"" << shown
                                                 << "\" instead of page " << page << "'s \"" << expected << "\"";
    }
    return ::testing::AssertionSuccess();
}

std::string Counter() { return Scenario::Text(0, 24, 8); }

void ExpectPage(int page, const std::string& counter) {
    Scenario::AtWait([page, counter] {
        EXPECT_TRUE(ShowsPage(page));
        EXPECT_EQ(Counter(), counter) << "page " << page;
    });
}

::testing::AssertionResult AreaErased(std::uint8_t attr) {
    for (int row = 12; row <= 21; ++row) {
        if (Scenario::Text(4, row, 71) != std::string(71, ' '))
            return ::testing::AssertionFailure() << "row " << row << " still shows text";
        if (auto run = Scenario::AttrRun(4, row, 71, attr); !run) return run;
    }
    return ::testing::AssertionSuccess();
}

// F1 at the main menu bar answers the help key; the main loop then shows
// page 2. The help is drawn over whatever the screen shows and leaves its
// area black.
TEST_F(ShowHelpTest, MainMenuHelpPagesDownAndUpAndLeavesTheAreaBlack) {
    misc::DrawBaseScreen();
    misc::ShowHints(misc::HintSet::BarMenuHints);
    for (int row = 12; row <= 21; ++row) Wstring::WriteAt(0, row, std::string(80, 'x'));
    Scenario::Key(keyspec::F1);
    ASSERT_EQ(Menu::BarMenu(0, Menu::kMainMenu), Menu::kHelp);

    ExpectPage(2, " 3 of 20");
    Scenario::AtWait([] {
        EXPECT_EQ(Scenario::Text(10, 23, 60), kHelpHint);
        EXPECT_EQ(Scenario::Trimmed(0).substr(10, 5), "Input");
        // The frame: the whole area in Info colours, the columns around it untouched.
        for (int row = 12; row <= 21; ++row) {
            EXPECT_TRUE(Scenario::AttrRun(4, row, 71, 0x30));
            EXPECT_EQ(Scenario::Text(0, row, 4), "xxxx");
            EXPECT_EQ(Scenario::Text(75, row, 5), "xxxxx");
        }
    });
    Scenario::Key(kPgDn);
    ExpectPage(3, " 4 of 20");
    Scenario::Key(kPgDn);
    ExpectPage(4, " 5 of 20");
    Scenario::Key(kPgUp);
    ExpectPage(3, " 4 of 20");
    Scenario::Keys(" ");
    info::ShowHelp(2);

    EXPECT_TRUE(AreaErased(0x00));
    EXPECT_EQ(Scenario::Text(0, 24, 53), std::string(53, ' '));
    EXPECT_EQ(Scenario::Text(10, 23, 60), std::string(60, ' '));
    EXPECT_TRUE(Scenario::AttrRun(0, 24, 53, Wstring::ShownAttr(Wstring::ColourRole::Status, false)));
    EXPECT_EQ(Scenario::Text(0, 12, 4), "xxxx");
    EXPECT_EQ(MemoryHost::KeysLeft(), 0u);
}

// Once installed, F1 at a (y/n) question shows the question's page and then
// asks the question again.
TEST_F(ShowHelpTest, InstalledHelpAnswersF1AtAQuestion) {
    info::Install();
    Scenario::Key(keyspec::F1);
    ExpectPage(19, "20 of 20");
    Scenario::Key(kPgDn);
    ExpectPage(0, " 1 of 20");
    Scenario::Esc();
    Scenario::AtWait([] {
        EXPECT_TRUE(AreaErased(0x00));
        EXPECT_EQ(Scenario::Text(0, 24, 28), "Exit without updating (y/n)?");
    });
    Scenario::Keys("y");
    EXPECT_TRUE(Menu::AskYesNo("Exit without updating (y/n)?", 19));
    EXPECT_EQ(MemoryHost::KeysLeft(), 0u);
}

TEST_F(ShowHelpTest, PagingWrapsAtTheEndsOfTheTwentyPages) {
    ExpectPage(0, " 1 of 20");
    Scenario::Key(kPgUp);
    ExpectPage(19, "20 of 20");
    Scenario::Key(kPgDn);
    ExpectPage(0, " 1 of 20");
    Scenario::Enter();  // ENTER pages on like PgDn
    ExpectPage(1, " 2 of 20");
    Scenario::Esc();
    info::ShowHelp(0);
    EXPECT_EQ(MemoryHost::KeysLeft(), 0u);
}

TEST_F(ShowHelpTest, ProblemsPageHasNoCounterAndIsLeftByPaging) {
    misc::ShowMessage(misc::MessageArea::MessageLine, "Unable to write to disk.");
    ExpectPage(20, "Unable t");
    Scenario::Key(kPgDn);
    ExpectPage(0, " 1 of 20");
    Scenario::Key(keyspec::Del);
    info::ShowHelp(20);

    ExpectPage(20, "        ");
    Scenario::Key(kPgUp);
    ExpectPage(19, "20 of 20");
    // Forty pages down never come back to page 20.
    for (int i = 0; i < 40; ++i) {
        Scenario::Key(kPgDn);
        Scenario::AtWait([] { EXPECT_NE(Scenario::Text(8, 12, 9), "Problems:"); });
    }
    Scenario::Keys(" ");
    info::ShowHelp(20);
    EXPECT_EQ(MemoryHost::KeysLeft(), 0u);
}

TEST_F(ShowHelpTest, AFullCycleOfTwentyPagesBeeps) {
    Sounds::SetStyle(Sounds::Style::Full);
    struct Case {
        int start, moves, scan, beeps, endPage;
    };
    const Case cases[] = {
        {5, 19, kPgDn, 0, 4},  {5, 20, kPgDn, 1, 5}, {5, 20, kPgUp, 1, 5},
        {20, 20, kPgDn, 1, 19}, {7, 39, kPgDn, 1, 6}, {7, 40, kPgUp, 2, 7},
    };
    for (const Case& c : cases) {
        Scenario::ResetAll();
        Sounds::SetStyle(Sounds::Style::Full);
        for (int i = 0; i < c.moves; ++i) Scenario::Key(static_cast<std::uint8_t>(c.scan));
        Scenario::AtWait([&c] { EXPECT_TRUE(ShowsPage(c.endPage)) << c.start << " " << c.moves; });
        Scenario::Keys(" ");
        info::ShowHelp(c.start);
        EXPECT_EQ(Scenario::Beeps(), c.beeps) << "from " << c.start << ", " << c.moves << " moves";
    }
}

TEST_F(ShowHelpTest, BackAndForthIsNoFullCycle) {
    Sounds::SetStyle(Sounds::Style::Full);
    for (int i = 0; i < 15; ++i) Scenario::Key(kPgDn);
    for (int i = 0; i < 10; ++i) Scenario::Key(kPgUp);
    for (int i = 0; i < 14; ++i) Scenario::Key(kPgDn);
    Scenario::Keys(" ");
    info::ShowHelp(0);
    EXPECT_EQ(Scenario::Beeps(), 0);
}

TEST_F(ShowHelpTest, OtherKeysAreIgnoredWithoutRedrawing) {
    Sounds::SetStyle(Sounds::Style::Full);
    std::uint64_t drawn = 0;
    Scenario::AtWait([&] { drawn = Video::Generation(); });
    Scenario::Keys("a");
    Scenario::Key(keyspec::Up);
    Scenario::Key(keyspec::Left);
    Scenario::Key(keyspec::F1);
    Scenario::Key(keyspec::Home);
    Scenario::Keys("\x08");
    Scenario::AtWait([&] {
        EXPECT_EQ(Video::Generation(), drawn);
        EXPECT_TRUE(ShowsPage(8));
    });
    Scenario::Key(keyspec::Del);
    info::ShowHelp(8);
    EXPECT_EQ(Scenario::Beeps(), 0);
}

// Every page shown after every other leaves nothing of the one before: the
// area shows exactly the new page's lines, in both display modes.
TEST_F(ShowHelpTest, PagingLeavesNoTextOfThePreviousPage) {
    for (bool colour : {true, false}) {
        Scenario::ResetAll(colour);
        for (int page = 1; page < 20; ++page) {
            Scenario::Key(kPgDn);
            Scenario::AtWait([page, colour] { EXPECT_TRUE(ShowsPage(page)) << (colour ? "colour" : "mono"); });
        }
        Scenario::Key(kPgDn);
        Scenario::AtWait([] { EXPECT_TRUE(ShowsPage(0)); });
        Scenario::Keys(" ");
        info::ShowHelp(0);
        EXPECT_EQ(MemoryHost::KeysLeft(), 0u);
    }
}

TEST_F(ShowHelpTest, MonochromeLeavesTheAreaBlank) {
    Scenario::ResetAll(false);
    for (int row = 12; row <= 21; ++row) Wstring::WriteAt(0, row, std::string(80, 'x'));
    Scenario::AtWait([] {
        EXPECT_TRUE(ShowsPage(9));
        EXPECT_TRUE(Scenario::AttrRun(4, 12, 71, 0x07));
        EXPECT_EQ(Counter(), "10 of 20");
    });
    Scenario::Keys(" ");
    info::ShowHelp(9);
    EXPECT_TRUE(AreaErased(0x07));
    EXPECT_EQ(Scenario::Text(0, 24, 53), std::string(53, ' '));
    EXPECT_EQ(Scenario::Text(10, 23, 60), std::string(60, ' '));
    EXPECT_EQ(Scenario::Text(0, 15, 4), "xxxx");
}

TEST_F(ShowHelpTest, CurrentPageStartsAtThreeAndFollowsSetHelpPage) {
    EXPECT_EQ(info::CurrentHelpPage(), 3);
    ExpectPage(3, " 4 of 20");
    Scenario::Keys(" ");
    info::ShowCurrentHelp();

    info::SetHelpPage(0);
    ExpectPage(0, " 1 of 20");
    Scenario::Keys(" ");
    info::ShowCurrentHelp();

    info::SetHelpPage(1);
    info::SetHelpPage(21);  // not a page: ignored
    EXPECT_EQ(info::CurrentHelpPage(), 1);
    info::Reset();
    EXPECT_EQ(info::CurrentHelpPage(), 3);
}

TEST_F(ShowHelpTest, NoHelpLeavesTheScreenAlone) {
    const std::uint64_t before = Video::Generation();
    info::NoHelp();
    EXPECT_EQ(Video::Generation(), before);
    EXPECT_EQ(MemoryHost::Waits(), 0u);
}

}  // namespace
