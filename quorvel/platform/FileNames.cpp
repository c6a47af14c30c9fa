// The program's names and the Linux paths they stand for: a DOS name
// resolved part by part whatever the letter case, code page 437 names
// spelled in UTF-8 on the disk and back, and the names DOS refuses.
#include "platform/FilesInternal.h"

#include <dirent.h>
#include <sys/stat.h>

#include "platform/Cp437.h"

namespace Files {
namespace {

struct State {
    bool utf8Names = true;  // Linux names are UTF-8
};

State state;

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsAscii(std::string_view name) {
    for (const char c : name)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// The UTF-8 spelling of one of the program's names.
std::string Utf8Spelling(std::string_view name) {
    return state.utf8Names ? Cp437::ToUtf8(name) : std::string(name);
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

}  // namespace

// Letter case of a name's character as the code page has it (Ä is ä).
char Fold(char c) { return static_cast<char>(Cp437::Lower(static_cast<std::uint8_t>(c))); }

// Both are the program's names (code page 437).
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Fold(a[i]) != Fold(b[i])) return false;
    return true;
}

// The program's spelling of one Linux name (no directories in it).
std::string FromLinux(std::string_view name) {
    std::string bytes;
    if (state.utf8Names && !IsAscii(name) && Cp437::FromUtf8(name, bytes)) return bytes;
    return std::string(name);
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

std::string DirectoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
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

}  // namespace Files

// Tests start each case from the program's first state.
#include "platform/Resets.h"
namespace {
const bool kReset = Resets::Register("FileNames", Resets::Level::Platform, [] { Files::state = Files::State{}; });
}  // namespace
