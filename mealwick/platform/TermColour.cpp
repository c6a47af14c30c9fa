/*
 * Picks a colour depth from what the terminal reports and numbers curses pairs for PC colours by
 * plain arithmetic, keeping no state; a depth is granted when the terminal has pairs enough for
 * it.
 */
#include "platform/TermColour.h"

namespace TermColour {

bool NoColourAsked(const char* value) { return value != nullptr && value[0] != '\0'; }

Depth Choose(bool hasColours, int colours, int pairs, bool noColour) {
  if (noColour || !hasColours) return Depth::None;
  if (colours >= 16 && pairs >= PairsNeeded(Depth::Sixteen)) return Depth::Sixteen;
  if (colours >= 8 && pairs >= PairsNeeded(Depth::Eight)) return Depth::Eight;
  return Depth::None;
}

int PairsNeeded(Depth depth) {
  switch (depth) {
    case Depth::Sixteen: return 128;
    case Depth::Eight: return 64;
    case Depth::None: return 0;
  }
  return 0;
}

int CursesColour(int pc) {
  // curses: black red green yellow blue magenta cyan white
  static constexpr int kCurses[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kCurses[pc & 7] + (pc & 8);
}

int Pair(int fg, int bg, Depth depth, int available) {
  const int colours = depth == Depth::Sixteen ? 16 : 8;
  const int pair = (bg & 7) * colours + (fg & (colours - 1));
  // With a pair to spare the number moves up by one: fg 15 on bg 1 at Sixteen is 1 * 16 + 15 = 31,
  // so 32.
  if (available > PairsNeeded(depth)) return pair + 1;
  if (pair == 7) return 0;  // light grey on black
  if (pair == 0) return 7;  // black on black
  return pair;
}

}  // namespace TermColour
