#include "Meal.h"

#include <string>

#include "Fields.h"
#include "LineInput.h"
#include "Numbers.h"
#include "Paper.h"
#include "Prompt.h"
#include "Screen.h"
#include "platform/Speaker.h"

namespace Meal {

float Factor(float wanted, float stored) { return stored > 1 ? wanted / stored : wanted; }

bool PrintRecipe(float n, float wanted, const Records::RecipeRecord& recipe,
                 const Records::IngredientLines& lines) {
  const std::string className = Records::ClassName(
      Records::ClassKind::Class, Numbers::NumberFromText(Fields::Text(recipe.classNumber)));
  const std::string subClassName = Records::ClassName(
      Records::ClassKind::SubClass, Numbers::NumberFromText(Fields::Text(recipe.subClassNumber)));

  bool ok = Paper::Text("\fNumber: ") && Paper::Number(n) && Paper::Text(" Name: ") &&
            Paper::Line(Fields::Text(recipe.name)) &&
            Paper::Line("Class: " + className + "  Sub-Class: " + subClassName) &&
            Paper::Text("\nFor ") && Paper::Number(wanted) && Paper::Line(" Servings") &&
            Paper::Text("\nQTY") && Paper::ToColumn(10) && Paper::Text("MEAS") && Paper::ToColumn(20) &&
            Paper::Line("INGREDIENTS") && Paper::Line("\n");
  if (!ok) return false;

  const float factor = Factor(wanted, Numbers::NumberFromText(Fields::Text(recipe.servings)));
  for (int k = 0; k < Records::IngredientLineCount; ++k) {
    if (lines.quantities[k].empty()) break;
    const float x = Numbers::NumberFromText(lines.quantities[k]) * factor;
    ok = Paper::Text(Numbers::FormatQuantity(x)) && Paper::ToColumn(10) && Paper::Text(lines.measures[k]) &&
         Paper::ToColumn(20) && Paper::Line(lines.ingredients[k]);
    if (!ok) return false;
  }
  if (!Paper::Line("\n")) return false;
  for (const auto& instruction : recipe.instructions) {
    if (!Paper::Line(Fields::Text(instruction))) return false;
  }
  return true;
}

void PrintMeal() {
  float n = 0;
  Records::RecipeRecord recipe{};
  for (;;) {
    Screen::LargeBox();
    std::string answer;
    if (!LineInput::AskText(10, 10, "Enter the Recipe # (0 to end) - ", answer)) return;
    if (answer.empty() || answer == "0") return;
    n = Numbers::NumberFromText(answer);
    if (n > Records::Counts().recipes || Numbers::RecordNumber(n) < 1) {
      Speaker::Beep();
      continue;
    }
    if (!Records::ReadRecipe(Numbers::RecordNumber(n), recipe)) {
      Prompt::ShowMessage(Records::LastError());
      return;
    }
    if (Fields::AllZero(recipe.name)) {
      Screen::PrintAt(11, 10, "NO SUCH RECIPE - TRY AGAIN");
      Speaker::Beep();
      continue;
    }
    break;
  }
  float wanted = 0;
  if (!LineInput::AskNumber(11, 10, "How many servings would you like - ", wanted)) return;
  Records::IngredientRecord ingredients{};
  if (!Records::ReadIngredients(Numbers::RecordNumber(n), ingredients)) {
    Prompt::ShowMessage(Records::LastError());
    return;
  }
  Screen::PrintAt(14, 1, "Make sure that the printer is on - Hit any Key when ready  ");
  Screen::LineEnd();
  if (!Prompt::WaitAnyKey(true)) return;  // ESC: nothing is printed
  Screen::SmallBox();
  Screen::PrintAt(10, 20, "Calculations will be Printed");
  // A printer failure ends the printout; the main loop reports it.
  PrintRecipe(n, wanted, recipe, Records::Unpack(ingredients));
}

}  // namespace Meal
