// How a PC attribute byte (foreground 0-15, background 0-7, blink bit) is
// shown on a terminal with 16 colours, with 8 colours (bright foregrounds in
// bold) or with none (the monochrome adapter: normal, bright, underline,
// reverse, invisible).
#pragma once

#include <cstdint>

namespace TermColour {

enum class Depth { None, Eight, Sixteen };

struct Style {
    int fg = 7;  // curses colour numbers; unused at Depth::None
    int bg = 0;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
    bool underline = false;
    bool hidden = false;  // draw a blank whatever the character
};

// The curses colour of a PC colour: PC 1 is blue (curses 4), PC 4 red
// (curses 1); 8-15 are the bright ones (curses 8-15).
int CursesColour(int pc);

Style Map(std::uint8_t attr, Depth depth);

// NO_COLOR asks for no colours when it is set to anything but the empty
// string (value is getenv's answer, null when unset).
bool NoColourAsked(const char* value);

// What a terminal can show: 16 colours need 128 pairs, 8 colours 64; no
// colours at all when NO_COLOR asks for that.
Depth Choose(bool hasColours, int colours, int pairs, bool noColour);

// The colour pair that shows fg on bg (curses colours, fg below 16 or 8 as
// the depth allows, bg below 8), given how many pairs the terminal has. Pair
// 0 is fixed to the terminal's default colours, so it is left alone when the
// terminal has a pair to spare; otherwise 7 on 0 uses it (the default is
// light grey on black on such terminals, the Linux console) and 0 on 0 takes
// the place of 7 on 0.
int Pair(int fg, int bg, Depth depth, int available);

// How many colour pairs the depth needs (0 for none).
int PairsNeeded(Depth depth);

}  // namespace TermColour
