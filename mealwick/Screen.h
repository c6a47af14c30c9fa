// The recipe program's view of the text screen: rows 1 to 25 and columns 1
// to 80, text written at the cursor in one of three colours, line ends that
// scroll rows 1 to 24, and the two boxes the prompts are shown in.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Screen {

enum class Colour { Normal, Highlight, Reverse };

constexpr std::uint8_t NormalAttr = 0x07;     // light grey on black
constexpr std::uint8_t HighlightAttr = 0x0F;  // bright white on black
constexpr std::uint8_t ReverseAttr = 0x70;    // black on light grey

// Box-drawing characters of code page 437.
namespace Glyph {
constexpr char TopLeft = '\xDA', Horizontal = '\xC4', TopRight = '\xBF', Vertical = '\xB3',
               BottomLeft = '\xC0', BottomRight = '\xD9';
constexpr char DoubleTopLeft = '\xC9', DoubleHorizontal = '\xCD', DoubleTopRight = '\xBB',
               DoubleVertical = '\xBA', DoubleLeftTee = '\xCC', DoubleRightTee = '\xB9',
               DoubleBottomLeft = '\xC8', DoubleBottomRight = '\xBC';
constexpr char LowerHalfBlock = '\xDC';
}  // namespace Glyph

// Blank screen, normal colours, cursor at row 1, column 1.
void Reset();

// Clears the whole screen to blanks in normal colours; cursor to row 1, column 1.
void Clear();

void Locate(int row, int column);
int Row();
int Column();

void SetColour(Colour colour);

// Writes code page 437 text at the cursor and moves it right; past column 80
// the text goes on at column 1 of the next row.
void Print(std::string_view text);

// Cursor to column 1 of the next row; on row 24, rows 1 to 24 scroll up.
void LineEnd();

void PrintAt(int row, int column, std::string_view text);
void PrintLine(std::string_view text);

// A number shown by itself: its stored form and one blank (' 7 ').
void PrintNumber(float value);

// The cursor as a full block (from the first main menu on).
void CursorBlock();

// A single-line frame on a cleared screen, its top left corner at row top,
// column column, with inner blank columns and innerRows blank rows inside.
void Box(int top, int column, int inner, int innerRows);

// A single-line frame of 52 columns on rows 9 to 11 from column 18, on a
// cleared screen; its message goes at row 10, column 20.
void SmallBox();

// A single-line frame of 62 columns on rows 9 to 12 from column 8, on a
// cleared screen; its prompts go at rows 10 and 11, column 10.
void LargeBox();

// What the screen shows: the 80 characters of a row, one character, one
// attribute (rows and columns from 1).
std::string RowText(int row);
std::uint8_t CharAt(int row, int column);
std::uint8_t AttrAt(int row, int column);

}  // namespace Screen
