// Menu key 9: whole recipes of one class and sub-class, or of all recipes,
// ordered by class, shown one after the other in the recipe form or printed
// one to a page. The selection goes through RECIPE.SRT, which is deleted when
// the list ends.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Classes.h"
#include "Records.h"
#include "SortFile.h"

namespace DetailList {

// The title of every printed recipe: a form feed, the title and a line feed,
// written with a line end.
constexpr std::string_view Title =
    "\f Detail List of Recipes                          Mealwick by Dorrimaxen\n";

void ListDetail();

// Writes RECIPE.SRT with an entry for every selected recipe, in recipe
// order, reads it back, sorts it by class and writes it again. False, with
// the reason in words in error, when the file cannot be written or read.
bool SortSelection(const Classes::Selection& selection, std::string& error);

// The stable insertion sort by class value, ascending: entries of one class
// keep their order. The sub-class takes no part.
void SortByClass(std::vector<SortFile::SortEntry>& entries);

// One recipe on its own page, its quantities as stored. False when the
// printer failed.
bool PrintRecipe(const SortFile::SortEntry& entry, const Records::RecipeRecord& recipe,
                 const Records::IngredientLines& lines);

}  // namespace DetailList
