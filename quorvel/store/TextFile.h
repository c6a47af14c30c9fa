// Reading text transfer files: one line per entry with the fields at fixed
// columns (File # 1-12, Section 14-27, Description 29-63, Desc. # 65), CR LF
// at the end of every line, empty lines between groups, the byte 26 at the
// end. The entries of the file are appended to the entry table.
#pragma once

#include "platform/dosio.h"

namespace file {

// The Read a file command of the Input menu.
void ReadTextFile();

// What an import did.
struct ImportResult {
    bool good = true;    // false: the file could not be read, nothing was kept
    bool full = false;   // the table reached its 950 entries
    int added = 0;       // entries appended
};

// Appends the entries of the open text file to the table and closes the
// handle. A line that ends before its 12 File # characters (or a read
// fault) fails the whole import: the table is left as it was.
ImportResult ReadTextEntries(dosio::FileHandle handle);

}  // namespace file
