// One program per collection, with a second process: the lock on
// RECIPE.CNT is refused while another process holds it, and taken once that
// one has let go; a read-only file is locked too.
#include "platform/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "TempDir.h"
#include "platform/FileFaults.h"

namespace {

// Runs the lock in another process; its result as that process's status.
FileLock::Result HoldElsewhere(const char* name) {
  const pid_t pid = fork();
  if (pid == 0) _exit(static_cast<int>(FileLock::Hold(name)));
  int status = 0;
  waitpid(pid, &status, 0);
  return static_cast<FileLock::Result>(WEXITSTATUS(status));
}

TEST(FileLock, TheSecondProcessIsRefusedUntilTheFirstLetsGo) {
  TempDir dir;
  ASSERT_EQ(FileLock::Hold("RECIPE.CNT"), FileLock::Result::Held);
  EXPECT_TRUE(dir.Exists("RECIPE.CNT"));
  EXPECT_EQ(FileFaults::Count(FileFaults::Call::DirectorySync), 1);  // the file created lasts
  EXPECT_EQ(HoldElsewhere("RECIPE.CNT"), FileLock::Result::Busy);
  EXPECT_EQ(HoldElsewhere("recipe.cnt"), FileLock::Result::Busy);  // the same file, another spelling
  FileLock::Release();
  EXPECT_EQ(HoldElsewhere("RECIPE.CNT"), FileLock::Result::Held);
}

TEST(FileLock, AReadOnlyFileIsLockedToo) {
  TempDir dir;
  dir.Write("RECIPE.CNT", "");
  chmod("RECIPE.CNT", 0444);
  EXPECT_EQ(FileLock::Hold("RECIPE.CNT"), FileLock::Result::Held);
  EXPECT_EQ(HoldElsewhere("RECIPE.CNT"), FileLock::Result::Busy);
  FileLock::Release();
}

// A FIFO or a device under the name is not locked: the record files refuse
// it in words, in this program and in a second one alike, instead of the
// second saying that the files are in use.
TEST(FileLock, NoFifoOrDeviceIsLocked) {
  const struct {
    const char* what;
    int (*make)();
  } cases[] = {
      {"a FIFO", [] { return mkfifo("RECIPE.CNT", 0644); }},
      {"a device", [] { return symlink("/dev/null", "RECIPE.CNT"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    ASSERT_EQ(c.make(), 0);
    alarm(20);  // an open that waits fails the test instead of hanging it
    EXPECT_EQ(FileLock::Hold("RECIPE.CNT"), FileLock::Result::Unavailable);
    EXPECT_EQ(HoldElsewhere("RECIPE.CNT"), FileLock::Result::Unavailable);
    alarm(0);
    FileLock::Release();
    struct stat st {};
    EXPECT_EQ(lstat("RECIPE.CNT", &st), 0);
  }
}

}  // namespace
