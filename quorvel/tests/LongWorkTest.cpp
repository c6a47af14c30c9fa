// Long work that waits for no key still hears a hangup or a request to stop:
// a load, an import and a sort act on SIGHUP / SIGTERM at once, through the
// program's own terminate handler (unsaved changes rescued as name.SAV).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "EntryMaker.h"
#include "Scenario.h"
#include "TempDir.h"
#include "app/Quorvel.h"
#include "ordering/SortCommand.h"
#include "platform/Printer.h"
#include "platform/dosio.h"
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
        file::EntryTable& t = file::TableForTests();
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
    const Ended e = RunUntilEnded([] { SortCommand::SortEntries('A'); });
    EXPECT_EQ(e.status, 128 + SIGTERM);
    const std::string saved = TempDir::read("CAT.SAV");
    ASSERT_EQ(saved.size(), file::kCapacity * 62 + 1u);
    std::vector<std::string> rescued;
    for (int i = 0; i < file::kCapacity; ++i) rescued.push_back(saved.substr(i * 62, 62));
    std::sort(entries.begin(), entries.end());
    std::sort(rescued.begin(), rescued.end());
    EXPECT_EQ(rescued, entries);
}

// A printer whose destination stops taking bytes (a command that never
// reads, a FIFO whose reader has stopped) or whose command never ends: the
// printer waits for it, and a hangup or a stop made pending while it prints
// ends the program there as anywhere else, the rescue copy written. The
// program's end then leaves the stuck command running, its input closed,
// without waiting for it.
TEST_F(LongWorkTest, APrinterThatTakesNothingStillHearsTheSignal) {
    const struct {
        const char* name;
        bool fifo;      // else a command that never reads and never ends
        long bytes;     // printed before the job ends
        int signal;
    } cases[] = {
        {"a command that never reads, a write waiting", false, 1L << 20, SIGTERM},
        {"a FIFO whose reader never reads, a write waiting", true, 1L << 20, SIGHUP},
        {"a command that never ends, its end waited for", false, 100, SIGTERM},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fill(2, true);
        const std::string before = TableBytes(2);
        unlink("CAT.SAV");
        int reader = -1;
        const std::string pids = dir.path() + "/pid";
        if (c.fifo) {
            const std::string fifo = dir.path() + "/lp";
            unlink(fifo.c_str());
            ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
            reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
            ASSERT_GE(reader, 0);
            setenv("QUORVEL_PRINTER", fifo.c_str(), 1);
        } else {
            // The command says its process id through a FIFO, so that the
            // test can end it (by that id) once it is known to be running.
            unlink(pids.c_str());
            ASSERT_EQ(mkfifo(pids.c_str(), 0600), 0);
            setenv("QUORVEL_PRINTER", ("|echo $$ > '" + pids + "'; exec sleep 1000").c_str(), 1);
        }
        alarm(20);  // a printer that waits for good fails the test instead of hanging it
        ASSERT_TRUE(dosio::PrinterReady());
        const long bytes = c.bytes;
        const int signal = c.signal;
        const Ended e = RunUntilEnded([bytes, signal] {
            for (long i = 0; i < bytes; ++i) {
                dosio::PrintChar('x');
                if (i == 10) MemoryHost::SignalPending(signal);
            }
            dosio::PrintDone();
        });
        EXPECT_EQ(e.status, 128 + c.signal);
        EXPECT_EQ(TempDir::read("CAT.SAV"), before);
        pid_t command = -1;
        if (!c.fifo) std::ifstream(pids) >> command;
        // What the program's end does with the job: it returns at once.
        Printer::EndAtExit();
        alarm(0);
        if (c.fifo) {
            // Its end of the FIFO is closed: the reader sees the end of it.
            char buffer[4096];
            ssize_t n;
            while ((n = read(reader, buffer, sizeof buffer)) > 0) {
            }
            EXPECT_EQ(n, 0);
            close(reader);
        } else {
            ASSERT_GT(command, 0);
            EXPECT_EQ(kill(command, 0), 0) << "the command was not left running";
            kill(command, SIGKILL);
            int status = 0;
            EXPECT_EQ(waitpid(command, &status, 0), command);
        }
    }
    unsetenv("QUORVEL_PRINTER");
}

}  // namespace
