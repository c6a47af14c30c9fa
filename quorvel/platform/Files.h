// The PC file services over POSIX. Names follow DOS rules on top of the
// Linux file system: the whole file system is drive C:, a path may use `\`
// or `/`, and an existing file or directory is found whatever the letter
// case of its name (a name that matches exactly is preferred; a new file
// gets the name as typed). Each service reports what DOS would: a DOS error
// number, or the code a DOS critical error would have carried.
//
// The program's names are code page 437 text. Where Linux names are UTF-8
// (the locale says so; the default) every name crosses over converted: a
// name given to a service is spelled in UTF-8 on the disk, and the names
// the services give back (search results, the current directory) come back
// in code page 437. A Linux name that is not UTF-8, or holds a character
// the code page lacks, comes back as its bytes as they are, and those bytes
// given to a service find it again, so every listed name still opens.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Files {

using Handle = std::uint16_t;

// DOS error numbers a service can report.
namespace Error {
constexpr std::uint16_t None = 0;
constexpr std::uint16_t InvalidFunction = 1;
constexpr std::uint16_t FileNotFound = 2;
constexpr std::uint16_t PathNotFound = 3;
constexpr std::uint16_t TooManyFiles = 4;
constexpr std::uint16_t AccessDenied = 5;
constexpr std::uint16_t InvalidHandle = 6;
constexpr std::uint16_t NoMemory = 8;
constexpr std::uint16_t InvalidData = 13;
constexpr std::uint16_t InvalidDrive = 15;
constexpr std::uint16_t NotSameDevice = 17;
constexpr std::uint16_t NoMoreFiles = 18;
constexpr std::uint16_t FileExists = 80;
constexpr std::uint16_t GeneralFailure = 31;  // anything without a DOS name
}  // namespace Error

// Critical-error codes (what the critical-error handler would be given).
namespace Critical {
constexpr int None = -1;
constexpr int WriteProtected = 0;
constexpr int DriveNotReady = 2;
constexpr int WriteFault = 10;
constexpr int ReadFault = 11;
constexpr int GeneralFailure = 12;
}  // namespace Critical

struct Outcome {
    std::uint16_t error = Error::None;  // DOS error number, 0 when the call succeeded
    int critical = Critical::None;      // critical-error code raised during the call
    bool Ok() const { return error == Error::None && critical == Critical::None; }
};

// What went wrong in a Linux call, as DOS would say it. What the call was
// doing tells a read fault from a write fault (EIO) and a full disk during a
// write from a full directory.
enum class Doing { Reading, Writing, Naming };
Outcome FromErrno(int err, Doing doing);

// Opens an existing file: mode 0 read, 1 write, 2 both. Nothing is truncated.
Outcome Open(std::string_view name, int mode, Handle& handle);

// Creates a file, or truncates an existing one, for reading and writing.
Outcome Create(std::string_view name, Handle& handle);

// Creates a file that is not there yet, for reading and writing; a file of
// that name (in any letter case) is left as it is and the outcome is "file
// exists". The check and the create are one step, so nothing that appears
// meanwhile is ever emptied.
Outcome CreateNew(std::string_view name, Handle& handle);

// Closes a handle; a file that was written is flushed to the disk first.
Outcome Close(Handle handle);

// Reads or writes up to count bytes. A write that finds the disk full ends
// without an error and with fewer bytes written, as DOS does.
Outcome Read(Handle handle, void* buffer, std::uint16_t count, std::uint16_t& actual);
Outcome Write(Handle handle, const void* buffer, std::uint16_t count, std::uint16_t& written);

// The file ends at the current position: what lies after it is cut off
// (DOS does this for a write of no bytes).
Outcome Truncate(Handle handle);

// Moves the file pointer: whence 0 from the start, 1 from the current
// position, 2 from the end; position receives the new offset.
Outcome Seek(Handle handle, std::int32_t offset, int whence, std::uint32_t& position);

// DOS rename: fails with access denied when the new name exists already.
Outcome Rename(std::string_view oldName, std::string_view newName);
Outcome Delete(std::string_view name);

// Replaces target by the file fresh without a moment in which target is
// missing: target's current contents become backup (a backup that is
// still there is replaced), then fresh takes target's name in one step. The
// change of names is flushed to the disk.
Outcome Replace(std::string_view fresh, std::string_view target, std::string_view backup);

// fresh takes target's name in one step, replacing what target held (no
// backup is kept); the change of names is flushed to the disk.
Outcome RenameOver(std::string_view fresh, std::string_view target);

// The current drive (0 = A:); always C:, the only drive there is.
int CurrentDrive();
// Selects a drive; a drive that does not exist leaves the current one.
void SelectDrive(int drive);

// The current directory of the current drive without the drive and without
// a leading backslash ("" at the root, "home\ann" below it).
Outcome CurrentDirectory(std::string& path);
Outcome ChangeDirectory(std::string_view path);

// Lists the normal files (no directories, no hidden dot-files, nothing but
// regular files) that match pattern, in the order the directory holds them.
// The pattern may start with a drive and directory; its last part holds the
// wildcards `*` and `?`, matched without regard to letter case, "*.*"
// matching every name. visit gets the bare file name and returns false to
// stop. The outcome is "no more files" when nothing matched and "path not
// found" when the directory does not exist.
Outcome Search(std::string_view pattern, const std::function<bool(std::string_view name)>& visit);

// The subdirectories of directory (empty: the current one), without hidden
// ones and without symbolic links, in the order the directory holds them;
// visit gets the bare name and returns false to stop. "Path not found" when
// the directory does not exist.
Outcome Subdirectories(std::string_view directory, const std::function<bool(std::string_view name)>& visit);

// True when name (a bare file name) matches a wildcard pattern as Search
// matches it.
bool Matches(std::string_view pattern, std::string_view name);

// Whether Linux names are UTF-8 (true until told otherwise); when false,
// names pass both ways unchanged.
void SetUtf8Names(bool utf8);

// One Linux name (or path) as the program shows it, in code page 437: its
// UTF-8 decoded, or its own bytes when it is not UTF-8 or holds a character
// the code page lacks.
std::string NameFromLinux(std::string_view name);

// The Linux path of an existing file the program calls name, found as Open
// finds it; empty when there is none.
std::string LinuxPath(std::string_view name);

// A file held in memory in place of the disk, for readers fed bytes that are
// not on the disk (fuzzing, tests): while it is mounted, opening for reading
// any name whose last part is name (in any letter case) reads these bytes,
// and nothing on the disk is looked at. It is read only: writing through its
// handle is refused, and creating, renaming or deleting a file of its name
// goes to the disk as ever. Mounting a name again replaces its bytes (a
// handle already open keeps reading the old ones until it is closed).
void MountInMemory(std::string_view name, std::string_view bytes);

// Closes every handle still open, goes back to UTF-8 names, unmounts the
// files held in memory and clears the fault seam (for tests and at exit).
void Reset();

}  // namespace Files
