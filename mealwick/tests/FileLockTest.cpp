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

}  // namespace
