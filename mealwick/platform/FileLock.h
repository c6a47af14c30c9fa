// One program per collection of recipes: an advisory lock (flock) on the
// count file RECIPE.CNT of the current directory, which every run of the
// program uses, held from the start to the end of the process (the system
// drops it with the process, a crash included). The record files are
// closed and opened again at every menu; the lock is on a descriptor of its
// own and stays. A file system that cannot lock, or a file that cannot be
// opened for it, does not stop the program; a FIFO or a device under the
// name is not locked (the record files then refuse it in words).
#pragma once

#include <string>

namespace FileLock {

enum class Result {
  Held,         // the lock is ours until the process ends
  Busy,         // another program holds it
  Unavailable,  // no lock can be taken here; go on without
};

// Locks the file of the current directory called name (found whatever its
// letter case; created empty when missing, as the program creates its
// record files).
Result Hold(const std::string& name);

// Gives the lock up (tests).
void Release();

}  // namespace FileLock
