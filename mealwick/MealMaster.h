// MealMaster text, the old common recipe format that Gourmet, KRecipes and
// Tandoor read:
//
//   MMMMM----- Recipe via Meal-Master
//
//         Title: Apple Pie
//    Categories: Desserts, Baked
//         Yield: 4 servings
//
//       1 1/2 c  flour
//         1/2 ts salt, or a text longer than
//              -twenty-eight characters
//
//     Directions, indented two spaces.
//
//   MMMMM
//
// An ingredient line: the amount right-aligned in columns 1-7, a unit of the
// format's table in columns 9-10, the text from column 12 (28 characters,
// then continued on a line of its own after a '-').
#pragma once

#include <string>
#include <string_view>

#include "Book.h"
#include "Import.h"

namespace MealMaster {

std::string Text(const Book::Recipe& recipe);

// The recipes of a MealMaster file's text; file names them in the messages.
void Parse(std::string_view text, const std::string& file, Import::Batch& batch);

// Reads a MealMaster file (UTF-8, or code page 437 when it is no UTF-8).
void ReadFile(const std::string& path, Import::Batch& batch);

}  // namespace MealMaster
