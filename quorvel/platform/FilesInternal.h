// What the pieces of the file services share, for their own sources only
// (the rest of the program uses Files.h): the Linux calls through the fault
// seam, the DOS names resolved to Linux paths, and the outcomes they build.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/FileFaults.h"
#include "platform/Files.h"

namespace Files {

inline Outcome Dos(std::uint16_t error) { return Outcome{error, Critical::None}; }
inline Outcome Crit(int code) { return Outcome{Error::None, code}; }

// The Linux calls on files and directories, each first put to the fault
// seam (FileCalls.cpp).
int SysOpen(const char* path, int flags, mode_t mode);
ssize_t SysRead(int fd, void* buffer, std::size_t count);
ssize_t SysWrite(int fd, const void* buffer, std::size_t count);
int SysSync(int fd, FileFaults::Call call);
int SysClose(int fd);
int SysRename(const std::string& from, const std::string& to);
int SysLink(const std::string& from, const std::string& to);
int SysUnlink(const std::string& path);
int SysTruncate(int fd, off_t length);
int SysStat(const std::string& path, struct stat& st);
int SysOpenDirectory(const std::string& path);
int OpenRetrying(const char* path, int flags, mode_t mode = 0);

// The program's names and the Linux paths they stand for (FileNames.cpp).
char Fold(char c);
// Two of the program's names (code page 437) alike but for letter case.
bool SameIgnoringCase(std::string_view a, std::string_view b);
std::string FromLinux(std::string_view name);
std::string NewLinuxName(std::string_view name);
bool Exists(const std::string& path);
std::string Join(const std::string& base, std::string_view part);
std::string DirectoryOf(const std::string& path);
bool Split(std::string_view name, std::string& root, std::string& rest, Outcome& failure);
bool Resolve(std::string_view name, bool lastMayBeNew, std::string& path, Outcome& failure);
bool MayCreate(std::string_view name, const std::string& path);

}  // namespace Files
