// The subdirectories of a directory, for searches that walk a tree of
// directories.
#include "platform/FilesInternal.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

namespace Files {

Outcome Subdirectories(std::string_view directory, const std::function<bool(std::string_view name)>& visit) {
    std::string dir;
    if (directory.empty() || directory == "C:" || directory == "c:") {
        dir = ".";
    } else {
        Outcome failure;
        if (!Resolve(directory, false, dir, failure))
            return failure.error == Error::FileNotFound ? Dos(Error::PathNotFound) : failure;
        if (dir.empty()) dir = ".";
    }
    DIR* d = opendir(dir.c_str());
    if (d == nullptr) {
        const Outcome o = FromErrno(errno, Doing::Naming);
        return o.error == Error::FileNotFound ? Dos(Error::PathNotFound) : o;
    }
    while (dirent* e = readdir(d)) {
        const std::string_view entry(e->d_name);
        if (entry.empty() || entry[0] == '.') continue;
        // A symbolic link is not followed: a link back up the tree would
        // never end.
        bool directoryHere = e->d_type == DT_DIR;
        if (e->d_type == DT_UNKNOWN) {
            struct stat st;
            directoryHere = fstatat(dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
        }
        if (directoryHere && !visit(FromLinux(entry))) break;
    }
    closedir(d);
    return Outcome{};
}

}  // namespace Files
