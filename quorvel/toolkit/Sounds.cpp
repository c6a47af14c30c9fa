#include "toolkit/Sounds.h"

#include "toolkit/audio.h"

namespace Sounds {

namespace {

struct State {
    Style style = Style::Silent;
};

State state;

constexpr unsigned kBeepHz = 220;
constexpr std::uint32_t kBeepMs = 100;
constexpr int kSweepTones = 9;
constexpr int kFirstPause = 105;
// One pause unit, (d + 1) squared of them: 1/200 ms, so the nine pauses
// together last a little over 0.4 s.
constexpr std::uint32_t kUnitsPerMs = 200;

}  // namespace

void SetStyle(Style style) { state.style = style; }

Style GetStyle() { return state.style; }

void ErrorBeep() {
    if (state.style != Style::Full) return;
    audio::SpeakerOff();
    audio::Tone(kBeepHz);
    audio::Delay(kBeepMs);
    audio::SpeakerOff();
}

std::uint32_t SweepPauseMs(int d) {
    const auto units = static_cast<std::uint32_t>((d + 1) * (d + 1));
    return (units + kUnitsPerMs / 2) / kUnitsPerMs;
}

void SortSweep(int entryCount) {
    if (state.style == Style::Silent) return;
    const int base = (entryCount < 0 ? 0 : entryCount) + 100;
    const int step = base / 10;
    int high = 2 * base;
    int low = base;
    int pause = kFirstPause;
    audio::SpeakerOff();
    for (int i = 0; i < kSweepTones; ++i) {
        if (i % 2 == 0) {
            audio::Tone(static_cast<unsigned>(high));
            high -= step;
        } else {
            audio::Tone(static_cast<unsigned>(low));
            low += step;
        }
        audio::Delay(SweepPauseMs(pause));
        pause -= 2;
    }
    audio::SpeakerOff();
}

void Reset() { state = State{}; }

}  // namespace Sounds

// Tests start each case from the program's first state.
#include "platform/Resets.h"
namespace {
const bool kReset = Resets::Register("Sounds", Resets::Level::Toolkit, Sounds::Reset);
}  // namespace
