#include "toolkit/Place.h"

#include "platform/Host.h"
#include "platform/Video.h"

namespace Place {

namespace {

struct State {
    bool colourAdapter = true;
};

State state;

// Cuts a rectangle to the screen; false when nothing of it is left.
bool Clip(int column, int row, int& width, int& height) {
    if (width <= 0 || height <= 0) return false;
    if (column < 0 || row < 0 || column >= kColumns || row >= kRows) return false;
    if (width > kColumns - column) width = kColumns - column;
    if (height > kRows - row) height = kRows - row;
    return true;
}

}  // namespace

void Init() { state.colourAdapter = Host::HasColour(); }

bool ColourAdapter() { return state.colourAdapter; }

Position GetCursor() { return Position{Video::CursorColumn(), Video::CursorRow()}; }

void SetCursor(int column, int row) {
    if (column < 0 || row < 0 || column > kColumns - 1 || row > kRows - 1) return;
    if (column == kColumns - 1 && row == kRows - 1) return;
    Video::MoveCursor(column, row);
}

void PutCursor(int column, int row) { Video::MoveCursor(column, row); }

void HideCursor() { Video::SetCursorShape(Video::CursorShape::Hidden); }

void ShowCursor() { Video::SetCursorShape(Video::CursorShape::Underline); }

void ClearScreen() {
    Video::Fill(' ', 0x07);
    SetCursor(1, 1);
}

void ClearRect(int column, int row, int width, int height) {
    if (!Clip(column, row, width, height)) return;
    for (int r = row; r < row + height; ++r)
        for (int c = column; c < column + width; ++c) Video::PutChar(c, r, ' ');
}

void PaintRect(std::uint8_t attr, int column, int row, int width, int height) {
    if (!Clip(column, row, width, height)) return;
    for (int r = row; r < row + height; ++r)
        for (int c = column; c < column + width; ++c) Video::PutAttr(c, r, attr);
}

void Reset() { state = State{}; }

}  // namespace Place

// Tests start each case from the program's first state.
#include "platform/Resets.h"
namespace {
const bool kReset = Resets::Register("Place", Resets::Level::Toolkit, Place::Reset);
}  // namespace
