// The run of an Output command: the questions before it (sort first, write
// first, the output file), then one selection pass over the entry table, or
// one per data file of a Multi report in the order they were picked. A Multi
// report sets the open data file's table aside before the first file is
// loaded and puts it back on every way out, so that afterwards the table is
// exactly what it was, unsaved changes included.
#pragma once

#include <string_view>

#include "output/Job.h"

namespace run {

constexpr int kMaxFiles = 60;

// The data files of a Multi report, in the order they are reported. The
// names are those the current directory lists when ClearFiles is called;
// the run reads them from there.
void ClearFiles();
void AddFile(std::string_view name);

// True when the report reached its end; false when it was refused,
// cancelled or failed (the caller then closes the cancelled report).
bool RunOutput(Job::Job& job);

// One selection pass over the entry table in the job's output mode; false
// when the report was ended while writing.
bool SelectionPass(Job::Job& job);

// No files (for tests).
void Reset();

}  // namespace run
