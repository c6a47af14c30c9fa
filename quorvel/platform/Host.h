// What a host supplies to the platform layer: a place to show the screen,
// input, a clock and a tone generator. The terminal host (ncurses) serves the
// program, the memory host serves the tests; the choice is made at link time.
#pragma once

#include <cstdint>

#include "platform/Keyboard.h"

namespace Host {

// Takes over the terminal (or prepares the memory host). False when there is
// no terminal to take over.
bool Start();

// Why the last Start failed.
enum class StartFailure {
    None,
    NoTerminal,       // standard input or output is not a terminal
    UnknownType,      // the terminal type (TERM) is not known to the system
    NotFullScreen,    // the terminal cannot place the cursor (TERM=dumb)
};
StartFailure WhyNotStarted();

// Gives the terminal back as it was; safe to call more than once.
void Stop();

// True for a colour display, false for a monochrome one.
bool HasColour();

enum class InputKind { None, Key, Break, Hangup, Terminate };

struct Input {
    InputKind kind = InputKind::None;
    Keyboard::Key key{};
};

// A hangup or a request to stop that has arrived and not yet been acted on
// (Hangup or Terminate), else None. Takes no input and shows nothing: cheap
// enough to ask at every step of long work.
InputKind Pending();

// Shows the screen, then waits at most timeoutMs for input (negative: no
// limit, 0: only look). None when nothing arrived in time.
Input Wait(int timeoutMs);

// Milliseconds of a monotonic clock.
std::uint64_t Now();

// Waits ms milliseconds without taking input.
void Sleep(std::uint32_t ms);

// The speaker: a tone of hz starts (or changes), or the speaker goes quiet.
void ToneOn(unsigned hz);
void ToneOff();

}  // namespace Host
