// The printer. Where printed bytes go is named by MEALWICK_PRINTER:
//   a file path      the bytes are appended to that file unchanged;
//   |command         each print job is piped unchanged to the command, run
//                    by /bin/sh (e.g. "|lp -o raw -d dotmatrix");
//   text:|command    each job is converted to UTF-8 text (below) and piped
//                    to the command;
//   text:/path       the same text appended to the file;
//   pdf:|command     each job is laid out as PDF pages (PdfPages) and the
//                    document piped to the command;
//   pdf:/path        the same document written to the file, replacing it
//                    whole (a new file put in place by rename);
//   unset or empty   each job goes as PDF to the default CUPS printer,
//                    through "lp -o document-format=application/pdf
//                    -o print-scaling=none".
// Text conversion: code page 437 becomes UTF-8; line ends become plain line
// feeds; form feeds are kept as page breaks between printed text; the printer's control codes
// (0x0F, 0x12, ESC and the byte after it, and other control bytes) are left
// out. A job starts with its first byte and ends with EndJob. A destination
// that cannot be opened or written is a printer that is off-line (a FIFO
// without a reader among them): the job fails and LastError says why.
//
// The printer never blocks in a write or in the wait for its command: a
// destination that takes nothing for a while (a slow printer, a command that
// does not read) is waited for in poll, as long as it needs, and a quit
// signal that arrives meanwhile gives the printout up at once
// (Keyboard::CheckQuit), so that mealwick ends as the signal asks. Once
// mealwick is ending, the destination and its command get a short time to
// take the rest and to end; a command still running then is left to itself.
#pragma once

#include <string>
#include <string_view>

namespace Printer {

enum class Kind { Default, File, Command, TextCommand, TextFile, PdfCommand, PdfFile };

struct Destination {
  Kind kind = Kind::Default;
  std::string target;  // the path or the command
};

Destination ParseDestination(const char* value);

// The text conversion, byte stream in, UTF-8 out; keeps its state between
// calls (an ESC at the end of one piece drops the first byte of the next;
// blanks and feeds after the last printed character wait for the next one).
// Form feeds before the first printed character of a job and after the
// last one are left out: a page printer starts each job on a fresh sheet.
struct TextConverter {
  bool dropNext = false;
  bool printed = false;  // a character has been printed in this job
  std::string held;
  std::string Convert(std::string_view bytes);
  // The end of the job: what was held back, without its form feeds.
  std::string Finish();

 private:
  void PutHeld(std::string& out, bool withFormFeeds);
};

// Sends bytes to the printer, starting a job if none runs. False when the
// printer cannot take them; the job has failed and later writes are dropped.
// A pdf: job (and one for the default printer) is gathered whole and made
// into its document at EndJob, where its failures show.
bool Write(std::string_view bytes);

bool InJob();

// Ends the job: the file is closed or the command's input closed and the
// command waited for. False when the job failed at any point.
bool EndJob();

const std::string& LastError();

// Ends a running job, giving its command a short time to end (tests).
void Reset();

}  // namespace Printer
