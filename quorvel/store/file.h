// The entry table: the whole active data file in memory, with its count,
// its in-order and changed flags, the sort choice of its customisation
// entries, the name and place of the data file, the undelete slot and the
// review position. Every other module reads the table; it changes only
// through the operations below, each of which keeps the count within the
// capacity and the two flags in step with the entries.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "platform/dosio.h"
#include "store/Customisation.h"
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

// The one table of the program, for reading.
const EntryTable& Table();

int EntryCount();
bool InOrder();
bool Changed();
// 'S', 'M', 'A', or 0 for none.
char SortChoice();

// The table's operations. Adding, replacing and removing mark the table
// changed; they and an import leave it out of order, except that a table
// left empty is in order and a replacement by the same bytes keeps the
// order it had.

// The entry at position count; false when the table is full.
bool Append(const param::Entry& entry);
// The entries of an import after the table's own, as many as fit; the
// number appended. The table counts as changed and out of order even when
// none was.
int AppendEntries(std::span<const param::Entry> entries);
// The entry at index (0 to count - 1) takes these bytes.
bool Replace(int index, const param::Entry& entry);
// The entry at index goes, every later one moving up; with keep it waits
// in the undelete slot.
bool Remove(int index, bool keep);
// The entry of the undelete slot back at index (0 to count), every later
// one moving down; the flags stay as the removal left them. False when the
// slot is empty or the table full.
bool Undelete(int index);
// After a sort of the whole table: changed, and in order.
void MarkSorted();
// After a successful write of the data file: in order, unchanged.
void MarkSaved();
// The table emptied, as when its data file is closed: no entries, no sort
// choice, nothing to undelete; in order and unchanged.
void Clear();
// The table holds the entries just read from a data file (as many as
// fit): in order and unchanged.
void Load(std::span<const param::Entry> entries);
// The entries in place, for the sort; the caller marks the table sorted.
std::span<param::Entry> EntriesForSort();

// The data file's name and the drive and directory it was opened in.
void SetDataName(std::string_view name);
void SetDataPlace(char drive, const char* directory);
// Review's window: its top line and the current line.
void SetReviewPosition(int top, int line);

// Reads the customisation entries of the table: sets the table's sort
// choice and makes the resulting prompt set current.
void ApplyCustomisation();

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

// Tests build their tables in any state through this; the program changes
// the table only through the operations above.
EntryTable& TableForTests();

}  // namespace file
