// Menu key 2: recipes shown in the form by number, with Exit or Next; also
// the display used by the change loop and by the detail list.
#pragma once

#include "Records.h"

namespace Display {

// The recipe on the screen: the record number and what was read.
struct ShownRecipe {
  int number = 0;
  Records::RecipeRecord recipe{};
  Records::IngredientLines lines;
};

// Asks for a recipe number in the small box and shows the recipe. Without
// change: then asks Exit or Next until E, 0, an empty answer or ESC, and
// returns false. With change: returns true once one recipe is shown (and
// fills shown), false for 0, an empty answer or ESC.
bool ShowRecipe(bool change, ShownRecipe* shown);

// Menu key 2.
void ShowRecipes();

// Shows a recipe that has been read in the form, as recipe number; reads
// its ingredient record. False (after a message) when that read fails.
bool DisplayRecipe(int number, const Records::RecipeRecord& recipe, ShownRecipe* shown);

}  // namespace Display
