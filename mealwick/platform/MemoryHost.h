// The host of the tests: keys come from a script, tones are recorded. When
// the program waits for a key and the script has none left, WaitKey throws
// OutOfKeys, which the test's scenario runner catches and reports as a
// failure; a test never hangs.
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
  Video::State screen;  // what the screen showed while the tone sounded
};

// Empties the script and the tones.
void Reset();

void PushKey(Host::Key key);
// Each byte is one key with that character; '\n' is Enter (13).
void Type(std::string_view text);
void PushExtended(int scan);
// A quit request (Ctrl-C gives status 130).
void PushQuit(int status = 130);
// A quit signal (SIGTERM: 143, SIGHUP: 129) that arrives while the program
// works, not a script step: the next wait that reads no keys takes it
// (Host::TakeQuit), or else the next key wait. Made to arrive by a check,
// it comes after the key of that check's wait.
void QuitArrives(int status);
// A check that runs when the program next waits for a key, at that point of
// the script, with the screen as the program left it.
void PushCheck(std::function<void()> check);

// The keys of the script not read yet (checks not counted).
std::size_t KeysLeft();
// Runs the checks still waiting at the head of the script, with the screen
// as the program left it: for checks pushed after the last key, when the
// program ends without waiting again.
void RunWaitingChecks();
const std::vector<ToneRecord>& Tones();

}  // namespace MemoryHost
