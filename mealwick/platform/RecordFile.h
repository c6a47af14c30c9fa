// Files of fixed-length records addressed by record number (1, 2, ...), in
// the current directory. Record n of a file with record length L is bytes
// (n-1)*L to n*L-1. Reading beyond the end of the file gives zero bytes;
// writing beyond it extends the file. Every write reaches the disk (fsync)
// before the call returns.
#pragma once

#include <string>

namespace RecordFile {

struct File {
  int fd = -1;
  int length = 0;    // record length in bytes
  std::string name;  // the name the file has on disk
  bool readOnly = false;
  std::string error;  // what went wrong with the last failed call, in words
};

// The name of the file in the current directory that matches name without
// regard to letter case (an exact match first); name itself when none does.
std::string ResolveName(const std::string& name);

// Opens (creating it empty when missing) the record file called name.
// A file that may only be read is opened for reading; writes then fail.
bool Open(File& file, const std::string& name, int length);

void Close(File& file);

// Reads record n (n >= 1) into buffer (file.length bytes).
bool Read(File& file, long n, void* buffer);

// Writes record n from buffer. When the write fails, the bytes that were
// there before are put back (or the file is cut back to its old length), so
// that no half-written record stays in the file.
bool Write(File& file, long n, const void* buffer);

}  // namespace RecordFile
