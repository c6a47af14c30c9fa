// The directory list: the files of the current directory (or of the
// directory a pattern names) that match a pattern, laid out in four columns
// of 15 names, to look at, to pick one from, or to pick several from in a
// chosen order.
//
// A list entry shows the first 16 characters of a name; what is handed out
// is always the whole name, as the directory search gave it (the pattern's
// drive and directory part in front).
#pragma once

#include <string>
#include <string_view>

namespace folder {

constexpr int kSlots = 60;
constexpr int kLabelWidth = 16;

// Column and row of slot k: four columns of 15 at columns 5, 24, 43, 62,
// rows 3 to 17.
constexpr int SlotColumn(int k) { return 5 + 19 * (k / 15); }
constexpr int SlotRow(int k) { return 3 + k % 15; }

// Shows the matching names and leaves them on the screen (no key is read);
// the no-files message when nothing matches.
void ShowFiles(std::string_view pattern);

// One name picked with the cursor keys and ENTER. False (name empty) after
// ESC, or when nothing matched (the no-files message was shown). The list
// is erased afterwards.
bool PickFile(std::string_view pattern, std::string& name);

// Several names picked in order (ENTER marks, Space ends); returns how many.
// NextPicked then hands them out in the order they were picked.
int MultiPick(std::string_view pattern);

// The next name of the last MultiPick; false (name empty) when none is left.
bool NextPicked(std::string& name);

// "No matching files found." / "Press any key to continue.", one key, both
// lines blanked.
void NoFilesMessage();

// The whole name in slot k of the last list filled ("" for a free slot).
const std::string& SlotName(int k);

// Empty list, picked-name position 0 (for tests).
void Reset();

}  // namespace folder
