#include <gtest/gtest.h>

#include <algorithm>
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
    static void Name(const char* name) { std::strncpy(file::TableForTests().name, name, file::kDataNameLength); }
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
    EXPECT_EQ(file::EntryCount(), 0);
    EXPECT_FALSE(file::InOrder());
    EXPECT_FALSE(file::Changed());
    EXPECT_EQ(file::SortChoice(), 0);
    EXPECT_FALSE(file::Table().undeleteHeld);

    file::EntryTable& t = file::TableForTests();
    for (int i = 0; i < file::kCapacity; ++i) t.entries[i] = MakeEntry("87-" + std::to_string(i));
    t.count = file::kCapacity;
    t.inOrder = true;
    t.changed = true;
    EXPECT_EQ(file::EntryCount(), 950);
    EXPECT_TRUE(file::InOrder());
    EXPECT_TRUE(file::Changed());
    file::Clear();
    EXPECT_EQ(file::EntryCount(), 0);
    // The next entry added goes to position 0.
    EXPECT_TRUE(file::Append(MakeEntry("1-1")));
    EXPECT_EQ(FileNoOf(t.entries[0]), Padded("1-1", 12));
}

// The table's operations from a freshly opened table of n entries (in
// order, unchanged, nothing to undelete): what each leaves in the count,
// the flags and the undelete slot, and whether it was refused.
TEST_F(FileTest, EachOperationKeepsTheCountFlagsAndCapacity) {
    enum class Op { Append, AppendTwo, ReplaceSame, ReplaceOther, Remove, RemoveKept, RemoveThenUndelete,
                    UndeleteNothing, Sorted, Saved, Clear, LoadFull, ReplaceOutside, RemoveOutside };
    const struct {
        const char* what;
        Op op;
        int n;  // entries before
        bool done;
        int count;
        bool inOrder, changed, held;
    } cases[] = {
        {"append", Op::Append, 3, true, 4, false, true, false},
        {"append to a full table", Op::Append, 950, false, 950, true, false, false},
        {"import two into 949", Op::AppendTwo, 949, true, 950, false, true, false},
        {"import two into a full table", Op::AppendTwo, 950, true, 950, false, true, false},
        {"replace by the same bytes", Op::ReplaceSame, 3, true, 3, true, true, false},
        {"replace by other bytes", Op::ReplaceOther, 3, true, 3, false, true, false},
        {"replace outside the entries", Op::ReplaceOutside, 3, false, 3, true, false, false},
        {"remove", Op::Remove, 3, true, 2, false, true, false},
        {"remove the only entry", Op::Remove, 1, true, 0, true, true, false},
        {"remove outside the entries", Op::RemoveOutside, 3, false, 3, true, false, false},
        {"remove and keep", Op::RemoveKept, 3, true, 2, false, true, true},
        {"remove and undelete", Op::RemoveThenUndelete, 3, true, 3, false, true, false},
        {"undelete with nothing held", Op::UndeleteNothing, 3, false, 3, true, false, false},
        {"sorted", Op::Sorted, 3, true, 3, true, true, false},
        {"saved", Op::Saved, 3, true, 3, true, false, false},
        {"clear a full table", Op::Clear, 950, true, 0, true, false, false},
        {"load more than fit", Op::LoadFull, 0, true, 950, true, false, false},
    };
    static param::Entry many[file::kCapacity + 5];
    for (int i = 0; i < file::kCapacity + 5; ++i) many[i] = MakeEntry(std::to_string(i));
    for (const auto& c : cases) {
        file::ResetTable();
        file::Load({many, static_cast<std::size_t>(c.n)});
        const param::Entry other = MakeEntry("other");
        bool done = true;
        switch (c.op) {
            case Op::Append: done = file::Append(other); break;
            case Op::AppendTwo: done = file::AppendEntries({many, 2}) == std::min(2, file::kCapacity - c.n); break;
            case Op::ReplaceSame: done = file::Replace(1, file::Table().entries[1]); break;
            case Op::ReplaceOther: done = file::Replace(1, other); break;
            case Op::ReplaceOutside: done = file::Replace(c.n, other); break;
            case Op::Remove: done = file::Remove(0, false); break;
            case Op::RemoveOutside: done = file::Remove(-1, true); break;
            case Op::RemoveKept: done = file::Remove(1, true); break;
            case Op::RemoveThenUndelete: done = file::Remove(1, true) && file::Undelete(1); break;
            case Op::UndeleteNothing: done = file::Undelete(0); break;
            case Op::Sorted: file::MarkSorted(); break;
            case Op::Saved: file::MarkSaved(); break;
            case Op::Clear: file::Clear(); break;
            case Op::LoadFull: file::Load({many, file::kCapacity + 5}); break;
        }
        EXPECT_EQ(done, c.done) << c.what;
        EXPECT_EQ(file::EntryCount(), c.count) << c.what;
        EXPECT_EQ(file::InOrder(), c.inOrder) << c.what;
        EXPECT_EQ(file::Changed(), c.changed) << c.what;
        EXPECT_EQ(file::Table().undeleteHeld, c.held) << c.what;
    }
}

// Removing moves the later entries up; undeleting puts the kept entry back
// in its place and moves them down again; an import appends after the
// table's own entries.
TEST_F(FileTest, RemoveUndeleteAndAppendKeepTheOrderOfTheEntries) {
    const param::Entry entries[] = {MakeEntry("A"), MakeEntry("B"), MakeEntry("C")};
    file::Load(entries);
    const auto fileNos = [] {
        std::string out;
        for (int i = 0; i < file::EntryCount(); ++i) out += file::Table().entries[i].fileNo[0];
        return out;
    };
    ASSERT_TRUE(file::Remove(1, true));
    EXPECT_EQ(fileNos(), "AC");
    ASSERT_TRUE(file::Undelete(1));
    EXPECT_EQ(fileNos(), "ABC");
    EXPECT_FALSE(file::Undelete(1));  // the slot is empty again
    EXPECT_EQ(file::AppendEntries(entries), 3);
    EXPECT_EQ(fileNos(), "ABCABC");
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
    file::TableForTests().count = 7;
    file::ShowCount(true);
    EXPECT_EQ(Scenario::Text(75, 23, 3), "  7");
    file::TableForTests().count = 950;
    file::ShowCount(true);
    EXPECT_EQ(Scenario::Text(75, 23, 3), "950");
    file::TableForTests().reviewLine = 41;
    file::ShowCount(false);
    EXPECT_EQ(Scenario::Text(75, 23, 3), " 42");
}

}  // namespace
