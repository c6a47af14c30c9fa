// A small harness for tests that drive quorvel's screens with the memory
// host: reset every module, script keys, look at rows and attributes of the
// screen at the waits, and read back the tones played.
//
// Modules with state add their Reset to ResetAll as they join.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Keyboard.h"
#include "platform/MemoryHost.h"
#include "platform/Screen.h"
#include "platform/Speaker.h"
#include "toolkit/Place.h"
#include "toolkit/Sounds.h"
#include "toolkit/Wstring.h"
#include "toolkit/audio.h"
#include "toolkit/keyspec.h"
#include "toolkit/misc.h"

namespace Scenario {

// Clean state of the platform and of every module. The display starts as it
// does on a colour terminal once the default settings are applied: colour
// adapter, Colour mode, default role colours, sound style Silent.
inline void ResetAll(bool colour = true) {
    MemoryHost::Reset();
    MemoryHost::SetColour(colour);
    Keyboard::Reset();
    Speaker::Reset();
    Place::Reset();
    Wstring::Reset();
    misc::Reset();
    keyspec::Reset();
    audio::Reset();
    Sounds::Reset();
    Place::Init();
    Wstring::SetDisplayMode(colour ? Wstring::DisplayMode::Colour : Wstring::DisplayMode::Monochrome);
}

// Script steps.
inline void Keys(std::string_view text) { MemoryHost::Keys(text); }
inline void Key(std::uint8_t scan) { MemoryHost::Extended(scan); }
inline void Enter() { MemoryHost::Key(Keyboard::Ordinary(Keyboard::kEnter)); }
inline void Esc() { MemoryHost::Key(Keyboard::Ordinary(Keyboard::kEsc)); }
inline void Backspace() { MemoryHost::Key(Keyboard::Ordinary(Keyboard::kBackspace)); }
inline void Tab() { MemoryHost::Key(Keyboard::Ordinary(Keyboard::kTab)); }
template <typename F>
inline void AtWait(F check) { MemoryHost::Check(check); }

// The screen.
inline std::string Row(int row) { return MemoryHost::Row(row); }
inline std::string Text(int column, int row, int width) { return MemoryHost::Text(column, row, width); }
// A row without its trailing blanks.
inline std::string Trimmed(int row) {
    std::string text = MemoryHost::Row(row);
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}
inline std::uint8_t Attr(int column, int row) { return MemoryHost::Attr(column, row); }

// True when every cell of the run has the attribute; names the first that
// differs otherwise.
inline ::testing::AssertionResult AttrRun(int column, int row, int width, std::uint8_t attr) {
    for (int c = column; c < column + width; ++c) {
        if (MemoryHost::Attr(c, row) != attr)
            return ::testing::AssertionFailure()
                   << "cell (" << c << ", " << row << ") has attribute 0x" << std::hex
                   << int(MemoryHost::Attr(c, row)) << ", expected 0x" << int(attr);
    }
    return ::testing::AssertionSuccess();
}

inline Place::Position Cursor() { return Place::GetCursor(); }
inline bool CursorShown() { return Screen::GetCursorShape() != Screen::CursorShape::Hidden; }

// The frequencies played, 0 for each time the speaker went off.
inline std::vector<unsigned> Tones() {
    std::vector<unsigned> hz;
    for (const MemoryHost::ToneEvent& e : MemoryHost::Tones()) hz.push_back(e.hz);
    return hz;
}

// Number of error beeps heard (220 Hz tones).
inline int Beeps() {
    int n = 0;
    for (const MemoryHost::ToneEvent& e : MemoryHost::Tones())
        if (e.hz == 220) ++n;
    return n;
}

// A fixture that starts every test from ResetAll (colour).
class Test : public ::testing::Test {
protected:
    void SetUp() override { ResetAll(); }
};

}  // namespace Scenario
