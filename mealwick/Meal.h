// Menu key 4: one recipe printed with every quantity scaled to the number of
// servings wanted.
#pragma once

#include "Records.h"

namespace Meal {

void PrintMeal();

// The printout of recipe number n (as typed) for wanted servings; false
// when the printer failed.
bool PrintRecipe(float n, float wanted, const Records::RecipeRecord& recipe,
                 const Records::IngredientLines& lines);

// The factor for every quantity: wanted / stored servings, or wanted itself
// for a recipe stored for 0 or 1 serving.
float Factor(float wanted, float stored);

}  // namespace Meal
