// Signals of the terminal host. The handlers only set flags (and wake the
// key wait through a pipe), except on a crash: then the terminal is reset
// with async-signal-safe calls before the signal takes its course. The same
// happens to a second SIGTERM or SIGHUP that arrives while the first still
// waits for the program to reach its key wait (not once it is acted on).
#pragma once

#include <termios.h>

#include <string_view>

namespace TerminalSignals {

struct Flags {
    bool interrupt = false;  // SIGINT
    bool terminate = false;  // SIGTERM
    bool hangup = false;     // SIGHUP
    bool resize = false;     // SIGWINCH
};

// Installs the handlers. shell is the terminal mode to restore on a crash,
// ttyFd the terminal. False when the wake-up pipe cannot be made.
bool Install(int ttyFd, const termios& shell);

// Restores the handlers that were there before.
void Uninstall();

// The bytes that reset the terminal (attributes, cursor, alternate screen),
// written by the crash handler; at most 255 bytes are kept.
void SetRestoreBytes(std::string_view bytes);

// The read end of the wake-up pipe, for poll; -1 when not installed.
int WakeFd();

// The flags as they stand, taking nothing (safe to ask often).
Flags Peek();

// Takes the flags set since the last call and empties the wake-up pipe.
Flags Take();

// The program acts on a SIGTERM or SIGHUP now (it writes its rescue copy,
// then ends): a further one no longer stops it at once.
void Acting();

}  // namespace TerminalSignals
