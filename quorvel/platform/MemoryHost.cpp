#include "platform/MemoryHost.h"

#include <csignal>
#include <deque>
#include <variant>

#include "platform/Host.h"
#include "platform/Screen.h"

namespace MemoryHost {
namespace {

struct KeyStep {
    Keyboard::Key key;
    bool typedAhead;
};
struct BreakStep {};
struct SignalStep {
    int signal;
};
struct IdleStep {
    std::uint32_t ms;
};
struct CheckStep {
    std::function<void()> check;
};
struct NoWaitStep {};

using Step = std::variant<KeyStep, BreakStep, SignalStep, IdleStep, CheckStep, NoWaitStep>;

struct State {
    std::deque<Step> script;
    std::vector<ToneEvent> tones;
    std::uint64_t now = 0;
    std::size_t waits = 0;
    bool colour = true;
    int pendingSignal = 0;
};

State state;

void RunChecks() {
    while (!state.script.empty() && std::holds_alternative<CheckStep>(state.script.front())) {
        auto check = std::move(std::get<CheckStep>(state.script.front()).check);
        state.script.pop_front();
        check();
    }
}

Host::Input Deliver(const Step& step) {
    Host::Input input;
    if (const auto* key = std::get_if<KeyStep>(&step)) {
        input.kind = Host::InputKind::Key;
        input.key = key->key;
    } else if (std::holds_alternative<BreakStep>(step)) {
        input.kind = Host::InputKind::Break;
    } else if (const auto* sig = std::get_if<SignalStep>(&step)) {
        input.kind = sig->signal == SIGHUP ? Host::InputKind::Hangup : Host::InputKind::Terminate;
    }
    return input;
}

// Each character a key step; '\n' is ENTER.
void PushKeys(std::string_view text, bool typedAhead) {
    for (char c : text) {
        const auto ch = static_cast<std::uint8_t>(c == '\n' ? Keyboard::kEnter : c);
        state.script.push_back(KeyStep{Keyboard::Ordinary(ch), typedAhead});
    }
}

}  // namespace

void Reset() {
    state = State{};
    Screen::Reset();
}

void SetColour(bool colour) { state.colour = colour; }

void Keys(std::string_view text) { PushKeys(text, false); }

void Key(Keyboard::Key key) { state.script.push_back(KeyStep{key, false}); }

void Extended(std::uint8_t scan) { Key(Keyboard::Extended(scan)); }

void TypeAhead(std::string_view text) { PushKeys(text, true); }

void Break() { state.script.push_back(BreakStep{}); }

void Signal(int signal) { state.script.push_back(SignalStep{signal}); }

void SignalPending(int signal) { state.pendingSignal = signal; }

void Idle(std::uint32_t ms) { state.script.push_back(IdleStep{ms}); }

void Check(std::function<void()> check) { state.script.push_back(CheckStep{std::move(check)}); }

void NoWait() { state.script.push_back(NoWaitStep{}); }

std::size_t KeysLeft() {
    std::size_t n = 0;
    for (const Step& step : state.script)
        if (!std::holds_alternative<CheckStep>(step) && !std::holds_alternative<NoWaitStep>(step)) ++n;
    return n;
}

std::size_t ChecksLeft() {
    std::size_t n = 0;
    for (const Step& step : state.script)
        if (std::holds_alternative<CheckStep>(step)) ++n;
    return n;
}

void DropScript() { state.script.clear(); }

std::size_t Waits() { return state.waits; }

const std::vector<ToneEvent>& Tones() { return state.tones; }

std::uint64_t Now() { return state.now; }

std::string Text(int column, int row, int width) {
    std::string text;
    for (int c = column; c < column + width && c < Screen::kColumns; ++c)
        text.push_back(static_cast<char>(Screen::At(c, row).ch));
    return text;
}

std::string Row(int row) { return Text(0, row, Screen::kColumns); }

std::string ScreenText() {
    std::string text;
    for (int r = 0; r < Screen::kRows; ++r) {
        text += Row(r);
        text.push_back('\n');
    }
    return text;
}

std::uint8_t Attr(int column, int row) { return Screen::At(column, row).attr; }

}  // namespace MemoryHost

namespace Host {

bool Start() { return true; }

StartFailure WhyNotStarted() { return StartFailure::None; }

void Stop() {}

bool HasColour() { return MemoryHost::state.colour; }

InputKind Pending() {
    using namespace MemoryHost;
    const int signal = state.pendingSignal;
    state.pendingSignal = 0;
    if (signal == 0) return InputKind::None;
    return signal == SIGHUP ? InputKind::Hangup : InputKind::Terminate;
}

Input Wait(int timeoutMs) {
    using namespace MemoryHost;
    if (const InputKind pending = Pending(); pending != InputKind::None) return Input{pending, {}};
    if (timeoutMs == 0) {
        // A poll sees only what was typed ahead.
        if (!state.script.empty()) {
            if (const auto* key = std::get_if<KeyStep>(&state.script.front()); key && key->typedAhead) {
                const Step step = state.script.front();
                state.script.pop_front();
                return Deliver(step);
            }
        }
        return Input{};
    }
    ++state.waits;
    RunChecks();
    if (state.script.empty()) throw ScriptEnded("the script ran out of keys", ScreenText());
    if (std::holds_alternative<NoWaitStep>(state.script.front()))
        throw ScriptEnded("the program waited for a key where the script says it must not", ScreenText());
    if (auto* idle = std::get_if<IdleStep>(&state.script.front())) {
        if (timeoutMs < 0) {
            state.now += idle->ms;
            state.script.pop_front();
            return Wait(timeoutMs);
        }
        const auto wait = static_cast<std::uint32_t>(timeoutMs);
        if (idle->ms > wait) {
            idle->ms -= wait;
            state.now += wait;
        } else {
            state.now += idle->ms;
            state.script.pop_front();
        }
        return Input{};
    }
    const Step step = state.script.front();
    state.script.pop_front();
    return Deliver(step);
}

std::uint64_t Now() { return MemoryHost::state.now; }

void Sleep(std::uint32_t ms) { MemoryHost::state.now += ms; }

void ToneOn(unsigned hz) { MemoryHost::state.tones.push_back({MemoryHost::state.now, hz}); }

void ToneOff() { MemoryHost::state.tones.push_back({MemoryHost::state.now, 0}); }

}  // namespace Host

// Tests start each case from the program's first state.
#include "platform/Resets.h"
namespace {
const bool kReset = Resets::Register("MemoryHost", Resets::Level::Platform, MemoryHost::Reset);
}  // namespace
