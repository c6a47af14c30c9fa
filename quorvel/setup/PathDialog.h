// The path dialog: a new data path typed on row 19 becomes the current
// drive and directory. Reached from the Setup menu (the question pair
// follows a new path) and from the file-name prompt's single backslash (no
// questions: the new path stays in force for the run).
#pragma once

#include <string_view>

namespace set {

// "New path: " prefilled with the data path; the short forms "\" (the root
// of the current drive), "a" and "a:" (the root of drive a); the text up to
// its first blank. ESC changes nothing; a path that cannot be made current
// beeps and leaves the previous directory current. True when a path was
// entered (ESC: false).
bool PathDialog();

// The work area painted over and "Current path: " with the path at (4, 16).
void ShowCurrentPath(std::string_view path);

}  // namespace set
