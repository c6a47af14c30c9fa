// Data files on real disk in a scratch directory: starting, loading, saving
// with its backup, the retry dialogue, the empty-file question, the rescue
// copy, and a save killed at each of its steps.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "FileSizeLimit.h"
#include "Scenario.h"
#include "TempDir.h"
#include "store/DataFile.h"
#include "store/Customisation.h"
#include "store/FilePrompt.h"
#include "platform/dosio.h"
#include "store/file.h"
#include "store/folder.h"

namespace {

using namespace Scenario;

// A 62-byte record whose File # is the text, the rest blanks.
std::string Record(std::string_view fileNo) {
    std::string r(62, ' ');
    r.replace(0, std::min<std::size_t>(fileNo.size(), 12), fileNo.substr(0, 12));
    return r;
}

std::string Records(int n, std::string_view prefix = "R") {
    std::string bytes;
    for (int i = 0; i < n; ++i) bytes += Record(std::string(prefix) + std::to_string(i));
    return bytes;
}

std::string FileNo(int position) { return std::string(file::Table().entries[position].fileNo, 12); }

void Append(std::string_view fileNo) {
    file::EntryTable& t = file::Table();
    std::memcpy(&t.entries[t.count], Record(fileNo).data(), 62);
    ++t.count;
    t.changed = true;
    t.inOrder = false;
}

std::string Cwd() {
    char buffer[PATH_MAX];
    return getcwd(buffer, sizeof buffer) != nullptr ? buffer : "";
}

class DataFileTest : public Scenario::Test {
protected:
    void SetUp() override {
        Scenario::Test::SetUp();
        folder::Reset();
        dosio::Reset();
        file::ResetPrompt();
        file::ResetTable();
        file::ResetCustomisation();
        file::ResetDataFile();
    }
    TempDir dir;

