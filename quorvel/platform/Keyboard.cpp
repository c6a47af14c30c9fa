#include "platform/Keyboard.h"

#include <cstdlib>
#include <deque>

#include "platform/Host.h"

namespace Keyboard {
namespace {

struct Pending {
    Key key;
    bool prefilled = false;  // from Prefill, not typed
};

struct State {
    std::deque<Pending> pending;  // keys already taken from the host, or pre-filled
    bool lastPrefilled = false;   // the key Read gave last came from Prefill
    void (*breakHook)() = nullptr;
    void (*terminateHook)(int) = nullptr;
    int checks = 0;  // calls of CheckSignals since the keyboard was last looked at
};

constexpr int kChecksPerLook = 256;

State state;

void Terminate(int signal) {
    if (state.terminateHook != nullptr) state.terminateHook(signal);
    Host::Stop();
    std::exit(128 + signal);
}

// Takes one input from the host; true when it was a key (now pending).
bool Take(int timeoutMs) {
    const Host::Input input = Host::Wait(timeoutMs);
    switch (input.kind) {
        case Host::InputKind::Key:
            state.pending.push_back(Pending{input.key, false});
            return true;
        case Host::InputKind::Break:
            if (state.breakHook != nullptr) state.breakHook();
            return false;
        case Host::InputKind::Hangup:
            Terminate(1);
            return false;
        case Host::InputKind::Terminate:
            Terminate(15);
            return false;
        case Host::InputKind::None:
            return false;
    }
    return false;
}

// A hangup or a request to stop that has arrived is acted on at once; the
// keyboard is not looked at.
void CheckStop() {
    switch (Host::Pending()) {
        case Host::InputKind::Hangup: Terminate(1); return;
        case Host::InputKind::Terminate: Terminate(15); return;
        default: return;
    }
}

}  // namespace

Key Read() {
    while (state.pending.empty()) Take(-1);
    const Pending next = state.pending.front();
    state.pending.pop_front();
    state.lastPrefilled = next.prefilled;
    return next.key;
}

bool Waiting(int timeoutMs) {
    if (!state.pending.empty()) return true;
    Take(timeoutMs);
    return !state.pending.empty();
}

void CheckSignals() {
    CheckStop();
    if (++state.checks < kChecksPerLook) return;
    state.checks = 0;
    while (Take(0)) {
    }
}

Key ReadTyped() {
    std::deque<Pending> prefilled;
    while (!state.pending.empty() && state.pending.front().prefilled) {
        prefilled.push_back(state.pending.front());
        state.pending.pop_front();
    }
    const Key key = Read();
    state.pending.insert(state.pending.begin(), prefilled.begin(), prefilled.end());
    return key;
}

bool Look() {
    CheckStop();
    while (Take(0)) {
    }
    return !state.pending.empty();
}

void Discard() {
    state.pending.clear();
    while (Take(0)) state.pending.clear();
}

void Prefill(std::string_view text) {
    for (char c : text) state.pending.push_back(Pending{Ordinary(static_cast<std::uint8_t>(c)), true});
}

bool LastKeyPrefilled() { return state.lastPrefilled; }

void SetBreakHook(void (*hook)()) { state.breakHook = hook; }

void SetTerminateHook(void (*hook)(int)) { state.terminateHook = hook; }

void Reset() { state = State{}; }

}  // namespace Keyboard

// Tests start each case from the program's first state.
#include "platform/Resets.h"
namespace {
const bool kReset = Resets::Register("Keyboard", Resets::Level::Platform, Keyboard::Reset);
}  // namespace
