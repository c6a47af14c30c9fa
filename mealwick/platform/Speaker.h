// The beep: the standard short tone of the PC speaker.
#pragma once

namespace Speaker {

constexpr int BeepHz = 800;
constexpr int BeepMs = 250;

void Beep();

}  // namespace Speaker
