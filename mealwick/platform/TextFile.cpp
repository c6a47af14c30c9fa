#include "platform/TextFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/RecordFile.h"

namespace TextFile {

namespace {

std::string Reason(const std::string& what, const std::string& name, int err) {
  return "The file " + name + " cannot be " + what + ": " + std::strerror(err) + ".";
}

}  // namespace

bool Write(const std::string& name, std::string_view bytes, std::string& error) {
  const std::string path = RecordFile::ResolveName(name);
  bool notFile = false;
  const int fd = RecordFile::OpenFile(path, O_WRONLY | O_CREAT | O_TRUNC, notFile);
  if (fd < 0) {
    error = notFile ? RecordFile::OpenFailure(name, true) : Reason("created", name, errno);
    return false;
  }
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = Reason("written", name, n < 0 ? errno : ENOSPC);
      close(fd);
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  if (close(fd) != 0) {
    error = Reason("written", name, errno);
    return false;
  }
  return true;
}

bool Read(const std::string& name, std::string& bytes, std::string& error) {
  bytes.clear();
  const std::string path = RecordFile::ResolveName(name);
  bool notFile = false;
  const int fd = RecordFile::OpenFile(path, O_RDONLY, notFile);
  if (fd < 0) {
    error = notFile ? RecordFile::OpenFailure(name, true) : Reason("opened", name, errno);
    return false;
  }
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = Reason("read", name, errno);
      close(fd);
      return false;
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  close(fd);
  return true;
}

bool Remove(const std::string& name, std::string& error) {
  const std::string path = RecordFile::ResolveName(name);
  if (unlink(path.c_str()) == 0 || errno == ENOENT) return true;
  error = Reason("deleted", name, errno);
  return false;
}

}  // namespace TextFile
