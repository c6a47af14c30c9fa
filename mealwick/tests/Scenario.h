// Runs the program's own main routine (or one of its procedures) with the
// memory host in a fresh temporary directory: scripted keys, the screen at
// the points where the program waits, the files and the printer bytes.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "TempDir.h"

class Scenario {
 public:
  Scenario();
  ~Scenario();

  // Keys: each byte one key, '\n' or '\r' is Enter, '\b' Backspace, '\x1b' ESC.
  void Type(std::string_view keys);
  void Extended(int scan);
  void Quit();
  // Runs when the program next waits for a key, or on the screen the program
  // ended on when it waits no more.
  void Check(std::function<void()> check);

  // Runs the main routine; a script that runs out of keys, or that still
  // holds keys when the program ends, fails the test.
  // Returns the exit status (-1 when the keys ran out).
  int Run();
  // The same for any procedure of the program.
  int RunProcedure(const std::function<int()>& procedure);

  // Row r (1-25) of the screen, trailing blanks removed; blank cells of byte 0
  // read as blanks.
  static std::string Row(int r);
  // Columns from..to of row r as shown.
  static std::string Text(int r, int from, int to);
  // The words shown in the message box (rows 9 to 20), frames left out.
  static std::string MessageText();
  static int CursorRow();
  static int CursorColumn();

  // The bytes printed so far (the printer is a file in the directory).
  std::string Printed() const;
  // How many beeps sounded so far.
  static int Beeps();
  // Row r as the screen showed it while beep number beep (from 1) sounded.
  static std::string RowAtBeep(int beep, int r);

  TempDir dir;
};

// Record-file fixtures written straight into the directory.
namespace Fixture {

struct ClassEntry {
  std::string number;
  std::string name;
};

struct Recipe {
  std::string name;
  std::string classNumber;
  std::string subClassNumber;
  std::string servings;
  std::vector<std::string> instructions;
  std::vector<std::string> quantities;
  std::vector<std::string> measures;
  std::vector<std::string> ingredients;
};

// Writes CLASS.DAT, SCLASS.DAT, RECIPE.DAT, RECIP1.DAT and RECIPE.CNT.
void Write(const TempDir& dir, const std::vector<ClassEntry>& classes,
           const std::vector<ClassEntry>& subClasses, const std::vector<Recipe>& recipes);

std::string RecipeBytes(const Recipe& recipe);
std::string IngredientBytes(const Recipe& recipe);
std::string CountBytes(int recipes, int classes, int subClasses);

}  // namespace Fixture
