// Which colours a terminal can show mealwick's screen in, and the colour
// pair of each PC colour combination: 16 colours need 128 pairs, 8 colours
// (bright foregrounds in bold) 64; fewer, or NO_COLOR, is the monochrome
// screen. No pair number reaches the terminal's count.
#pragma once

namespace TermColour {

enum class Depth { None, Eight, Sixteen };

// NO_COLOR asks for no colours when it is set to anything but the empty
// string (value is getenv's answer, null when unset).
bool NoColourAsked(const char* value);

Depth Choose(bool hasColours, int colours, int pairs, bool noColour);

// How many colour pairs the depth needs (0 for none).
int PairsNeeded(Depth depth);

// The curses colour of a PC colour (PC 1 is blue, curses 1 is red); 8-15
// are the bright ones.
int CursesColour(int pc);

// The colour pair that shows PC foreground fg (0-15; at Depth::Eight the
// bright ones share the pair of their dark colour) on PC background bg
// (0-7), given how many pairs the terminal has. Pair 0 is fixed to the
// terminal's default colours, so it is left alone when there is a pair to
// spare; otherwise light grey on black uses it and black on black takes the
// place light grey on black would have had.
int Pair(int fg, int bg, Depth depth, int available);

}  // namespace TermColour
