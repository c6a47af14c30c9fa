// The text file of a report: its bytes gathered and written in large
// pieces, the first failed write kept (it ends every later one), and the
// end byte after what was written. On a full disk the file is cut back to
// its last whole line so that the end byte finds a place.
#pragma once

#include <string_view>

#include "platform/dosio.h"

namespace ReportFile {

// Creates the file (overwriting it only when told to); ok when it is open.
dosio::IoResult Create(std::string_view name, bool overwrite);
bool IsOpen();

// Adds bytes to the file; false (and the failure kept) when a write failed.
bool Write(std::string_view bytes);

// The end byte after what was written, and the file closed.
void End();

// The first failure of a write or of the closing; ok when there was none.
dosio::IoResult Failure();

// What went wrong with a report file, in the file layer's words; the
// results that say nothing about writing a file (a file not found, a bad
// handle, no memory) are a write error.
std::string_view Cause(dosio::IoResult r);

// A file left open is closed; nothing kept (the start of a command, tests).
void Reset();

}  // namespace ReportFile
