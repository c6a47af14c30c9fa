#include "platform/Keyboard.h"

namespace Keyboard {

namespace {
bool quitting = false;
}

Key Read() {
  if (quitting) return Key{0, Host::ScanQuit};
  Key key = Host::WaitKey();
  if (key.scan == Host::ScanQuit) quitting = true;
  return key;
}

bool Quitting() { return quitting; }

bool CheckQuit() {
  if (!quitting && Host::TakeQuit()) quitting = true;
  return quitting;
}

bool IsCancel(const Key& key) {
  return key.ch == Escape || key.scan == Host::ScanQuit;
}

void Reset() { quitting = false; }

}  // namespace Keyboard

// Tests start each case from the program's first state.
#include "platform/Resets.h"
namespace {
const bool kReset = Resets::Register("Keyboard", Resets::Level::Platform, Keyboard::Reset);
}  // namespace
