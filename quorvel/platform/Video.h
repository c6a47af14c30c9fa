// The PC text screen: an 80 x 25 buffer of (code page 437 character,
// attribute) cells with a cursor. Program code writes here as it would write
// into the video buffer; the host shows the buffer when the program waits.
#pragma once

#include <cstdint>

namespace Video {

constexpr int kColumns = 80;
constexpr int kRows = 25;
constexpr int kCells = kColumns * kRows;

struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t attr = 0x07;
};

enum class CursorShape : std::uint8_t { Hidden, Underline, Block };

// A cell outside the screen reads as a blank with attribute 0x07; writes
// outside the screen are dropped.
Cell At(int column, int row);
void Put(int column, int row, std::uint8_t ch, std::uint8_t attr);
void PutChar(int column, int row, std::uint8_t ch);
void PutAttr(int column, int row, std::uint8_t attr);
// Every cell of the screen set to the one character and attribute.
void Fill(std::uint8_t ch, std::uint8_t attr);

// The hardware cursor: no rules beyond staying on the screen.
void MoveCursor(int column, int row);
int CursorColumn();
int CursorRow();
void SetCursorShape(CursorShape shape);
CursorShape GetCursorShape();

// All 2000 cells, row by row, for the hosts.
const Cell* Buffer();

// Counts every change of cells or cursor; a host redraws only when it moved.
std::uint64_t Generation();

// Blank cells with attribute 0x07, cursor at (0, 0), underline shape.
void Reset();

}  // namespace Video
