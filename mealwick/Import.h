// Recipes from other recipe programs added to the book of the current
// directory, without a terminal. The readers (JsonLd, MealMaster) turn their
// files into Incoming recipes; Add checks that each fits the record fields
// as it stands (nothing is ever cut), finds or makes the classes by name,
// and saves everything in one all-or-nothing save under the book's lock.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Book.h"

namespace Import {

// A recipe as a reader found it, in UTF-8.
struct Incoming {
  std::string file;  // where it was read, for the messages
  int order = 0;     // its number in the book it came from (0: unknown)
  std::string name;
  std::string className, subClassName;
  // Written by mealwick itself: the class and sub-class numbers the recipe
  // names and the class lists of its book, which map it to its classes
  // exactly; the servings field as stored; the ingredient lines and the
  // five instruction lines exactly as stored.
  bool exact = false;
  std::string classNumber, subClassNumber;
  std::vector<Book::ClassEntry> classes, subClasses;
  std::string servingsField;
  std::vector<Book::Line> lines;
  // From other programs: the servings, ingredient texts to be split into
  // quantity, measure and ingredient, and steps laid over the five lines.
  bool hasServings = false;
  double servings = 0;
  std::vector<std::string> ingredientTexts;
  std::vector<std::string> instructions;  // exact: the five lines; else steps
  std::string problem;  // set by the reader: why the recipe cannot be taken
};

// A whole file that could not be read at all.
struct FileError {
  std::string file;
  std::string reason;
};

struct Batch {
  std::vector<Incoming> recipes;
  std::vector<FileError> errors;
};

// Adds the recipes. Without skipRejects, any reject (and any file error)
// means nothing is written. Every reject is named on errors as
// 'FILE: recipe "NAME": reason'; what was added is told on report. 0 when
// everything was added, 1 otherwise.
int Add(const Batch& batch, bool skipRejects, std::string& report, std::string& errors);

// An ingredient text split as the form would hold it: a leading amount
// ('2', '1 1/2', '1/2', '.5', '200' of '200g'), a measure when the next word
// is a unit, and the rest as the ingredient. A text without an amount gets
// '-' as its quantity, since a line without one ends a recipe's list.
Book::Line SplitIngredient(std::string_view text);

// Steps laid over at most five lines of 75 at word boundaries: each step on
// lines of its own when that fits, else all of them as one text. False when
// they do not fit (or a word is longer than a line).
bool LayOut(const std::vector<std::string>& steps, std::vector<std::string>& lines);

// UTF-8 text in code page 437; false with the first character that has no
// code page 437 form (or a malformed byte) in bad.
bool ToCp437(std::string_view utf8, std::string& out, std::string& bad);

// Whether the bytes are UTF-8 throughout (each a whole sequence).
bool IsUtf8(std::string_view text);

}  // namespace Import