    // Opens name.DAT as the active data file through the prompt.
    void Open(std::string_view name) {
        Keys(std::string(name) + "\n");
        ASSERT_TRUE(file::OpenDataFile());
    }
};

TEST_F(DataFileTest, ANewFileAnsweredYesIsOneEndByteAndReopensEmpty) {
    Keys("rolls\n");
    AtWait([] { EXPECT_EQ(Trimmed(24), "File not found.  Start new one with that name (y/n)?"); });
    Keys("y");
    ASSERT_TRUE(file::OpenDataFile());
    EXPECT_EQ(Trimmed(24), "New data file started.");
    EXPECT_EQ(TempDir::read("rolls.DAT"), "\x1a");
    EXPECT_EQ(file::EntryCount(false), 0);
    EXPECT_STREQ(file::Table().name, "rolls");
    EXPECT_TRUE(file::Table().inOrder);
    EXPECT_FALSE(file::Table().changed);

    Open("rolls");
    EXPECT_EQ(file::EntryCount(false), 0);
    EXPECT_EQ(Text(75, 23, 3), "  0");
}

TEST_F(DataFileTest, NoToTheNewFileQuestionAsksForTheNameAgain) {
    TempDir::write("KNOWN.DAT", Records(2) + "\x1a");
    Keys("unknown\nn");
    AtWait([] { EXPECT_EQ(Text(4, 19, 25), "Data filename to access: "); });
    Keys("known\n");
    ASSERT_TRUE(file::OpenDataFile());
    EXPECT_EQ(file::EntryCount(false), 2);
    EXPECT_STREQ(file::Table().name, "known");
}

TEST_F(DataFileTest, ANewFileThatCannotBeCreatedReportsItAndFails) {
    Keys("missing\\rolls\ny");
    AtWait([] {
        EXPECT_EQ(Text(10, 23, 30), "Unable to start new data file.");
        EXPECT_EQ(Trimmed(24), "Press any key to continue");
    });
    Keys("x");
    EXPECT_FALSE(file::OpenDataFile());
    EXPECT_EQ(Trimmed(24), "");
}

// A FIFO named as the data file is no data file: the program neither waits
// on it nor writes into it; it is there, so no new file is offered, and the
// name is asked for again.
TEST_F(DataFileTest, AFifoAsTheDataFileIsNeitherWaitedForNorStarted) {
    ASSERT_EQ(mkfifo("CAT.DAT", 0644), 0);
    alarm(20);
    Keys("cat\n");
    AtWait([] {
        EXPECT_EQ(Text(10, 23, 35), "Unable to read file: Access denied.");
        EXPECT_EQ(Trimmed(24), "Press any key to continue");
    });
    Keys("x");
    AtWait([] { EXPECT_EQ(Text(4, 19, 25), "Data filename to access: "); });
    Esc();
    EXPECT_FALSE(file::OpenDataFile());
    alarm(0);
    struct stat st;
    ASSERT_EQ(lstat("CAT.DAT", &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// A typed name with characters DOS allows in no name starts no data file;
// one that is on the disk all the same is picked, opened and saved.
TEST_F(DataFileTest, NamesDosRefusesStartNoFileButOneOnTheDiskIsWorkedOn) {
    for (const char* typed : {"C?T\n", "*\n", "a|b\n"}) {
        SCOPED_TRACE(typed);
        ResetAll();
        Keys(typed);
        AtWait([] { EXPECT_EQ(Trimmed(24), "File not found.  Start new one with that name (y/n)?"); });
        Keys("y");
        AtWait([] { EXPECT_EQ(Text(10, 23, 30), "Unable to start new data file."); });
        Keys("x");
        EXPECT_FALSE(file::OpenDataFile());
        EXPECT_TRUE(std::filesystem::is_empty("."));
    }

    ResetAll();
    TempDir::write("A?B.DAT", Records(2) + "\x1a");
    Enter();
    AtWait([] { EXPECT_EQ(Text(5, 3, 7), "A?B.DAT"); });
    Enter();
    ASSERT_TRUE(file::OpenDataFile());
    EXPECT_EQ(file::EntryCount(false), 2);
    Append("NEW-1");
    file::Table().inOrder = true;
    file::SaveDataFile();
    EXPECT_FALSE(file::Table().changed);
    EXPECT_EQ(TempDir::read("A?B.DAT"), Records(2) + Record("NEW-1") + "\x1a");
    EXPECT_EQ(TempDir::read("A?B.BAK"), Records(2) + "\x1a");
}

// A name with nothing before its first dot names no file: the open fails
// and so does the start of a new one, even where a file called ".DAT" is
// there to be found.
TEST_F(DataFileTest, ANameEmptyBeforeItsDotOpensAndStartsNothing) {
    std::filesystem::create_directory("sub");
    for (const char* typed : {".dat\n", ".\n", "c:.dat\n", "sub\\.dat\n", "sub/.\n"}) {
        SCOPED_TRACE(typed);
        ResetAll();
        TempDir::write(".DAT", Records(2) + "\x1a");
        TempDir::write("sub/.DAT", Records(2) + "\x1a");
        Keys(typed);
        AtWait([] { EXPECT_EQ(Trimmed(24), "File not found.  Start new one with that name (y/n)?"); });
        Keys("y");
        AtWait([] {
            EXPECT_EQ(Text(10, 23, 30), "Unable to start new data file.");
            EXPECT_EQ(Trimmed(24), "Press any key to continue");
        });
        Keys("x");
        EXPECT_FALSE(file::OpenDataFile());
        EXPECT_EQ(file::EntryCount(false), 0);
        EXPECT_EQ(TempDir::read(".DAT"), Records(2) + "\x1a");
        EXPECT_EQ(TempDir::read("sub/.DAT"), Records(2) + "\x1a");
    }
}

TEST_F(DataFileTest, OpeningLoadsTheRecordsShowsTheCountAndAppliesCustomisation) {
    std::string bytes = Record("!!Method");
    bytes += Records(3);
    TempDir::write("CAT.DAT", bytes + "\x1a");
    Open("cat.dat");
    EXPECT_EQ(file::EntryCount(false), 4);
    EXPECT_EQ(FileNo(1), Record("R0").substr(0, 12));
    EXPECT_EQ(file::SortChoice(), 'M');
    EXPECT_EQ(Text(75, 23, 3), "  4");
    EXPECT_EQ(Trimmed(24), "");
}

TEST_F(DataFileTest, LoadingTakesOnlyWholeRecordsAndAtMost950) {
    const struct {
        const char* what;
        std::string bytes;
        int count;
    } cases[] = {
        {"end byte", Records(3) + "\x1a", 3},
        {"no end byte", Records(3), 3},
        {"short final record", Records(3) + Record("X").substr(0, 40), 3},
        {"short final record and end byte", Records(2) + Record("X").substr(0, 40) + "\x1a", 2},
        {"nothing but the end byte", "\x1a", 0},
        {"empty file", "", 0},
        {"bytes after the end byte", Records(1) + "\x1a" + Records(2), 1},
        {"CR before the end byte", Records(2) + "\r\x1a", 2},
        {"CR as the last byte", Records(2) + "\r", 2},
        {"a record beginning with CR", Records(1) + "\r" + Record("X").substr(1) + "\x1a", 2},
        {"951 records", Records(951), 950},
    };
    for (const auto& c : cases) {
        TempDir::write("T.DAT", c.bytes);
        EXPECT_TRUE(file::LoadEntries("T.DAT", false)) << c.what;
        EXPECT_EQ(file::EntryCount(false), c.count) << c.what;
    }
    EXPECT_EQ(FileNo(949), Record("R949").substr(0, 12));
    EXPECT_FALSE(file::LoadEntries("ABSENT.DAT", false));
    EXPECT_EQ(file::EntryCount(false), 0);
}

TEST_F(DataFileTest, SavingAnUnchangedTableWritesNothing) {
    TempDir::write("CAT.DAT", Records(2) + "\x1a");
    Open("CAT");
    const auto before = std::filesystem::last_write_time("CAT.DAT");
    file::SaveDataFile();
    EXPECT_EQ(TempDir::read("CAT.DAT"), Records(2) + "\x1a");
    EXPECT_EQ(std::filesystem::last_write_time("CAT.DAT"), before);
    EXPECT_FALSE(TempDir::exists("CAT.BAK"));
    EXPECT_FALSE(TempDir::exists("CAT.NEW"));
}

TEST_F(DataFileTest, TwoSavesLeaveTheFirstSavesDataFileAsBackup) {
    Keys("cat\ny");
    ASSERT_TRUE(file::OpenDataFile());
    Append("87-133");
    file::SaveDataFile();
    const std::string first = Record("87-133") + "\x1a";
    EXPECT_EQ(TempDir::read("cat.DAT"), first);
    EXPECT_EQ(TempDir::read("cat.BAK"), "\x1a");
    EXPECT_FALSE(file::Table().changed);
    EXPECT_TRUE(file::Table().inOrder);

    Append("87-134");
    file::SaveDataFile();
    EXPECT_EQ(TempDir::read("cat.DAT"), Record("87-133") + Record("87-134") + "\x1a");
    EXPECT_EQ(TempDir::read("cat.BAK"), first);
    EXPECT_FALSE(TempDir::exists("cat.NEW"));
}

TEST_F(DataFileTest, AnEmptyTableOffersToRemoveTheDataFile) {
    TempDir::write("E.DAT", "\x1a");
    TempDir::write("E.BAK", Records(1) + "\x1a");
    Open("E");
    AtWait([] { EXPECT_EQ(Trimmed(24), "This file is empty, remove it (y/n)?"); });
    Keys("n");
    file::SaveDataFile();
    EXPECT_TRUE(TempDir::exists("E.DAT"));

    Keys("y");
    file::SaveDataFile();
    EXPECT_FALSE(TempDir::exists("E.DAT"));
    EXPECT_TRUE(TempDir::exists("E.BAK"));
}

// The file removed is the data file itself, even after the current
// directory has changed to one holding another file of the same name.
TEST_F(DataFileTest, RemovingAnEmptyDataFileRemovesItWhereItWasOpened) {
    std::filesystem::create_directory("elsewhere");
    const std::string home = Cwd();
    TempDir::write("E.DAT", "\x1a");
    TempDir::write("elsewhere/E.DAT", Records(3) + "\x1a");
    Open("E");
    ASSERT_EQ(chdir("elsewhere"), 0);
    Keys("n");
    file::SaveDataFile();
    EXPECT_TRUE(TempDir::exists(home + "/E.DAT"));
    Keys("y");
    file::SaveDataFile();
    EXPECT_FALSE(TempDir::exists(home + "/E.DAT"));
    EXPECT_EQ(TempDir::read(home + "/elsewhere/E.DAT"), Records(3) + "\x1a");
}

// A full disk: while the limit to the size of files is 0, no write finds
// room (the limit is lifted at the first wait for a key).
TEST_F(DataFileTest, AFailedWriteShowsTheRetryDialogueAndKeepsTheDataFile) {
    TempDir::write("CAT.DAT", Records(2) + "\x1a");
    TempDir::write("CAT.BAK", "old backup");
    Open("CAT");
    Append("NEW-1");
    auto full = std::make_unique<FileSizeLimit>(0);
    AtWait([&full] {
        full.reset();
        EXPECT_EQ(Text(10, 23, 39), "Unable to write file, try another disk.");
        EXPECT_EQ(Trimmed(24), "Press any key to continue");
    });
    Keys("x");
    AtWait([] {
        EXPECT_EQ(Text(10, 23, 60), "Press ENTER to try again,        F1 - Help.      ESC to Exit");
        EXPECT_EQ(Trimmed(24), "Check disk drive door or change disks.");
        EXPECT_EQ(TempDir::read("CAT.DAT"), Records(2) + "\x1a");
        EXPECT_FALSE(TempDir::exists("CAT.BAK"));
        EXPECT_FALSE(TempDir::exists("CAT.NEW"));
    });
    Keys("a");  // ignored
    Esc();
    file::SaveDataFile();
    EXPECT_TRUE(file::Table().changed);
    EXPECT_EQ(file::EntryCount(false), 3);
    EXPECT_EQ(TempDir::read("CAT.DAT"), Records(2) + "\x1a");
    EXPECT_EQ(Trimmed(24), "");
}

TEST_F(DataFileTest, EnterRetriesAndCompletesTheSave) {
    TempDir::write("CAT.DAT", Records(2) + "\x1a");
    Open("CAT");
    Append("NEW-1");
    auto full = std::make_unique<FileSizeLimit>(0);
    AtWait([&full] { full.reset(); });
    Keys("x");
    Key(keyspec::F1);  // help page 20, then the save runs again, and fails again
    AtWait([&full] { full = std::make_unique<FileSizeLimit>(0); });
    Keys(" ");
    AtWait([&full] {
        full.reset();
        EXPECT_EQ(Text(10, 23, 39), "Unable to write file, try another disk.");
    });
    Keys("x");
    AtWait([] { EXPECT_EQ(Trimmed(24), "Check disk drive door or change disks."); });
    Enter();
    file::SaveDataFile();
    EXPECT_FALSE(file::Table().changed);
    EXPECT_EQ(TempDir::read("CAT.DAT"), Records(2) + Record("NEW-1") + "\x1a");
    EXPECT_EQ(TempDir::read("CAT.BAK"), Records(2) + "\x1a");
    EXPECT_FALSE(TempDir::exists("CAT.NEW"));
}

TEST_F(DataFileTest, ASaveAfterTheDirectoryChangedGoesWhereTheFileWasOpened) {
    std::filesystem::create_directory("elsewhere");
    const std::string home = Cwd();
    TempDir::write("CAT.DAT", Records(1) + "\x1a");
    Open("CAT");
    ASSERT_EQ(chdir("elsewhere"), 0);
    Append("MOVED");
    file::SaveDataFile();
    EXPECT_EQ(Cwd(), home);
    EXPECT_EQ(TempDir::read(home + "/CAT.DAT"), Records(1) + Record("MOVED") + "\x1a");
    EXPECT_FALSE(TempDir::exists(home + "/elsewhere/CAT.DAT"));
}

TEST_F(DataFileTest, TheRescueCopyGoesBesideTheDataFileAndLeavesItAlone) {
    TempDir::write("CAT.DAT", Records(2) + "\x1a");
    Open("CAT");
    EXPECT_FALSE(file::WriteRescueCopy());
    EXPECT_FALSE(TempDir::exists("CAT.SAV"));

    std::filesystem::create_directory("elsewhere");
    const std::string home = Cwd();
    ASSERT_EQ(chdir("elsewhere"), 0);
    Append("UNSAVED");
    EXPECT_TRUE(file::WriteRescueCopy());
    EXPECT_EQ(TempDir::read(home + "/CAT.SAV"), Records(2) + Record("UNSAVED") + "\x1a");
    EXPECT_EQ(TempDir::read(home + "/CAT.DAT"), Records(2) + "\x1a");
    EXPECT_FALSE(TempDir::exists(home + "/CAT.BAK"));
}

// A save killed at each of its steps: whatever moment it dies, name.DAT
// loads as the old table or as the new one.
int killAt = 0;

void KillAtStep(file::SaveStep step) {
    if (static_cast<int>(step) == killAt) raise(SIGKILL);
}

TEST_F(DataFileTest, ASaveKilledAtAnyStepLeavesTheOldOrTheNewDataFile) {
    const std::string oldBytes = Records(5, "OLD") + "\x1a";
    for (int step = 1; step <= static_cast<int>(file::SaveStep::Replaced) + 1; ++step) {
        SCOPED_TRACE(step);
        TempDir::write("CAT.DAT", oldBytes);
        std::filesystem::remove("CAT.BAK");
        file::ResetTable();
        ASSERT_TRUE(file::LoadEntries("CAT.DAT", false));
        std::strcpy(file::Table().name, "CAT");
        file::Table().drive = 0;
        Append("NEW");
        const std::string newBytes = Records(5, "OLD") + Record("NEW") + "\x1a";

        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            killAt = step;
            file::SetSaveStepHook(KillAtStep);
            file::SaveDataFile();
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        EXPECT_EQ(killed, step <= static_cast<int>(file::SaveStep::Replaced));

        const std::string onDisk = TempDir::read("CAT.DAT");
        EXPECT_TRUE(onDisk == oldBytes || onDisk == newBytes) << onDisk.size() << " bytes";
        if (step >= static_cast<int>(file::SaveStep::Replaced)) {
            EXPECT_EQ(onDisk, newBytes);
            EXPECT_EQ(TempDir::read("CAT.BAK"), oldBytes);
        } else {
            EXPECT_EQ(onDisk, oldBytes);
        }
        ASSERT_TRUE(file::LoadEntries("CAT.DAT", false));
        std::filesystem::remove("CAT.NEW");
    }
}

}  // namespace
