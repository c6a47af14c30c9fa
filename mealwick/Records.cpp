#include "Records.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "Fields.h"
#include "Journal.h"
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
std::string journalLeft;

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

// The writes of one save, so far, to be undone in reverse order when a
// later one fails.
struct Undoing {
  std::vector<std::pair<RecordFile::File*, RecordFile::Before>> done;

  template <typename Record>
  bool Write(RecordFile::File& file, int n, const Record& record) {
    RecordFile::Before before;
    if (!Check(RecordFile::Write(file, n, &record, &before), file)) return false;
    done.emplace_back(&file, std::move(before));
    return true;
  }
  // False when a write could not be undone.
  bool UndoAll() {
    bool ok = true;
    for (auto it = done.rbegin(); it != done.rend(); ++it) ok = RecordFile::Undo(*it->first, it->second) && ok;
    done.clear();
    return ok;
  }
};

// A correction found in the journal is written into the record files and
// the journal removed; a journal cut short is removed.
// A journal that cannot be read is refused in words and left as it is.
bool FinishJournal() {
  Journal::Correction correction;
  const Journal::Found found = Journal::Read(correction, &lastError);
  if (found == Journal::Found::None) return true;
  if (found == Journal::Found::Unreadable) return false;
  if (found == Journal::Found::Complete &&
      !(WriteFrom(files.recipes, correction.number, correction.recipe) &&
        WriteFrom(files.ingredients, correction.number, correction.ingredients))) {
    lastError = "The correction of recipe " + std::to_string(correction.number) + " kept in " +
                Journal::FileName + " cannot be finished.  " + lastError;
    return false;
  }
  return Journal::Remove(lastError);
}

// Removes the journal of a correction; when it stays, journalLeft says why.
// (One removed whose directory could not be synced is gone all the same: if
// a power cut brings it back, it only repeats the correction.)
void RemoveJournal() {
  std::string error;
  if (!Journal::Remove(error) && RecordFile::Exists(Journal::FileName)) journalLeft = error;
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
  // Without the counts nothing may be written: a new recipe would take the
  // place of recipe 1. The files are closed until they open whole.
  if (!FinishJournal() || !ReadInto(files.counts, 1, countImage)) {
    CloseRecipeFiles();
    std::memset(&countImage, 0, sizeof countImage);
    return false;
  }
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

bool AddRecipe(const RecipeRecord& recipe, const IngredientRecord& ingredients) {
  return AddMany({}, {}, {{recipe, ingredients}});
}

bool AddClasses(ClassKind kind, const std::vector<ClassRecord>& records) {
  return kind == ClassKind::Class ? AddMany(records, {}, {}) : AddMany({}, records, {});
}

bool AddMany(const std::vector<ClassRecord>& classes, const std::vector<ClassRecord>& subClasses,
             const std::vector<NewRecipe>& recipes) {
  const RecipeCounts oldCounts = counts;
  const CountRecord oldImage = countImage;
  Undoing save;
  bool ok = true;
  float classCount = counts.classes, subClassCount = counts.subClasses, recipeCount = counts.recipes;
  for (const ClassRecord& record : classes) {
    classCount += 1;
    ok = ok && save.Write(files.classes, Numbers::RecordNumber(classCount), record);
  }
  for (const ClassRecord& record : subClasses) {
    subClassCount += 1;
    ok = ok && save.Write(files.subClasses, Numbers::RecordNumber(subClassCount), record);
  }
  // A new recipe is record n, one past the last counted, and the count
  // becomes n: a whole number, which its 3-character field holds exactly
  // (a count of 2.5 plus one, ' 3.5', would be cut to ' 3.' and leave
  // recipe 4 uncounted).
  for (const NewRecipe& r : recipes) {
    const int n = Numbers::RecordNumber(recipeCount) + 1;
    recipeCount = static_cast<float>(n);
    ok = ok && save.Write(files.recipes, n, r.recipe) && save.Write(files.ingredients, n, r.ingredients);
  }
  if (ok) {
    // A count field keeps the bytes that were read when nothing is added to it.
    if (!classes.empty()) SetCount(ClassKind::Class, classCount);
    if (!subClasses.empty()) SetCount(ClassKind::SubClass, subClassCount);
    if (!recipes.empty()) SetRecipeCount(recipeCount);
    if (WriteCountRecord()) return true;
  }
  counts = oldCounts;
  countImage = oldImage;
  save.UndoAll();
  return false;
}

bool CorrectRecipe(int n, const RecipeRecord& recipe, const IngredientRecord& ingredients) {
  Journal::Correction correction;
  correction.number = n;
  correction.recipe = recipe;
  correction.ingredients = ingredients;
  journalLeft.clear();
  if (!Journal::Write(correction, lastError)) return false;
  Undoing save;
  if (!save.Write(files.recipes, n, recipe) || !save.Write(files.ingredients, n, ingredients)) {
    // The records go back as they were and the journal goes; should they not
    // go back, the journal stays, and the next opening of the files finishes
    // the correction.
    const std::string reason = lastError;
    if (save.UndoAll()) {
      RemoveJournal();
    } else {
      journalLeft = "The records cannot be put back as they were.";
    }
    lastError = reason;
    return false;
  }
  // Saved: a journal that cannot be removed makes the next opening of the
  // files write the same two records again, and is said.
  RemoveJournal();
  return true;
}

const std::string& JournalLeft() { return journalLeft; }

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
  // An item ends at its first zero byte: the bytes of a record that was
  // never written, or that a file cut short, are no text. (The old program
  // counted a new recipe before it wrote its ingredient record, so its files
  // may hold such a recipe.) Lines of zero bytes would otherwise scroll the
  // form off the screen and reach the printer as hundreds of zero bytes.
  for (std::vector<std::string>* list : {&lines.quantities, &lines.measures, &lines.ingredients}) {
    for (std::string& item : *list) item.erase(std::min(item.find('\0'), item.size()));
  }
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
  journalLeft.clear();
}

}  // namespace Records

// Tests start each case from the program's first state.
#include "platform/Resets.h"
namespace {
const bool kReset = Resets::Register("Records", Resets::Level::Program, Records::Reset);
}  // namespace
