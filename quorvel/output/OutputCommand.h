// The Output command of the main menu: the source (All, Some, Multi), the
// criteria, how entries are grouped (Output by), the destination (Output
// to), then the run.
#pragma once

#include "output/Job.h"

namespace OutputCommand {

// True when a report ran to its end; false when it was cancelled or failed.
bool OutputCommand();

// The main menu's Output item.
void Command();

// The Output by menu with its two label questions; false when the command
// is cancelled.
bool OutputByMenu(Job::Job& job);

// The data files of a Multi report, picked in order, and the file-name
// question; false when none was picked.
bool MultiFileSelection(Job::Job& job);

}  // namespace OutputCommand
