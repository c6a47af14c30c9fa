#include "platform/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/Cp437.h"
#include "platform/FileFaults.h"

namespace Files {
namespace {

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

struct Slot {
    int fd = -1;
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
    bool utf8Names = true;  // Linux names are UTF-8
};

State state;

Outcome Dos(std::uint16_t error) { return Outcome{error, Critical::None}; }
Outcome Crit(int code) { return Outcome{Error::None, code}; }

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Letter case of a name's character as the code page has it (Ä is ä).
char Fold(char c) { return static_cast<char>(Cp437::Lower(static_cast<std::uint8_t>(c))); }

// Both are the program's names (code page 437).
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Fold(a[i]) != Fold(b[i])) return false;
    return true;
}

bool IsAscii(std::string_view name) {
    for (const char c : name)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// The program's spelling of one Linux name (no directories in it).
std::string FromLinux(std::string_view name) {
    std::string bytes;
    if (state.utf8Names && !IsAscii(name) && Cp437::FromUtf8(name, bytes)) return bytes;
    return std::string(name);
}

// The UTF-8 spelling of one of the program's names.
std::string Utf8Spelling(std::string_view name) {
    return state.utf8Names ? Cp437::ToUtf8(name) : std::string(name);
}

// The Linux name that a new file gets for one of the program's names: the
// UTF-8 spelling, unless the name is UTF-8 already that the program shows
// as its own bytes (characters the code page lacks, come from outside such
// as from the command line); either way the new file is listed under the
// name it was given.
std::string NewLinuxName(std::string_view name) {
    if (state.utf8Names && !IsAscii(name) && Cp437::IsUtf8(name) && FromLinux(name) == name)
        return std::string(name);
    return Utf8Spelling(name);
}

// The Linux calls on files and directories, each first put to the fault
// seam (which may fail it as the system would).
using FileFaults::Call;

bool Refused(Call call) {
    const int err = FileFaults::Before(call);
    if (err == 0) return false;
    errno = err;
    return true;
}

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

bool Exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

std::string Join(const std::string& base, std::string_view part) {
    std::string out = base;
    if (out.empty()) return std::string(part);
    if (out.back() != '/') out += '/';
    out += part;
    return out;
}

// The entry of directory dir (a Linux path) that the program calls part,
// exactly or else in another letter case. Empty when there is none.
std::string FindEntry(const std::string& dir, std::string_view part) {
    const std::string spelled = Utf8Spelling(part);
    const std::string exact = Join(dir, spelled);
    if (Exists(exact)) return exact;
    // A name shown as its own bytes is found by them.
    if (spelled != part && FromLinux(part) == part) {
        const std::string asIs = Join(dir, part);
        if (Exists(asIs)) return asIs;
    }
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (d == nullptr) return {};
    std::string found;
    while (dirent* e = readdir(d)) {
        if (SameIgnoringCase(FromLinux(e->d_name), part)) {
            found = Join(dir, e->d_name);
            break;
        }
    }
    closedir(d);
    return found;
}

// True when path (empty: the current directory) names a directory.
bool IsDirectoryPath(const std::string& path) {
    struct stat st;
    return path.empty() || (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode));
}

// Splits a DOS name into its drive check and its parts. The drive, when
// given, must be C:. Absolute names start at "/", others at "".
bool Split(std::string_view name, std::string& root, std::string& rest, Outcome& failure) {
    if (name.size() >= 2 && name[1] == ':') {
        if (Lower(name[0]) != 'c') {
            failure = Dos(Error::InvalidDrive);
            return false;
        }
        name.remove_prefix(2);
    }
    rest.assign(name);
    for (char& c : rest)
        if (c == '\\') c = '/';
    root = (!rest.empty() && rest[0] == '/') ? "/" : "";
    return true;
}

// Resolves every part of a DOS name to an existing entry, letter case
// aside, giving the Linux path; the last part is kept as typed when nothing
// of that name exists and lastMayBeNew is set. A missing directory on the way is "path not
// found"; a missing last part "file not found" (lastMayBeNew clear).
bool Resolve(std::string_view name, bool lastMayBeNew, std::string& path, Outcome& failure) {
    std::string rest;
    if (!Split(name, path, rest, failure)) return false;
    std::size_t pos = 0;
    bool any = false;
    while (pos <= rest.size()) {
        std::size_t slash = rest.find('/', pos);
        if (slash == std::string::npos) slash = rest.size();
        const std::string_view part(rest.data() + pos, slash - pos);
        const bool last = slash >= rest.size();
        pos = slash + 1;
        if (part.empty()) {
            if (last) break;
            continue;
        }
        any = true;
        if (part == "." || part == "..") {
            path = Join(path, part);
            continue;
        }
        std::string found = FindEntry(path, part);
        if (found.empty()) {
            if (!last) {
                failure = Dos(Error::PathNotFound);
                return false;
            }
            if (!lastMayBeNew) {
                // Below a name that is not a directory there is no path.
                failure = Dos(IsDirectoryPath(path) ? Error::FileNotFound : Error::PathNotFound);
                return false;
            }
            found = Join(path, NewLinuxName(part));
        }
        path = std::move(found);
    }
    if (!any && path.empty()) {
        failure = Dos(lastMayBeNew ? Error::PathNotFound : Error::FileNotFound);
        return false;
    }
    return true;
}

