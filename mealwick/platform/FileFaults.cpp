#include "platform/FileFaults.h"

#include <strings.h>

#include <utility>

namespace FileFaults {

namespace {

struct Fault {
  int nth = 0;  // 0: none
  int err = 0;
  bool onward = false;
  std::string name;  // empty: calls on any file
  int since = 0;     // calls that count since the fault was set
};

struct State {
  int counts[kCalls] = {};
  Fault faults[kCalls] = {};
  CallHook hook;
};

State state;

int Index(Call call) { return static_cast<int>(call); }

}  // namespace

void Fail(Call call, int nth, int err, bool onward, const std::string& name) {
  state.faults[Index(call)] = Fault{nth, err, onward, name, 0};
}

int Count(Call call) { return state.counts[Index(call)]; }

void SetCallHook(CallHook hook) { state.hook = std::move(hook); }

int Before(Call call, const std::string& name) {
  const int i = Index(call);
  ++state.counts[i];
  if (state.hook) state.hook(call, name);
  Fault& fault = state.faults[i];
  if (fault.nth <= 0) return 0;
  if (!fault.name.empty() && strcasecmp(fault.name.c_str(), name.c_str()) != 0) return 0;
  const int n = ++fault.since;
  return n == fault.nth || (fault.onward && n > fault.nth) ? fault.err : 0;
}

void Reset() { state = State{}; }

}  // namespace FileFaults

// Tests start each case from the program's first state.
#include "platform/Resets.h"
namespace {
const bool kReset = Resets::Register("FileFaults", Resets::Level::Platform, FileFaults::Reset);
}  // namespace
