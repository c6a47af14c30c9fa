#include "Display.h"

#include <string>

#include "Fields.h"
#include "Form.h"
#include "LineInput.h"
#include "Numbers.h"
#include "Prompt.h"
#include "Screen.h"
#include "platform/Speaker.h"

namespace Display {

namespace {

void Item(int row, int column, std::string_view text) {
  Screen::PrintAt(row, column, text);
  Screen::LineEnd();
}

}  // namespace

bool DisplayRecipe(int number, const Records::RecipeRecord& recipe, ShownRecipe* shown) {
  Form::DrawRecipeForm();
  Screen::SetColour(Screen::Colour::Highlight);
  Item(2, 9, Fields::Text(recipe.name));
  Item(2, 73, std::to_string(number));
  const float classValue = Numbers::NumberFromText(Fields::Text(recipe.classNumber));
  const float subClassValue = Numbers::NumberFromText(Fields::Text(recipe.subClassNumber));
  Item(3, 9, Numbers::NumberShown(classValue));
  Item(3, 15, Records::ClassName(Records::ClassKind::Class, classValue));
  Item(3, 39, Numbers::NumberShown(subClassValue));
  Item(3, 45, Records::ClassName(Records::ClassKind::SubClass, subClassValue));
  Item(3, 73, Fields::Text(recipe.servings));

  Records::IngredientRecord ingredients{};
  if (!Records::ReadIngredients(number, ingredients)) {
    Screen::SetColour(Screen::Colour::Normal);
    Prompt::ShowMessage(Records::LastError());
    return false;
  }
  const Records::IngredientLines lines = Records::Unpack(ingredients);
  for (int k = 1; k <= Records::IngredientLineCount; ++k) {
    const Form::LinePlace place = Form::IngredientLine(k);
    Item(place.row, place.quantityColumn, lines.quantities[k - 1]);
    if (lines.quantities[k - 1].empty()) break;
    Item(place.row, place.measureColumn, lines.measures[k - 1]);
    Item(place.row, place.ingredientColumn, lines.ingredients[k - 1]);
  }
  for (int j = 1; j <= Records::InstructionLineCount; ++j) {
    Item(Form::InstructionRow(j), 2, Fields::Text(recipe.instructions[j - 1]));
  }
  Screen::SetColour(Screen::Colour::Normal);
  if (shown != nullptr) {
    shown->number = number;
    shown->recipe = recipe;
    shown->lines = lines;
  }
  return true;
}

bool ShowRecipe(bool change, ShownRecipe* shown) {
  for (;;) {
    Screen::SmallBox();
    std::string answer;
    if (!LineInput::AskText(10, 20, "Enter the Recipe # (0 to end) - ", answer)) return false;
    if (answer.empty() || answer == "0") return false;
    float n = Numbers::NumberFromText(answer);
    for (;;) {
      if (n > Records::Counts().recipes || Numbers::RecordNumber(n) < 1) {
        Speaker::Beep();
        break;
      }
      const int number = Numbers::RecordNumber(n);
      Records::RecipeRecord recipe{};
      if (!Records::ReadRecipe(number, recipe)) {
        Prompt::ShowMessage(Records::LastError());
        return false;
      }
      if (Fields::AllZero(recipe.name)) {
        Screen::PrintAt(10, 20, "NO SUCH RECIPE - TRY AGAIN");
        Speaker::Beep();
        break;
      }
      if (!DisplayRecipe(number, recipe, shown)) return false;
      if (change) return true;
      const Prompt::Line hint{23, 1, " <E>xit, <N>ext, <Shift-PrtSc> to Print Screen -"};
      Screen::PrintAt(hint.row, hint.column, hint.text);
      const int key = Prompt::ChooseKey("EeNn", hint);
      if (key == 0 || key == 'E' || key == 'e') return false;
      n += 1;
    }
  }
}

void ShowRecipes() { ShowRecipe(false, nullptr); }

}  // namespace Display
