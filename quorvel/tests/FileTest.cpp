#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "EntryMaker.h"
#include "Scenario.h"
#include "store/file.h"

namespace {

class FileTest : public Scenario::Test {
protected:
    void SetUp() override {
        Scenario::Test::SetUp();
        file::ResetTable();
    }
    static void Name(const char* name) { std::strncpy(file::Table().name, name, file::kDataNameLength); }
};

TEST(ParamTest, BlankEntryBlanksEveryField) {
    param::Entry e;
    std::memset(&e, 'x', sizeof e);
    param::BlankEntry(e);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&e), sizeof e), std::string(62, ' '));
    const param::Entry typed = MakeEntry("87-3");
    EXPECT_EQ(FileNoOf(typed), "87-3        ");
    EXPECT_EQ(std::string(typed.section, 14), std::string(14, ' '));
    EXPECT_EQ(offsetof(param::Entry, section), 12u);
    EXPECT_EQ(offsetof(param::Entry, description), 26u);
    EXPECT_EQ(offsetof(param::Entry, descNo), 61u);
}

TEST_F(FileTest, StartsEmptyAndResetEmptiesAFullTable) {
    EXPECT_EQ(file::EntryCount(false), 0);
    EXPECT_EQ(file::GetStateFlag(1), 0);
    EXPECT_EQ(file::GetStateFlag(2), 0);
    EXPECT_EQ(file::SortChoice(), 0);
    EXPECT_FALSE(file::Table().undeleteHeld);

    file::EntryTable& t = file::Table();
    for (int i = 0; i < file::kCapacity; ++i) t.entries[i] = MakeEntry("87-" + std::to_string(i));
    t.count = file::kCapacity;
    t.inOrder = true;
    t.changed = true;
    EXPECT_EQ(file::EntryCount(false), 950);
    EXPECT_EQ(file::GetStateFlag(1), 1);
    EXPECT_EQ(file::GetStateFlag(2), 1);
    EXPECT_EQ(file::EntryCount(true), 0);
    EXPECT_EQ(file::EntryCount(false), 0);
    // The next entry added goes to position 0.
    t.entries[t.count++] = MakeEntry("1-1");
    EXPECT_EQ(FileNoOf(t.entries[0]), Padded("1-1", 12));
}

TEST_F(FileTest, FileNameIsRightAlignedBeforeDat) {
    const struct {
        const char* name;
        std::string shown;
    } cases[] = {
        {"ROLLS", std::string(16, ' ') + "ROLLS.DAT"},
        {"", std::string(21, ' ') + ".DAT"},
        {"C:\\PHOTOS\\ARCHIVE\\ROLLS87", "HOTOS\\ARCHIVE\\ROLLS87.DAT"},
        {"..\\old\\catalogue\\1987\\ROLLS", "\\catalogue\\1987\\ROLLS.DAT"},
    };
    for (const auto& c : cases) {
        file::ResetTable();
        Name(c.name);
        char text[25];
        file::FileNameText(text);
        EXPECT_EQ(std::string(text, 25), c.shown) << c.name;
    }
    file::ResetTable();
    Name("C:\\PHOTOS\\CATALOGUES\\A1987");  // 26 characters: the last 21 are shown
    file::ShowFileName();
    EXPECT_EQ(Scenario::Text(55, 24, 25), "OTOS\\CATALOGUES\\A1987.DAT");
    EXPECT_TRUE(Scenario::AttrRun(55, 24, 25, Wstring::ShownAttr(Wstring::ColourRole::Status, false)));
}

TEST_F(FileTest, CountIsRightAlignedInThreeCharacters) {
    file::Table().count = 7;
    file::ShowCount(true);
    EXPECT_EQ(Scenario::Text(75, 23, 3), "  7");
    file::Table().count = 950;
    file::ShowCount(true);
    EXPECT_EQ(Scenario::Text(75, 23, 3), "950");
    file::Table().reviewLine = 41;
    file::ShowCount(false);
    EXPECT_EQ(Scenario::Text(75, 23, 3), " 42");
}

}  // namespace
