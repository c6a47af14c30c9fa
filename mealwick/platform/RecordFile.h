// Files of fixed-length records addressed by record number (1, 2, ...), in
// the current directory. Record n of a file with record length L is bytes
// (n-1)*L to n*L-1. Reading beyond the end of the file gives zero bytes;
// writing beyond it extends the file. Every write reaches the disk (fsync)
// before the call returns.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace RecordFile {

struct File {
  int fd = -1;
  int length = 0;    // record length in bytes
  std::string name;  // the name the file has on disk
  bool readOnly = false;
  std::string error;  // what went wrong with the last failed call, in words
  std::shared_ptr<const std::string> memory;  // a file held in memory (MountInMemory), no fd
};

// The name of the file in the current directory that matches name without
// regard to letter case (an exact match first); name itself when none does.
std::string ResolveName(const std::string& name);

// Opens path with the flags of open(2), but only a regular file: the open
// never waits (a FIFO without a writer would hold it for good) and never
// makes a terminal the controlling one. -1 with errno set when it fails:
// EISDIR for a directory; EACCES with notFile set for a FIFO, a device or a
// socket.
int OpenFile(const std::string& path, int flags, bool& notFile);

// Why a file cannot be opened, in words, for OpenFile's failure.
std::string OpenFailure(const std::string& name, bool notFile);

// Opens (creating it empty when missing) the record file called name.
// A file that may only be read is opened for reading; writes then fail.
bool Open(File& file, const std::string& name, int length);

void Close(File& file);

// Reads record n (n >= 1) into buffer (file.length bytes).
bool Read(File& file, long n, void* buffer);

// What a record write replaced: the file's old length and the bytes that
// were at the record's place, enough to put the file back as it was.
struct Before {
  long n = 0;
  long long size = 0;
  std::vector<unsigned char> bytes;
};

// Writes record n from buffer. When the write fails, the bytes that were
// there before are put back (or the file is cut back to its old length), so
// that no half-written record stays in the file. When before is given, a
// write that succeeds tells there what it replaced.
bool Write(File& file, long n, const void* buffer, Before* before = nullptr);

// Puts back what a write replaced: the old bytes and the old length, synced.
bool Undo(File& file, const Before& before);

// Whether a file called name (in any letter case) is in the current directory.
bool Exists(const std::string& name);

// Removes the file called name (in any letter case) and syncs the directory,
// so that it stays removed after a power cut. True also when there was none.
bool Remove(const std::string& name, std::string& error);

// A file held in memory in place of the disk, for readers fed bytes that are
// not on the disk (fuzzing, tests): while it is mounted, Open of name (in any
// letter case) reads these bytes as a file that may only be read, and
// nothing on the disk is looked at; Exists finds it. Mounting a name again
// replaces its bytes; UnmountAll ends every one.
void MountInMemory(const std::string& name, std::string_view bytes);
void UnmountAll();

}  // namespace RecordFile
