// The catalogue program's main routine: start-up in its order, the loop
// that opens a data file, the main menu that dispatches one command at a
// time, the Complete menu with its four ways out, and the end (the start
// directory current again, the screen cleared, status 0). Also the two ways
// the program can be ended from outside: Ctrl-Break (a question) and
// SIGHUP / SIGTERM (unsaved changes rescued as name.SAV).
#pragma once

#include <string>

namespace Quorvel {

// The program after the host has started; returns the exit status.
int Run();

// "Ctrl-Break pressed!  Exit the program (y/n)?": yes ends the program at
// once (nothing saved), no goes back to what was interrupted. Installed as
// the keyboard's break hook.
void BreakHandler();

// The terminal went away or the program was told to stop: unsaved changes
// go to name.SAV beside the data file, then the program ends with 128 plus
// the signal's number; when name.SAV cannot be written the changes are
// lost, standard error says so and the status is kRescueFailedStatus.
void TerminateHandler(int signal);
constexpr int kRescueFailedStatus = 3;

// What the program has to tell on standard error once the terminal is given
// back (empty when nothing): a save given up at the way out, and where the
// changes went.
const std::string& ExitMessage();

// The Complete menu; true when the program is to end.
bool CompleteMenu();

// The commands of the main and Input menus that live in other modules. An
// empty one is a command not in this build: choosing it does nothing.
struct Commands {
    void (*addEntries)() = nullptr;
    void (*readTextFile)() = nullptr;
    void (*review)() = nullptr;
    void (*output)() = nullptr;
    void (*setup)() = nullptr;
};
Commands& CurrentCommands();

// How the program ends at once (Ctrl-Break answered yes, a terminate
// signal): by default the terminal is given back and the process exits with
// the status. Tests put their own end here.
void SetEndHook(void (*hook)(int status));

// The state before start-up: the program's own commands, the default end,
// the main menu's choice on Input (for tests).
void Reset();

}  // namespace Quorvel
