#include "platform/DataLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/FileFaults.h"
#include "platform/Files.h"

namespace DataLock {
namespace {

struct State {
    int fd = -1;      // the locked data file
    int staged = -1;  // the file about to replace it
};

State state;

void CloseFd(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

// Opens the file and locks it; fd is the locked descriptor when Held.
Result Lock(std::string_view name, int& fd) {
    fd = -1;
    const std::string path = Files::LinuxPath(name);
    if (path.empty()) return Result::Unavailable;
    // Read-only: a lock needs no write access, so a read-only file or file
    // system is locked too.
    int opened = -1;
    do {
        opened = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    } while (opened < 0 && errno == EINTR);
    if (opened < 0) return Result::Unavailable;
    int rc = 0;
    do {
        const int refused = FileFaults::Before(FileFaults::Call::Lock);
        if (refused != 0) {
            errno = refused;
            rc = -1;
        } else {
            rc = flock(opened, LOCK_EX | LOCK_NB);
        }
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const bool busy = errno == EWOULDBLOCK;
        close(opened);
        return busy ? Result::Busy : Result::Unavailable;
    }
    fd = opened;
    return Result::Held;
}

}  // namespace

Result Take(std::string_view name) {
    Release();
    return Lock(name, state.fd);
}

void Release() {
    CloseFd(state.staged);
    CloseFd(state.fd);
}

void Stage(std::string_view name) {
    CloseFd(state.staged);
    if (state.fd >= 0) Lock(name, state.staged);
}

void Commit(bool replaced) {
    if (replaced && state.staged >= 0) {
        CloseFd(state.fd);
        state.fd = state.staged;
        state.staged = -1;
    }
    CloseFd(state.staged);
}

}  // namespace DataLock

// Tests start each case from the program's first state.
#include "platform/Resets.h"
namespace {
const bool kReset = Resets::Register("DataLock", Resets::Level::Platform, DataLock::Release);
}  // namespace
