// The report writer of the Output command: the Output to menu (screen, text
// file or printer), the output file, and the writing of a report entry by
// entry on the job's destination, with empty lines between groups, screen
// pages of 22 lines, the file-name headings of a Multi report, and the end
// of a report (or its closing when the run was cancelled).
//
// A report that cannot be written completely says so: a failed write to the
// report file ends the report with a message that names the cause and says
// the file is incomplete, and so does a printer failure.
#pragma once

#include <string_view>

#include "output/Job.h"
#include "store/param.h"

namespace report {

// Step 1 of an Output command: no report file open, the printer state as at
// the start of a command (the printer's header text stays).
void ResetForCommand();

// The Output to menu: the job's destination, with the printer's options and
// the printer check when the printer is chosen; false when the command ends.
bool OutputToMenu(Job::Job& job);

// The output file: its name, "Write this file  (y/n)?", and the question
// before an existing file is overwritten. True when the file is created and
// open; false when it was refused (nothing is written then).
bool AskOutputFile();

// The screen at the start of a report.
void StartReport(const Job::Job& job);

// Writes one entry on the destination; false when the report is to end
// (ESC at a screen pause, a failed write, a cancel or failure of the
// printer).
bool WriteReportEntry(Job::Job& job, const param::Entry& entry);

// A Multi report: the heading of the data file name, when file names are
// included; on the screen the name also stands in the file-name field.
// False when the report is to end.
bool WriteFileHeading(Job::Job& job, std::string_view name);

// The end of a report that ran through.
void EndReport(const Job::Job& job);

// The end of a report the run gave up on: the file is ended and closed, the
// printer reset. A report that ended on a failed write says so here.
void CloseCancelledReport(const Job::Job& job);

// The state at program start (for tests).
void Reset();

}  // namespace report
