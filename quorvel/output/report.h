// The report writer of the Output command: the Output to menu (screen, text
// file or printer), the output file, and the writing of a report entry by
// entry on the chosen destination, with empty lines between groups, screen
// pages of 22 lines, the file-name headings of a Multi report, and the end
// of a report (or its closing when the run was cancelled).
//
// It also keeps the choices of one Output command that the writer and the
// run both read: the output mode, the label options and the Include file
// names flag.
//
// A report that cannot be written completely says so: a failed write to the
// report file ends the report with a message that names the cause and says
// the file is incomplete, and so does a printer failure.
#pragma once

#include <string_view>

#include "store/param.h"

namespace report {

// How entries are grouped: 'E' Entry, 'F' File #, 'S' Section, 'L' Label.
char Mode();
void SetMode(char mode);

// Label output: each label begins with a line of its File # and Section.
bool IncludeFileNoAndSection();
void SetIncludeFileNoAndSection(bool on);

// Label output: Sections are read as frame numbers, one label per frame.
bool FrameProcessing();
void SetFrameProcessing(bool on);

// A Multi report names each data file before its entries.
void SetIncludeFileNames(bool on);

// Where the report goes: 'S' screen, 'F' text file, 'P' printer.
char Destination();
void SetDestination(char destination);

// Step 1 of an Output command: the report and printer state as at the
// start of a command (the printer's header text stays).
void ResetForCommand();

// "Cancel this output (y/n)?": true when the user ends the command.
bool CancelOutput();

// The Output to menu, with the printer's options and the printer check
// when the printer is chosen; false when the command ends.
bool OutputToMenu();

// The output file: its name, "Write this file  (y/n)?", and the question
// before an existing file is overwritten. True when the file is created and
// open; false when it was refused (nothing is written then).
bool AskOutputFile();

// The screen at the start of a report.
void StartReport();

// Writes one entry on the destination; false when the report is to end
// (ESC at a screen pause, a failed write, a cancel or failure of the
// printer).
bool WriteReportEntry(const param::Entry& entry);

// A Multi report: the heading of the data file name, when file names are
// included; on the screen the name also stands in the file-name field.
// False when the report is to end.
bool WriteFileHeading(std::string_view name);

// The end of a report that ran through.
void EndReport();

// The end of a report the run gave up on: the file is ended and closed, the
// printer reset. A report that ended on a failed write says so here.
void CloseCancelledReport();

// The screen pause between pages ("searching": the report goes on after
// it); false on ESC.
bool ScreenPause(bool searching);

// A label for frame n begins.
void StartLabel(int n);

// For the label layouts.
bool NewLabel();
void SetNewLabel(bool on);
std::string_view FrameLabelText();  // two characters
bool NothingWritten();              // no entry written yet (or forgotten)
const param::Entry& LastWritten();
int ScreenLineCount();
void SetScreenLineCount(int count);
// A line of text on the screen report, then the next row (count + 1).
void ScreenLine(std::string_view text);
// The page check: a pause when a full screen has been written; false on ESC.
bool ScreenPageCheck();
// Writes to the report file; false (and the failure noted) when the write
// failed.
bool FileWrite(std::string_view bytes);

// The state at program start (for tests).
void Reset();

}  // namespace report
