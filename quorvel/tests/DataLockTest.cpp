// One program per data file, with a second process holding or asking for
// the lock: a data file another program has locked is refused at the
// file-name prompt; the file opened stays locked across saves; a file
// system that cannot be written does not stop the program.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "OwnMounts.h"
#include "Scenario.h"
#include "TempDir.h"
#include "platform/DataLock.h"
#include "platform/dosio.h"
#include "store/Customisation.h"
#include "store/DataFile.h"
#include "store/FilePrompt.h"
#include "store/file.h"
#include "store/folder.h"

namespace {

using namespace Scenario;

std::string Entry(const std::string& fileNo) {
    std::string e(62, ' ');
    e.replace(0, fileNo.size(), fileNo);
    return e;
}

// Another process that holds the lock of a file until it is let go.
class Holder {
public:
    explicit Holder(const std::string& path) {
        int ready[2], release[2];
        if (pipe(ready) != 0 || pipe(release) != 0) std::abort();
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            close(release[1]);
            const int fd = open(path.c_str(), O_RDONLY);
            const char ok = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0 ? 'y' : 'n';
            if (write(ready[1], &ok, 1) != 1) _exit(2);
            char ignored;
            if (read(release[0], &ignored, 1) < 0) _exit(2);
            _exit(0);
        }
        close(ready[1]);
        close(release[0]);
        release_ = release[1];
        char ok = 'n';
        if (read(ready[0], &ok, 1) != 1) ok = 'n';
        close(ready[0]);
        holding_ = ok == 'y';
    }
    ~Holder() { Let(); }
    bool holding() const { return holding_; }
    void Let() {
        if (pid_ <= 0) return;
        close(release_);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int release_ = -1;
    bool holding_ = false;
};

// Whether another process can lock the file now.
bool OthersCanLock(const std::string& path) {
    const pid_t pid = fork();
    if (pid == 0) {
        const int fd = open(path.c_str(), O_RDONLY);
        _exit(fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class DataLockTest : public Scenario::Test {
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
    void TearDown() override {
        DataLock::Release();
        Scenario::Test::TearDown();
    }
    TempDir dir;
};

TEST_F(DataLockTest, AFileInUseIsRefusedAndThePromptAsksAgain) {
    TempDir::write("PHOTOS.DAT", Entry("87-133") + "\x1a");
    TempDir::write("OTHER.DAT", Entry("1") + Entry("2") + "\x1a");
    Holder other(dir.path() + "/PHOTOS.DAT");
    ASSERT_TRUE(other.holding());

    Keys("photos\n");
    AtWait([] { EXPECT_EQ(Trimmed(24), "This data file is in use by another program."); });
    Keys("x");
    AtWait([] {
        EXPECT_EQ(Text(4, 19, 25), "Data filename to access: ");
        EXPECT_EQ(Trimmed(24).find("in use"), std::string::npos);
    });
    Keys("other\n");
    ASSERT_TRUE(file::OpenDataFile());
    EXPECT_EQ(file::EntryCount(), 2);
    EXPECT_FALSE(OthersCanLock(dir.path() + "/OTHER.DAT"));

    // Once the other program has let go, the file opens.
    other.Let();
    Keys("photos\n");
    ASSERT_TRUE(file::OpenDataFile());
    EXPECT_EQ(file::EntryCount(), 1);
    EXPECT_TRUE(OthersCanLock(dir.path() + "/OTHER.DAT"));
    EXPECT_FALSE(OthersCanLock(dir.path() + "/PHOTOS.DAT"));
}

TEST_F(DataLockTest, TheLockStaysWithTheDataFileAcrossSaves) {
    Keys("fresh\ny");
    ASSERT_TRUE(file::OpenDataFile());
    EXPECT_FALSE(OthersCanLock(dir.path() + "/fresh.DAT"));
    for (int save = 0; save < 2; ++save) {
        file::EntryTable& t = file::TableForTests();
        std::memcpy(&t.entries[t.count++], Entry("R" + std::to_string(save)).data(), 62);
        t.changed = true;
        file::SaveDataFile();
        EXPECT_FALSE(OthersCanLock(dir.path() + "/fresh.DAT")) << "after save " << save;
        EXPECT_TRUE(OthersCanLock(dir.path() + "/fresh.BAK")) << "after save " << save;
    }
}

TEST_F(DataLockTest, AReadOnlyFileSystemDoesNotStopTheProgram) {
    OwnMounts::InOwnMountNamespace([&] {
        ASSERT_TRUE(dir.mountTmpfs("ro", "size=64k"));
        TempDir::write(dir.path() + "/ro/CAT.DAT", Entry("A") + "\x1a");
        ASSERT_TRUE(dir.remountReadOnly());
        Keys("ro/cat\n");
        ASSERT_TRUE(file::OpenDataFile());
        EXPECT_EQ(file::EntryCount(), 1);
    });
}

}  // namespace
