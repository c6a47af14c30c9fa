// The 80 x 25 text screen as the program sees it: a buffer of cells, each a
// code page 437 character and a PC attribute byte (foreground in the low
// nibble, background in bits 4-6), plus the cursor. The host (terminal or
// memory) shows this buffer whenever the program waits for a key.
#pragma once

#include <array>
#include <cstdint>

namespace Video {

constexpr int Columns = 80;
constexpr int Rows = 25;

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
};

enum class CursorShape { Underline, Block, Hidden };

struct State {
  std::array<std::array<Cell, Columns>, Rows> cells;
  int cursorRow = 0;  // 0-based
  int cursorColumn = 0;
  CursorShape shape = CursorShape::Underline;
};

// The one screen of the program.
State& Buffer();

// Blank screen in light grey on black, cursor home, underline cursor.
void Reset();

// Bounds-checked cell access (0-based); writes outside the screen are dropped.
void Put(int row, int column, std::uint8_t ch, std::uint8_t attr);
Cell Get(int row, int column);

}  // namespace Video
