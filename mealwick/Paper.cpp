#include "Paper.h"

#include <string>

#include "Numbers.h"
#include "platform/Printer.h"

namespace Paper {

namespace {
int column = 1;
}

bool Text(std::string_view text) {
  for (char c : text) {
    const bool noColumn = column == 1 && (c == '\f' || c == '\n');
    if (!noColumn) ++column;
  }
  return Printer::Write(text);
}

bool Number(float value) { return Text(Numbers::NumberShown(value)); }

bool ToColumn(int target) {
  if (column > target && !LineEnd()) return false;
  if (column >= target) return true;
  return Text(std::string(static_cast<std::size_t>(target - column), ' '));
}

bool LineEnd() {
  column = 1;
  return Printer::Write("\r\n");
}

bool Line(std::string_view text) { return Text(text) && LineEnd(); }

int Column() { return column; }

bool EndJob() {
  column = 1;
  return Printer::EndJob();
}

void Reset() {
  column = 1;
  Printer::Reset();
}

}  // namespace Paper

// Tests start each case from the program's first state.
#include "platform/Resets.h"
namespace {
const bool kReset = Resets::Register("Paper", Resets::Level::Program, Paper::Reset);
}  // namespace
