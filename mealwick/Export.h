// The recipes of the current directory as JSON, for other tools, without a
// terminal: one array with an object per recipe (number, name, class and
// sub-class with their numbers and names, servings, the ingredient lines
// with the quantity as typed and as the number the meal printout reads from
// it, and the instruction lines). Text is turned from code page 437 into
// UTF-8 and loses its padding blanks. The files are only read: a missing
// file is not created.
#pragma once

#include <string>

namespace Export {

// True with the JSON text in out; false with the reason in error when the
// recipe files are missing or damaged (a count that is no whole number from
// 0 to 99, a file shorter than its count says).
bool Recipes(std::string& out, std::string& error);

}  // namespace Export
