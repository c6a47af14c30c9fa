#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "app/HelpPages.h"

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

}  // namespace
