#include "Screen.h"

#include "Numbers.h"
#include "platform/Video.h"

namespace Screen {

namespace {

constexpr int LastScrollRow = 24;

std::uint8_t attr = NormalAttr;
// Set once a character was written in column 80: the next character goes to
// the next row, a line end only moves there.
bool pendingWrap = false;

void ScrollUp() {
  Video::State& v = Video::Buffer();
  for (int r = 0; r + 1 < LastScrollRow; ++r) v.cells[r] = v.cells[r + 1];
  for (auto& cell : v.cells[LastScrollRow - 1]) cell = Video::Cell{' ', NormalAttr};
}

}  // namespace

void Reset() {
  Video::Reset();
  attr = NormalAttr;
  pendingWrap = false;
}

void Clear() {
  Video::State& v = Video::Buffer();
  for (auto& row : v.cells) {
    for (auto& cell : row) cell = Video::Cell{' ', NormalAttr};
  }
  Locate(1, 1);
}

void Locate(int row, int column) {
  Video::State& v = Video::Buffer();
  v.cursorRow = row < 1 ? 0 : (row > Video::Rows ? Video::Rows - 1 : row - 1);
  v.cursorColumn = column < 1 ? 0 : (column > Video::Columns ? Video::Columns - 1 : column - 1);
  pendingWrap = false;
}

int Row() { return Video::Buffer().cursorRow + 1; }
int Column() { return Video::Buffer().cursorColumn + 1; }

void SetColour(Colour colour) {
  switch (colour) {
    case Colour::Normal: attr = NormalAttr; break;
    case Colour::Highlight: attr = HighlightAttr; break;
    case Colour::Reverse: attr = ReverseAttr; break;
  }
}

void Print(std::string_view text) {
  Video::State& v = Video::Buffer();
  for (char c : text) {
    if (pendingWrap) LineEnd();
    Video::Put(v.cursorRow, v.cursorColumn, static_cast<std::uint8_t>(c), attr);
    if (v.cursorColumn + 1 >= Video::Columns) {
      pendingWrap = true;
    } else {
      ++v.cursorColumn;
    }
  }
}

void LineEnd() {
  Video::State& v = Video::Buffer();
  pendingWrap = false;
  v.cursorColumn = 0;
  if (v.cursorRow + 1 >= LastScrollRow) {
    ScrollUp();
    v.cursorRow = LastScrollRow - 1;
  } else {
    ++v.cursorRow;
  }
}

void PrintAt(int row, int column, std::string_view text) {
  Locate(row, column);
  Print(text);
}

void PrintLine(std::string_view text) {
  Print(text);
  LineEnd();
}

void PrintNumber(float value) { Print(Numbers::NumberShown(value)); }

void CursorBlock() { Video::Buffer().shape = Video::CursorShape::Block; }

void Box(int top, int column, int inner, int innerRows) {
  Clear();
  PrintAt(top, column, std::string(1, Glyph::TopLeft) + std::string(inner, Glyph::Horizontal) + Glyph::TopRight);
  for (int r = 1; r <= innerRows; ++r) {
    PrintAt(top + r, column, std::string(1, Glyph::Vertical) + std::string(inner, ' ') + Glyph::Vertical);
  }
  PrintAt(top + innerRows + 1, column,
          std::string(1, Glyph::BottomLeft) + std::string(inner, Glyph::Horizontal) + Glyph::BottomRight);
  LineEnd();
}

void SmallBox() { Box(9, 18, 50, 1); }

void LargeBox() { Box(9, 8, 60, 2); }

std::string RowText(int row) {
  std::string text;
  for (int c = 0; c < Video::Columns; ++c) text += static_cast<char>(Video::Get(row - 1, c).ch);
  return text;
}

std::uint8_t CharAt(int row, int column) { return Video::Get(row - 1, column - 1).ch; }
std::uint8_t AttrAt(int row, int column) { return Video::Get(row - 1, column - 1).attr; }

}  // namespace Screen

// Tests start each case from the program's first state.
#include "platform/Resets.h"
namespace {
const bool kReset = Resets::Register("Screen", Resets::Level::Program, Screen::Reset);
}  // namespace
