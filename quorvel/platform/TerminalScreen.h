// Shows the cell screen on the current curses screen: code page 437 glyphs
// (wide characters in a UTF-8 locale, the line-drawing set and ASCII
// stand-ins otherwise), PC colours at the depth the terminal has, the cursor
// and its shape. Only cells that changed since the last showing are handed
// to curses, and curses sends only what differs on the terminal.
#pragma once

#include <string>

#include "platform/TermColour.h"

namespace TerminalScreen {

// Prepares drawing on the current curses screen, which writes to outFd.
// Call once after newterm (and set_term).
void Setup(int outFd, bool utf8);

TermColour::Depth Depth();

// True when the terminal has room for 80 x 25 cells.
bool Fits();

// Copies what changed to the terminal (or shows a notice while the
// terminal is too small) and sends it. Nothing happens when nothing changed.
void Show();

// Everything is drawn again at the next Show (after a resize).
void Invalidate();

// The bytes that give the terminal back in an emergency: normal attributes
// and colours, the cursor visible in its own shape, the normal screen.
std::string RestoreBytes();

// Gives the cursor back its normal visibility and the terminal's own shape.
// Call before endwin.
void Finish();

}  // namespace TerminalScreen
