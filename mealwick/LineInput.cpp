#include "LineInput.h"

#include "Numbers.h"
#include "Screen.h"
#include "platform/Keyboard.h"
#include "platform/Speaker.h"
#include "platform/Video.h"

namespace LineInput {

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// Where character i of the line being typed stands on the screen.
struct Place {
  int row;
  int column;
};

Place At(int startRow, int startColumn, std::size_t i) {
  const int linear = startColumn - 1 + static_cast<int>(i);
  return Place{startRow + linear / Video::Columns, linear % Video::Columns + 1};
}

}  // namespace

bool TextAnswer(std::string_view typed, std::string& answer) {
  std::string_view s = Trim(typed);
  if (!s.empty() && s.front() == '"') {
    std::size_t close = s.find('"', 1);
    if (close == std::string_view::npos) {
      answer = std::string(s.substr(1));
      return true;
    }
    answer = std::string(s.substr(1, close - 1));
    return Trim(s.substr(close + 1)).empty();
  }
  answer = std::string(s);
  return s.find(',') == std::string_view::npos;
}

bool ReadLine(std::string& line) {
  line.clear();
  int startRow = Screen::Row();
  const int startColumn = Screen::Column();
  std::size_t pos = 0;

  // Shows the line from character from on, erases the cell after its end and
  // puts the cursor at pos; scrolls when the line reaches below row 24.
  auto render = [&](std::size_t from) {
    while (At(startRow, startColumn, line.size()).row > 24) {
      Screen::Locate(24, 1);
      Screen::LineEnd();
      --startRow;
    }
    for (std::size_t i = from; i <= line.size(); ++i) {
      Place p = At(startRow, startColumn, i);
      Screen::Locate(p.row, p.column);
      Screen::Print(i < line.size() ? std::string_view(&line[i], 1) : std::string_view(" "));
    }
    Place p = At(startRow, startColumn, pos);
    Screen::Locate(p.row, p.column);
  };

  for (;;) {
    Keyboard::Key key = Keyboard::Read();
    if (Keyboard::IsCancel(key)) return false;
    if (key.ch == Keyboard::Enter) {
      std::size_t end = line.size();
      Place p = (end > 0 && (startColumn - 1 + end) % Video::Columns == 0)
                    ? At(startRow, startColumn, end - 1)
                    : At(startRow, startColumn, end);
      Screen::Locate(p.row, p.column);
      Screen::LineEnd();
      return true;
    }
    if (key.ch == Keyboard::Backspace) {
      if (pos > 0) {
        line.erase(--pos, 1);
        render(pos);
      }
    } else if (key.ch == 0 && key.scan == Keyboard::ScanDelete) {
      if (pos < line.size()) {
        line.erase(pos, 1);
        render(pos);
      }
    } else if (key.ch == 0 && key.scan == Keyboard::ScanLeft) {
      if (pos > 0) --pos;
      render(line.size() + 1);
    } else if (key.ch == 0 && key.scan == Keyboard::ScanRight) {
      if (pos < line.size()) ++pos;
      render(line.size() + 1);
    } else if (key.ch == 0 && key.scan == Keyboard::ScanHome) {
      pos = 0;
      render(line.size() + 1);
    } else if (key.ch == 0 && key.scan == Keyboard::ScanEnd) {
      pos = line.size();
      render(line.size() + 1);
    } else if (key.ch >= 32) {
      if (line.size() >= MaxLength) {
        Speaker::Beep();
      } else {
        line.insert(pos, 1, static_cast<char>(key.ch));
        ++pos;
        render(pos - 1);
      }
    }
    // Keys without a character (and control characters) are ignored.
  }
}

bool AskLine(int row, int column, std::string_view prompt, Kind kind, Answer& answer) {
  const std::string shown = std::string(prompt) + (kind == Kind::Pause ? "" : "? ");
  Screen::PrintAt(row, column, shown);
  for (;;) {
    std::string typed;
    if (!ReadLine(typed)) return false;
    bool fits = true;
    switch (kind) {
      case Kind::Pause:
        answer.text = typed;
        break;
      case Kind::Text:
        fits = TextAnswer(typed, answer.text);
        break;
      case Kind::Number:
        fits = Numbers::ReadNumberAnswer(typed, answer.number);
        answer.text = typed;
        break;
    }
    if (fits) return true;
    Screen::PrintLine("?Redo from start");
    Screen::Print(shown);
  }
}

bool AskText(int row, int column, std::string_view prompt, std::string& text) {
  Answer answer;
  if (!AskLine(row, column, prompt, Kind::Text, answer)) return false;
  text = answer.text;
  return true;
}

bool AskNumber(int row, int column, std::string_view prompt, float& number) {
  Answer answer;
  if (!AskLine(row, column, prompt, Kind::Number, answer)) return false;
  number = answer.number;
  return true;
}

bool AskPause(int row, int column, std::string_view prompt) {
  Answer answer;
  return AskLine(row, column, prompt, Kind::Pause, answer);
}

}  // namespace LineInput
