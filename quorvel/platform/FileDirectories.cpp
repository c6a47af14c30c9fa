// The drive and the current directory, and the wildcard search of a
// directory for its files.
#include "platform/FilesInternal.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>

namespace Files {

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

}  // namespace Files
