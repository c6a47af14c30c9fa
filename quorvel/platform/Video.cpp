/*
 * Keeps one text screen and its cursor in a single static state that the functions here read and
 * change in place. Writes and cursor moves are checked against the screen edges first, and one
 * that is dropped leaves the generation alone. An accepted one raises it even when the value
 * stored is the same as before, so the number tells that something was set, not that it differs.
 */
#include "platform/Video.h"

#include <array>

namespace Video {
namespace {

struct State {
    std::array<Cell, kCells> cells{};
    int column = 0;
    int row = 0;
    CursorShape shape = CursorShape::Underline;
    std::uint64_t generation = 0;
};

State state;

bool OnScreen(int column, int row) {
    return column >= 0 && column < kColumns && row >= 0 && row < kRows;
}

}  // namespace

Cell At(int column, int row) {
    if (!OnScreen(column, row)) return Cell{};
    // Cells lie row after row, so column 5 of row 2 is index 2 * 80 + 5 = 165.
    return state.cells[row * kColumns + column];
}

void Put(int column, int row, std::uint8_t ch, std::uint8_t attr) {
    if (!OnScreen(column, row)) return;
    state.cells[row * kColumns + column] = Cell{ch, attr};
    ++state.generation;
}

void PutChar(int column, int row, std::uint8_t ch) {
    if (!OnScreen(column, row)) return;
    state.cells[row * kColumns + column].ch = ch;
    ++state.generation;
}

void PutAttr(int column, int row, std::uint8_t attr) {
    if (!OnScreen(column, row)) return;
    state.cells[row * kColumns + column].attr = attr;
    ++state.generation;
}

void Fill(std::uint8_t ch, std::uint8_t attr) {
    state.cells.fill(Cell{ch, attr});
    ++state.generation;
}

void MoveCursor(int column, int row) {
    if (!OnScreen(column, row)) return;
    state.column = column;
    state.row = row;
    ++state.generation;
}

int CursorColumn() { return state.column; }
int CursorRow() { return state.row; }

void SetCursorShape(CursorShape shape) {
    state.shape = shape;
    ++state.generation;
}

CursorShape GetCursorShape() { return state.shape; }

const Cell* Buffer() { return state.cells.data(); }

std::uint64_t Generation() { return state.generation; }

void Reset() {
    // The count goes on across a reset instead of returning to 0; otherwise a reader holding an
    // old number could meet it again and miss the blanked screen.
    const std::uint64_t generation = state.generation + 1;
    state = State{};
    state.generation = generation;
}

}  // namespace Video

// Tests start each case from the program's first state.
#include "platform/Resets.h"
namespace {
const bool kReset = Resets::Register("Video", Resets::Level::Platform, Video::Reset);
}  // namespace
