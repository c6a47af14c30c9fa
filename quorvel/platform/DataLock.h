// One program per data file: an advisory lock (flock) on the open data file,
// held from the moment it is opened until another one is opened or the
// program ends (the system drops it with the process, a crash included).
// Saving puts a new file in the data file's place; the new file is locked
// before it takes the name, so the lock stays with the data file. A file
// system that cannot lock (or a file that cannot be opened for it) does not
// stop the program: the file is used unlocked.
#pragma once

#include <string_view>

namespace DataLock {

enum class Result {
    Held,         // the lock is ours
    Busy,         // another program holds it
    Unavailable,  // no lock can be taken here; go on without
};

// Locks the file (a name as the file services take it) in place of the one
// locked before.
Result Take(std::string_view name);

// Gives up the lock held, if any.
void Release();

// Saving: Stage locks the file that is about to take the locked file's
// name; Commit(true) makes it the locked file once it has, Commit(false)
// keeps the old lock.
void Stage(std::string_view name);
void Commit(bool replaced);

}  // namespace DataLock
