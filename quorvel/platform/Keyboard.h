// The PC keyboard: keys arrive as a character, or as a scan code for the
// extended keys (function, cursor and editing keys). ENTER is the end-of-line
// character 30, Backspace 8. Ctrl-C (Ctrl-Break) goes to the break hook; a
// hangup or a request to terminate goes to the terminate hook.
#pragma once

#include <cstdint>
#include <string_view>

namespace Keyboard {

struct Key {
    std::uint8_t ch = 0;
    bool ordinary = true;  // false: ch is the scan code of an extended key
};

inline bool operator==(Key a, Key b) { return a.ch == b.ch && a.ordinary == b.ordinary; }

constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kTab = 9;
constexpr std::uint8_t kEnter = 30;
constexpr std::uint8_t kEsc = 27;

namespace Scan {
constexpr std::uint8_t F1 = 0x3B, F2 = 0x3C, F3 = 0x3D, F4 = 0x3E, F5 = 0x3F,
                       F6 = 0x40, F7 = 0x41, F8 = 0x42, F9 = 0x43, F10 = 0x44;
constexpr std::uint8_t Home = 0x47, Up = 0x48, PgUp = 0x49, Left = 0x4B,
                       Right = 0x4D, End = 0x4F, Down = 0x50, PgDn = 0x51,
                       Ins = 0x52, Del = 0x53;
}  // namespace Scan

constexpr Key Ordinary(std::uint8_t ch) { return Key{ch, true}; }
constexpr Key Extended(std::uint8_t scan) { return Key{scan, false}; }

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

// The first half of CheckSignals: a hangup or a request to stop that has
// arrived is acted on at once; the keyboard is not looked at. For waits
// inside a platform service (the printer waiting for its destination to take
// more), where keys must wait for the program's own points.
void CheckStop();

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
