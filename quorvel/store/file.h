// The entry table: the whole active data file in memory, with its count,
// its in-order and changed flags, the sort choice of its customisation
// entries, the name and place of the data file, the undelete slot and the
// review position. Other commands read and write the entries directly by
// position (0 to count - 1) and keep the count and the flags up to date.
#pragma once

#include <cstddef>

#include "platform/dosio.h"
#include "store/param.h"

namespace file {

constexpr int kCapacity = 950;
// What loading and import show when the table reaches its capacity.
constexpr char kMaximumMessage[] = "This is the maximum number of entries for one file.";
// Above this count the add command warns that the file is almost full.
constexpr int kAlmostFull = 929;
// A data file's name as the user gave it, without extension.
constexpr std::size_t kDataNameLength = 56;

struct EntryTable {
    param::Entry entries[kCapacity];
    int count = 0;
    bool inOrder = false;  // true after opening, sorting and writing
    bool changed = false;  // the table differs from the data file on disk
    char sortChoice = 0;   // 'S', 'M', 'A', or 0 for none
    // The data file: its name (drive and path optional) and the drive and
    // directory that were current when it was opened.
    char name[kDataNameLength + 1] = {};
    char drive = 0;
    char directory[dosio::kPathCapacity] = {};
    // The entry deleted last in review.
    param::Entry undeleted;
    bool undeleteHeld = false;
    // Review: the current line and the top line of its screen.
    int reviewLine = 0;
    int reviewTop = 0;
};

// The one table of the program.
EntryTable& Table();

// The count; with reset true the table is emptied first (and 0 returned).
int EntryCount(bool reset);

// 1: the in-order flag, 2: the changed flag; 1 when set, else 0.
int GetStateFlag(int which);

// 'S', 'M', 'A', or 0 for none.
char SortChoice();

// The data file's name in the FileNameField: right-aligned before ".DAT"
// in 25 characters, only its last 21 characters when it is longer.
void ShowFileName();
// The text ShowFileName shows.
void FileNameText(char (&text)[25]);

// The count (whole true) or the review's current line plus one, right-aligned
// in three characters in the CountField.
void ShowCount(bool whole);

// A report over several data files reads each of them into the table. The
// open data file's table (entries, count, flags, sort choice, name and
// place, and the form's prompt set) waits aside meanwhile and is put back
// whole afterwards, unsaved changes included; the data file is not read
// again. While it waits, the rescue copy writes it and no other entries.
void SetTableAside();
void PutTableBack();
bool TableAside();
// The open data file's table: the one set aside while there is one.
const EntryTable& OwnTable();

// The state at program start: empty table, flags clear, no sort choice, no
// name, nothing to undelete (for tests).
void ResetTable();

}  // namespace file
