// Recipes as Cooklang (.cook) files, for the cook command line (its
// shopping lists and scaling) and for Tandoor's import: YAML front matter
// (title, servings, course, tags), the ingredient lines as @name{qty%unit},
// and the instruction lines as paragraphs. Text that Cooklang reads as
// syntax is escaped with a backslash, so every word stays as it was.
#pragma once

#include <string>

#include "Book.h"

namespace Cooklang {

std::string Document(const Book::Recipe& recipe);

}  // namespace Cooklang
