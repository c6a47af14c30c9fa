// The speaker and the clock as the sounds use them.
#pragma once

#include <cstdint>

namespace audio {

// Starts the speaker at hz, or changes the tone already sounding.
// Frequencies of 18 Hz and below are ignored.
void Tone(unsigned hz);

void SpeakerOff();

// Waits ms milliseconds on the monotonic clock (no busy loop).
void Delay(std::uint32_t ms);

// Nothing to reset (kept for tests that reset every module).
void Reset();

}  // namespace audio
