// The directory list over real files in a scratch directory: layout of the
// 60 slots, the maximum, long names, single and multiple picks.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Scenario.h"
#include "TempDir.h"
#include "platform/dosio.h"
#include "store/folder.h"

namespace {

using namespace Scenario;

class FolderTest : public Scenario::Test {
protected:
    void SetUp() override {
        Scenario::Test::SetUp();
        folder::Reset();
        dosio::Reset();
    }
    TempDir dir;

    // Names as the directory search yields them (the list's order).
    std::vector<std::string> DirectoryOrder(std::string_view pattern) {
        std::vector<std::string> names;
        dosio::FindFiles(pattern, [&](std::string_view n) {
            names.emplace_back(n);
            return true;
        });
        return names;
    }

    // Down presses from slot 0 to slot k.
    void DownTo(int from, int to) {
        for (int i = from; i < to; ++i) Key(keyspec::Down);
    }
};

TEST_F(FolderTest, SeventyFiveFilesListSixtyWithTheMaximumMessage) {
    for (int i = 0; i < 75; ++i) TempDir::write("F" + std::to_string(100 + i) + ".DAT", "\x1a");
    TempDir::write("OTHER.TXT", "\x1a");
    std::filesystem::create_directory("DIR.DAT");
    const std::vector<std::string> order = DirectoryOrder("*.DAT");
    ASSERT_EQ(order.size(), 75u);  // neither the directory nor the .TXT file
    AtWait([&] {
        EXPECT_EQ(Trimmed(24), "Maximum # of files are shown.");
        // Slot k at column 5 + 19 * (k / 15), row 3 + k % 15.
        EXPECT_EQ(Text(5, 3, 8), order[0]);
        EXPECT_EQ(Text(24, 3, 8), order[15]);
        EXPECT_EQ(Text(62, 17, 8), order[59]);
    });
    Esc();
    std::string name = "x";
    EXPECT_FALSE(folder::PickFile("*.DAT", name));
    EXPECT_EQ(name, "");
    EXPECT_EQ(folder::SlotName(59), order[59]);
    for (int k = 0; k < folder::kSlots; ++k)
        EXPECT_NE(std::find(order.begin(), order.begin() + 60, folder::SlotName(k)), order.begin() + 60);
}

TEST_F(FolderTest, FiftyNineFilesShowNoMaximum) {
    for (int i = 0; i < 59; ++i) TempDir::write("F" + std::to_string(100 + i) + ".DAT", "\x1a");
    AtWait([] { EXPECT_EQ(Trimmed(24), ""); });
    Esc();
    std::string name;
    folder::PickFile("*.DAT", name);
}

TEST_F(FolderTest, PickHandsOutTheHighlightedNameAndErasesTheList) {
    TempDir::write("ALPHA.DAT", "\x1a");
    TempDir::write("beta.dat", "\x1a");
    TempDir::write("GAMMA.DAT", "\x1a");
    const std::vector<std::string> order = DirectoryOrder("*.DAT");
    Key(keyspec::Down);
    AtWait([&] { EXPECT_EQ(Text(5, 4, order[1].size()), order[1]); });
    Enter();
    std::string name;
    ASSERT_TRUE(folder::PickFile("*.DAT", name));
    EXPECT_EQ(name, order[1]);
    EXPECT_EQ(Trimmed(3), "");
    EXPECT_EQ(Trimmed(4), "");
}

TEST_F(FolderTest, LongNamesShowSixteenCharactersAndAreHandedOutWhole) {
    const std::string longName = "a-very-long-catalogue-name-of-1987.DAT";
    TempDir::write(longName, "\x1a");
    AtWait([&] {
        EXPECT_EQ(Text(5, 3, 16), longName.substr(0, 16));
        EXPECT_EQ(Text(21, 3, 3), "   ");
    });
    Enter();
    std::string name;
    ASSERT_TRUE(folder::PickFile("*.DAT", name));
    EXPECT_EQ(name, longName);
}

TEST_F(FolderTest, NamesAlikeInTheirFirstSixteenCharactersStayApart) {
    TempDir::write("catalogue-of-1987-a.DAT", "\x1a");
    TempDir::write("catalogue-of-1987-b.DAT", "\x1a");
    const std::vector<std::string> order = DirectoryOrder("*.DAT");
    Key(keyspec::Down);
    Enter();
    std::string name;
    ASSERT_TRUE(folder::PickFile("*.DAT", name));
    EXPECT_EQ(name, order[1]);
}

TEST_F(FolderTest, NoMatchingFilesShowsTheMessageAndWaitsForAKey) {
    TempDir::write("NOTES.TXT", "\x1a");
    AtWait([] {
        EXPECT_EQ(Text(10, 23, 24), "No matching files found.");
        EXPECT_EQ(Trimmed(24), "Press any key to continue.");
    });
    Keys("x");
    std::string name;
    EXPECT_FALSE(folder::PickFile("*.DAT", name));
    EXPECT_EQ(Trimmed(24), "");
    EXPECT_EQ(Text(10, 23, 24), std::string(24, ' '));
    EXPECT_EQ(MemoryHost::KeysLeft(), 0u);
}

TEST_F(FolderTest, MultiPickHandsOutTheNamesInTheOrderPicked) {
    TempDir::write("A.DAT", "\x1a");
    TempDir::write("B.DAT", "\x1a");
    TempDir::write("C.DAT", "\x1a");
    TempDir::write("D.DAT", "\x1a");
    const std::vector<std::string> order = DirectoryOrder("*.DAT");
    auto slot = [&](std::string_view n) { return int(std::find(order.begin(), order.end(), n) - order.begin()); };
    // Pick C, A, B, moving down to each (Down wraps from the last item to
    // the first; ENTER marks the item and moves the highlight down).
    int at = 0;
    for (std::string_view n : {"C.DAT", "A.DAT", "B.DAT"}) {
        const int to = slot(n);
        while (at != to) {
            Key(keyspec::Down);
            at = (at + 1) % 4;
        }
        Enter();
        at = (at + 1) % 4;
    }
    Keys(" ");
    EXPECT_EQ(folder::MultiPick("*.DAT"), 3);
    std::string name;
    std::vector<std::string> handed;
    while (folder::NextPicked(name)) handed.push_back(name);
    EXPECT_EQ(handed, (std::vector<std::string>{"C.DAT", "A.DAT", "B.DAT"}));
    EXPECT_EQ(name, "");
    EXPECT_FALSE(folder::NextPicked(name));
}

TEST_F(FolderTest, MultiPickWithNothingMatchingPicksNothing) {
    Keys("x");
    EXPECT_EQ(folder::MultiPick("*.DAT"), 0);
    std::string name;
    EXPECT_FALSE(folder::NextPicked(name));
}

TEST_F(FolderTest, ShowFilesLeavesTheListOnTheScreenWithoutReadingKeys) {
    TempDir::write("LETTERS.TXT", "\x1a");
    folder::ShowFiles("*.TXT");
    EXPECT_EQ(Text(5, 3, 11), "LETTERS.TXT");
    EXPECT_EQ(MemoryHost::Waits(), 0u);
}

TEST_F(FolderTest, APatternWithADirectoryListsNamesWithThatDirectoryInFront) {
    std::filesystem::create_directory("sub");
    TempDir::write("sub/ONE.DAT", "\x1a");
    Enter();
    std::string name;
    ASSERT_TRUE(folder::PickFile("sub\\*.DAT", name));
    EXPECT_EQ(name, "sub\\ONE.DAT");
}

}  // namespace
