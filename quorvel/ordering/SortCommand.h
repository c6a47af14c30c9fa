// The Sort command: the whole entry table put in Standard, Method or ASCII
// order, in the order the data file's customisation entries choose or else
// the one the user picks from the Arrange menu.
#pragma once

namespace SortCommand {

// The command as the main menu's Arrange item, the exit that updates the
// data file and the output command call it.
void SortCommand();

// Sorts the table in the order of a style letter ('S', 'M'; any other is
// ASCII). A table of one entry or none is left alone; otherwise both flags
// are set, even when nothing moves.
void SortEntries(char style);

}  // namespace SortCommand
