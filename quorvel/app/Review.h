// Review: the one place where existing entries are looked at, changed or
// removed. The Review bar chooses where to start (top, middle, bottom, a
// File #, a line number); browsing then moves a 20-line window over the
// entry table. The entry on row 11, between the two marks, is the current
// entry: ENTER modifies it on its own row, F7 deletes it, F8 brings it back
// until the window moves.
#pragma once

#include <string>

namespace Review {

// The window: rows 2 to 21, entry lines from column 4; the current entry is
// on row 11 (window top + 9).
constexpr int kFirstRow = 2;
constexpr int kRows = 20;
constexpr int kMarkRow = 11;
constexpr int kLineColumn = 4;
constexpr int kLowestTop = -9;

// The longest File # key Place asks for.
constexpr std::size_t kKeyLength = 12;

// The Review command of the main menu.
void ReviewCommand();

// Draws the window with its first line showing entry top (cut to -9 with
// an error beep) and the marks; the current entry becomes top + 9.
void ShowWindow(int top);

// The key loop over the window; the window is drawn already.
void Browse();

// The modify line for the current entry.
void ModifyCurrent();

// Finds an entry whose File # begins with key: asks for the key when it is
// empty, then for T (the first match), A (the entry after the first run of
// matches) or B (the last match). True with index when found.
bool LocateFileNo(std::string& key, int& index);

// "Line # to go to: "; the number typed (cut to the count), -1 for none.
int AskLineNumber();

// The bar's remembered choice as an index into the Review menu (0 Top).
int RememberedChoice();

// Choice Top, nothing just deleted (for tests).
void Reset();

}  // namespace Review
