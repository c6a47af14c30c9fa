#include "DetailList.h"

#include "Channel.h"
#include "Display.h"
#include "Fields.h"
#include "LineInput.h"
#include "Numbers.h"
#include "Paper.h"
#include "Prompt.h"
#include "RecipeMatch.h"
#include "Screen.h"

namespace DetailList {

namespace {

// Shows or prints each recipe of the sorted file. False when the list was
// left early (ESC at the pause, a printer or file error).
bool ListEntries(bool printer) {
  std::vector<SortFile::SortEntry> entries;
  std::string error;
  if (!SortFile::Read(entries, error)) {
    Prompt::ShowMessage(error);
    return false;
  }
  for (const SortFile::SortEntry& entry : entries) {
    if (entry.recipe < 1) continue;
    const int n = Numbers::RecordNumber(entry.recipe);
    Records::RecipeRecord recipe{};
    if (!Records::ReadRecipe(n, recipe)) {
      Prompt::ShowMessage(Records::LastError());
      return false;
    }
    if (printer) {
      Records::IngredientRecord ingredients{};
      if (!Records::ReadIngredients(n, ingredients)) {
        Prompt::ShowMessage(Records::LastError());
        return false;
      }
      // A printer failure ends the list; the main loop says why.
      if (!PrintRecipe(entry, recipe, Records::Unpack(ingredients))) return false;
    } else {
      if (!Display::DisplayRecipe(n, recipe, nullptr)) return false;
      if (!LineInput::AskPause(23, 1, "Hit <CR> to Continue -")) return false;
    }
  }
  return true;
}

}  // namespace

void SortByClass(std::vector<SortFile::SortEntry>& entries) {
  for (std::size_t i = 1; i < entries.size(); ++i) {
    for (std::size_t j = i; j >= 1 && entries[j].classValue < entries[j - 1].classValue; --j) {
      std::swap(entries[j], entries[j - 1]);
    }
  }
}

bool SortSelection(const Classes::Selection& selection, std::string& error) {
  Screen::SmallBox();
  Screen::PrintAt(10, 20, "Stand By - Sorting Recipes");
  Screen::LineEnd();

  std::vector<SortFile::SortEntry> entries;
  const int count = Records::LastRecipe();
  for (int r = 1; r <= count; ++r) {
    Records::RecipeRecord recipe{};
    if (!Records::ReadRecipe(r, recipe)) {
      error = Records::LastError();
      return false;
    }
    if (!RecipeMatch::Selected(recipe, selection)) continue;
    entries.push_back(SortFile::SortEntry{Numbers::NumberFromText(Fields::Text(recipe.classNumber)),
                                          Numbers::NumberFromText(Fields::Text(recipe.subClassNumber)),
                                          static_cast<float>(r)});
  }
  if (!SortFile::Write(entries, error) || !SortFile::Read(entries, error)) return false;
  SortByClass(entries);
  return SortFile::Write(entries, error);
}

bool PrintRecipe(const SortFile::SortEntry& entry, const Records::RecipeRecord& recipe,
                 const Records::IngredientLines& lines) {
  const std::string className = Records::ClassName(Records::ClassKind::Class, entry.classValue);
  const std::string subClassName = Records::ClassName(Records::ClassKind::SubClass, entry.subClassValue);
  bool ok = Paper::Line(Title) && Paper::Text("Number: ") && Paper::Number(entry.recipe) &&
            Paper::Text(" Name: ") && Paper::Line(Fields::Text(recipe.name)) &&
            Paper::Line("Class: " + className + "  Sub-Class: " + subClassName) && Paper::Text("QTY") &&
            Paper::ToColumn(10) && Paper::Text("MEAS") && Paper::ToColumn(20) && Paper::Line("INGREDIENTS");
  // The ingredient lines end with the first line without a quantity, which
  // is printed too (a line of blanks).
  for (int k = 0; ok && k < Records::IngredientLineCount; ++k) {
    ok = Paper::Text(lines.quantities[k]) && Paper::ToColumn(10) && Paper::Text(lines.measures[k]) &&
         Paper::ToColumn(20) && Paper::Line(lines.ingredients[k]);
    if (lines.quantities[k].empty()) break;
  }
  for (int j = 0; ok && j < Records::InstructionLineCount; ++j) {
    ok = Paper::Line(Fields::Text(recipe.instructions[j]));
  }
  return ok;
}

void ListDetail() {
  Classes::Selection selection;
  if (!Classes::AskClassAndSubClass(Classes::Variant::Detail, selection)) return;
  if (!Channel::Ask(Channel::Question::Detail)) return;
  const bool printer = Channel::Selected() == Channel::Target::Printer;
  Screen::SetColour(Screen::Colour::Normal);

  std::string error;
  if (!SortSelection(selection, error)) {
    // Whatever part of the file was written goes; the reason shown is why
    // the sort failed.
    std::string ignored;
    SortFile::Remove(ignored);
    Prompt::ShowMessage(error);
    return;
  }
  if (printer) Channel::ShowPrinting();
  ListEntries(printer);
  if (!SortFile::Remove(error)) Prompt::ShowMessage(error);
}

}  // namespace DetailList
