#include "platform/RecordFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/FileFaults.h"

namespace RecordFile {

namespace {

using FileFaults::Call;

std::string Reason(int err) { return std::strerror(err); }

// True (with errno set) when the fault seam fails the call.
bool Refused(Call call, const std::string& name) {
  const int err = FileFaults::Before(call, name);
  if (err == 0) return false;
  errno = err;
  return true;
}

struct Mounted {
  std::string name;
  std::shared_ptr<const std::string> bytes;
};
std::vector<Mounted> mounted;  // files held in memory (MountInMemory)

std::shared_ptr<const std::string> MountedFor(const std::string& name) {
  for (const Mounted& m : mounted)
    if (strcasecmp(m.name.c_str(), name.c_str()) == 0) return m.bytes;
  return nullptr;
}

int Sync(int fd, const std::string& name) {
  if (Refused(Call::FileSync, name)) return -1;
  return fsync(fd);
}

// A file created or removed in the current directory stays so after a power
// cut only once the directory itself is synced; a directory that cannot be
// opened or synced for it is a failure, in words. One that may not be read
// (mode 0333) cannot be opened to be synced, yet is no reason to stop: a
// file just created there (file, its descriptor) is made to last by syncing
// the whole file system it is on instead; a removal (file -1) goes on, as
// a removed file that comes back after a power cut is one that is removed
// again (a journal of a correction already made, written once more).
bool SyncDirectory(int file, std::string& error) {
  int fd = -1;
  if (!Refused(Call::DirectoryOpen, ".")) fd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    if (errno != EACCES) {
      error = "The current directory cannot be opened to be synced: " + Reason(errno) + ".";
      return false;
    }
    if (file < 0 || syncfs(file) == 0) return true;
    error = "The file system of the current directory cannot be synced: " + Reason(errno) + ".";
    return false;
  }
  const bool synced = !Refused(Call::DirectorySync, ".") && fsync(fd) == 0;
  if (!synced) error = "The current directory cannot be synced: " + Reason(errno) + ".";
  close(fd);
  return synced;
}

bool ReadAt(int fd, unsigned char* buffer, std::size_t size, off_t offset, std::size_t& got) {
  got = 0;
  while (got < size) {
    ssize_t n = pread(fd, buffer + got, size - got, offset + static_cast<off_t>(got));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return true;
}

bool WriteAt(int fd, const unsigned char* buffer, std::size_t size, off_t offset, const std::string& name) {
  if (Refused(Call::Write, name)) return false;
  std::size_t done = 0;
  while (done < size) {
    ssize_t n = pwrite(fd, buffer + done, size - done, offset + static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::string ResolveName(const std::string& name) {
  struct stat st {};
  if (stat(name.c_str(), &st) == 0) return name;
  DIR* dir = opendir(".");
  if (dir == nullptr) return name;
  std::string found = name;
  while (dirent* entry = readdir(dir)) {
    if (strcasecmp(entry->d_name, name.c_str()) == 0) {
      found = entry->d_name;
      break;
    }
  }
  closedir(dir);
  return found;
}

int OpenFile(const std::string& path, int flags, bool& notFile) {
  notFile = false;
  int fd;
  do {
    fd = open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    // A FIFO without a reader, a socket, a device that is not there.
    if (errno == ENXIO) {
      notFile = true;
      errno = EACCES;
    }
    return -1;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const bool directory = S_ISDIR(st.st_mode);
    close(fd);
    notFile = !directory;
    errno = directory ? EISDIR : EACCES;
    return -1;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

std::string OpenFailure(const std::string& name, bool notFile) {
  return "The file " + name + " cannot be opened: " +
         (notFile ? std::string("it is not a regular file (a device, a pipe or a directory)") : Reason(errno)) + ".";
}

bool Open(File& file, const std::string& name, int length) {
  Close(file);
  if (std::shared_ptr<const std::string> bytes = MountedFor(name)) {
    file.length = length;
    file.name = name;
    file.readOnly = true;
    file.error.clear();
    file.memory = std::move(bytes);
    return true;
  }
  file.length = length;
  file.name = ResolveName(name);
  file.readOnly = false;
  file.error.clear();
  struct stat st {};
  const bool existed = lstat(file.name.c_str(), &st) == 0;
  bool notFile = false;
  if (Refused(Call::Open, file.name)) {
    file.error = OpenFailure(file.name, false);
    return false;
  }
  int fd = OpenFile(file.name, O_RDWR | O_CREAT, notFile);
  if (fd < 0 && !notFile && (errno == EACCES || errno == EROFS || errno == EPERM)) {
    int err = errno;
    fd = OpenFile(file.name, O_RDONLY, notFile);
    if (fd < 0 && !notFile) errno = err;
    file.readOnly = fd >= 0;
  }
  if (fd < 0) {
    file.error = OpenFailure(file.name, notFile);
    return false;
  }
  file.fd = fd;
  if (!existed && !SyncDirectory(fd, file.error)) {
    Close(file);
    return false;
  }
  return true;
}

void Close(File& file) {
  if (file.fd >= 0) close(file.fd);
  file.fd = -1;
  file.memory.reset();
}

bool Read(File& file, long n, void* buffer) {
  auto* bytes = static_cast<unsigned char*>(buffer);
  std::memset(bytes, 0, static_cast<std::size_t>(file.length));
  if (file.memory) {
    const std::string& all = *file.memory;
    const std::size_t offset = n < 1 ? all.size() : static_cast<std::size_t>(n - 1) * static_cast<std::size_t>(file.length);
    if (offset < all.size())
      std::memcpy(bytes, all.data() + offset, std::min(all.size() - offset, static_cast<std::size_t>(file.length)));
    return true;
  }
  if (file.fd < 0) {
    file.error = "The file " + file.name + " is not open.";
    return false;
  }
  if (n < 1) return true;
  std::size_t got = 0;
  off_t offset = static_cast<off_t>(n - 1) * file.length;
  if (!ReadAt(file.fd, bytes, static_cast<std::size_t>(file.length), offset, got)) {
    file.error = "The file " + file.name + " cannot be read: " + Reason(errno) + ".";
    std::memset(bytes, 0, static_cast<std::size_t>(file.length));
    return false;
  }
  return true;
}

bool Write(File& file, long n, const void* buffer, Before* before) {
  if (file.memory) {
    file.error = "The file " + file.name + " cannot be written: it may only be read.";
    return false;
  }
  if (file.fd < 0) {
    file.error = "The file " + file.name + " is not open.";
    return false;
  }
  if (file.readOnly) {
    file.error = "The file " + file.name + " cannot be written: it may only be read.";
    return false;
  }
  if (n < 1) {
    file.error = "Record number " + std::to_string(n) + " of " + file.name + " does not exist.";
    return false;
  }
  const auto size = static_cast<std::size_t>(file.length);
  const off_t offset = static_cast<off_t>(n - 1) * file.length;
  struct stat st {};
  if (fstat(file.fd, &st) != 0) {
    file.error = "The file " + file.name + " cannot be written: " + Reason(errno) + ".";
    return false;
  }
  Before old;
  old.n = n;
  old.size = st.st_size;
  if (offset < st.st_size) {
    old.bytes.resize(size);
    std::size_t got = 0;
    if (!ReadAt(file.fd, old.bytes.data(), size, offset, got)) {
      file.error = "The file " + file.name + " cannot be read: " + Reason(errno) + ".";
      return false;
    }
    old.bytes.resize(got);
  }

  if (WriteAt(file.fd, static_cast<const unsigned char*>(buffer), size, offset, file.name) &&
      Sync(file.fd, file.name) == 0) {
    if (before != nullptr) *before = std::move(old);
    return true;
  }
  const int err = errno;
  // Put back what was there, so that the file holds either the old record or
  // the new one, never a mixture.
  Undo(file, old);
  file.error = "The file " + file.name + " cannot be written: " + Reason(err) + ".";
  return false;
}

bool Undo(File& file, const Before& before) {
  if (file.fd < 0 || before.n < 1) return false;
  const off_t offset = static_cast<off_t>(before.n - 1) * file.length;
  bool ok = true;
  if (!before.bytes.empty()) ok = WriteAt(file.fd, before.bytes.data(), before.bytes.size(), offset, file.name);
  if (offset + file.length > before.size) {
    ok = !Refused(Call::Cut, file.name) && ftruncate(file.fd, static_cast<off_t>(before.size)) == 0 && ok;
  }
  return Sync(file.fd, file.name) == 0 && ok;
}

bool Exists(const std::string& name) {
  if (MountedFor(name)) return true;
  struct stat st {};
  return lstat(ResolveName(name).c_str(), &st) == 0;
}

bool Remove(const std::string& name, std::string& error) {
  const std::string onDisk = ResolveName(name);
  if (Refused(Call::Remove, onDisk) || unlink(onDisk.c_str()) != 0) {
    if (errno == ENOENT) return true;
    error = "The file " + onDisk + " cannot be removed: " + Reason(errno) + ".";
    return false;
  }
  return SyncDirectory(-1, error);
}

void MountInMemory(const std::string& name, std::string_view bytes) {
  auto held = std::make_shared<const std::string>(bytes);
  // The same name in another letter case is the same file.
  for (Mounted& m : mounted) {
    if (strcasecmp(m.name.c_str(), name.c_str()) == 0) {
      m.bytes = std::move(held);
      return;
    }
  }
  mounted.push_back(Mounted{name, std::move(held)});
}

void UnmountAll() { mounted.clear(); }

}  // namespace RecordFile

// Tests start each case from the program's first state.
#include "platform/Resets.h"
namespace {
const bool kReset = Resets::Register("RecordFile", Resets::Level::Platform, [] {
  RecordFile::UnmountAll();
});
}  // namespace
