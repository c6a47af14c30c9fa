// A small recipe book for the export and import tests, written into the
// current directory through the program's own saves: accents, fractions
// ('1/2', '1 1/2', '.5', '007'), a quantity that is a word, instruction lines with
// Cooklang's syntax in them ('--', '[-', a leading '=' and '>', '@', '#',
// '~'), a name with a '/' used twice, a class number typed '03', and a class
// and a sub-class no recipe uses.
#pragma once

#include <string>
#include <vector>

namespace RecipeBook {

struct Line {
  std::string quantity, measure, ingredient;  // code page 437
};

struct Recipe {
  std::string name;
  std::string classNumber, subClassNumber, servings;
  std::vector<Line> lines;
  std::vector<std::string> instructions;
};

const std::vector<Recipe>& Recipes();

// Writes the book; false when a save fails.
bool Write();

// The five record files' bytes, for comparing two books.
std::string Files();

}  // namespace RecipeBook
