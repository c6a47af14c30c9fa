// The output channel of the lists: whole lines written either to the screen
// or to the printer, chosen once per list. Both understand the same few
// controls:
//   form feed (12)   screen: cleared, cursor to row 1, column 1; printer: new page
//   line feed (10)   screen: to column 1 of the next row; printer: one line down
//   line end         screen: to column 1 of the next row (rows 1 to 24 scroll);
//                    printer: CR LF
//   comma zone       blanks up to the next column that is 1 plus a multiple
//                    of 14 (15, 29, ...), on either
// Printer writes return false once the printer has failed; the main loop
// reports why when the operation is over.
#pragma once

#include <string_view>

namespace Channel {

enum class Target { Screen, Printer };

// The channel question, asked in the small box at row 10, column 20.
enum class Question {
  Summary,  // "To (S)creen or (P)rinter -" and a line end; S or P, other keys beep
  Classes,  // "To (S)creen or (P)rinter - "; S or P, other keys beep
  Detail,   // "To (S)creen or (P)rinter -" and a line end; P or any other key for the screen
};

// Asks where the list goes and selects that target. For Summary and Classes
// the printer choice shows "Printing List" at once. False when ESC was
// pressed (or the program is to end): back to the main menu.
bool Ask(Question question);

// The small box with "Printing List".
void ShowPrinting();

void Select(Target target);
Target Selected();

bool Text(std::string_view text);
bool LineEnd();
bool Line(std::string_view text);
bool CommaZone();

// Screen only: a pause prompt ("Hit <CR> to Continue -", ...) at row,
// column 1, its answer ignored. When the list has already written on that
// row, the prompt goes on the row below the last line instead, so that it
// never hides a listed line. False when ESC was pressed (or the program is
// to end).
bool Pause(int row, std::string_view prompt);

// The column (from 1) the next character falls in.
int Column();

// Back to the screen (tests).
void Reset();

}  // namespace Channel
