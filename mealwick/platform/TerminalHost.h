// The host of the real program: the screen buffer shown through ncursesw,
// keys read from the terminal, the bell for tones. The terminal is put back
// as it was on every way out: Stop, SIGTERM/SIGHUP/SIGINT (which end the
// program through the key wait), and a crash.
#pragma once

#include <string>

namespace TerminalHost {

// Takes over the terminal. False (with the reason) when there is none.
bool Start(std::string& error);

// Gives the terminal back.
void Stop();

}  // namespace TerminalHost
