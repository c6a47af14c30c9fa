#include "platform/FileFaults.h"

namespace FileFaults {
namespace {

struct Fault {
    int nth = 0;  // 0: none
    int err = 0;
    bool onward = false;
};

struct State {
    int counts[kCalls] = {};
    int since[kCalls] = {};  // calls of the kind since its fault was set
    Fault faults[kCalls] = {};
    int total = 0;
    void (*callHook)(Call, int) = nullptr;
    void (*stepHook)(Step) = nullptr;
};

State state;

int Index(Call call) { return static_cast<int>(call); }

}  // namespace

void Fail(Call call, int nth, int err, bool onward) {
    state.faults[Index(call)] = Fault{nth, err, onward};
    state.since[Index(call)] = 0;
}

int Count(Call call) { return state.counts[Index(call)]; }

void SetCallHook(void (*hook)(Call, int)) { state.callHook = hook; }

void SetStepHook(void (*hook)(Step)) { state.stepHook = hook; }

int Before(Call call) {
    const int i = Index(call);
    ++state.counts[i];
    ++state.total;
    if (state.callHook != nullptr) state.callHook(call, state.total);
    const Fault& fault = state.faults[i];
    if (fault.nth <= 0) return 0;
    const int n = ++state.since[i];
    return n == fault.nth || (fault.onward && n > fault.nth) ? fault.err : 0;
}

void Reached(Step step) {
    if (state.stepHook != nullptr) state.stepHook(step);
}

void Reset() { state = State{}; }

}  // namespace FileFaults

// Tests start each case from the program's first state.
#include "platform/Resets.h"
namespace {
const bool kReset = Resets::Register("FileFaults", Resets::Level::Platform, FileFaults::Reset);
}  // namespace
