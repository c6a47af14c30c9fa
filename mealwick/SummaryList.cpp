#include "SummaryList.h"

#include <string>

#include "Channel.h"
#include "Classes.h"
#include "Fields.h"
#include "Numbers.h"
#include "Prompt.h"
#include "RecipeMatch.h"
#include "Records.h"
#include "Screen.h"

namespace SummaryList {

namespace {

constexpr int PauseRow = 23;
constexpr std::string_view PausePrompt = "Hit <CR> to Continue -";

bool Heading() { return Channel::Line(Title) && Channel::Line(ColumnHeading); }

}  // namespace

void ListSummary() {
  Classes::Selection selection;
  if (!Classes::AskClassAndSubClass(Classes::Variant::Summary, selection)) return;
  if (!Channel::Ask(Channel::Question::Summary)) return;
  const bool printer = Channel::Selected() == Channel::Target::Printer;
  Screen::SetColour(Screen::Colour::Normal);
  // A printer failure ends the list; the main loop says why.
  if (!Heading()) return;

  const bool all = Classes::SelectsAll(selection);
  int lines = 0;
  // A full printed page starts the next one (form feed and heading) only
  // when another recipe follows: a list that fills its last page exactly
  // ends there instead of feeding a sheet that holds the heading alone.
  bool pageFull = false;
  const int count = Records::LastRecipe();
  for (int r = 1; r <= count; ++r) {
    Records::RecipeRecord recipe{};
    if (!Records::ReadRecipe(r, recipe)) {
      Prompt::ShowMessage(Records::LastError());
      return;
    }
    if (RecipeMatch::Selected(recipe, selection)) {
      // Four blanks before the name in the list of all recipes, five in a
      // class list.
      const std::string line = Numbers::NumberShown(static_cast<float>(r)) + (all ? "    " : "     ") +
                               Fields::Text(recipe.name);
      if (pageFull && !Heading()) return;
      pageFull = false;
      if (!Channel::Line(line)) return;
      ++lines;
    }
    if (printer && lines >= PrinterPage) {
      pageFull = true;
      lines = 0;
    }
    if (!printer && lines >= ScreenPage) {
      if (!Channel::Pause(PauseRow, PausePrompt)) return;
      Heading();
      lines = 0;
    }
  }
  if (!printer) Channel::Pause(PauseRow, PausePrompt);
}

}  // namespace SummaryList
