// Data files: name.DAT holds the entry table's records, 62 bytes each in
// table order, followed by the end byte 26; nothing else. Opening names a
// file through the file-name prompt and loads it (or starts a new one);
// saving writes name.NEW, keeps the old data file as name.BAK and puts the
// new one in its place, so that at every moment one of the two is there
// under the name name.DAT.
#pragma once

#include <string_view>

#include "platform/dosio.h"

namespace file {

constexpr char kEndByte = 26;

// Asks for a data file and loads it, or starts a new one with that name.
// True when a data file is active afterwards.
bool OpenDataFile();

// Replaces the table's contents with the records of the file (full name,
// with extension); at most 950, and only whole records. With customise the
// customisation entries are applied afterwards. True when the file was
// read to its end.
bool LoadEntries(std::string_view fullName, bool customise);
// The same, and why it failed: the result of the open or of the read that
// failed (ok after a load that was read to its end).
bool LoadEntries(std::string_view fullName, bool customise, dosio::IoResult& why);

// Writes the table to the active data file if it has changed, with a retry
// dialogue when that fails; an empty table offers to remove the data file
// instead. False when the user gave up at the retry dialogue: the changes
// are still only in the table.
bool SaveDataFile();

// The rescue when the program is told to stop with unsaved changes, or
// leaves after a save was given up: the table is written as name.SAV beside
// the data file (the data file is never touched), whole under the name
// name.NEW first and then renamed over an earlier copy, which stays as it
// was when the new one cannot be written. Nothing is written when the
// table is unchanged. True when a copy was written.
bool WriteRescueCopy();

// The steps of writing a data file, reported to a hook as each one ends
// (for the test that kills a save half-way).
enum class SaveStep {
    BackupDeleted = 1,
    NewCreated,
    RecordsWritten,
    EndByteWritten,
    NewClosed,
    Replaced,
};
void SetSaveStepHook(void (*hook)(SaveStep step));

// No hook and no lock held (for tests).
void ResetDataFile();

}  // namespace file
