// Keys as every screen of the program reads them: a character, or the PC
// scan code of an extended key (function, cursor and editing keys), and the
// keys the field editor gives its functions. It holds no state of its own.
#pragma once

#include <cstdint>

#include "platform/Keyboard.h"

namespace keyspec {

// ch is the character of an ordinary key, or the scan code when ordinary is
// false. ENTER arrives as its own end-of-line character, not as Ctrl-M.
using Key = Keyboard::Key;

constexpr std::uint8_t kBackspace = Keyboard::kBackspace;  // 8
constexpr std::uint8_t kTab = Keyboard::kTab;              // 9
constexpr std::uint8_t kEsc = Keyboard::kEsc;              // 27
constexpr std::uint8_t kEnter = Keyboard::kEnter;          // 30

// Scan codes of the extended keys the program uses.
constexpr std::uint8_t F1 = Keyboard::Scan::F1;    // 0x3B
constexpr std::uint8_t F4 = Keyboard::Scan::F4;    // 0x3E
constexpr std::uint8_t F7 = Keyboard::Scan::F7;    // 0x41
constexpr std::uint8_t F8 = Keyboard::Scan::F8;    // 0x42
constexpr std::uint8_t F9 = Keyboard::Scan::F9;    // 0x43
constexpr std::uint8_t F10 = Keyboard::Scan::F10;  // 0x44
constexpr std::uint8_t Home = Keyboard::Scan::Home;
constexpr std::uint8_t Up = Keyboard::Scan::Up;
constexpr std::uint8_t PgUp = Keyboard::Scan::PgUp;
constexpr std::uint8_t Left = Keyboard::Scan::Left;
constexpr std::uint8_t Right = Keyboard::Scan::Right;
constexpr std::uint8_t End = Keyboard::Scan::End;
constexpr std::uint8_t Down = Keyboard::Scan::Down;
constexpr std::uint8_t PgDn = Keyboard::Scan::PgDn;
constexpr std::uint8_t Ins = Keyboard::Scan::Ins;
constexpr std::uint8_t Del = Keyboard::Scan::Del;

constexpr bool IsOrdinary(Key key, std::uint8_t ch) { return key.ordinary && key.ch == ch; }
constexpr bool IsExtended(Key key, std::uint8_t scan) { return !key.ordinary && key.ch == scan; }

// The keys of the field editor's own functions.
struct EditorKeys {
    std::uint8_t repeat = F9;         // the field of the prior entry
    std::uint8_t nextField = F10;
    std::uint8_t deleteField = F7;
    std::uint8_t undeleteField = F8;
    std::uint8_t accept = F4;         // accepts the form while enabled
};

constexpr EditorKeys kEditorKeys{};

// Waits for one key (the screen is shown first).
Key ReadKey();

// True when the key ReadKey gave last came from the command line, not the
// keyboard.
bool FromCommandLine();

}  // namespace keyspec
