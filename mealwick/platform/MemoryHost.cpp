#include "platform/MemoryHost.h"

#include <deque>

namespace MemoryHost {

namespace {

struct Step {
  Host::Key key;
  bool quit = false;
  int status = 0;
  std::function<void()> check;
};

std::deque<Step> script;
std::vector<ToneRecord> tones;
int quitStatus = 0;
int arrivedQuit = 0;      // a quit signal's status, not yet taken
bool quitTaken = false;   // taken by TakeQuit, not yet read as a key

}  // namespace

void Reset() {
  script.clear();
  tones.clear();
  quitStatus = 0;
  arrivedQuit = 0;
  quitTaken = false;
}

void PushKey(Host::Key key) { script.push_back(Step{key, false, 0, {}}); }

void Type(std::string_view text) {
  for (char c : text) {
    int ch = static_cast<unsigned char>(c);
    if (ch == '\n') ch = 13;
    PushKey(Host::Key{ch, 0});
  }
}

void PushExtended(int scan) { PushKey(Host::Key{0, scan}); }

void PushQuit(int status) { script.push_back(Step{Host::Key{0, Host::ScanQuit}, true, status, {}}); }

void QuitArrives(int status) { arrivedQuit = status; }

void PushCheck(std::function<void()> check) {
  script.push_back(Step{Host::Key{}, false, 0, std::move(check)});
}

std::size_t KeysLeft() {
  std::size_t n = 0;
  for (const Step& s : script) {
    if (!s.check) ++n;
  }
  return n;
}

void RunWaitingChecks() {
  while (!script.empty() && script.front().check) {
    std::function<void()> check = std::move(script.front().check);
    script.pop_front();
    check();
  }
}

const std::vector<ToneRecord>& Tones() { return tones; }

}  // namespace MemoryHost

namespace Host {

Key WaitKey() {
  using namespace MemoryHost;
  if (arrivedQuit != 0 || quitTaken) {
    if (arrivedQuit != 0) quitStatus = arrivedQuit;
    arrivedQuit = 0;
    quitTaken = false;
    return Key{0, ScanQuit};
  }
  RunWaitingChecks();
  if (script.empty()) throw OutOfKeys{};
  Step step = script.front();
  script.pop_front();
  if (step.quit) quitStatus = step.status;
  return step.key;
}

void Tone(int hz, int ms) {
  MemoryHost::tones.push_back(MemoryHost::ToneRecord{hz, ms, Video::Buffer()});
}

int QuitStatus() { return MemoryHost::quitStatus; }

bool TakeQuit() {
  using namespace MemoryHost;
  if (arrivedQuit != 0) {
    quitStatus = arrivedQuit;
    arrivedQuit = 0;
    quitTaken = true;
  }
  return quitStatus != 0;
}

}  // namespace Host

// Tests start each case from the program's first state.
#include "platform/Resets.h"
namespace {
const bool kReset = Resets::Register("MemoryHost", Resets::Level::Platform, MemoryHost::Reset);
}  // namespace
