// Classes and sub-classes: their entry screens (menu keys 6 and 7) and the
// class and sub-class question the lists ask before selecting recipes.
#pragma once

#include <string>

#include "Records.h"

namespace Classes {

// The class value that stands for every recipe: the answer ALL (or all) at
// the Summary and Detail questions. A real class 99 selects every recipe too.
constexpr float AllClasses = 99;

// Up to 15 rows of number and name, then saved in order until a number that
// reads as 0; then More or Exit. ESC while typing leaves without saving.
// Never saves beyond the 99 the count field can hold.
void EnterClasses(Records::ClassKind kind);

enum class Variant { Choices, Summary, Detail };

struct Selection {
  float classValue = 0;
  float subClassValue = 0;
  std::string className;     // 10 characters, as stored
  std::string subClassName;  // 10 characters, as stored
  bool all = false;          // the answer was ALL or all (classValue is AllClasses)
};

// Asks "Enter Class - " (Choices) or "Enter Class (or ALL) - " (Summary,
// Detail) in the large box until an existing class whose name passes the
// letter test (or ALL) is given, then "Enter Sub-Class - " likewise. False
// when ESC was pressed (or the program is to end): back to the main menu.
bool AskClassAndSubClass(Variant variant, Selection& selection);

// True when the selection lists every recipe (ALL, or class 99).
bool SelectsAll(const Selection& selection);

}  // namespace Classes
