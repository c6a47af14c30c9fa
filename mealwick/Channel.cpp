#include "Channel.h"

#include <string>

#include "LineInput.h"
#include "Paper.h"
#include "Prompt.h"
#include "Screen.h"
#include "platform/Keyboard.h"

namespace Channel {

namespace {

constexpr int ZoneWidth = 14;
constexpr int LastColumn = 80;
constexpr int LastRow = 24;  // the last row a line end reaches

Target target = Target::Screen;

// The start of the next zone after column: 15, 29, 43, ...
int NextZone(int column) { return ((column - 1) / ZoneWidth + 1) * ZoneWidth + 1; }

}  // namespace

void ShowPrinting() {
  Screen::SmallBox();
  Screen::PrintAt(10, 20, "Printing List");
  Screen::LineEnd();
}

bool Ask(Question question) {
  Screen::SmallBox();
  if (question == Question::Classes) {
    const Prompt::Line prompt{10, 20, "To (S)creen or (P)rinter - "};
    Screen::PrintAt(prompt.row, prompt.column, prompt.text);
    const int key = Prompt::ChooseKey("SsPp", prompt);
    if (key == 0) return false;
    Select(key == 'P' || key == 'p' ? Target::Printer : Target::Screen);
  } else {
    Screen::PrintAt(10, 20, "To (S)creen or (P)rinter -");
    Screen::LineEnd();
    if (question == Question::Detail) {
      const Keyboard::Key key = Keyboard::Read();
      if (Keyboard::IsCancel(key)) return false;
      Select(key.ch == 'P' || key.ch == 'p' ? Target::Printer : Target::Screen);
      return true;
    }
    // After a wrong key the cursor goes back below the question.
    const int key = Prompt::ChooseKey("SsPp", Prompt::Line{Screen::Row(), Screen::Column(), ""});
    if (key == 0) return false;
    Select(key == 'P' || key == 'p' ? Target::Printer : Target::Screen);
  }
  if (target == Target::Printer) ShowPrinting();
  return true;
}

void Select(Target chosen) { target = chosen; }

Target Selected() { return target; }

bool Text(std::string_view text) {
  if (target == Target::Printer) return Paper::Text(text);
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\f' && c != '\n') continue;
    Screen::Print(text.substr(start, i - start));
    if (c == '\f') {
      Screen::Clear();
    } else {
      Screen::LineEnd();
    }
    start = i + 1;
  }
  Screen::Print(text.substr(start));
  return true;
}

bool LineEnd() {
  if (target == Target::Printer) return Paper::LineEnd();
  Screen::LineEnd();
  return true;
}

bool Line(std::string_view text) { return Text(text) && LineEnd(); }

bool Pause(int row, std::string_view prompt) {
  // After a line end the cursor stands on the first row not yet written.
  int below = Screen::Column() == 1 ? Screen::Row() : Screen::Row() + 1;
  if (below > LastRow) below = LastRow;
  return LineInput::AskPause(below > row ? below : row, 1, prompt);
}

int Column() { return target == Target::Printer ? Paper::Column() : Screen::Column(); }

bool CommaZone() {
  const int column = Column();
  const int next = NextZone(column);
  if (next > LastColumn) return LineEnd();
  return Text(std::string(static_cast<std::size_t>(next - column), ' '));
}

void Reset() { target = Target::Screen; }

}  // namespace Channel

// Tests start each case from the program's first state.
#include "platform/Resets.h"
namespace {
const bool kReset = Resets::Register("Channel", Resets::Level::Program, Channel::Reset);
}  // namespace