Slot* SlotOf(Handle handle) {
    if (handle < kFirstHandle || handle >= kFirstHandle + kSlots) return nullptr;
    Slot& slot = state.slots[handle - kFirstHandle];
    return slot.fd < 0 ? nullptr : &slot;
}

Outcome Adopt(int fd, Handle& handle) {
    for (int i = 0; i < kSlots; ++i) {
        if (state.slots[i].fd < 0) {
            state.slots[i] = Slot{};
            state.slots[i].fd = fd;
            handle = static_cast<Handle>(kFirstHandle + i);
            return Outcome{};
        }
    }
    close(fd);
    return Dos(Error::TooManyFiles);
}

std::string DirectoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Makes a change of names in the directory of path durable. False (errno
// set) when that cannot be done.
bool SyncDirectory(const std::string& path) {
    const int fd = open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    int synced = SysSync(fd, Call::DirectorySync);
    // A file system that cannot sync a directory keeps its names at once.
    if (synced != 0 && errno == EINVAL) synced = 0;
    const int err = errno;
    close(fd);
    errno = err;
    return synced == 0;
}

int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
    int fd;
    do {
        fd = SysOpen(path, flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// The descriptor goes back to where the reads have got to and the buffer
// is emptied (before a write, or a seek that leaves the bytes held).
bool Unbuffer(Slot& slot) {
    const std::size_t unread = slot.filled - slot.next;
    slot.filled = slot.next = 0;
    return unread == 0 || lseek(slot.fd, -static_cast<off_t>(unread), SEEK_CUR) >= 0;
}

// The characters DOS allows in no name: wildcards, redirections, quotes and
// control characters.
bool DosRefuses(std::string_view name) {
    for (const char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || std::string_view("*?<>|\"").find(c) != std::string_view::npos)
            return true;
    return false;
}

// The last part of one of the program's names (after its drive and directories).
std::string_view LastPart(std::string_view name) {
    const std::size_t cut = name.find_last_of("\\/:");
    return cut == std::string_view::npos ? name : name.substr(cut + 1);
}

// Whether a new file may be made for the program's name, resolved to path
// (a Linux path; nothing of that name there yet). DOS makes no file of a
// name it refuses; on Linux such a file may be there all the same, put there
// by something else, and its companions (the same name with another
// extension: a save's .NEW, a report's .TXT) are made beside it so that it
// can still be worked on.
bool MayCreate(std::string_view name, const std::string& path) {
    const std::string_view part = LastPart(name);
    if (!DosRefuses(part)) return true;
    const std::string_view stem = part.substr(0, part.rfind('.'));
    const std::size_t slash = path.rfind('/');
    DIR* d = opendir(slash == std::string::npos ? "." : DirectoryOf(path).c_str());
    if (d == nullptr) return false;
    bool companion = false;
    while (dirent* e = readdir(d)) {
        const std::string entry = FromLinux(e->d_name);
        if (entry != "." && entry != ".." && SameIgnoringCase(std::string_view(entry).substr(0, entry.rfind('.')), stem)) {
            companion = true;
            break;
        }
    }
    closedir(d);
    return companion;
}

// Opens a regular file and nothing else. The open itself never waits (a
// FIFO without a writer would hold it for good) and never makes a terminal
// the controlling one; a directory, FIFO, device or socket is refused as
// DOS refuses a directory or a device name: access denied.
Outcome OpenRegular(const std::string& path, int flags, mode_t mode, int& fd) {
    fd = OpenRetrying(path.c_str(), flags | O_NONBLOCK | O_NOCTTY, mode);
    if (fd < 0) {
        // ENXIO: a FIFO without a reader, a socket, a device that is not there.
        return errno == ENXIO ? Dos(Error::AccessDenied) : FromErrno(errno, Doing::Naming);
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

// The file that path names once every symbolic link on the way at its end
// is followed (it need not exist). False for a loop of links.
bool FollowLinks(const std::string& path, std::string& real) {
    real = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (lstat(real.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
        std::array<char, PATH_MAX> buffer{};
        const ssize_t n = readlink(real.c_str(), buffer.data(), buffer.size() - 1);
        if (n <= 0) return true;
        const std::string to(buffer.data(), static_cast<std::size_t>(n));
        real = to[0] == '/' ? to : Join(DirectoryOf(real), to);
    }
    return false;
}

// path with the extension of like's last part (from its last dot) in place
// of its own.
std::string WithExtensionOf(const std::string& path, const std::string& like) {
    const std::size_t likeBase = like.rfind('/') == std::string::npos ? 0 : like.rfind('/') + 1;
    const std::size_t likeDot = like.rfind('.');
    const std::string extension = likeDot != std::string::npos && likeDot >= likeBase ? like.substr(likeDot) : "";
    const std::size_t base = path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1;
    const std::size_t dot = path.rfind('.');
    return (dot != std::string::npos && dot >= base ? path.substr(0, dot) : path) + extension;
}

// The errors of a link on a file system that has no hard links.
bool NoHardLinks(int err) { return err == EPERM || err == EXDEV || err == ENOTSUP || err == ENOSYS || err == EMLINK; }

// Writes a copy of from as to (created or emptied, with mode), synced to the
// disk. A copy that cannot be made whole is removed.
Outcome CopyFile(const std::string& from, const std::string& to, mode_t mode) {
    const int in = OpenRetrying(from.c_str(), O_RDONLY);
    if (in < 0) return FromErrno(errno, Doing::Naming);
    const int out = OpenRetrying(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, mode);
    if (out < 0) {
        const Outcome o = FromErrno(errno, Doing::Naming);
        close(in);
        return o;
    }
    Outcome result;
    std::array<char, 65536> buffer;
    for (;;) {
        const ssize_t got = SysRead(in, buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR) continue;
            result = FromErrno(errno, Doing::Reading);
            break;
        }
        if (got == 0) break;
        ssize_t done = 0;
        while (done < got) {
            const ssize_t put = SysWrite(out, buffer.data() + done, static_cast<std::size_t>(got - done));
            if (put < 0 && errno == EINTR) continue;
            if (put <= 0) {
                result = FromErrno(put < 0 ? errno : ENOSPC, Doing::Writing);
                break;
            }
            done += put;
        }
        if (!result.Ok()) break;
    }
    close(in);
    if (result.Ok() && SysSync(out, Call::FileSync) != 0 && errno != EINVAL) result = FromErrno(errno, Doing::Writing);
    if (SysClose(out) != 0 && result.Ok() && errno != EINTR) result = FromErrno(errno, Doing::Writing);
    if (!result.Ok()) unlink(to.c_str());
    return result;
}

}  // namespace

Outcome FromErrno(int err, Doing doing) {
    switch (err) {
        case 0: return Outcome{};
        case ENOENT: return Dos(Error::FileNotFound);
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP: return Dos(Error::PathNotFound);
        case EACCES:
        case EPERM:
        case EISDIR:
        case EEXIST:
        case ENOTEMPTY:
        case ETXTBSY:
        case EBUSY: return Dos(Error::AccessDenied);
        case EMFILE:
        case ENFILE: return Dos(Error::TooManyFiles);
        case EBADF: return Dos(Error::InvalidHandle);
        case ENOMEM: return Dos(Error::NoMemory);
        case EXDEV: return Dos(Error::NotSameDevice);
        case EINVAL: return Dos(Error::InvalidFunction);
        case EROFS: return Crit(Critical::WriteProtected);
        case ENXIO:
        case ENODEV:
        case ENOMEDIUM:
        case EMEDIUMTYPE:
        case ETIMEDOUT:
        case EHOSTDOWN: return Crit(Critical::DriveNotReady);
        case EIO:
            switch (doing) {
                case Doing::Reading: return Crit(Critical::ReadFault);
                case Doing::Writing: return Crit(Critical::WriteFault);
                case Doing::Naming: return Crit(Critical::GeneralFailure);
            }
            break;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            // Data that cannot be written is a write fault; a directory that
            // takes no more names is refused as DOS refuses a full one.
            if (doing == Doing::Writing) return Crit(Critical::WriteFault);
            return Dos(Error::AccessDenied);
        default: break;
    }
    return Dos(Error::GeneralFailure);
}

Outcome Open(std::string_view name, int mode, Handle& handle) {
    int flags;
    switch (mode) {
        case 0: flags = O_RDONLY; break;
        case 1: flags = O_WRONLY; break;
        case 2: flags = O_RDWR; break;
        default: return Dos(Error::InvalidFunction);  // "invalid access code" in DOS terms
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

Outcome Create(std::string_view name, Handle& handle) {
    std::string path;
    Outcome failure;
    if (!Resolve(name, true, path, failure)) return failure;
    // A name DOS refuses makes no new file: DOS's answer is "path not found".
    if (!Exists(path) && !MayCreate(name, path)) return Dos(Error::PathNotFound);
    int fd = -1;
    const Outcome opened = OpenRegular(path, O_RDWR | O_CREAT | O_TRUNC, 0666, fd);
    if (!opened.Ok()) return opened;
    const Outcome adopted = Adopt(fd, handle);
    if (adopted.Ok()) state.slots[handle - kFirstHandle].written = true;
    return adopted;
}

Outcome Close(Handle handle) {
    Slot* slot = SlotOf(handle);
    if (slot == nullptr) return Dos(Error::InvalidHandle);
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

Outcome Rename(std::string_view oldName, std::string_view newName) {
    std::string from, to;
    Outcome failure;
    if (!Resolve(oldName, false, from, failure)) return failure;
    if (!Resolve(newName, true, to, failure)) return failure;
    if (Exists(to)) {
        // Only the same file may be met: a change of letter case, which
        // takes the new name as typed.
        struct stat a, b;
        if (lstat(from.c_str(), &a) != 0 || lstat(to.c_str(), &b) != 0 || a.st_ino != b.st_ino ||
            a.st_dev != b.st_dev)
            return Dos(Error::AccessDenied);
        std::string root, rest;
        Split(newName, root, rest, failure);
        const std::size_t slash = rest.rfind('/');
        to = Join(DirectoryOf(to), NewLinuxName(std::string_view(rest).substr(slash == std::string::npos ? 0 : slash + 1)));
    }
    if (SysRename(from, to) != 0) return FromErrno(errno, Doing::Naming);
    SyncDirectory(to);
    if (DirectoryOf(to) != DirectoryOf(from)) SyncDirectory(from);
    return Outcome{};
}

Outcome Delete(std::string_view name) {
    std::string path;
    Outcome failure;
    if (!Resolve(name, false, path, failure)) return failure;
    if (SysUnlink(path) != 0) return FromErrno(errno, Doing::Naming);
    return Outcome{};
}

Outcome Replace(std::string_view fresh, std::string_view target, std::string_view backup) {
    std::string freshPath, targetPath, backupPath;
    Outcome failure;
    if (!Resolve(fresh, false, freshPath, failure)) return failure;
    if (!Resolve(target, true, targetPath, failure)) return failure;
    if (!Resolve(backup, true, backupPath, failure)) return failure;
    std::string real;
    if (!FollowLinks(targetPath, real)) return Dos(Error::PathNotFound);
    if (real != targetPath) {
        // A target that is a symbolic link is replaced through it: the new
        // file and the backup go beside the file the link leads to, so that
        // the new one can take that file's name in one step.
        const std::string freshThere = WithExtensionOf(real, freshPath);
        backupPath = WithExtensionOf(real, backupPath);
        if (SysRename(freshPath, freshThere) != 0) {
            if (errno != EXDEV) return FromErrno(errno, Doing::Naming);
            const Outcome copied = CopyFile(freshPath, freshThere, 0666);
            if (!copied.Ok()) return copied;
            SysUnlink(freshPath);
        }
        freshPath = freshThere;
        targetPath = real;
    }
    struct stat old {};
    if (stat(targetPath.c_str(), &old) == 0) {
        // The old contents take the backup name while they keep their own:
        // a second name for them, or where the file system has no hard links
        // a copy on the disk. Until the new file has the target's name the
        // old contents stay where they are.
        const mode_t mode = old.st_mode & 07777;
        if (Exists(backupPath) && SysUnlink(backupPath) != 0) return FromErrno(errno, Doing::Naming);
        if (SysLink(targetPath, backupPath) != 0) {
            if (!NoHardLinks(errno)) return FromErrno(errno, Doing::Naming);
            const Outcome copied = CopyFile(targetPath, backupPath, mode);
            if (!copied.Ok()) return copied;
        }
        // The new file keeps the old one's mode (a read-only data file
        // stays read-only).
        chmod(freshPath.c_str(), mode);
    }
    FileFaults::Reached(FileFaults::Step::BackupMade);
    if (SysRename(freshPath, targetPath) != 0) return FromErrno(errno, Doing::Naming);
    FileFaults::Reached(FileFaults::Step::Renamed);
    // Until the directory is on the disk the change of names may still be
    // lost: the replace is not done.
    if (!SyncDirectory(targetPath)) return FromErrno(errno, Doing::Writing);
    return Outcome{};
}

Outcome RenameOver(std::string_view fresh, std::string_view target) {
    std::string freshPath, targetPath;
    Outcome failure;
    if (!Resolve(fresh, false, freshPath, failure)) return failure;
    if (!Resolve(target, true, targetPath, failure)) return failure;
    if (SysRename(freshPath, targetPath) != 0) return FromErrno(errno, Doing::Naming);
    if (!SyncDirectory(targetPath)) return FromErrno(errno, Doing::Writing);
    return Outcome{};
}

int CurrentDrive() { return 2; }

void SelectDrive(int) {}

Outcome CurrentDirectory(std::string& path) {
    std::array<char, PATH_MAX> buffer{};
    if (getcwd(buffer.data(), buffer.size()) == nullptr) return FromErrno(errno, Doing::Naming);
    path = NameFromLinux(buffer.data());
    if (!path.empty() && path[0] == '/') path.erase(0, 1);
    for (char& c : path)
        if (c == '/') c = '\\';
    return Outcome{};
}

Outcome ChangeDirectory(std::string_view name) {
    std::string path;
    Outcome failure;
    if (!Resolve(name, false, path, failure))
        return failure.error == Error::FileNotFound ? Dos(Error::PathNotFound) : failure;
    if (chdir(path.c_str()) != 0) {
        const Outcome o = FromErrno(errno, Doing::Naming);
        return o.error == Error::FileNotFound ? Dos(Error::PathNotFound) : o;
    }
    return Outcome{};
}

bool Matches(std::string_view pattern, std::string_view name) {
    if (pattern == "*.*") return true;
    // Iterative wildcard match with backtracking to the last star.
    std::size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || Fold(pattern[p]) == Fold(name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

Outcome Search(std::string_view pattern, const std::function<bool(std::string_view name)>& visit) {
    std::size_t cut = pattern.find_last_of("\\/");
    if (cut == std::string_view::npos && pattern.size() >= 2 && pattern[1] == ':') cut = 1;
    const std::string_view dirPart = cut == std::string_view::npos ? std::string_view{} : pattern.substr(0, cut + 1);
    const std::string_view namePart = cut == std::string_view::npos ? pattern : pattern.substr(cut + 1);

    std::string dir;
    if (dirPart.empty() || dirPart == "C:" || dirPart == "c:") {
        dir = ".";
    } else {
        Outcome failure;
        if (!Resolve(dirPart, false, dir, failure))
            return failure.error == Error::FileNotFound ? Dos(Error::PathNotFound) : failure;
        if (dir.empty()) dir = ".";
    }
    DIR* d = opendir(dir.c_str());
    if (d == nullptr) {
        const Outcome o = FromErrno(errno, Doing::Naming);
        return o.error == Error::FileNotFound ? Dos(Error::PathNotFound) : o;
    }
    bool any = false;
    while (dirent* e = readdir(d)) {
        const std::string_view entry(e->d_name);
        if (entry.empty() || entry[0] == '.') continue;
        const std::string shown = FromLinux(entry);
        if (!Matches(namePart, shown)) continue;
        bool regular = e->d_type == DT_REG;
        if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
            struct stat st;
            regular = fstatat(dirfd(d), e->d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
        }
        if (!regular) continue;
        any = true;
        if (!visit(shown)) break;
    }
    closedir(d);
    return any ? Outcome{} : Dos(Error::NoMoreFiles);
}

void SetUtf8Names(bool utf8) { state.utf8Names = utf8; }

std::string NameFromLinux(std::string_view name) {
    std::string out;
    std::size_t pos = 0;
    while (true) {
        const std::size_t slash = name.find('/', pos);
        out += FromLinux(name.substr(pos, slash == std::string_view::npos ? std::string_view::npos : slash - pos));
        if (slash == std::string_view::npos) break;
        out += '/';
        pos = slash + 1;
    }
    return out;
}

std::string LinuxPath(std::string_view name) {
    std::string path;
    Outcome failure;
    return Resolve(name, false, path, failure) ? path : std::string();
}

void Reset() {
    for (Slot& slot : state.slots) {
        if (slot.fd >= 0) close(slot.fd);
        slot = Slot{};
    }
    state.utf8Names = true;
    FileFaults::Reset();
}

}  // namespace Files
