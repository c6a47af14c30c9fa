// Menu keys 1 and 5: entering new recipes one form after the other, and
// correcting stored recipes.
#pragma once

#include "Form.h"
#include "Records.h"

namespace RecipeEntry {

// New recipes until a form is left with an empty name (or ESC). The 100th
// recipe is refused before its form opens.
void EnterNewRecipes();

// Saves a new recipe as number recipes + 1 (Records::AddRecipe). False
// (after a message) when a write fails; nothing is saved then.
bool SaveNewRecipe(const Form::EntryBuffers& entries);

// Recipe number, display, "Correct One (Y/N)", the form in Change mode and
// the merged recipe written back, until 0 or an empty answer (or ESC).
void ChangeRecipes();

// A correction merged into the stored recipe: non-empty entries (and class,
// sub-class and servings values other than 0) replace what is stored.
Records::RecipeRecord MergeCorrection(const Records::RecipeRecord& stored, const Form::EntryBuffers& entries);
Records::IngredientLines MergeIngredients(const Records::IngredientLines& stored,
                                          const Form::EntryBuffers& entries);

}  // namespace RecipeEntry
