#include "Records.h"

#include <algorithm>
#include <cstring>

#include "Fields.h"
#include "Numbers.h"
#include "platform/RecordFile.h"

namespace Records {

namespace {

struct Files {
  RecordFile::File recipes;
  RecordFile::File ingredients;
  RecordFile::File counts;
  RecordFile::File classes;
  RecordFile::File subClasses;
};

Files files;
RecipeCounts counts;
CountRecord countImage{};
std::string lastError;

RecordFile::File& ClassFile(ClassKind kind) {
  return kind == ClassKind::Class ? files.classes : files.subClasses;
}

int LastRecord(float count) { return std::min(Numbers::RecordNumber(count), MaxCount); }

bool Check(bool ok, const RecordFile::File& file) {
  if (!ok) lastError = file.error;
  return ok;
}

template <typename Record>
bool ReadInto(RecordFile::File& file, int n, Record& record) {
  return Check(RecordFile::Read(file, n, &record), file);
}

template <typename Record>
bool WriteFrom(RecordFile::File& file, int n, const Record& record) {
  return Check(RecordFile::Write(file, n, &record), file);
}

}  // namespace

bool OpenRecipeFiles() {
  CloseRecipeFiles();
  counts = RecipeCounts{};
  std::memset(&countImage, 0, sizeof countImage);
  struct Wanted {
    RecordFile::File* file;
    const char* name;
    int length;
  } wanted[] = {
      {&files.recipes, "RECIPE.DAT", sizeof(RecipeRecord)},
      {&files.ingredients, "RECIP1.DAT", sizeof(IngredientRecord)},
      {&files.counts, "RECIPE.CNT", sizeof(CountRecord)},
      {&files.classes, "CLASS.DAT", sizeof(ClassRecord)},
      {&files.subClasses, "SCLASS.DAT", sizeof(ClassRecord)},
  };
  for (const Wanted& w : wanted) {
    if (!RecordFile::Open(*w.file, w.name, w.length)) {
      lastError = w.file->error;
      CloseRecipeFiles();
      return false;
    }
  }
  if (!ReadInto(files.counts, 1, countImage)) return false;
  counts.recipes = Numbers::NumberFromText(Fields::Text(countImage.recipes));
  counts.classes = Numbers::NumberFromText(Fields::Text(countImage.classes));
  counts.subClasses = Numbers::NumberFromText(Fields::Text(countImage.subClasses));
  return true;
}

void CloseRecipeFiles() {
  RecordFile::Close(files.recipes);
  RecordFile::Close(files.ingredients);
  RecordFile::Close(files.counts);
  RecordFile::Close(files.classes);
  RecordFile::Close(files.subClasses);
}

RecipeCounts& Counts() { return counts; }

float ClassCount(ClassKind kind) { return kind == ClassKind::Class ? counts.classes : counts.subClasses; }

int LastRecipe() { return LastRecord(counts.recipes); }
int LastClass(ClassKind kind) { return LastRecord(ClassCount(kind)); }

void SetCount(ClassKind kind, float count) {
  if (kind == ClassKind::Class) {
    counts.classes = count;
    Fields::Set(countImage.classes, Numbers::NumberToText(count));
  } else {
    counts.subClasses = count;
    Fields::Set(countImage.subClasses, Numbers::NumberToText(count));
  }
}

void SetRecipeCount(float count) {
  counts.recipes = count;
  Fields::Set(countImage.recipes, Numbers::NumberToText(count));
}

bool WriteCountRecord() { return WriteFrom(files.counts, 1, countImage); }

bool ReadRecipe(int n, RecipeRecord& record) { return ReadInto(files.recipes, n, record); }
bool WriteRecipe(int n, const RecipeRecord& record) { return WriteFrom(files.recipes, n, record); }
bool ReadIngredients(int n, IngredientRecord& record) { return ReadInto(files.ingredients, n, record); }
bool WriteIngredients(int n, const IngredientRecord& record) {
  return WriteFrom(files.ingredients, n, record);
}
bool ReadClass(ClassKind kind, int n, ClassRecord& record) { return ReadInto(ClassFile(kind), n, record); }
bool WriteClass(ClassKind kind, int n, const ClassRecord& record) {
  return WriteFrom(ClassFile(kind), n, record);
}

int FindClassRecord(ClassKind kind, float count, float number) {
  const int last = LastRecord(count);
  for (int r = 1; r <= last; ++r) {
    ClassRecord record{};
    if (!ReadClass(kind, r, record)) return 0;
    if (Numbers::NumberFromText(Fields::Text(record.number)) == number) return r;
  }
  return 0;
}

bool FindClass(ClassKind kind, float number, ClassRecord& record) {
  const int r = FindClassRecord(kind, ClassCount(kind), number);
  return r > 0 && ReadClass(kind, r, record);
}

std::string ClassName(ClassKind kind, float number) {
  ClassRecord record{};
  if (!FindClass(kind, number, record)) return std::string(sizeof record.name, ' ');
  return Fields::Text(record.name);
}

IngredientLines Unpack(const IngredientRecord& record) {
  IngredientLines lines;
  lines.quantities = Fields::UnpackList(Fields::Text(record.quantities), IngredientLineCount);
  lines.measures = Fields::UnpackList(Fields::Text(record.measures), IngredientLineCount);
  lines.ingredients = Fields::UnpackList(Fields::Text(record.ingredients[0]), IngredientLineCount / 2);
  std::vector<std::string> second =
      Fields::UnpackList(Fields::Text(record.ingredients[1]), IngredientLineCount / 2);
  lines.ingredients.insert(lines.ingredients.end(), second.begin(), second.end());
  return lines;
}

IngredientRecord Pack(const IngredientLines& given) {
  IngredientLines lines = given;
  lines.quantities.resize(IngredientLineCount);
  lines.measures.resize(IngredientLineCount);
  lines.ingredients.resize(IngredientLineCount);
  IngredientRecord record{};
  Fields::Set(record.quantities, Fields::PackList(lines.quantities, sizeof record.quantities));
  Fields::Set(record.measures, Fields::PackList(lines.measures, sizeof record.measures));
  const auto half = lines.ingredients.begin() + IngredientLineCount / 2;
  Fields::Set(record.ingredients[0],
              Fields::PackList({lines.ingredients.begin(), half}, sizeof record.ingredients[0]));
  Fields::Set(record.ingredients[1],
              Fields::PackList({half, lines.ingredients.end()}, sizeof record.ingredients[1]));
  return record;
}

const std::string& LastError() { return lastError; }

void Reset() {
  CloseRecipeFiles();
  counts = RecipeCounts{};
  std::memset(&countImage, 0, sizeof countImage);
  lastError.clear();
}

}  // namespace Records
