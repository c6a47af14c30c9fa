#include "platform/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/RecordFile.h"

namespace FileLock {

namespace {

int held = -1;

int OpenForLock(const std::string& path) {
  int fd = -1;
  do {
    fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  } while (fd < 0 && errno == EINTR);
  // A lock needs no write access: a read-only file or file system is
  // locked through a descriptor for reading.
  if (fd < 0) {
    do {
      fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
  }
  return fd;
}

}  // namespace

Result Hold(const std::string& name) {
  Release();
  const int fd = OpenForLock(RecordFile::ResolveName(name));
  if (fd < 0) return Result::Unavailable;
  int rc = 0;
  do {
    rc = flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    const bool busy = errno == EWOULDBLOCK;
    close(fd);
    return busy ? Result::Busy : Result::Unavailable;
  }
  held = fd;
  return Result::Held;
}

void Release() {
  if (held >= 0) close(held);
  held = -1;
}

}  // namespace FileLock

// Tests start each case from the program's first state.
#include "platform/Resets.h"
namespace {
const bool kReset = Resets::Register("FileLock", Resets::Level::Platform, FileLock::Release);
}  // namespace
