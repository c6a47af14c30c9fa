// The Linux calls on files and directories, each first put to the fault
// seam (which may fail it as the system would).
#include "platform/FilesInternal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace Files {
namespace {

using FileFaults::Call;

bool Refused(Call call) {
    const int err = FileFaults::Before(call);
    if (err == 0) return false;
    errno = err;
    return true;
}

}  // namespace

int SysOpen(const char* path, int flags, mode_t mode) {
    if (Refused(Call::Open)) return -1;
    return open(path, flags, mode);
}
ssize_t SysRead(int fd, void* buffer, std::size_t count) {
    if (Refused(Call::Read)) return -1;
    return read(fd, buffer, count);
}
ssize_t SysWrite(int fd, const void* buffer, std::size_t count) {
    if (Refused(Call::Write)) return -1;
    return write(fd, buffer, count);
}
int SysSync(int fd, Call call) {
    if (Refused(call)) return -1;
    return fsync(fd);
}
int SysClose(int fd) {
    if (Refused(Call::Close)) {
        const int err = errno;
        close(fd);  // the descriptor is gone whatever close reports
        errno = err;
        return -1;
    }
    return close(fd);
}
int SysRename(const std::string& from, const std::string& to) {
    if (Refused(Call::Rename)) return -1;
    return rename(from.c_str(), to.c_str());
}
int SysLink(const std::string& from, const std::string& to) {
    if (Refused(Call::Link)) return -1;
    return link(from.c_str(), to.c_str());
}
int SysUnlink(const std::string& path) {
    if (Refused(Call::Unlink)) return -1;
    return unlink(path.c_str());
}

int SysTruncate(int fd, off_t length) {
    if (Refused(Call::Truncate)) return -1;
    return ftruncate(fd, length);
}
int SysStat(const std::string& path, struct stat& st) {
    if (Refused(Call::Stat)) return -1;
    return stat(path.c_str(), &st);
}
int SysOpenDirectory(const std::string& path) {
    if (Refused(Call::DirectoryOpen)) return -1;
    return open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

int OpenRetrying(const char* path, int flags, mode_t mode) {
    int fd;
    do {
        fd = SysOpen(path, flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

}  // namespace Files
