#include "Form.h"

#include "Fields.h"
#include "FormField.h"
#include "Numbers.h"
#include "Records.h"
#include "Screen.h"
#include "platform/Speaker.h"

namespace Form {

namespace {

const char* const ingredientRow = "]      [ ]      [ ]                  [  ]      [ ]      [ ]                  [";

bool Field(int row, int column, int width, std::string& value) {
  Screen::Locate(row, column);
  return FormField::ReadFormField(width, value);
}

// A quantity, measure or ingredient: the file keeps each of the three lists
// with '~' after every item, so a '~' typed here would split the item in two
// and move the later ones up a line. It is refused as a wrong key.
bool ListField(int row, int column, int width, std::string& value) {
  Screen::Locate(row, column);
  return FormField::ReadFormField(width, value, Fields::ListSeparator);
}

// The class (or sub-class) number: asked again until it names a class on
// file whose name begins with a letter ('A' to 'z'); in Change mode an empty
// entry keeps the stored class.
bool ClassField(Records::ClassKind kind, Mode mode, float& value) {
  const bool isClass = kind == Records::ClassKind::Class;
  const int column = isClass ? 9 : 39;
  const int nameColumn = isClass ? 15 : 45;
  for (;;) {
    std::string typed;
    if (!Field(3, column, 3, typed)) return false;
    value = Numbers::NumberFromText(typed);
    if (mode == Mode::Change && typed.empty()) return true;
    Records::ClassRecord record{};
    if (Records::FindClass(kind, value, record)) {
      Screen::PrintAt(3, nameColumn, Fields::Text(record.name));
      const auto first = static_cast<unsigned char>(record.name[0]);
      if (first >= 'A' && first <= 'z') return true;
    }
    Screen::PrintAt(3, nameColumn, "*INVALID*");
    Speaker::Beep();
  }
}

}  // namespace

LinePlace IngredientLine(int k) {
  if (k <= 10) return LinePlace{k + 5, 2, 11, 20};
  return LinePlace{k - 5, 42, 51, 60};
}

int InstructionRow(int j) { return j + 16; }

void DrawRecipeForm() {
  Screen::SetColour(Screen::Colour::Normal);
  Screen::Clear();
  Screen::PrintAt(2, 1, " Name: ]                               [                        Number ]   [");
  Screen::PrintAt(3, 1, " Class:]   [ ]          [ Sub-Class: ]   [ ]          [ # of Services: ]   [");
  Screen::PrintAt(4, 1, " - - - - - - - - - - - - - - < Ingredients > - - - - - - - - - - - - - - - -");
  Screen::PrintAt(5, 1, "  Qty      Meas        Ingredient         Qty      Meas        Ingredient");
  for (int row = 6; row <= 15; ++row) Screen::PrintAt(row, 1, ingredientRow);
  Screen::PrintAt(16, 1, " - - - - - - - - - - - - - - < Instructions > - - - - - - - - - - - - - - -");
  for (int row = 17; row <= 21; ++row) Screen::PrintAt(row, 1, "]" + std::string(75, ' ') + "[");
  Screen::LineEnd();
}

Result RunRecipeForm(Mode mode, EntryBuffers& entries) {
  entries = EntryBuffers{};
  Screen::SetColour(Screen::Colour::Highlight);
  Screen::CursorBlock();
  auto abandon = [] {
    Screen::SetColour(Screen::Colour::Normal);
    return Result::Abandoned;
  };

  if (!Field(2, 9, 31, entries.name)) return abandon();
  if (mode == Mode::New && entries.name.empty()) {
    Screen::Clear();
    Screen::SetColour(Screen::Colour::Normal);
    return Result::NoMore;
  }
  if (mode == Mode::New) {
    Screen::PrintAt(2, 73, Numbers::NumberShown(Records::Counts().recipes + 1));
  }
  if (!ClassField(Records::ClassKind::Class, mode, entries.classValue)) return abandon();
  if (!ClassField(Records::ClassKind::SubClass, mode, entries.subClassValue)) return abandon();

  std::string servings;
  if (!Field(3, 73, 3, servings)) return abandon();
  entries.servings = Numbers::NumberFromText(servings);

  for (int k = 1; k <= 20; ++k) {
    const LinePlace place = IngredientLine(k);
    std::string& quantity = entries.quantities[k - 1];
    if (!ListField(place.row, place.quantityColumn, 6, quantity)) return abandon();
    if (mode == Mode::Change && quantity == "/") {
      quantity.clear();
      break;
    }
    if (mode == Mode::New && quantity.empty()) break;
    if (!ListField(place.row, place.measureColumn, 6, entries.measures[k - 1])) return abandon();
    if (!ListField(place.row, place.ingredientColumn, 18, entries.ingredients[k - 1])) return abandon();
  }

  for (int j = 1; j <= 5; ++j) {
    std::string& line = entries.instructions[j - 1];
    if (!Field(InstructionRow(j), 2, 75, line)) return abandon();
    if (mode == Mode::Change && line == "/") {
      line.clear();
      break;
    }
    if (mode == Mode::New && line.empty()) break;
  }

  Screen::SetColour(Screen::Colour::Normal);
  return Result::Filled;
}

}  // namespace Form
