// The changes of names: DOS rename and delete, and the replace that never
// leaves the target missing.
#include "platform/FilesInternal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>

#include "platform/FileFaults.h"

namespace Files {
namespace {

using FileFaults::Call;

// Makes a change of names in the directory of path durable. False (errno
// set) when that cannot be done.
bool SyncDirectory(const std::string& path) {
    const int fd = SysOpenDirectory(DirectoryOf(path));
    if (fd < 0) return false;
    int synced = SysSync(fd, Call::DirectorySync);
    // A file system that cannot sync a directory keeps its names at once.
    if (synced != 0 && errno == EINVAL) synced = 0;
    const int err = errno;
    close(fd);
    errno = err;
    return synced == 0;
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

namespace {

// A target that is a symbolic link is replaced through it: the new file
// (and the backup, when there is one) go beside the file the link leads to,
// so that the new one can take that file's name in one step.
Outcome ThroughLinks(std::string& freshPath, std::string& targetPath, std::string* backupPath) {
    std::string real;
    if (!FollowLinks(targetPath, real)) return Dos(Error::PathNotFound);
    if (real == targetPath) return Outcome{};
    const std::string freshThere = WithExtensionOf(real, freshPath);
    if (backupPath != nullptr) *backupPath = WithExtensionOf(real, *backupPath);
    if (SysRename(freshPath, freshThere) != 0) {
        if (errno != EXDEV) return FromErrno(errno, Doing::Naming);
        const Outcome copied = CopyFile(freshPath, freshThere, 0666);
        if (!copied.Ok()) return copied;
        SysUnlink(freshPath);
    }
    freshPath = freshThere;
    targetPath = real;
    return Outcome{};
}

// The target's mode, when it is there (old.st_mode 0 when it is not). A
// target that cannot be looked at is a failure: replacing it blind could
// lose its backup.
Outcome LookAt(const std::string& targetPath, struct stat& old) {
    old = {};
    if (SysStat(targetPath, old) == 0) return Outcome{};
    old = {};
    return errno == ENOENT ? Outcome{} : FromErrno(errno, Doing::Naming);
}

}  // namespace

Outcome Replace(std::string_view fresh, std::string_view target, std::string_view backup) {
    std::string freshPath, targetPath, backupPath;
    Outcome failure;
    if (!Resolve(fresh, false, freshPath, failure)) return failure;
    if (!Resolve(target, true, targetPath, failure)) return failure;
    if (!Resolve(backup, true, backupPath, failure)) return failure;
    const Outcome linked = ThroughLinks(freshPath, targetPath, &backupPath);
    if (!linked.Ok()) return linked;
    struct stat old {};
    const Outcome looked = LookAt(targetPath, old);
    if (!looked.Ok()) return looked;
    if (old.st_mode != 0) {
        // The old contents take the backup name while they keep their own:
        // a second name for them, or where the file system has no hard links
        // a copy on the disk, made whole under a name of its own first so
        // that the backup name never holds part of it. Until the new file
        // has the target's name the old contents stay where they are.
        const mode_t mode = old.st_mode & 07777;
        if (Exists(backupPath) && SysUnlink(backupPath) != 0) return FromErrno(errno, Doing::Naming);
        if (SysLink(targetPath, backupPath) != 0) {
            if (!NoHardLinks(errno)) return FromErrno(errno, Doing::Naming);
            const std::string partial = backupPath + "~";
            const Outcome copied = CopyFile(targetPath, partial, mode);
            if (!copied.Ok()) return copied;
            if (SysRename(partial, backupPath) != 0) {
                const Outcome o = FromErrno(errno, Doing::Naming);
                unlink(partial.c_str());
                return o;
            }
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
    const Outcome linked = ThroughLinks(freshPath, targetPath, nullptr);
    if (!linked.Ok()) return linked;
    struct stat old {};
    const Outcome looked = LookAt(targetPath, old);
    if (!looked.Ok()) return looked;
    if (old.st_mode != 0) chmod(freshPath.c_str(), old.st_mode & 07777);
    if (SysRename(freshPath, targetPath) != 0) return FromErrno(errno, Doing::Naming);
    if (!SyncDirectory(targetPath)) return FromErrno(errno, Doing::Writing);
    return Outcome{};
}

}  // namespace Files
