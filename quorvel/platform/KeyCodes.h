// The keys as the keyboard gives them: a character, or the PC scan code of
// an extended key (function, cursor and editing keys), with the codes the
// program names. The hosts deliver keys in this form and the keyboard hands
// them on, so both build on this header.
#pragma once

#include <cstdint>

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

}  // namespace Keyboard
