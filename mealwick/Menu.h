// The recipe program's main routine: the title screen, the main menu with
// its selection line, and the loop that runs one operation at a time and
// always comes back to the menu.
#pragma once

namespace Menu {

// Runs the program until X (status 0) or a request to end it (Ctrl-C or a
// signal: the status that goes with it). Status 1 when the record files
// cannot be opened at the start.
int Run();

void ShowTitleScreen();
void ShowMainMenu();

// Called when a main-menu key is chosen; each returns to the menu when done.
using Operation = void (*)();

// The operation of a menu key ('1' to '9', '0'); nullptr for none.
Operation OperationFor(char key);

}  // namespace Menu
