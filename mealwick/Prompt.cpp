#include "Prompt.h"

#include <vector>

#include "Screen.h"
#include "platform/Keyboard.h"
#include "platform/Speaker.h"

namespace Prompt {

int ChooseKey(std::string_view allowed, const Line& prompt, bool escapable) {
  for (;;) {
    Keyboard::Key key = Keyboard::Read();
    if (key.scan == Host::ScanQuit) return 0;
    if (escapable && key.ch == Keyboard::Escape) return 0;
    if (key.ch != 0 && allowed.find(static_cast<char>(key.ch)) != std::string_view::npos) return key.ch;
    Speaker::Beep();
    Screen::SetColour(Screen::Colour::Normal);
    Screen::PrintAt(prompt.row, prompt.column, prompt.text);
    if (prompt.lineEnd) Screen::LineEnd();
  }
}

bool WaitAnyKey(bool escapable) {
  Keyboard::Key key = Keyboard::Read();
  if (key.scan == Host::ScanQuit) return false;
  return !(escapable && key.ch == Keyboard::Escape);
}

void ShowMessage(std::string_view message) {
  constexpr std::size_t width = 58;
  constexpr std::size_t mostLines = 8;
  std::vector<std::string> lines;
  std::string_view rest = message;
  while (!rest.empty() && lines.size() < mostLines) {
    std::size_t take = rest.size();
    if (take > width) {
      take = rest.rfind(' ', width);
      if (take == std::string_view::npos || take == 0) take = width;
    }
    lines.emplace_back(rest.substr(0, take));
    rest = rest.substr(take);
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  }
  if (lines.size() < 2) lines.resize(2);
  // The large box, grown downwards when the message needs more than two rows.
  Screen::SetColour(Screen::Colour::Normal);
  const int rows = static_cast<int>(lines.size());
  Screen::Box(9, 8, 60, rows);
  for (int i = 0; i < rows; ++i) Screen::PrintAt(10 + i, 10, lines[static_cast<std::size_t>(i)]);
  Screen::PrintAt(12 + rows, 10, "Hit any Key to continue ");
  Speaker::Beep();
  WaitAnyKey();
}

}  // namespace Prompt
