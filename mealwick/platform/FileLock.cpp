#include "platform/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/RecordFile.h"

namespace FileLock {

namespace {

int held = -1;

// Only a regular file is locked: a device or a FIFO under the name is
// refused by the record files in words, and a lock on it would make a
// second program say the files are in use instead.
int OpenForLock(const std::string& path) {
  bool notFile = false;
  int fd = RecordFile::OpenFile(path, O_RDWR, notFile);
  // A lock needs no write access: a read-only file or file system is
  // locked through a descriptor for reading.
  if (fd < 0 && !notFile && (errno == EACCES || errno == EROFS || errno == EPERM)) {
    fd = RecordFile::OpenFile(path, O_RDONLY, notFile);
  }
  return fd;
}

}  // namespace

Result Hold(const std::string& name) {
  Release();
  // A missing file is created as the record files are, the directory synced.
  if (!RecordFile::Exists(name)) {
    RecordFile::File created;
    if (!RecordFile::Open(created, name, 1)) return Result::Unavailable;
    RecordFile::Close(created);
  }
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
