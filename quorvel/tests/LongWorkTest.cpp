// Long work that waits for no key still hears a hangup or a request to stop:
// a load, an import and a sort act on SIGHUP / SIGTERM at once, through the
// program's own terminate handler (unsaved changes rescued as name.SAV).
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "EntryMaker.h"
#include "Scenario.h"
#include "TempDir.h"
#include "app/Quorvel.h"
#include "ordering/SortCommand.h"
#include "store/DataFile.h"
#include "store/TextFile.h"
#include "store/file.h"

namespace {

struct Ended {
    int status;
    int countThen;  // the table's count when the program ended
};
void EndForTest(int status) { throw Ended{status, file::Table().count}; }

std::string Record(const param::Entry& e) { return std::string(e.fileNo, param::kEntrySize); }

class LongWorkTest : public Scenario::Test {
protected:
    TempDir dir;
    void SetUp() override {
        Scenario::Test::SetUp();
        Keyboard::SetTerminateHook(Quorvel::TerminateHandler);
        Quorvel::SetEndHook(EndForTest);
    }
    // The table holds n entries of the data file CAT, changed or not.
    static void Fill(int n, bool changed) {
        file::EntryTable& t = file::Table();
        for (int i = 0; i < n; ++i) t.entries[i] = MakeEntry("87-" + std::to_string(n - i));
        t.count = n;
        t.changed = changed;
        t.inOrder = false;
        std::strcpy(t.name, "CAT");
        t.drive = 0;
    }
    static std::string TableBytes(int n) {
        std::string bytes;
        for (int i = 0; i < n; ++i) bytes += Record(file::Table().entries[i]);
        return bytes + "\x1a";
    }
    template <typename F>
    static Ended RunUntilEnded(F work) {
        try {
            work();
        } catch (const Ended& e) {
            return e;
        }
        ADD_FAILURE() << "the work ran to its end without acting on the signal";
        return Ended{-1, -1};
    }
};

TEST_F(LongWorkTest, ALoadStopsAtOnce) {
    std::string bytes;
    for (int i = 0; i < file::kCapacity; ++i) bytes += Record(MakeEntry("R" + std::to_string(i)));
    TempDir::write("BIG.DAT", bytes + "\x1a");
    Fill(0, false);
    MemoryHost::SignalPending(SIGTERM);
    const Ended e = RunUntilEnded([] { file::LoadEntries("BIG.DAT", true); });
    EXPECT_EQ(e.status, 128 + SIGTERM);
    EXPECT_LT(e.countThen, file::kCapacity);
    EXPECT_FALSE(TempDir::exists("CAT.SAV"));  // nothing was changed
}

// The rescue copy holds the table as it was before the import: no entries
// of a file half read.
TEST_F(LongWorkTest, AnImportStopsAtOnceAndTheRescueHoldsTheTableBeforeIt) {
    std::string lines;
    for (int i = 0; i < file::kCapacity; ++i)
        lines += Padded("90-" + std::to_string(i), 12) + " " + Padded("", 14) + " " + Padded("x", 35) + " 1\r\n";
    TempDir::write("IN.TXT", lines + "\x1a");
    Fill(2, true);
    const std::string before = TableBytes(2);
    dosio::FileHandle handle = 0;
    ASSERT_EQ(dosio::Open(handle, "IN.TXT", 0), dosio::IoResult::ok);
    MemoryHost::SignalPending(SIGHUP);
    const Ended e = RunUntilEnded([handle] { file::ReadTextEntries(handle); });
    EXPECT_EQ(e.status, 128 + SIGHUP);
    EXPECT_EQ(TempDir::read("CAT.SAV"), before);
}

// A sort stopped half-way is rescued with every entry whole (in some order).
TEST_F(LongWorkTest, ASortStopsAtOnceAndTheRescueHoldsEveryEntry) {
    Fill(file::kCapacity, true);
    std::vector<std::string> entries;
    for (int i = 0; i < file::kCapacity; ++i) entries.push_back(Record(file::Table().entries[i]));
    MemoryHost::SignalPending(SIGTERM);
    const Ended e = RunUntilEnded([] { file::SortEntries('A'); });
    EXPECT_EQ(e.status, 128 + SIGTERM);
    const std::string saved = TempDir::read("CAT.SAV");
    ASSERT_EQ(saved.size(), file::kCapacity * 62 + 1u);
    std::vector<std::string> rescued;
    for (int i = 0; i < file::kCapacity; ++i) rescued.push_back(saved.substr(i * 62, 62));
    std::sort(entries.begin(), entries.end());
    std::sort(rescued.begin(), rescued.end());
    EXPECT_EQ(rescued, entries);
}

}  // namespace
