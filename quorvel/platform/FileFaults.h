// A seam in the file services, for tests. Every Linux call that the file
// services (and the data file's lock) make on a file or a directory is
// counted by kind, and a chosen
// call can be made to fail with a chosen error number, as if the system had
// refused it: the third fsync, every link (a file system without hard
// links), the next write (a full disk). A hook called before every call lets
// a test stop the program at any call (a kill -9 at that moment), and two
// step points mark the moments inside a replace between its file calls.
//
// Nothing is counted or failed unless a test asks; the services consult
// this module before each call (Before) and carry on as the answer says.
#pragma once

namespace FileFaults {

enum class Call {
    Open,           // open or create a file
    Read,
    Write,
    FileSync,       // fsync of a file
    DirectorySync,  // fsync of a directory after a change of names
    Close,
    Rename,
    Link,
    Unlink,
    Truncate,       // a file cut at a position
    Stat,           // the mode and kind of a file inside a replace
    DirectoryOpen,  // open of a directory for its sync
    Lock,           // flock of the data file (open and lock)
};
constexpr int kCalls = 13;

// The nth call of the kind from now on (1: the next one) fails with err;
// with onward set every call from the nth on fails. A later Fail of the same
// kind replaces this one.
void Fail(Call call, int nth, int err, bool onward = false);

// Calls of the kind made since the last Reset, failed ones included.
int Count(Call call);

// Called before every call, with its kind and the number of calls of every
// kind made so far, this one included (for a test that stops the program at
// the nth call).
void SetCallHook(void (*hook)(Call call, int total));

// The moments inside a replace: the old contents have their backup name
// (linked or copied) and the new file is about to take the target's name;
// the new file has the name and the directory is about to be synced.
enum class Step { BackupMade = 1, Renamed };
void SetStepHook(void (*hook)(Step step));

// For the file services: counts a call about to be made and returns the
// error number it must fail with, 0 when it is to be made.
int Before(Call call);

// For the file services: a step point of the replace has been reached.
void Reached(Step step);

// No faults, no hooks, every count 0.
void Reset();

}  // namespace FileFaults
