#include "Menu.h"

#include <string>

#include "ChoicesList.h"
#include "ClassList.h"
#include "Classes.h"
#include "DetailList.h"
#include "Display.h"
#include "Meal.h"
#include "Numbers.h"
#include "Paper.h"
#include "Prompt.h"
#include "RecipeEntry.h"
#include "Records.h"
#include "Screen.h"
#include "SummaryList.h"
#include "platform/Host.h"
#include "platform/Keyboard.h"
#include "platform/Printer.h"

namespace Menu {

namespace {

using namespace Screen::Glyph;

std::string Repeat(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

// The title text: '#' stands for the lower half block.
const char* const titleLines[18] = {
    "",
    "#   # #####  ###  #     #   # #####  #### #   #",
    "## ## #     #   # #     #   #   #   #     #  # ",
    "# # # ####  ##### #     # # #   #   #     ###  ",
    "#   # #     #   # #     ## ##   #   #     #  # ",
    "#   # ##### #   # ##### #   # #####  #### #   #",
    "",
    "M e a l w i c k   -   the recipe keeper",
    "",
    "Up to 99 recipes, each with its class, sub-class and servings,",
    "its ingredients and its instructions, shown on the screen,",
    "listed by class, and printed for any number of servings.",
    "",
    "Version " MEALWICK_VERSION,
    "",
    "Free to copy and to give away.  It comes as it is, without any warranty.",
    "",
    "",
};

const char* const menuRows[6] = {
    "   <1>  Enter a New Recipe                 <6>  Enter a Class           ",
    "   <2>  Display a Recipe                   <7>  Enter a Sub-Class       ",
    "   <3>  Display Choices by Class           <8>  Prt/Dis Choice by Class ",
    "   <4>  Calculate & Print a Meal           <9>  Prt/Dis Detail by Class ",
    "   <5>  Change a Recipe                    <0>  Prt/Dis Class/Sub-Class ",
    "                           <X>  Exit to DOS                             ",
};

std::string SelectionText() {
  return "You have " + Numbers::NumberShown(Records::Counts().recipes) +
         " recipes on file.  Enter your Selection ";
}

void EnterClasses() { Classes::EnterClasses(Records::ClassKind::Class); }
void EnterSubClasses() { Classes::EnterClasses(Records::ClassKind::SubClass); }
void ShowRecipes() { Display::ShowRecipes(); }

}  // namespace

void ShowTitleScreen() {
  Screen::SetColour(Screen::Colour::Normal);
  Screen::PrintAt(1, 1, TopLeft + Repeat(Horizontal, 77) + TopRight);
  for (int row = 2; row <= 3; ++row) Screen::PrintAt(row, 1, Vertical + Repeat(' ', 77) + Vertical);
  for (int i = 0; i < 18; ++i) {
    std::string text = titleLines[i];
    for (char& c : text) {
      if (c == '#') c = LowerHalfBlock;
    }
    const std::size_t left = (77 - text.size()) / 2;
    std::string line = Repeat(' ', static_cast<int>(left)) + text;
    line.resize(77, ' ');
    Screen::PrintAt(4 + i, 1, Vertical + line + Vertical);
  }
  Screen::PrintAt(22, 1, BottomLeft + Repeat(Horizontal, 77) + BottomRight);
  Screen::SetColour(Screen::Colour::Reverse);
  Screen::PrintAt(22, 30, " Strike Any Key ");
  Screen::SetColour(Screen::Colour::Normal);
  Prompt::WaitAnyKey();
}

void ShowMainMenu() {
  Screen::SetColour(Screen::Colour::Normal);
  Screen::Clear();
  Screen::CursorBlock();
  Screen::Locate(2, 1);
  Screen::Print(DoubleTopLeft + Repeat(DoubleHorizontal, 29) + "  ");
  Screen::SetColour(Screen::Colour::Highlight);
  Screen::Print("Mealwick ");
  Screen::SetColour(Screen::Colour::Normal);
  Screen::PrintLine("  " + Repeat(DoubleHorizontal, 30) + DoubleTopRight);
  Screen::PrintLine(DoubleVertical + std::string("** MAIN MENU **") + Repeat(' ', 57) + DoubleVertical);
  Screen::PrintLine(DoubleLeftTee + Repeat(DoubleHorizontal, 72) + DoubleRightTee);
  for (int i = 0; i < 6; ++i) {
    Screen::PrintLine(DoubleVertical + Repeat(' ', 72) + DoubleVertical);
    Screen::PrintLine(DoubleVertical + std::string(menuRows[i]) + DoubleVertical);
  }
  Screen::PrintLine(DoubleBottomLeft + Repeat(DoubleHorizontal, 72) + DoubleBottomRight);
  Screen::PrintAt(20, 10, SelectionText());
}

Operation OperationFor(char key) {
  switch (key) {
    case '1': return RecipeEntry::EnterNewRecipes;
    case '2': return ShowRecipes;
    case '4': return Meal::PrintMeal;
    case '5': return RecipeEntry::ChangeRecipes;
    case '6': return EnterClasses;
    case '7': return EnterSubClasses;
    case '3': return ChoicesList::ShowChoicesByClass;
    case '8': return SummaryList::ListSummary;
    case '9': return DetailList::ListDetail;
    case '0': return ClassList::ListClasses;
    default: return nullptr;
  }
}

int Run() {
  Screen::SetColour(Screen::Colour::Normal);
  Screen::Clear();
  ShowTitleScreen();
  int status = 0;
  bool first = true;
  while (!Keyboard::Quitting()) {
    if (!Records::OpenRecipeFiles()) {
      if (first) {
        Prompt::ShowMessage(Records::LastError() + "  Mealwick cannot go on.");
        status = 1;
        break;
      }
      Prompt::ShowMessage(Records::LastError());
      if (Keyboard::Quitting()) break;
    }
    first = false;
    ShowMainMenu();
    const int key = Prompt::ChooseKey("1234567890Xx", Prompt::Line{20, 10, SelectionText()}, false);
    if (key == 0 || key == 'X' || key == 'x') break;
    if (Operation operation = OperationFor(static_cast<char>(key))) operation();
    if (!Paper::EndJob() && !Keyboard::Quitting()) Prompt::ShowMessage(Printer::LastError());
  }
  Paper::EndJob();
  Records::CloseRecipeFiles();
  return Keyboard::Quitting() ? Host::QuitStatus() : status;
}

}  // namespace Menu
