// The two sounds of the program, subject to the user's sound style: the
// error beep for a key that cannot be used, and the sweep after a sort.
#pragma once

#include <cstdint>

namespace Sounds {

// The settings record keeps 1, 2, 3; the style is that value - 1.
enum class Style : std::uint8_t {
    Silent = 0,  // no sounds
    NoBeep = 1,  // the sort sweep only
    Full = 2,    // error beep and sort sweep
};

// Settings entry point.
void SetStyle(Style style);
Style GetStyle();

// 220 Hz for 100 ms; heard only with the Full style.
void ErrorBeep();

// Nine tones falling from 2 x (entries + 100) and rising from entries + 100
// in turn; heard with NoBeep and Full.
void SortSweep(int entryCount);

// Milliseconds of the sweep's pause after the tone whose pause number is d
// (105, 103, ..., 89): proportional to (d + 1) squared.
std::uint32_t SweepPauseMs(int d);

// Style Silent (for tests).
void Reset();

}  // namespace Sounds
