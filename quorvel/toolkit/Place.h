// The cursor and the rectangles of the 80 x 25 cell screen, and the kind of
// display adapter the program runs on. Positions are (column, row) from the
// top left, columns 0-79 and rows 0-24.
#pragma once

#include <cstdint>

namespace Place {

constexpr int kColumns = 80;
constexpr int kRows = 25;

struct Position {
    int column = 0;
    int row = 0;
};

// Start-up: detects the adapter (colour or monochrome) from the host.
void Init();

// True for a colour adapter, false for the monochrome adapter (as detected
// by Init; colour before it).
bool ColourAdapter();

Position GetCursor();

// Moves the cursor. Ignored for a column above 79 or a row above 24, and also
// for exactly (79, 24): the cursor then stays where it was.
void SetCursor(int column, int row);

// The visible cursor is an underline; hidden means off.
void HideCursor();
void ShowCursor();

// All 2000 cells become blanks with attribute 0x07; the cursor goes to (1, 1).
void ClearScreen();

// Blanks the characters of a rectangle, keeping the attributes.
void ClearRect(int column, int row, int width, int height);

// Sets the attributes of a rectangle, keeping the characters.
void PaintRect(std::uint8_t attr, int column, int row, int width, int height);

// Moves the cursor to any cell of the screen, without the rules of
// SetCursor; for the toolkit's own writing, which must be able to put the
// cursor back exactly where it was.
void PutCursor(int column, int row);

// Back to the state before Init (for tests).
void Reset();

}  // namespace Place
