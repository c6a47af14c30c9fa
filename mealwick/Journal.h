// The journal of a correction: before a stored recipe's two records are
// rewritten, their new images go to RECIPE.JNL beside the record files, so
// that a correction cut short (a kill, a power cut) can be finished at the
// next start instead of leaving a new recipe record with old ingredients.
//
// RECIPE.JNL, 1036 bytes: "MWJOURN1", the recipe number (3 characters,
// as a count is written), the 417-byte recipe record, the 600-byte
// ingredient record, and 8 hexadecimal digits of a checksum of all that.
// A file that is shorter, or whose checksum does not match, was cut short
// while it was written: the records were not touched yet, and it is dropped.
#pragma once

#include <string>

#include "Records.h"

namespace Journal {

constexpr const char* FileName = "RECIPE.JNL";

struct Correction {
  int number = 0;
  Records::RecipeRecord recipe{};
  Records::IngredientRecord ingredients{};
};

// Writes the journal (synced, and the directory synced). False, with the
// reason in error, when it cannot be written whole; no journal is left then
// (error also says so when one cannot be removed).
bool Write(const Correction& correction, std::string& error);

// Unreadable: a journal is there but cannot be opened or read (a FIFO, a
// device or a directory under its name, a read error); it is neither
// finished nor dropped.
enum class Found { None, Complete, Incomplete, Unreadable };

// Reads the journal left in the current directory, if any; for an
// unreadable one the reason goes to error when given.
Found Read(Correction& correction, std::string* error = nullptr);

// Removes the journal (the directory synced). True when none is left.
bool Remove(std::string& error);

// The bytes of the journal of a correction (tests).
std::string Image(const Correction& correction);

}  // namespace Journal
