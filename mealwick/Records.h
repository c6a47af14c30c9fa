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

#include "RecordLayouts.h"

namespace Records {

// The three counts in memory, read from RECIPE.CNT.
struct RecipeCounts {
  float recipes = 0;
  float classes = 0;
  float subClasses = 0;
};

enum class ClassKind { Class, SubClass };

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
// New classes, sub-classes and recipes together (an import; the two above
// are its cases): every record after those counted, then the count record
// once with all three counts, so that a save cut short leaves the book as it
// was.
struct NewRecipe {
  RecipeRecord recipe;
  IngredientRecord ingredients;
};
bool AddMany(const std::vector<ClassRecord>& classes, const std::vector<ClassRecord>& subClasses,
             const std::vector<NewRecipe>& recipes);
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
