// Saves under faults: a file call that fails (through the fault seam of the
// file services), a file system without hard links, a data file reached
// through a symbolic link, and a save killed at every one of its file calls.
// Whatever happens, name.DAT is there and holds the old table or the new one,
// and a save that did not reach the disk is never reported as done.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>

#include "Scenario.h"
#include "TempDir.h"
#include "platform/DataLock.h"
#include "platform/FileFaults.h"
#include "store/DataFile.h"
#include "store/file.h"

namespace {

using namespace Scenario;
using FileFaults::Call;

std::string Record(std::string_view fileNo) {
    std::string r(62, ' ');
    r.replace(0, std::min<std::size_t>(fileNo.size(), 12), fileNo.substr(0, 12));
    return r;
}

std::string Records(int n, std::string_view prefix) {
    std::string bytes;
    for (int i = 0; i < n; ++i) bytes += Record(std::string(prefix) + std::to_string(i));
    return bytes;
}

const std::string kOld = Records(5, "OLD") + "\x1a";
// The table after Append("NEW") on the old one, built from the inputs.
const std::string kNew = Records(5, "OLD") + Record("NEW") + "\x1a";

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

bool IsLink(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

class DataFileFaultsTest : public Scenario::Test {
protected:
    TempDir dir;

    // CAT.DAT (or the name given) holds the old table and is the active
    // data file, with one entry added.
    static void LoadChanged(const char* name = "CAT") {
        file::ResetTable();
        ASSERT_TRUE(file::LoadEntries(std::string(name) + ".DAT", false));
        std::strncpy(file::TableForTests().name, name, file::kDataNameLength);
        file::TableForTests().drive = 0;
        file::EntryTable& t = file::TableForTests();
        std::memcpy(&t.entries[t.count], Record("NEW").data(), 62);
        ++t.count;
        t.changed = true;
    }

    // Runs a save that fails: the write message, then the retry dialogue,
    // where atDialogue looks at the disk, then ESC.
    template <typename F>
    static void FailedSave(F atDialogue) {
        AtWait([] { EXPECT_EQ(Text(10, 23, 39), "Unable to write file, try another disk."); });
        Keys("x");
        AtWait([atDialogue] {
            EXPECT_EQ(Trimmed(24), "Check disk drive door or change disks.");
            atDialogue();
        });
        Esc();
        file::SaveDataFile();
        EXPECT_EQ(MemoryHost::KeysLeft(), 0u);
        EXPECT_TRUE(file::Table().changed);
    }
};

// A data file that is there but cannot be opened (a read fault, no free
// handle, no read access) is never offered as a new one: the cause is shown,
// a key read, and the name asked for again. The file stays as it was.
TEST_F(DataFileFaultsTest, AnOpenThatFailsForAnyReasonButAMissingFileAsksForTheNameAgain) {
    const struct {
        int err;
        const char* shown;
    } cases[] = {
        {EIO, "Unable to read file: Disk failure."},
        {EMFILE, "Unable to read file: Too many files open."},
        {ENFILE, "Unable to read file: Too many files open."},
        {EACCES, "Unable to read file: Access denied."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        ResetAll();
        TempDir::write("CAT.DAT", kOld);
        FileFaults::Fail(Call::Open, 1, c.err);
        Keys("cat\n");
        AtWait([&c] {
            EXPECT_EQ(Trimmed(23).substr(10), c.shown);
            EXPECT_EQ(Trimmed(24), "Press any key to continue");
        });
        Keys("y");  // a key, not the answer to a question
        AtWait([] { EXPECT_EQ(Text(4, 19, 25), "Data filename to access: "); });
        Keys("cat\n");
        ASSERT_TRUE(file::OpenDataFile());
        EXPECT_EQ(file::EntryCount(), 5);
        EXPECT_EQ(TempDir::read("CAT.DAT"), kOld);
    }
}

// A read that fails while the records are loaded is no end of the records:
// the load fails, the user learns why, the table holds nothing of the file
// (a save would make the part read the whole catalogue), and the name is
// asked for again. What the file holds really ends the records.
TEST_F(DataFileFaultsTest, AReadFaultWhileLoadingFailsTheOpen) {
    const struct {
        int err;
        const char* shown;
    } cases[] = {
        {EIO, "Unable to read file: Read fault."},
        {ENXIO, "Unable to read file: Drive not ready."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        ResetAll();
        TempDir::write("CAT.DAT", kOld);
        FileFaults::Fail(Call::Read, 1, c.err);
        Keys("cat\n");
        AtWait([&c] {
            EXPECT_EQ(Trimmed(23).substr(10), c.shown);
            EXPECT_EQ(Trimmed(24), "Press any key to continue");
        });
        Keys("x");
        AtWait([] { EXPECT_EQ(Text(4, 19, 25), "Data filename to access: "); });
        Esc();
        EXPECT_FALSE(file::OpenDataFile());
        EXPECT_EQ(MemoryHost::KeysLeft(), 0u);
        EXPECT_EQ(file::EntryCount(), 0);
        EXPECT_EQ(TempDir::read("CAT.DAT"), kOld);
        // The file let go: this program opens it again at once.
        Keys("cat\n");
        ASSERT_TRUE(file::OpenDataFile());
        EXPECT_EQ(file::EntryCount(), 5);
    }

    // The load itself says which read failed; a file without its end byte
    // or with a torn last record still loads what it holds.
    dosio::IoResult why = dosio::IoResult::ok;
    FileFaults::Reset();
    FileFaults::Fail(Call::Read, 1, EIO);
    EXPECT_FALSE(file::LoadEntries("CAT.DAT", false, why));
    EXPECT_EQ(why, dosio::IoResult::dataError);
    for (const std::string& bytes : {Records(5, "OLD"), Records(5, "OLD") + "87-1"}) {
        TempDir::write("CAT.DAT", bytes);
        EXPECT_TRUE(file::LoadEntries("CAT.DAT", false, why));
        EXPECT_EQ(why, dosio::IoResult::ok);
        EXPECT_EQ(file::EntryCount(), 5);
    }
}

// A new data file is made only where none is: if one is there after all
// when it is made (it was not found a moment before), it is left whole.
TEST_F(DataFileFaultsTest, StartingANewFileNeverEmptiesOneThatIsThere) {
    TempDir::write("CAT.DAT", kOld);
    // Every look finds nothing: the open of the data file and the create's own.
    FileFaults::Fail(Call::Open, 1, ENOENT, true);
    Keys("cat\n");
    AtWait([] { EXPECT_EQ(Trimmed(24), "File not found.  Start new one with that name (y/n)?"); });
    Keys("y");
    AtWait([] { EXPECT_EQ(Text(10, 23, 30), "Unable to start new data file."); });
    Keys("x");
    EXPECT_FALSE(file::OpenDataFile());
    EXPECT_EQ(TempDir::read("CAT.DAT"), kOld);

    // The same at the file layer: a create without replacing.
    FileFaults::Reset();
    FileFaults::Fail(Call::Open, 1, ENOENT);
    dosio::FileHandle handle = 0;
    EXPECT_EQ(dosio::Create(handle, "cat.dat", false), dosio::IoResult::exists);
    EXPECT_EQ(TempDir::read("CAT.DAT"), kOld);
}

// Each call of a save that can fail fails it: the new file's write, its
// sync, its close, the backup link (for a reason other than a file system
// without hard links), the rename and the sync of the directory. The data
// file is the old one, the table still marked changed, no .NEW is left.
TEST_F(DataFileFaultsTest, EveryFailingCallOfASaveFailsIt) {
    const struct {
        const char* what;
        Call call;
        int err;
        int nth;
    } cases[] = {
        {"write (disk full)", Call::Write, ENOSPC, 1},
        {"write fault", Call::Write, EIO, 1},
        {"sync of the new file", Call::FileSync, EIO, 1},
        {"close of the new file", Call::Close, EIO, 2},  // the first closes the data file looked at
        {"backup link", Call::Link, EIO, 1},
        {"rename", Call::Rename, EIO, 1},
        {"sync of the directory", Call::DirectorySync, EIO, 1},
        {"open of the directory for its sync", Call::DirectoryOpen, EMFILE, 1},
        {"look at the data file inside the replace", Call::Stat, EIO, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetAll();
        TempDir::write("CAT.DAT", kOld);
        std::filesystem::remove("CAT.BAK");
        LoadChanged();
        FileFaults::Fail(c.call, c.nth, c.err);
        FailedSave([call = c.call] {
            EXPECT_FALSE(TempDir::exists("CAT.NEW"));
            // A directory that could not be synced holds the new names, but
            // they may not be on the disk: the save is not done.
            if (call != Call::DirectorySync && call != Call::DirectoryOpen) {
                EXPECT_EQ(TempDir::read("CAT.DAT"), kOld);
            }
        });
        EXPECT_GE(FileFaults::Count(c.call), 1);
    }
}

// A save that works syncs the new file and the directory.
TEST_F(DataFileFaultsTest, ASaveSyncsTheNewFileAndTheDirectory) {
    TempDir::write("CAT.DAT", kOld);
    LoadChanged();
    file::SaveDataFile();
    EXPECT_FALSE(file::Table().changed);
    EXPECT_EQ(TempDir::read("CAT.DAT"), kNew);
    EXPECT_EQ(TempDir::read("CAT.BAK"), kOld);
    EXPECT_GE(FileFaults::Count(Call::FileSync), 1);
    EXPECT_GE(FileFaults::Count(Call::DirectorySync), 1);
}

// A failed directory sync (or open of the directory for it), then ENTER
// once the disk is well again: the save completes, and the backup is still
// the table from before the save, not a copy of the new one.
TEST_F(DataFileFaultsTest, ARetryAfterAFailedDirectorySyncKeepsTheBackupFromBeforeTheSave) {
    for (const Call call : {Call::DirectorySync, Call::DirectoryOpen}) {
        SCOPED_TRACE(static_cast<int>(call));
        ResetAll();
        TempDir::write("CAT.DAT", kOld);
        std::filesystem::remove("CAT.BAK");
        LoadChanged();
        FileFaults::Fail(call, 1, EIO);
        Keys("x");
        Enter();
        file::SaveDataFile();
        EXPECT_FALSE(file::Table().changed);
        EXPECT_EQ(TempDir::read("CAT.DAT"), kNew);
        EXPECT_FALSE(TempDir::exists("CAT.NEW"));
        EXPECT_EQ(TempDir::read("CAT.BAK"), kOld);
    }
}

// A save that failed and was given up leaves NAME.DAT locked: another
// program cannot take it, also when the new file had already taken the
// name (the directory sync failed).
TEST_F(DataFileFaultsTest, AfterAGivenUpSaveAnotherProgramStillCannotLockTheDataFile) {
    for (const Call call : {Call::Write, Call::DirectorySync}) {
        SCOPED_TRACE(static_cast<int>(call));
        ResetAll();
        TempDir::write("CAT.DAT", kOld);
        LoadChanged();
        ASSERT_EQ(DataLock::Take("CAT.DAT"), DataLock::Result::Held);
        FileFaults::Fail(call, 1, EIO);
        FailedSave([] {});
        const int other = open("CAT.DAT", O_RDONLY);
        ASSERT_GE(other, 0);
        EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0);
        EXPECT_EQ(errno, EWOULDBLOCK);
        close(other);
        DataLock::Release();
    }
}

// The lock is reached by the fault seam: a file system that refuses locks
// leaves the file unlocked and usable.
TEST_F(DataFileFaultsTest, AFileSystemThatRefusesLocksLeavesTheFileUsable) {
    TempDir::write("CAT.DAT", kOld);
    FileFaults::Fail(Call::Lock, 1, ENOLCK);
    Keys("cat\n");
    ASSERT_TRUE(file::OpenDataFile());
    EXPECT_EQ(file::EntryCount(), 5);
    EXPECT_EQ(FileFaults::Count(Call::Lock), 1);
}

// Without hard links (FAT, exFAT, many FUSE mounts: link fails) the backup
// is a copy, and the new file takes the data file's name in one step.
TEST_F(DataFileFaultsTest, WithoutHardLinksTheBackupIsACopy) {
    for (const int err : {EPERM, EXDEV, ENOTSUP}) {
        SCOPED_TRACE(err);
        ResetAll();
        TempDir::write("CAT.DAT", kOld);
        TempDir::write("CAT.BAK", "older");
        LoadChanged();
        FileFaults::Fail(Call::Link, 1, err, true);
        // At every file call of the save (where a kill could stop it) the
        // backup name holds a whole table or is not there: the copy is made
        // under a name of its own.
        FileFaults::SetCallHook([](Call, int) {
            if (TempDir::exists("CAT.BAK")) {
                const std::string backup = TempDir::read("CAT.BAK");
                EXPECT_TRUE(backup == "older" || backup == kOld) << backup.size() << " bytes";
            }
        });
        file::SaveDataFile();
        EXPECT_FALSE(file::Table().changed);
        EXPECT_EQ(TempDir::read("CAT.DAT"), kNew);
        EXPECT_EQ(TempDir::read("CAT.BAK"), kOld);
        EXPECT_FALSE(TempDir::exists("CAT.NEW"));
        EXPECT_FALSE(TempDir::exists("CAT.BAK~"));
        EXPECT_GE(FileFaults::Count(Call::FileSync), 2);  // the new file and the copy
    }
}

// A backup copy that cannot be written whole (the disk fills) fails the
// save, leaves the data file alone and no partial backup behind.
TEST_F(DataFileFaultsTest, ABackupCopyThatDoesNotFitFailsTheSave) {
    TempDir::write("CAT.DAT", kOld);
    LoadChanged();
    FileFaults::Fail(Call::Link, 1, EPERM, true);
    FileFaults::Fail(Call::Write, 2, ENOSPC);  // the first write is the new file's
    FailedSave([] {
        EXPECT_EQ(TempDir::read("CAT.DAT"), kOld);
        EXPECT_FALSE(TempDir::exists("CAT.BAK"));
        EXPECT_FALSE(TempDir::exists("CAT.NEW"));
    });
}

// An earlier crash left no data file but its backup: that backup is the only
// old copy, and a save keeps it.
TEST_F(DataFileFaultsTest, ASaveWithoutADataFileKeepsTheOnlyOldCopy) {
    TempDir::write("CAT.DAT", kOld);
    LoadChanged();
    std::filesystem::rename("CAT.DAT", "CAT.BAK");
    file::SaveDataFile();
    EXPECT_EQ(TempDir::read("CAT.DAT"), kNew);
    EXPECT_EQ(TempDir::read("CAT.BAK"), kOld);
}

// A data file that is a symbolic link is saved through it: the link stays,
// the file it leads to gets the new table and its backup beside it, and
// keeps its mode. A plain data file keeps its mode too.
TEST_F(DataFileFaultsTest, ASaveGoesThroughASymbolicLinkAndKeepsTheMode) {
    std::filesystem::create_directory("store");
    TempDir::write("store/real.DAT", kOld);
    chmod("store/real.DAT", 0444);
    ASSERT_EQ(symlink("store/real.DAT", "CAT.DAT"), 0);
    LoadChanged();
    file::SaveDataFile();
    EXPECT_FALSE(file::Table().changed);
    EXPECT_TRUE(IsLink("CAT.DAT"));
    EXPECT_EQ(TempDir::read("store/real.DAT"), kNew);
    EXPECT_EQ(TempDir::read("store/real.BAK"), kOld);
    EXPECT_EQ(ModeOf("store/real.DAT"), 0444u);
    EXPECT_FALSE(TempDir::exists("store/real.NEW"));
    EXPECT_FALSE(TempDir::exists("CAT.NEW"));
    EXPECT_FALSE(TempDir::exists("CAT.BAK"));

    TempDir::write("PLAIN.DAT", kOld);
    chmod("PLAIN.DAT", 0600);
    LoadChanged("PLAIN");
    file::SaveDataFile();
    EXPECT_EQ(TempDir::read("PLAIN.DAT"), kNew);
    EXPECT_EQ(ModeOf("PLAIN.DAT"), 0600u);
}

// The rescue copy is written as the data file is: a new file, synced, then
// renamed over the old copy. One that cannot be written whole leaves the old
// name.SAV as it was and nothing else behind.
TEST_F(DataFileFaultsTest, TheRescueCopyIsWholeOrTheOldOneStays) {
    const std::string earlier = Records(100, "SAV") + "\x1a";
    TempDir::write("CAT.DAT", kOld);
    TempDir::write("CAT.SAV", earlier);
    LoadChanged();
    FileFaults::Fail(Call::Write, 1, ENOSPC);
    EXPECT_FALSE(file::WriteRescueCopy());
    EXPECT_EQ(TempDir::read("CAT.SAV"), earlier);
    EXPECT_FALSE(TempDir::exists("CAT.NEW"));
    EXPECT_EQ(TempDir::read("CAT.DAT"), kOld);

    FileFaults::Reset();
    EXPECT_TRUE(file::WriteRescueCopy());
    EXPECT_EQ(TempDir::read("CAT.SAV"), kNew);
    EXPECT_FALSE(TempDir::exists("CAT.NEW"));
    EXPECT_EQ(FileFaults::Count(Call::Rename), 1);
    EXPECT_GE(FileFaults::Count(Call::FileSync), 1);
    EXPECT_GE(FileFaults::Count(Call::DirectorySync), 1);
}

// A save killed before each of its file calls, and at each step point inside
// the replace, with and without hard links: name.DAT is always there and
// holds the old table or the new one; once it holds the new one the backup
// holds the old one.
int killAtCall = 0;
int killAtStep = 0;

void KillAtCall(Call, int total) {
    if (total == killAtCall) raise(SIGKILL);
}
void KillAtStep(FileFaults::Step step) {
    if (static_cast<int>(step) == killAtStep) raise(SIGKILL);
}

TEST_F(DataFileFaultsTest, ASaveKilledAtAnyFileCallLeavesTheOldOrTheNewDataFile) {
    for (const bool hardLinks : {true, false}) {
        bool finished = false;
        for (int point = 1; !finished && point < 200; ++point) {
            // Points 1 and 2 are the step points, then every file call.
            SCOPED_TRACE(std::string(hardLinks ? "hard links, " : "no hard links, ") + "point " +
                         std::to_string(point));
            ResetAll();
            TempDir::write("CAT.DAT", kOld);
            std::filesystem::remove("CAT.BAK");
            std::filesystem::remove("CAT.NEW");
            LoadChanged();
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                // The calls are counted from the save's first: the load
                // above made calls of its own.
                FileFaults::Reset();
                if (!hardLinks) FileFaults::Fail(Call::Link, 1, EPERM, true);
                if (point <= 2) {
                    killAtStep = point;
                    FileFaults::SetStepHook(KillAtStep);
                } else {
                    killAtCall = point - 2;
                    FileFaults::SetCallHook(KillAtCall);
                }
                file::SaveDataFile();
                _exit(file::Table().changed ? 1 : 0);
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
            if (!killed) {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
                finished = point > 2;
            }
            ASSERT_TRUE(TempDir::exists("CAT.DAT"));
            const std::string onDisk = TempDir::read("CAT.DAT");
            EXPECT_TRUE(onDisk == kOld || onDisk == kNew) << onDisk.size() << " bytes";
            // A backup is the old table whole, or not there yet (never a
            // copy cut short).
            if (onDisk == kNew || TempDir::exists("CAT.BAK")) {
                EXPECT_EQ(TempDir::read("CAT.BAK"), kOld);
            }
            if (!killed) {
                EXPECT_EQ(onDisk, kNew);
            }
        }
        EXPECT_TRUE(finished);
    }
}

}  // namespace
