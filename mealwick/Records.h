// The five record files of the recipe program and their record layouts,
// byte for byte. Every field is code page 437 text, left-justified and padded
// with blanks; numbers are stored as decimal text (Numbers).
//
//   RECIPE.DAT  417-byte RecipeRecord, record n = recipe n
//   RECIP1.DAT  600-byte IngredientRecord, record n = ingredients of recipe n
//   RECIPE.CNT  12-byte CountRecord, record 1 only
//   CLASS.DAT   14-byte ClassRecord, record n = n-th class entered
//   SCLASS.DAT  14-byte ClassRecord, record n = n-th sub-class entered
#pragma once

#include <string>
#include <vector>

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

// The three counts in memory, read from RECIPE.CNT.
struct RecipeCounts {
  float recipes = 0;
  float classes = 0;
  float subClasses = 0;
};

enum class ClassKind { Class, SubClass };

// The most recipes, classes or sub-classes a count field can hold.
constexpr int MaxCount = 99;

constexpr int IngredientLineCount = 20;
constexpr int InstructionLineCount = 5;

// The ingredient lines of a recipe as three lists of 20 texts.
struct IngredientLines {
  std::vector<std::string> quantities;
  std::vector<std::string> measures;
  std::vector<std::string> ingredients;
};

// Closes the files, opens all five (creating missing ones empty), finishes
// a correction left in the journal (or drops a journal cut short) and reads
// the counts again. False when a file cannot be opened or a complete journal
// cannot be finished (LastError says why).
bool OpenRecipeFiles();
void CloseRecipeFiles();

RecipeCounts& Counts();

// The count of classes or of sub-classes.
float ClassCount(ClassKind kind);

// The last recipe (or class, or sub-class) record the look-ups and lists go
// through: the count, but never beyond record MaxCount, so that a damaged
// count (9E9) cannot make a list read, or print, billions of records.
int LastRecipe();
int LastClass(ClassKind kind);

// The count record as read by OpenRecipeFiles is kept; its fields are
// changed one at a time and the whole record is written back.
void SetCount(ClassKind kind, float count);  // class or sub-class count
void SetRecipeCount(float count);
bool WriteCountRecord();

bool ReadRecipe(int n, RecipeRecord& record);
bool WriteRecipe(int n, const RecipeRecord& record);
bool ReadIngredients(int n, IngredientRecord& record);
bool WriteIngredients(int n, const IngredientRecord& record);
bool ReadClass(ClassKind kind, int n, ClassRecord& record);
bool WriteClass(ClassKind kind, int n, const ClassRecord& record);

// The saves. Each is all or nothing: when a write fails, the files are put
// back byte for byte as they were, the counts stay, and false is returned
// (LastError says why).
//
// A new recipe, number recipes + 1: its recipe and ingredient records, then
// the count, whose write is the moment the recipe is saved.
bool AddRecipe(const RecipeRecord& recipe, const IngredientRecord& ingredients);
// New class (or sub-class) records after those counted, then the count.
bool AddClasses(ClassKind kind, const std::vector<ClassRecord>& records);
// Recipe n rewritten: both new records to the journal, then into the record
// files, then the journal removed.
bool CorrectRecipe(int n, const RecipeRecord& recipe, const IngredientRecord& ingredients);
// After CorrectRecipe, saved or not: why its journal was left in place
// (it cannot be removed, or the records cannot be put back), so that the
// next start finishes the correction from it; empty when it is gone.
const std::string& JournalLeft();

// The first of records 1 to count whose number reads as number; 0 if none.
int FindClassRecord(ClassKind kind, float count, float number);

// The record of the class (or sub-class) numbered number, among those
// counted; false when none carries that number or it cannot be read.
bool FindClass(ClassKind kind, float number, ClassRecord& record);

// The 10-character name of the class (or sub-class) numbered number; blanks
// when no record carries that number.
std::string ClassName(ClassKind kind, float number);

IngredientLines Unpack(const IngredientRecord& record);
IngredientRecord Pack(const IngredientLines& lines);

// What went wrong with the last failed file operation, in words.
const std::string& LastError();

// Closes the files and forgets the counts (tests).
void Reset();

}  // namespace Records
