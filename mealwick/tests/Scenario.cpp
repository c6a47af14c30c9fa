#include "Scenario.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "Channel.h"
#include "Fields.h"
#include "Menu.h"
#include "Numbers.h"
#include "Paper.h"
#include "Records.h"
#include "Screen.h"
#include "platform/Keyboard.h"
#include "platform/MemoryHost.h"
#include "platform/Printer.h"
#include "platform/Resets.h"
#include "platform/Video.h"

namespace {

// Every module with state registers its own reset (platform/Resets.h).
void ResetProgram() { Resets::RunAll(); }

}  // namespace

Scenario::Scenario() {
  ResetProgram();
  setenv("MEALWICK_PRINTER", (dir.Path() + "/printer.out").c_str(), 1);
}

Scenario::~Scenario() {
  ResetProgram();
  unsetenv("MEALWICK_PRINTER");
}

void Scenario::Type(std::string_view keys) {
  for (char c : keys) {
    MemoryHost::Type(std::string_view(c == '\r' ? "\n" : std::string_view(&c, 1)));
  }
}

void Scenario::Extended(int scan) { MemoryHost::PushExtended(scan); }
void Scenario::Quit() { MemoryHost::PushQuit(); }
void Scenario::Check(std::function<void()> check) { MemoryHost::PushCheck(std::move(check)); }

int Scenario::Run() { return RunProcedure([] { return Menu::Run(); }); }

int Scenario::RunProcedure(const std::function<int()>& procedure) {
  try {
    const int status = procedure();
    // Checks written after the last key look at the screen the program ended on.
    MemoryHost::RunWaitingChecks();
    if (MemoryHost::KeysLeft() > 0) {
      ADD_FAILURE() << "the program ended with " << MemoryHost::KeysLeft() << " scripted keys unread";
    }
    return status;
  } catch (const MemoryHost::OutOfKeys&) {
    ADD_FAILURE() << "the script ran out of keys; the screen was:\n" << [] {
      std::string all;
      for (int r = 1; r <= 25; ++r) all += Row(r) + "\n";
      return all;
    }();
    Records::CloseRecipeFiles();
    return -1;
  }
}

std::string Scenario::Row(int r) {
  std::string text = Screen::RowText(r);
  for (char& c : text) {
    if (c == '\0') c = ' ';
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string Scenario::Text(int r, int from, int to) {
  return Screen::RowText(r).substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to - from + 1));
}

std::string Scenario::MessageText() {
  std::string words;
  for (int r = 9; r <= 20; ++r) {
    for (char c : Row(r)) {
      const bool blank = c == ' ' || static_cast<unsigned char>(c) >= 0xB0;
      if (blank) {
        if (!words.empty() && words.back() != ' ') words += ' ';
      } else {
        words += c;
      }
    }
    if (!words.empty() && words.back() != ' ') words += ' ';
  }
  while (!words.empty() && words.back() == ' ') words.pop_back();
  return words;
}

int Scenario::CursorRow() { return Screen::Row(); }
int Scenario::CursorColumn() { return Screen::Column(); }

std::string Scenario::Printed() const { return dir.Read("printer.out"); }

int Scenario::Beeps() { return static_cast<int>(MemoryHost::Tones().size()); }

std::string Scenario::RowAtBeep(int beep, int r) {
  const auto& tones = MemoryHost::Tones();
  if (beep < 1 || beep > static_cast<int>(tones.size())) return "(no such beep)";
  std::string text;
  for (const Video::Cell& cell : tones[static_cast<std::size_t>(beep - 1)].screen.cells[static_cast<std::size_t>(r - 1)]) {
    text += cell.ch == '\0' ? ' ' : static_cast<char>(cell.ch);
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

namespace Fixture {

namespace {

std::vector<std::string> Sized(std::vector<std::string> items, std::size_t n) {
  items.resize(n);
  return items;
}

std::string ClassBytes(const std::vector<ClassEntry>& entries) {
  std::string bytes;
  for (const ClassEntry& e : entries) bytes += Fields::FitText(e.number, 4) + Fields::FitText(e.name, 10);
  return bytes;
}

}  // namespace

std::string RecipeBytes(const Recipe& r) {
  std::string bytes = Fields::FitText(r.name, 31) + Fields::FitText(r.classNumber, 4) +
                      Fields::FitText(r.subClassNumber, 4) + Fields::FitText(r.servings, 3);
  for (const std::string& line : Sized(r.instructions, 5)) bytes += Fields::FitText(line, 75);
  return bytes;
}

std::string IngredientBytes(const Recipe& r) {
  std::vector<std::string> ingredients = Sized(r.ingredients, 20);
  return Fields::PackList(Sized(r.quantities, 20), 120) + Fields::PackList(Sized(r.measures, 20), 120) +
         Fields::PackList({ingredients.begin(), ingredients.begin() + 10}, 180) +
         Fields::PackList({ingredients.begin() + 10, ingredients.end()}, 180);
}

std::string CountBytes(int recipes, int classes, int subClasses) {
  return Fields::FitText(Numbers::NumberToText(static_cast<float>(recipes)), 3) +
         Fields::FitText(Numbers::NumberToText(static_cast<float>(classes)), 3) +
         Fields::FitText(Numbers::NumberToText(static_cast<float>(subClasses)), 3) + std::string(3, '\0');
}

void Write(const TempDir& dir, const std::vector<ClassEntry>& classes, const std::vector<ClassEntry>& subClasses,
           const std::vector<Recipe>& recipes) {
  dir.Write("CLASS.DAT", ClassBytes(classes));
  dir.Write("SCLASS.DAT", ClassBytes(subClasses));
  std::string recipeBytes;
  std::string ingredientBytes;
  for (const Recipe& r : recipes) {
    recipeBytes += RecipeBytes(r);
    ingredientBytes += IngredientBytes(r);
  }
  dir.Write("RECIPE.DAT", recipeBytes);
  dir.Write("RECIP1.DAT", ingredientBytes);
  dir.Write("RECIPE.CNT", CountBytes(static_cast<int>(recipes.size()), static_cast<int>(classes.size()),
                                     static_cast<int>(subClasses.size())));
}

}  // namespace Fixture
