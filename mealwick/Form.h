// The recipe form: its layout, and one run over it in New mode (a recipe being
// entered) or Change mode (a displayed recipe being corrected), which leaves
// what was typed in EntryBuffers. The form is also where a recipe is shown.
#pragma once

#include <string>
#include <vector>

namespace Form {

enum class Mode { New, Change };

// What one run of the form typed; every entry starts empty.
struct EntryBuffers {
  std::string name;
  float classValue = 0;
  float subClassValue = 0;
  float servings = 0;
  std::vector<std::string> quantities = std::vector<std::string>(20);
  std::vector<std::string> measures = std::vector<std::string>(20);
  std::vector<std::string> ingredients = std::vector<std::string>(20);
  std::vector<std::string> instructions = std::vector<std::string>(5);
};

enum class Result {
  Filled,     // the form was run to its end
  NoMore,     // New mode: the name was left empty; no more recipes follow
  Abandoned,  // ESC (or the program is to end): nothing is to be saved
};

// Where the fields of ingredient line k (1 to 20) are.
struct LinePlace {
  int row;
  int quantityColumn;
  int measureColumn;
  int ingredientColumn;
};
LinePlace IngredientLine(int k);

// The row of instruction line j (1 to 5); the line starts in column 2.
int InstructionRow(int j);

// Clears the screen and draws the empty form in normal colours.
void DrawRecipeForm();

// Runs the form over the drawn form. In New mode the new recipe's number
// (recipe count + 1) is shown after the name.
Result RunRecipeForm(Mode mode, EntryBuffers& entries);

}  // namespace Form
