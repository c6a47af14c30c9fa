// The host of the tests: keys come from a script, tones are recorded, time is
// virtual. When the program waits for a key and the script has none left,
// WaitKey throws OutOfKeys, which the test's scenario runner catches and
// reports as a failure; a test never hangs.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "platform/Host.h"
#include "platform/Video.h"

namespace MemoryHost {

struct OutOfKeys {};

struct ToneRecord {
  int hz = 0;
  int ms = 0;
  int wait = 0;         // how many key waits came before the tone
  Video::State screen;  // what the screen showed while the tone sounded
};

// Empties the script, the tones and the clock.
void Reset();

void PushKey(Host::Key key);
// Each byte is one key with that character; '\n' is Enter (13).
void Type(std::string_view text);
void PushExtended(int scan);
// A quit request (Ctrl-C gives status 130).
void PushQuit(int status = 130);
// A check that runs when the program next waits for a key, at that point of
// the script, with the screen as the program left it.
void PushCheck(std::function<void()> check);

std::size_t KeysLeft();
int Waits();
const std::vector<ToneRecord>& Tones();
long long ClockMs();

}  // namespace MemoryHost
