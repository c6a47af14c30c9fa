// What the program needs from the machine it runs on: show the screen and wait
// for a key, sound a tone. Two hosts implement this, chosen at link time: the
// terminal host (ncurses) for the program, the memory host for the tests.
#pragma once

namespace Host {

// A key press. ch is the code page 437 character of the key (1-255), or 0 for
// a key that produces no character; scan is the PC scan code of extended keys
// (F1 = 59, Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77, End = 79,
// Down = 80, PgDn = 81, Ins = 82, Del = 83), or one of the values below.
struct Key {
  int ch = 0;
  int scan = 0;
};

// scan of the key that reports a request to end the program (Ctrl-C, or a
// SIGTERM/SIGHUP/SIGINT received while running); ch is 0.
constexpr int ScanQuit = 0x100;

// Shows the screen buffer, then waits for the next key.
Key WaitKey();

// Sounds a tone of hz for ms milliseconds. The screen is shown first, so what
// the program wrote before the tone is seen while it sounds; a key pressed
// during the tone ends it early and stays waiting to be read.
void Tone(int hz, int ms);

// The exit status that goes with the last quit request (Ctrl-C: 130,
// SIGTERM: 143, SIGHUP: 129); 0 when none came.
int QuitStatus();

// For waits that read no keys (the printer waiting for its destination): a
// SIGTERM, SIGHUP or SIGINT that has arrived meanwhile is taken as the quit
// request now, as the next WaitKey would take it (QuitStatus gives its
// status, the next WaitKey reports it). True once any quit request has come.
bool TakeQuit();

}  // namespace Host
