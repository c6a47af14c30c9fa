#include "platform/Speaker.h"

#include "platform/Host.h"

namespace Speaker {
namespace {

struct State {
    bool sounding = false;
    unsigned hz = 0;
};

State state;

}  // namespace

void Tone(unsigned hz) {
    if (state.sounding && state.hz == hz) return;
    state.sounding = true;
    state.hz = hz;
    Host::ToneOn(hz);
}

void Off() {
    if (!state.sounding) return;
    state.sounding = false;
    state.hz = 0;
    Host::ToneOff();
}

bool Sounding() { return state.sounding; }

void Reset() { state = State{}; }

}  // namespace Speaker

// Tests start each case from the program's first state.
#include "platform/Resets.h"
namespace {
const bool kReset = Resets::Register("Speaker", Resets::Level::Platform, Speaker::Reset);
}  // namespace
