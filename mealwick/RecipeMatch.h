// Which recipes a class and sub-class selection lists.
#pragma once

#include "Classes.h"
#include "Records.h"

namespace RecipeMatch {

// True when the recipe's class field reads as classValue and its sub-class
// field as subClassValue.
bool Matches(const Records::RecipeRecord& recipe, float classValue, float subClassValue);

// True when the recipe is listed for the selection: every recipe for ALL (or
// a class numbered 99), otherwise those that match its class and sub-class.
bool Selected(const Records::RecipeRecord& recipe, const Classes::Selection& selection);

}  // namespace RecipeMatch
