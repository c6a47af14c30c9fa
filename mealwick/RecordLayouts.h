// The records of the recipe files byte for byte, and the most a count
// holds: the layouts the record files and the journal of a correction both
// read and write.
#pragma once

namespace Records {

struct RecipeRecord {
  char name[31];
  char classNumber[4];
  char subClassNumber[4];
  char servings[3];
  char instructions[5][75];
};

struct IngredientRecord {
  char quantities[120];      // PackList of the 20 quantities
  char measures[120];        // PackList of the 20 measures
  char ingredients[2][180];  // PackList of ingredients 1-10 and 11-20
};

struct CountRecord {
  char recipes[3];
  char classes[3];
  char subClasses[3];
  char reserved[3];  // never set; written back as read
};

struct ClassRecord {
  char number[4];  // the number exactly as typed
  char name[10];
};

static_assert(sizeof(RecipeRecord) == 417);
static_assert(sizeof(IngredientRecord) == 600);
static_assert(sizeof(CountRecord) == 12);
static_assert(sizeof(ClassRecord) == 14);

// The most recipes, classes or sub-classes a count field can hold.
constexpr int MaxCount = 99;

}  // namespace Records
