// The memory host for tests: the screen stays in memory, keys come from a
// script, the clock is virtual and every tone is recorded, so no test waits
// or needs a terminal.
//
// A script is a list of steps consumed each time the program waits for a key:
// checks run first (to look at the screen at that wait), then one key is
// delivered. Keys marked as typed ahead are also seen by a mere look at the
// keyboard (a poll); ordinary script keys arrive only when the program
// blocks. When the program blocks and the script has no key left, the host
// throws ScriptEnded, which ends the scenario instead of hanging it; so does
// a block where the script says the program must not wait (NoWait).
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Keyboard.h"

namespace MemoryHost {

struct ScriptEnded : std::runtime_error {
    ScriptEnded(const std::string& why, std::string shown)
        : std::runtime_error(why + "; the screen was:\n" + shown), screen(std::move(shown)) {}
    std::string screen;  // the screen's text when the program waited
};

struct ToneEvent {
    std::uint64_t atMs;
    unsigned hz;  // 0: speaker off
};

// Clean state: empty script, no tones, clock at 0, colour display, blank screen.
void Reset();

void SetColour(bool colour);

// Appends script steps.
void Keys(std::string_view text);        // ordinary characters; '\n' is ENTER
void Key(Keyboard::Key key);
void Extended(std::uint8_t scan);
void TypeAhead(std::string_view text);  // characters already typed when polled
void Break();                            // Ctrl-C
void Signal(int signal);                 // SIGHUP or SIGTERM arrives

// A SIGHUP or SIGTERM that has arrived while the program works, not a script
// step: the next check of long work acts on it (Keyboard::CheckSignals), or
// else the next wait.
void SignalPending(int signal);
void Idle(std::uint32_t ms);             // no key for this long
void Check(std::function<void()> check); // runs when the program next waits
void NoWait();                           // the program must not wait here

// Steps not yet used: keys (and breaks, signals, idle times), and checks
// that have not run. NoWait marks are not counted.
std::size_t KeysLeft();
std::size_t ChecksLeft();
// Empties the script.
void DropScript();

// How many times the program has waited for input (blocking waits).
std::size_t Waits();

// Tones played, with the virtual time at which they started or stopped.
const std::vector<ToneEvent>& Tones();
std::uint64_t Now();

// The screen as text: code page 437 bytes of a row, or all rows joined by '\n'.
std::string Row(int row);
std::string Text(int column, int row, int width);
std::string ScreenText();
std::uint8_t Attr(int column, int row);

}  // namespace MemoryHost
