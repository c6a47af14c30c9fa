// The open files: handles, each with the buffer its reads are served from.
#include "platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/FileFaults.h"
#include "platform/FilesInternal.h"

namespace Files {
namespace {

using FileFaults::Call;

// DOS hands out 0-4 for the standard devices; files start at 5.
constexpr Handle kFirstHandle = 5;
constexpr int kSlots = 250;

// Reads are served from a buffer that one read of the file fills, so that a
// file read a record or a character at a time costs one system call per
// buffer, not one per call of Read.
constexpr std::size_t kBufferSize = 65536;

// A file that grows by this much since the disk was last asked to take its
// new bytes is asked again (without waiting), so that a long file is mostly
// on the disk by the time its close waits for all of it.
constexpr std::size_t kWriteBehind = 256 * 1024;

// A file held in memory (MountInMemory); shared with the handles reading it.
struct Mounted {
    std::string name;
    std::shared_ptr<const std::string> bytes;
};

struct Slot {
    int fd = -1;
    std::shared_ptr<const std::string> memory;  // a file held in memory: read from here, no fd
    bool written = false;
    // The file's bytes from bufferStart (-1: a file without positions), of
    // which filled are held and next is the next to be read. While bytes
    // are held the descriptor stands at bufferStart + filled.
    // Made on the first read, left uninitialised: a read fills what it uses.
    std::unique_ptr<unsigned char[]> buffer;
    std::size_t filled = 0;
    std::size_t next = 0;
    off_t bufferStart = 0;
    std::size_t notStarted = 0;  // bytes written since the disk was last asked to take them
};

struct State {
    std::array<Slot, kSlots> slots{};
    std::vector<Mounted> mounted;
};

State state;

Slot* SlotOf(Handle handle) {
    if (handle < kFirstHandle || handle >= kFirstHandle + kSlots) return nullptr;
    Slot& slot = state.slots[handle - kFirstHandle];
    return slot.fd < 0 && !slot.memory ? nullptr : &slot;
}

Outcome Adopt(int fd, Handle& handle, std::shared_ptr<const std::string> memory = nullptr) {
    for (int i = 0; i < kSlots; ++i) {
        if (state.slots[i].fd < 0 && !state.slots[i].memory) {
            state.slots[i] = Slot{};
            state.slots[i].fd = fd;
            state.slots[i].memory = std::move(memory);
            handle = static_cast<Handle>(kFirstHandle + i);
            return Outcome{};
        }
    }
    if (fd >= 0) close(fd);
    return Dos(Error::TooManyFiles);
}

// The bytes mounted for name's last part, or none.
std::shared_ptr<const std::string> MountedFor(std::string_view name) {
    if (state.mounted.empty()) return nullptr;
    const std::size_t cut = name.find_last_of("\\/:");
    const std::string_view last = cut == std::string_view::npos ? name : name.substr(cut + 1);
    for (const Mounted& m : state.mounted)
        if (SameIgnoringCase(m.name, last)) return m.bytes;
    return nullptr;
}

// A read of a file held in memory: its bytes serve as one buffer that holds
// the whole file.
void ReadMemory(Slot& slot, unsigned char* bytes, std::uint16_t count, std::uint16_t& actual) {
    const std::string& all = *slot.memory;
    const std::size_t n = slot.next < all.size() ? std::min<std::size_t>(count, all.size() - slot.next) : 0;
    if (n > 0) std::memcpy(bytes, all.data() + slot.next, n);
    slot.next += n;
    actual = static_cast<std::uint16_t>(n);
}

// The descriptor goes back to where the reads have got to and the buffer
// is emptied (before a write, or a seek that leaves the bytes held).
bool Unbuffer(Slot& slot) {
    const std::size_t unread = slot.filled - slot.next;
    slot.filled = slot.next = 0;
    return unread == 0 || lseek(slot.fd, -static_cast<off_t>(unread), SEEK_CUR) >= 0;
}

// Opens a regular file and nothing else. The open itself never waits (a
// FIFO without a writer would hold it for good) and never makes a terminal
// the controlling one; a directory, FIFO, device or socket is refused as
// DOS refuses a directory or a device name: access denied.
Outcome OpenRegular(const std::string& path, int flags, mode_t mode, int& fd) {
    fd = OpenRetrying(path.c_str(), flags | O_NONBLOCK | O_NOCTTY, mode);
    if (fd < 0) {
        // ENXIO: a FIFO without a reader, a socket, a device that is not there.
        if (errno == ENXIO) return Dos(Error::AccessDenied);
        // EEXIST: a create of a new file only (O_EXCL) met one.
        if (errno == EEXIST) return Dos(Error::FileExists);
        return FromErrno(errno, Doing::Naming);
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        fd = -1;
        return Dos(Error::AccessDenied);
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return Outcome{};
}

}  // namespace

Outcome Open(std::string_view name, int mode, Handle& handle) {
    int flags;
    switch (mode) {
        case 0: flags = O_RDONLY; break;
        case 1: flags = O_WRONLY; break;
        case 2: flags = O_RDWR; break;
        default: return Dos(Error::InvalidFunction);  // "invalid access code" in DOS terms
    }
    if (mode == 0) {
        if (std::shared_ptr<const std::string> memory = MountedFor(name)) return Adopt(-1, handle, std::move(memory));
    }
    std::string path;
    Outcome failure;
    if (!Resolve(name, false, path, failure)) {
        // A name DOS refuses is not merely missing: DOS cannot use it.
        std::string wouldBe;
        Outcome ignored;
        if (failure.error == Error::FileNotFound && Resolve(name, true, wouldBe, ignored) && !MayCreate(name, wouldBe))
            return Dos(Error::PathNotFound);
        return failure;
    }
    int fd = -1;
    const Outcome opened = OpenRegular(path, flags, 0, fd);
    if (!opened.Ok()) return opened;
    return Adopt(fd, handle);
}

namespace {

// Create and CreateNew: the flags say whether an existing file is emptied
// or left alone.
Outcome CreateWith(std::string_view name, int flags, Handle& handle) {
    std::string path;
    Outcome failure;
    if (!Resolve(name, true, path, failure)) return failure;
    const bool exists = Exists(path);
    if (exists && (flags & O_EXCL) != 0) return Dos(Error::FileExists);
    // A name DOS refuses makes no new file: DOS's answer is "path not found".
    if (!exists && !MayCreate(name, path)) return Dos(Error::PathNotFound);
    int fd = -1;
    const Outcome opened = OpenRegular(path, O_RDWR | O_CREAT | flags, 0666, fd);
    if (!opened.Ok()) return opened;
    const Outcome adopted = Adopt(fd, handle);
    if (adopted.Ok()) state.slots[handle - kFirstHandle].written = true;
    return adopted;
}

}  // namespace

Outcome Create(std::string_view name, Handle& handle) { return CreateWith(name, O_TRUNC, handle); }

Outcome CreateNew(std::string_view name, Handle& handle) { return CreateWith(name, O_EXCL, handle); }

Outcome Close(Handle handle) {
    Slot* slot = SlotOf(handle);
    if (slot == nullptr) return Dos(Error::InvalidHandle);
    if (slot->memory) {
        *slot = Slot{};
        return Outcome{};
    }
    Outcome result;
    if (slot->written && SysSync(slot->fd, Call::FileSync) != 0 && errno != EINVAL && errno != EROFS)
        result = FromErrno(errno, Doing::Writing);
    if (SysClose(slot->fd) != 0 && result.Ok() && errno != EINTR)
        result = FromErrno(errno, Doing::Writing);
    *slot = Slot{};
    return result;
}

Outcome Read(Handle handle, void* buffer, std::uint16_t count, std::uint16_t& actual) {
    actual = 0;
    Slot* slot = SlotOf(handle);
    if (slot == nullptr) return Dos(Error::InvalidHandle);
    auto* bytes = static_cast<unsigned char*>(buffer);
    if (slot->memory) {
        ReadMemory(*slot, bytes, count, actual);
        return Outcome{};
    }
    while (actual < count) {
        if (slot->next < slot->filled) {
            const std::size_t n = std::min<std::size_t>(count - actual, slot->filled - slot->next);
            std::memcpy(bytes + actual, slot->buffer.get() + slot->next, n);
            slot->next += n;
            actual = static_cast<std::uint16_t>(actual + n);
            continue;
        }
        // The buffer is used up: the next part of the file, from where the
        // descriptor stands.
        if (!slot->buffer) slot->buffer = std::make_unique_for_overwrite<unsigned char[]>(kBufferSize);
        slot->bufferStart = lseek(slot->fd, 0, SEEK_CUR);
        slot->filled = slot->next = 0;
        const ssize_t got = SysRead(slot->fd, slot->buffer.get(), kBufferSize);
        if (got < 0) {
            if (errno == EINTR) continue;
            if (errno == EBADF) return Dos(Error::AccessDenied);  // opened for writing only
            return FromErrno(errno, Doing::Reading);
        }
        if (got == 0) break;
        slot->filled = static_cast<std::size_t>(got);
    }
    return Outcome{};
}

Outcome Write(Handle handle, const void* buffer, std::uint16_t count, std::uint16_t& written) {
    written = 0;
    Slot* slot = SlotOf(handle);
    if (slot == nullptr) return Dos(Error::InvalidHandle);
    if (slot->memory) return Dos(Error::AccessDenied);  // held in memory: opened for reading
    if (!Unbuffer(*slot)) return FromErrno(errno, Doing::Writing);
    slot->written = true;
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    while (written < count) {
        const ssize_t put = SysWrite(slot->fd, bytes + written, count - written);
        if (put < 0) {
            if (errno == EINTR) continue;
            // A full disk is a short write, not a failure of the call.
            if (errno == ENOSPC || errno == EDQUOT || errno == EFBIG) break;
            // The handle is good, so a refused write means a file opened for reading.
            if (errno == EBADF) return Dos(Error::AccessDenied);
            return FromErrno(errno, Doing::Writing);
        }
        if (put == 0) break;
        written = static_cast<std::uint16_t>(written + put);
    }
    slot->notStarted += written;
    if (slot->notStarted >= kWriteBehind) {
        // Only a start: what it cannot do, the sync at the close does and
        // reports.
        sync_file_range(slot->fd, 0, 0, SYNC_FILE_RANGE_WRITE);
        slot->notStarted = 0;
    }
    return Outcome{};
}

Outcome Truncate(Handle handle) {
    Slot* slot = SlotOf(handle);
    if (slot == nullptr) return Dos(Error::InvalidHandle);
    if (!Unbuffer(*slot)) return FromErrno(errno, Doing::Writing);
    const off_t at = lseek(slot->fd, 0, SEEK_CUR);
    if (at < 0) return FromErrno(errno, Doing::Writing);
    slot->written = true;
    int rc;
    do {
        rc = SysTruncate(slot->fd, at);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) return errno == EBADF || errno == EINVAL ? Dos(Error::AccessDenied) : FromErrno(errno, Doing::Writing);
    return Outcome{};
}

Outcome Seek(Handle handle, std::int32_t offset, int whence, std::uint32_t& position) {
    Slot* slot = SlotOf(handle);
    if (slot == nullptr) return Dos(Error::InvalidHandle);
    int how;
    switch (whence) {
        case 0: how = SEEK_SET; break;
        case 1: how = SEEK_CUR; break;
        case 2: how = SEEK_END; break;
        default: return Dos(Error::InvalidFunction);
    }
    if (slot->memory) {
        const std::int64_t base = how == SEEK_SET ? 0 : how == SEEK_CUR ? static_cast<std::int64_t>(slot->next)
                                                                        : static_cast<std::int64_t>(slot->memory->size());
        const std::int64_t to = base + offset;
        if (to < 0) return Dos(Error::InvalidFunction);  // before the start, as lseek's EINVAL
        if (to > static_cast<std::int64_t>(UINT32_MAX)) return Dos(Error::InvalidFunction);
        slot->next = static_cast<std::size_t>(to);
        position = static_cast<std::uint32_t>(to);
        return Outcome{};
    }
    // A position among the bytes held needs no system call.
    if (slot->filled > 0 && slot->bufferStart >= 0 && how != SEEK_END) {
        const off_t to = (how == SEEK_SET ? 0 : slot->bufferStart + static_cast<off_t>(slot->next)) + offset;
        if (to >= slot->bufferStart && to <= slot->bufferStart + static_cast<off_t>(slot->filled) &&
            to <= static_cast<off_t>(UINT32_MAX)) {
            slot->next = static_cast<std::size_t>(to - slot->bufferStart);
            position = static_cast<std::uint32_t>(to);
            return Outcome{};
        }
    }
    if (!Unbuffer(*slot)) return FromErrno(errno, Doing::Reading);
    const off_t at = lseek(slot->fd, offset, how);
    if (at < 0) return FromErrno(errno, Doing::Reading);
    if (at > static_cast<off_t>(UINT32_MAX)) return Dos(Error::InvalidFunction);
    position = static_cast<std::uint32_t>(at);
    return Outcome{};
}

void MountInMemory(std::string_view name, std::string_view bytes) {
    auto held = std::make_shared<const std::string>(bytes);
    // The same name in another letter case is the same file.
    for (Mounted& m : state.mounted) {
        if (SameIgnoringCase(m.name, name)) {
            m.bytes = std::move(held);
            return;
        }
    }
    state.mounted.push_back(Mounted{std::string(name), std::move(held)});
}

void Reset() {
    for (Slot& slot : state.slots) {
        if (slot.fd < 0 && !slot.memory) continue;  // free, and as a closed slot is left
        if (slot.fd >= 0) close(slot.fd);
        slot = Slot{};
    }
    state.mounted.clear();
    SetUtf8Names(true);
    FileFaults::Reset();
}

}  // namespace Files

// Tests start each case from the program's first state.
#include "platform/Resets.h"
namespace {
const bool kReset = Resets::Register("Files", Resets::Level::Platform, Files::Reset);
}  // namespace
