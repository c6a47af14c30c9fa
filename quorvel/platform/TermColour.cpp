/*
 * Turns PC attribute bytes into curses colours and attributes, and numbers the colour pairs that
 * show them. Choose settles the depth from what the terminal offers; Map and Pair then need that
 * same depth, since colour range and pair layout both follow from it. Nothing is kept between
 * calls.
 */
#include "platform/TermColour.h"

namespace TermColour {
namespace {

// PC order: black, blue, green, cyan, red, magenta, brown, light grey.
// Curses order: black, red, green, yellow, blue, magenta, cyan, white.
constexpr int kPcToCurses[8] = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

int CursesColour(int pc) {
    pc &= 15;
    // Swaps the red and blue bits and keeps the bright one: PC 9 gives 4 + 8 = 12.
    return kPcToCurses[pc & 7] + (pc & 8);
}

Style Map(std::uint8_t attr, Depth depth) {
    const int fg = attr & 0x0F;
    const int bg = (attr >> 4) & 0x07;
    Style style;
    style.blink = (attr & 0x80) != 0;
    switch (depth) {
        case Depth::Sixteen:
            style.fg = CursesColour(fg);
            style.bg = CursesColour(bg);
            break;
        case Depth::Eight:
            style.fg = CursesColour(fg & 7);
            style.bg = CursesColour(bg);
            style.bold = (fg & 8) != 0;
            break;
        case Depth::None:
            // The monochrome adapter: foreground 1 underlines, bit 3 is
            // bright, a light background reverses, equal colours hide.
            style.bold = (fg & 8) != 0;
            // The bright bit is left out of the comparison, so 0x08 hides as well; 0x77 hides as a
            // reversed blank.
            if ((fg & 7) == bg) {
                style.hidden = true;
                style.reverse = bg != 0;
            } else if (bg != 0) {
                style.reverse = true;
            } else {
                style.underline = (fg & 7) == 1;
            }
            break;
    }
    return style;
}

bool NoColourAsked(const char* value) { return value != nullptr && value[0] != '\0'; }

Depth Choose(bool hasColours, int colours, int pairs, bool noColour) {
    if (noColour || !hasColours) return Depth::None;
    if (colours >= 16 && pairs >= PairsNeeded(Depth::Sixteen)) return Depth::Sixteen;
    if (colours >= 8 && pairs >= PairsNeeded(Depth::Eight)) return Depth::Eight;
    return Depth::None;
}

int Pair(int fg, int bg, Depth depth, int available) {
    const int colours = depth == Depth::Sixteen ? 16 : 8;
    const int pair = bg * colours + fg;
    // Skipping pair 0 takes one pair more than the layout: at eight colours 7 on 0 is pair 8 with
    // 65 available, pair 0 with 64.
    if (available > PairsNeeded(depth)) return pair + 1;
    if (pair == 7) return 0;
    if (pair == 0) return 7;
    return pair;
}

int PairsNeeded(Depth depth) {
    switch (depth) {
        case Depth::Sixteen: return 128;
        case Depth::Eight: return 64;
        case Depth::None: return 0;
    }
    return 0;
}

}  // namespace TermColour
