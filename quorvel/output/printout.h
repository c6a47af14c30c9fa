// The printer destination of the Output command: the print and label
// options, the printer check, the pages of a report (header, page numbers,
// single sheets), the printed labels, the keys that pause or cancel
// printing, and the questions when the printer runs out of paper.
//
// One print job per report: it starts with CheckPrinter and ends with
// EndPrinting or ResetPrinter. A printer failure that ends a report is
// noted, and the report writer says so in words.
#pragma once

#include <string_view>

#include "store/param.h"

namespace printout {

// The options of a report (header text, page numbers, single sheets) and of
// labels (small print, lines per label); false when the command is cancelled.
bool PrintOptions();
bool LabelOptions();

// The printer can be reached (one retry after a key); the small print codes
// go out when small print is on. False when the command ends.
bool CheckPrinter();

// One entry of a report, with the empty lines of a group change before it;
// false when the report is to end.
bool PrintReportLine(const param::Entry& entry, bool groupChange);

// One line of a label: a new label begins (with its header line, when
// header is not empty), or a Description is added; a line beyond the label's
// height beeps and is dropped. False when the report is to end.
bool PrintLabelLine(const param::Entry& entry, bool newLabel, std::string_view header);

// True when the user cancels the report (a key pressed while printing).
bool PauseCheck();

// "Printer Off-Line or Out-of-Paper.  Continue (y/n)?": true when printing
// goes on.
bool AskPrinterOffLine();

// The end of a report: the last page (or label) filled out, the job ended.
void EndPrinting();
// After a cancel: the job ended without finishing the page.
void ResetPrinter();

// The one-line bar of messages while printing (row 23).
void ShowStatusBar(std::string_view text);

// Why the printer ended the report, in words; empty when it did not.
std::string_view Failure();

// The printer state of one report, as its options left it.
unsigned PageLength();
unsigned PageNumber();
bool PageNumbersOn();
bool SmallPrint();
unsigned LinesPerLabel();
// Labels go onto the label sheet QUORVEL_LABEL_SHEET names, the first
// sheet starting at this label (counted from 1).
bool OnSheet();
unsigned FirstLabel();

// The start of an Output command (the header text stays).
void ResetForCommand();
// The state at program start (for tests).
void Reset();

}  // namespace printout
