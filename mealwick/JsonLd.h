// schema.org Recipe in JSON-LD, as Nextcloud Cookbook keeps it (one
// recipe.json in a folder per recipe) and Mealie and Tandoor import it.
//
// A recipe written here carries, besides the schema.org keys, a "mealwick"
// object with what those keys cannot hold exactly (the ingredient lines
// split as stored, the five instruction lines, the servings field, the class
// numbers and the class lists of the book), so that reading it back gives
// the same records.
#pragma once

#include <string>
#include <vector>

#include "Book.h"
#include "Import.h"

namespace JsonLd {

// The recipe.json of a recipe of the book.
std::string Document(const Book::Contents& book, const Book::Recipe& recipe);

// The recipe of a recipe.json (or of a Mealie recipe file) read as text;
// false with the reason when the text holds no recipe.
bool Parse(const std::string& text, Import::Incoming& recipe, std::string& reason);

// Reads path: a recipe.json, or a directory searched for them (also the
// '<name>/<name>.json' of a Mealie export).
void ReadPath(const std::string& path, Import::Batch& batch);

}  // namespace JsonLd
