#include "ChoicesList.h"

#include <string>

#include "Classes.h"
#include "Fields.h"
#include "Numbers.h"
#include "Prompt.h"
#include "RecipeMatch.h"
#include "Records.h"
#include "Screen.h"

namespace ChoicesList {

namespace {

constexpr int FirstRow = 4;
constexpr int FullRow = 20;  // rows 4 to 19 hold a page of 16
constexpr int HintRow = 22;

void Heading(const Classes::Selection& selection) {
  Screen::SetColour(Screen::Colour::Normal);
  Screen::Clear();
  Screen::PrintAt(1, 1, "Choices By Class - ");
  Screen::SetColour(Screen::Colour::Highlight);
  Screen::Print(selection.className);
  Screen::SetColour(Screen::Colour::Normal);
  Screen::Print(" & Sub-class - ");
  Screen::SetColour(Screen::Colour::Highlight);
  Screen::Print(selection.subClassName);
  Screen::SetColour(Screen::Colour::Normal);
  Screen::PrintAt(2, 1, std::string(78, '-'));
  Screen::PrintAt(3, 1, " No.     Name");
}

// The hint at row 22 with its line end, then the key; the hint is written
// again, with its line end, after a wrong key.
int Ask(std::string_view allowed, const char* hint) {
  const Prompt::Line line{HintRow, 1, hint, true};
  Screen::PrintAt(line.row, line.column, line.text);
  Screen::LineEnd();
  return Prompt::ChooseKey(allowed, line);
}

}  // namespace

void ShowChoicesByClass() {
  Classes::Selection selection;
  if (!Classes::AskClassAndSubClass(Classes::Variant::Choices, selection)) return;
  Heading(selection);

  int row = FirstRow;
  const int count = Records::LastRecipe();
  for (int r = 1; r <= count; ++r) {
    Records::RecipeRecord recipe{};
    if (!Records::ReadRecipe(r, recipe)) {
      Prompt::ShowMessage(Records::LastError());
      return;
    }
    if (!RecipeMatch::Matches(recipe, selection.classValue, selection.subClassValue)) continue;
    Screen::PrintAt(row, 1, Numbers::NumberShown(static_cast<float>(r)));
    Screen::PrintAt(row, 10, Fields::Text(recipe.name));
    ++row;
    if (row < FullRow) continue;
    // A full page asks More or Exit, even when no further recipe matches.
    const int key = Ask("MmEe", " <M>ore, <E>xit, <Shift-PrtSc> to Print ");
    if (key != 'M' && key != 'm') return;
    for (int blank = FirstRow; blank <= HintRow; ++blank) Screen::PrintAt(blank, 1, std::string(70, ' '));
    row = FirstRow;
  }
  Ask("Ee", "  <E>xit, <Shift-PrtSc> to Print ");
}

}  // namespace ChoicesList
