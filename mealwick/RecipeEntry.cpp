#include "RecipeEntry.h"

#include <string>

#include "Display.h"
#include "Fields.h"
#include "Numbers.h"
#include "Prompt.h"
#include "Screen.h"

namespace RecipeEntry {

namespace {

Records::RecipeRecord NewRecord(const Form::EntryBuffers& e) {
  Records::RecipeRecord r{};
  Fields::Set(r.name, e.name);
  Fields::Set(r.classNumber, Numbers::NumberToText(e.classValue));
  Fields::Set(r.subClassNumber, Numbers::NumberToText(e.subClassValue));
  Fields::Set(r.servings, Numbers::NumberToText(e.servings));
  for (int j = 0; j < Records::InstructionLineCount; ++j) Fields::Set(r.instructions[j], e.instructions[j]);
  return r;
}

}  // namespace

bool SaveNewRecipe(const Form::EntryBuffers& entries) {
  Screen::PrintAt(22, 1, "--- Saving ---");
  Records::IngredientLines lines{entries.quantities, entries.measures, entries.ingredients};
  if (!Records::AddRecipe(NewRecord(entries), Records::Pack(lines))) {
    Prompt::ShowMessage(Records::LastError() + "  The recipe was not saved.");
    return false;
  }
  return true;
}

void EnterNewRecipes() {
  for (;;) {
    if (Records::Counts().recipes >= Records::MaxCount) {
      Prompt::ShowMessage("There are 99 recipes on file, the most the recipe files can hold.  "
                          "No more recipes can be entered.");
      return;
    }
    Form::DrawRecipeForm();
    Form::EntryBuffers entries;
    if (Form::RunRecipeForm(Form::Mode::New, entries) != Form::Result::Filled) return;
    if (!SaveNewRecipe(entries)) return;
  }
}

Records::RecipeRecord MergeCorrection(const Records::RecipeRecord& stored, const Form::EntryBuffers& e) {
  Records::RecipeRecord r = stored;
  if (!e.name.empty()) Fields::Set(r.name, e.name);
  if (e.classValue != 0) Fields::Set(r.classNumber, Numbers::NumberToText(e.classValue));
  if (e.subClassValue != 0) Fields::Set(r.subClassNumber, Numbers::NumberToText(e.subClassValue));
  if (e.servings != 0) Fields::Set(r.servings, Numbers::NumberToText(e.servings));
  for (int j = 0; j < Records::InstructionLineCount; ++j) {
    if (!e.instructions[j].empty()) Fields::Set(r.instructions[j], e.instructions[j]);
  }
  return r;
}

Records::IngredientLines MergeIngredients(const Records::IngredientLines& stored, const Form::EntryBuffers& e) {
  Records::IngredientLines lines = stored;
  lines.quantities.resize(Records::IngredientLineCount);
  lines.measures.resize(Records::IngredientLineCount);
  lines.ingredients.resize(Records::IngredientLineCount);
  for (int k = 0; k < Records::IngredientLineCount; ++k) {
    if (!e.quantities[k].empty()) lines.quantities[k] = e.quantities[k];
    if (!e.measures[k].empty()) lines.measures[k] = e.measures[k];
    if (!e.ingredients[k].empty()) lines.ingredients[k] = e.ingredients[k];
  }
  return lines;
}

void ChangeRecipes() {
  for (;;) {
    Display::ShownRecipe shown;
    if (!Display::ShowRecipe(true, &shown)) return;
    const Prompt::Line question{22, 1, " Correct One (Y/N) -"};
    Screen::PrintAt(question.row, question.column, question.text);
    const int key = Prompt::ChooseKey("YyNn", question);
    if (key == 0) return;
    if (key == 'N' || key == 'n') continue;
    Screen::PrintAt(22, 1, std::string(40, ' '));
    Form::EntryBuffers entries;
    if (Form::RunRecipeForm(Form::Mode::Change, entries) != Form::Result::Filled) return;
    Screen::PrintAt(22, 1, "- Saving Correction -");
    const bool saved = Records::CorrectRecipe(shown.number, MergeCorrection(shown.recipe, entries),
                                              Records::Pack(MergeIngredients(shown.lines, entries)));
    // A journal left in place is finished when the recipe files are opened
    // again (at the main menu): the correction is then saved after all.
    const std::string& left = Records::JournalLeft();
    if (!saved) {
      Prompt::ShowMessage(Records::LastError() +
                          (left.empty() ? "  The correction was not saved."
                                        : "  " + left +
                                              "  The correction stays in RECIPE.JNL and is finished when the "
                                              "recipe files are opened again."));
      return;
    }
    if (!left.empty()) Prompt::ShowMessage("The correction is saved.  " + left);
  }
}

}  // namespace RecipeEntry
