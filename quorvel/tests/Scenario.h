// A small harness for tests that drive quorvel's screens with the memory
// host: reset every module, script keys, look at rows and attributes of the
// screen at the waits, and read back the tones played.
//
// Every module with state registers its own reset (platform/Resets.h).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/Quorvel.h"
#include "app/Review.h"
#include "toolkit/info.h"
#include "app/screen.h"
#include "output/criteria.h"
#include "output/frames.h"
#include "output/printout.h"
#include "output/report.h"
#include "output/run.h"
#include "output/selection.h"
#include "platform/Keyboard.h"
#include "platform/MemoryHost.h"
#include "platform/Resets.h"
#include "platform/Screen.h"
#include "platform/Speaker.h"
#include "setup/SetupCommand.h"
#include "setup/set.h"
#include "store/Customisation.h"
#include "store/DataFile.h"
#include "store/FilePrompt.h"
#include "platform/dosio.h"
#include "store/file.h"
#include "store/folder.h"
#include "toolkit/Edit.h"
#include "toolkit/Menu.h"
#include "toolkit/Place.h"
#include "toolkit/Sounds.h"
#include "toolkit/Wstring.h"
#include "toolkit/audio.h"
#include "toolkit/keys.h"
#include "toolkit/misc.h"

namespace Scenario {

// A scenario ends with its script used up: a key the program never read, or
// a check queued after the program's last wait (which would never run), fails
// the test. Where the program must end, or go on, without waiting for a key
// again, the script says so with NoWait(): a wait there fails the test.
// The script is emptied, so that nothing left over is blamed on the next case.
inline void ExpectScriptUsedUp() {
    const std::size_t keys = MemoryHost::KeysLeft();
    const std::size_t checks = MemoryHost::ChecksLeft();
    if (keys > 0 || checks > 0)
        ADD_FAILURE() << "the scenario ended with " << keys << " scripted key(s) unread and " << checks
                      << " check(s) that never ran (queued after the program's last wait?)";
    MemoryHost::DropScript();
}

// Clean state of the platform and of every module. The display starts as it
// does on a colour terminal once the default settings are applied: colour
// adapter, Colour mode, default role colours, sound style Silent.
inline void ResetAll(bool colour = true) {
    ExpectScriptUsedUp();
    Resets::RunAll();
    MemoryHost::SetColour(colour);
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
inline void NoWait() { MemoryHost::NoWait(); }

// A key script in one string: ordinary characters stand for themselves,
// '\n' is ENTER, and names in braces are the other keys: {Enter} {Esc} {BS}
// {Tab} {Up} {Down} {L} {R} {Home} {End} {PgUp} {PgDn} {Ins} {Del} {F1} ...
// {F10}. "{{" is a '{'.
inline void Script(std::string_view keys) {
    struct Name {
        std::string_view name;
        Keyboard::Key key;
    };
    using namespace Keyboard;
    static const Name names[] = {
        {"Enter", Ordinary(kEnter)}, {"Esc", Ordinary(kEsc)},       {"BS", Ordinary(kBackspace)},
        {"Tab", Ordinary(kTab)},     {"Up", Extended(Scan::Up)},    {"Down", Extended(Scan::Down)},
        {"L", Extended(Scan::Left)}, {"R", Extended(Scan::Right)},  {"Home", Extended(Scan::Home)},
        {"End", Extended(Scan::End)}, {"PgUp", Extended(Scan::PgUp)}, {"PgDn", Extended(Scan::PgDn)},
        {"Ins", Extended(Scan::Ins)}, {"Del", Extended(Scan::Del)},  {"F1", Extended(Scan::F1)},
        {"F2", Extended(Scan::F2)},  {"F3", Extended(Scan::F3)},    {"F4", Extended(Scan::F4)},
        {"F5", Extended(Scan::F5)},  {"F6", Extended(Scan::F6)},    {"F7", Extended(Scan::F7)},
        {"F8", Extended(Scan::F8)},  {"F9", Extended(Scan::F9)},    {"F10", Extended(Scan::F10)},
    };
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] != '{' || (i + 1 < keys.size() && keys[i + 1] == '{')) {
            if (keys[i] == '{') ++i;
            MemoryHost::Keys(keys.substr(i, 1));
            continue;
        }
        const std::size_t close = keys.find('}', i);
        if (close == std::string_view::npos) {
            ADD_FAILURE() << "unclosed key name in a script: " << keys;
            return;
        }
        const std::string_view name = keys.substr(i + 1, close - i - 1);
        bool found = false;
        for (const Name& n : names) {
            if (n.name == name) {
                MemoryHost::Key(n.key);
                found = true;
            }
        }
        if (!found) ADD_FAILURE() << "unknown key {" << name << "} in a script";
        i = close;
    }
}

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

// A fixture that starts every test from ResetAll (colour) and ends it with
// its script used up.
class Test : public ::testing::Test {
protected:
    void SetUp() override { ResetAll(); }
    void TearDown() override { ExpectScriptUsedUp(); }
};

}  // namespace Scenario
