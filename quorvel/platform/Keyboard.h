// The PC keyboard: keys arrive as a character, or as a scan code for the
// extended keys (function, cursor and editing keys). ENTER is the end-of-line
// character 30, Backspace 8. Ctrl-C (Ctrl-Break) goes to the break hook; a
// hangup or a request to terminate goes to the terminate hook.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/KeyCodes.h"

namespace Keyboard {

// Waits for one key; the host shows the screen first.
Key Read();

// True when a key is waiting, after waiting at most timeoutMs for one (0:
// just look). The key stays waiting for the next Read.
bool Waiting(int timeoutMs = 0);

// For long work that waits for no key (loading a file, importing, sorting,
// writing a report): call it at every step, each record or line; it costs
// next to nothing. A hangup or a request to stop (SIGHUP, SIGTERM) that has
// arrived is acted on at once, as at a key wait: the terminate hook runs and
// the program ends, so the hook sees the work as far as it has got. Every
// 256 calls the keyboard is looked at as well, which shows the screen as it
// stands and runs the break hook for a Ctrl-C typed meanwhile; other keys
// stay waiting for the next Read.
void CheckSignals();

// Waits for a key typed at the keyboard, leaving the keys pre-filled from
// the command line (if any are left) to be read after it.
Key ReadTyped();

// For waits inside a platform service that may last (the printer waiting
// for a destination that takes nothing): a hangup or a stop is acted on at
// once, a Ctrl-C typed meanwhile runs the break hook, and the keys typed are
// taken and stay waiting for the next Read. True when a key is waiting, so
// that the wait can end and the program's own point act on it.
bool Look();

// Throws away every key typed ahead.
void Discard();

// Text that arrives as keys before anything typed (the command line).
void Prefill(std::string_view text);

// True when the key Read gave last came from Prefill rather than from the
// keyboard (a field takes the code page's letters from the command line,
// which the keyboard does not type).
bool LastKeyPrefilled();

// Called when Ctrl-C / Ctrl-Break is pressed; the hook may itself read keys.
// Without a hook the break is ignored.
void SetBreakHook(void (*hook)());

// Called with the signal number on SIGHUP or SIGTERM. The hook is expected to
// end the program; without one (or if it returns) the host is stopped and
// the program exits with status 128 + signal.
void SetTerminateHook(void (*hook)(int signal));

// Empties the pending keys and removes the hooks (for tests).
void Reset();

}  // namespace Keyboard
