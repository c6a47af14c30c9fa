// A seam in the record-file calls, for tests. Every Linux call that changes
// a record file or the directory that holds it is counted by kind and shown
// to a hook (with the file's name) before it is made, and a chosen call can
// be made to fail with a chosen error number, as if the system had refused
// it: the second fsync, every write into RECIPE.CNT (a full disk), the open
// of the directory for its sync. A test sees the calls of a save in their
// order, or stops the program at any of them (a kill -9 at that moment).
//
// Nothing is counted or failed unless a test asks; the record files consult
// this module before each call (Before) and carry on as the answer says.
#pragma once

#include <functional>
#include <string>

namespace FileFaults {

enum class Call {
  Open,           // open (or create) a record file
  Write,          // write bytes into a record file
  FileSync,       // fsync of a record file
  Cut,            // ftruncate of a record file back to its old length
  Remove,         // unlink of a file
  DirectoryOpen,  // open of the current directory, to sync it
  DirectorySync,  // fsync of the current directory after a change of names
};
constexpr int kCalls = 7;

// The nth call of the kind from now on (1: the next one) fails with err;
// with onward set every call from the nth on fails. With a name only calls
// on the file of that name (in any letter case) count and fail. A later Fail
// of the same kind replaces this one.
void Fail(Call call, int nth, int err, bool onward = false, const std::string& name = {});

// Calls of the kind made since the last Reset, failed ones included.
int Count(Call call);

// Called before every call, with its kind and the name of the file ("."
// for the directory).
using CallHook = std::function<void(Call call, const std::string& name)>;
void SetCallHook(CallHook hook);  // an empty hook: none

// For the record files: counts a call about to be made on the file called
// name and returns the error number it must fail with, 0 when it is to be
// made.
int Before(Call call, const std::string& name);

// No faults, no hook, every count 0.
void Reset();

}  // namespace FileFaults
