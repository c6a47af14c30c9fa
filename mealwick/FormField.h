// The field input routine of the recipe form and the class entry screen.
#pragma once

#include <string>

namespace FormField {

// Reads a field of width characters from the cursor: typed characters are
// written in the current colours; Backspace erases the last one; Enter ends
// the field, and so does its width-th character. Keys that give no character
// are ignored; the character refused (when not 0) is a wrong key: a beep,
// nothing typed. False when ESC was pressed or the program is to end.
bool ReadFormField(int width, std::string& value, char refused = 0);

}  // namespace FormField
