#include "FormField.h"

#include "Screen.h"
#include "platform/Keyboard.h"
#include "platform/Speaker.h"

namespace FormField {

bool ReadFormField(int width, std::string& value, char refused) {
  value.clear();
  for (;;) {
    Keyboard::Key key = Keyboard::Read();
    if (Keyboard::IsCancel(key)) return false;
    if (key.ch == Keyboard::Backspace) {
      if (!value.empty()) {
        const int row = Screen::Row();
        const int column = Screen::Column() - 1;
        Screen::PrintAt(row, column, " ");
        Screen::Locate(row, column);
        value.pop_back();
      }
      continue;
    }
    if (key.ch == Keyboard::Enter) return true;
    if (key.ch < 32) continue;  // no character, or a control character
    const char c = static_cast<char>(key.ch);
    if (refused != 0 && c == refused) {
      Speaker::Beep();
      continue;
    }
    Screen::Print(std::string_view(&c, 1));
    value += c;
    if (static_cast<int>(value.size()) >= width) return true;
  }
}

}  // namespace FormField
