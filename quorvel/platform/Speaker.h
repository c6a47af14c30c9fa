// The PC speaker as a tone generator.
#pragma once

namespace Speaker {

// Starts a tone of hz, or changes the tone already sounding.
void Tone(unsigned hz);
void Off();
bool Sounding();

void Reset();

}  // namespace Speaker
