#include "Prompt.h"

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
  }
}

bool WaitAnyKey(bool escapable) {
  Keyboard::Key key = Keyboard::Read();
  if (key.scan == Host::ScanQuit) return false;
  return !(escapable && key.ch == Keyboard::Escape);
}

void ShowMessage(std::string_view message) {
  constexpr std::size_t width = 58;
  Screen::SetColour(Screen::Colour::Normal);
  Screen::LargeBox();
  std::string_view rest = message;
  for (int row = 10; row <= 11 && !rest.empty(); ++row) {
    std::size_t take = rest.size();
    if (take > width) {
      take = rest.rfind(' ', width);
      if (take == std::string_view::npos || take == 0) take = width;
    }
    Screen::PrintAt(row, 10, rest.substr(0, take));
    rest = rest.substr(take);
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  }
  Screen::PrintAt(14, 10, "Hit any Key to continue ");
  Speaker::Beep();
  WaitAnyKey();
}

}  // namespace Prompt
