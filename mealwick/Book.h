// The whole recipe book of the current directory read into memory, for the
// exports: the counted recipe, ingredient and class records, and each recipe
// as UTF-8 text without its padding blanks. The files are only read: a
// missing file is not created, nothing is locked, and a correction left in
// the journal is taken as the next start will finish it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Records.h"

namespace Book {

// One ingredient line as typed (UTF-8, trailing blanks gone).
struct Line {
  std::string quantity, measure, ingredient;
};

// One class or sub-class record: the number exactly as typed, the name.
struct ClassEntry {
  std::string number;
  std::string name;
};

struct Recipe {
  int number = 0;  // its record number
  std::string name;
  float classValue = 0, subClassValue = 0;
  std::string className, subClassName;  // empty when no record carries the number
  std::string servings;  // the servings field as stored (without trailing blanks)
  float servingsValue = 0;
  std::vector<Line> lines;  // up to the first line without a quantity
  std::vector<std::string> instructions;  // the five lines
};

struct Contents {
  std::vector<Recipe> recipes;
  std::vector<ClassEntry> classes, subClasses;
};

// True with the book in contents; false with the reason in error when the
// recipe files are missing or damaged (a count that is no whole number from
// 0 to 99, a file shorter than its count says).
bool Read(Contents& contents, std::string& error);

// The first entry whose number reads as value, as the program looks a class
// up; nullptr when none does.
const ClassEntry* FindClass(const std::vector<ClassEntry>& entries, float value);

// A field of a record as UTF-8 text: code page 437 turned into Unicode,
// trailing blanks and zero bytes dropped (leading blanks stay).
std::string Utf8(std::string_view field);

// Whether the quantity is a plain number another recipe program can scale:
// a decimal ('2', '.5', '0.25'), a fraction 'n/d' or a mixed 'w n/d'.
bool IsPlainQuantity(std::string_view quantity);

// What an import puts as the quantity of an ingredient that has none (a
// line without a quantity would end the recipe's list).
constexpr const char* NoQuantity = "-";

// The quantity without its blanks, and empty for NoQuantity: what other
// programs are given.
std::string ShownQuantity(const std::string& quantity);

}  // namespace Book
