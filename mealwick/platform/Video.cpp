#include "platform/Video.h"

namespace Video {

namespace {
State screen;
}

State& Buffer() { return screen; }

void Reset() { screen = State{}; }

void Put(int row, int column, std::uint8_t ch, std::uint8_t attr) {
  if (row < 0 || row >= Rows || column < 0 || column >= Columns) return;
  screen.cells[row][column] = Cell{ch, attr};
}

Cell Get(int row, int column) {
  if (row < 0 || row >= Rows || column < 0 || column >= Columns) return Cell{};
  return screen.cells[row][column];
}

}  // namespace Video

// Tests start each case from the program's first state.
#include "platform/Resets.h"
namespace {
const bool kReset = Resets::Register("Video", Resets::Level::Platform, Video::Reset);
}  // namespace
