// Key questions of the recipe program: a choice among a few characters, the
// any-key wait and the message box for errors and refusals.
#pragma once

#include <string>
#include <string_view>

namespace Prompt {

// A prompt line and its place, written again after a wrong key.
struct Line {
  int row = 1;
  int column = 1;
  std::string text;
  bool lineEnd = false;  // the line is written with a line end
};

// Waits for a key whose character is one of allowed (exact case). Any other
// key beeps, writes the prompt line again and waits again. Returns the
// character; 0 when the user pressed ESC (only if escapable) or the program
// is to end.
int ChooseKey(std::string_view allowed, const Line& prompt, bool escapable = true);

// Waits for one key and discards it. False when the program is to end, or
// when escapable and the key was ESC.
bool WaitAnyKey(bool escapable = false);

// A message in words in the large box (wrapped from row 10 on, the box grown
// to hold it), a beep and an any-key wait.
void ShowMessage(std::string_view message);

}  // namespace Prompt
