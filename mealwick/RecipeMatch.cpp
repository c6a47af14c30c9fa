#include "RecipeMatch.h"

#include "Fields.h"
#include "Numbers.h"

namespace RecipeMatch {

bool Matches(const Records::RecipeRecord& recipe, float classValue, float subClassValue) {
  return Numbers::NumberFromText(Fields::Text(recipe.classNumber)) == classValue &&
         Numbers::NumberFromText(Fields::Text(recipe.subClassNumber)) == subClassValue;
}

bool Selected(const Records::RecipeRecord& recipe, const Classes::Selection& selection) {
  return Classes::SelectsAll(selection) ||
         Matches(recipe, selection.classValue, selection.subClassValue);
}

}  // namespace RecipeMatch
