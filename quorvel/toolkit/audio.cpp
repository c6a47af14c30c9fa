#include "toolkit/audio.h"

#include "platform/Clock.h"
#include "platform/Speaker.h"

namespace audio {

namespace {
// The PC timer cannot divide its clock (1193181 Hz) into tones this low.
constexpr unsigned kLowestTone = 18;
}  // namespace

void Tone(unsigned hz) {
    if (hz <= kLowestTone) return;
    Speaker::Tone(hz);
}

void SpeakerOff() { Speaker::Off(); }

void Delay(std::uint32_t ms) { Clock::Delay(ms); }

void Reset() {}

}  // namespace audio
