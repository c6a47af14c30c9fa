// Typed answers: the prompt, "? ", one line typed by the user, and the check
// of the answer against its kind with "?Redo from start".
#pragma once

#include <string>
#include <string_view>

namespace LineInput {

enum class Kind {
  Text,    // blanks around removed; "quoted" taken without the quotes
  Number,  // one number or nothing (0)
  Pause,   // no "? "; the answer is ignored
};

struct Answer {
  std::string text;
  float number = 0;
};

constexpr std::size_t MaxLength = 254;

// At row, column: the prompt (and "? " unless Pause), then one typed line.
// Enter ends it and moves the cursor to column 1 of the next row. An answer
// that does not fit its kind gets "?Redo from start" and the prompt again at
// column 1 below. False when ESC was pressed or the program is to end.
bool AskLine(int row, int column, std::string_view prompt, Kind kind, Answer& answer);

bool AskText(int row, int column, std::string_view prompt, std::string& text);
bool AskNumber(int row, int column, std::string_view prompt, float& number);
bool AskPause(int row, int column, std::string_view prompt);

// The line editor alone, from the cursor: typing inserts, Backspace and Del
// erase, Left, Right, Home and End move; at most MaxLength characters.
bool ReadLine(std::string& line);

// The text-answer rule: false for a comma outside quotes or anything after
// the closing quote.
bool TextAnswer(std::string_view typed, std::string& answer);

}  // namespace LineInput
