#include "platform/Speaker.h"

#include "platform/Host.h"

namespace Speaker {

void Beep() { Host::Tone(BeepHz, BeepMs); }

}  // namespace Speaker
