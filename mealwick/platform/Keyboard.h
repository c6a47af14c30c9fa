// Key input as the program uses it. Once an end of the program has been
// requested (Ctrl-C or a signal), every further read reports that request
// again at once, so that every prompt gives up and the main loop can end.
#pragma once

#include "platform/Host.h"

namespace Keyboard {

using Key = Host::Key;

constexpr int Backspace = 8;
constexpr int Enter = 13;
constexpr int Escape = 27;

constexpr int ScanHome = 71;
constexpr int ScanLeft = 75;
constexpr int ScanRight = 77;
constexpr int ScanEnd = 79;
constexpr int ScanDelete = 83;

Key Read();

// True once a read (or CheckQuit) has reported the request to end the
// program.
bool Quitting();

// For waits that read no keys (the printer waiting for its destination): a
// quit signal that has arrived meanwhile is taken now. True when the program
// is to end: the wait gives up, and so does every prompt after it.
bool CheckQuit();

// A key that ends or abandons what is being answered: ESC or a quit request.
bool IsCancel(const Key& key);

// Forgets a quit request (tests).
void Reset();

}  // namespace Keyboard
