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

}  // namespace

void Reset() {
  script.clear();
  tones.clear();
  quitStatus = 0;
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

}  // namespace Host
