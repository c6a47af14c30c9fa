// The first parallel printer as the BIOS printer service offers it:
// initialise, read the status, send a byte. Behind it is the destination
// named by QUORVEL_PRINTER:
//   /path/to/file    the bytes are appended to the file unchanged
//   |command         each print job is piped unchanged to the command
//   text:|command    each job is turned into plain UTF-8 text for the command
//   text:/path       the same text appended to a file
//   pdf:|command     each job is laid out as PDF pages (PdfPages) and the
//                    document piped to the command
//   pdf:/path        the same document written to the file, replacing it
//                    whole (a new file put in place by rename)
//   (not set)        the job goes to the default CUPS printer as PDF,
//                    through "lp -o document-format=application/pdf
//                    -o print-scaling=none"
// Text means: code page 437 turned into UTF-8, the dot-matrix control codes
// (0x0F, 0x12, ESC and the byte after it), carriage returns and the other
// control bytes (0x00-0x1F but tab and the feeds, and 0x7F) left out,
// line feeds and form feeds kept, except the form feeds before the first
// printed character of a job and after the last one: a page-based printer
// starts every job on a fresh sheet, and they would only feed blank ones. Commands run as /bin/sh -c with the text
// of the variable; their output is thrown away, the first line of their
// error output is kept as the reason of a job that failed (LastError).
//
// A job runs from an initialisation (or the first byte sent after the last
// job ended) to EndJob. A destination that cannot be opened is a printer that
// is not selected (a FIFO without a reader among them); one that fails while
// written to reports an I/O error until the next job.
//
// The printer never blocks in a write: a destination that takes nothing for
// a while (a slow printer, a command that does not read) is waited for in
// poll, as long as it needs, and a hangup or a stop that arrives meanwhile
// is acted on at once, a Ctrl-C brings its question (Keyboard::Look). A key
// typed meanwhile ends the wait of Send and Drain, the bytes still pending,
// so that the program's own point (the pause and cancel keys between the
// lines of a report) acts on it within a moment. What is queued ahead of the
// printer stays small: a few hundred bytes here and a pipe of one page.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Printer {

// Status byte bits, as the BIOS returns them.
constexpr std::uint8_t kIoError = 0x08;
constexpr std::uint8_t kSelected = 0x10;
constexpr std::uint8_t kOutOfPaper = 0x20;
constexpr std::uint8_t kNotBusy = 0x80;

std::uint8_t Status();
std::uint8_t Initialise();
std::uint8_t Send(std::uint8_t byte);

// Hands the destination what is still pending. True when it has taken all
// of it (or the job failed, or none runs); false when a key was typed while
// it took nothing, with the rest still pending.
bool Drain();

// Hands the destination what it takes at once and drops the rest (a
// cancelled report stops the paper at what the destination holds).
void Discard();

// Ends the job: the destination gets everything sent, a command is waited for.
void EndJob();

// What the program's end does with a job still running (a Ctrl-C answered
// yes, a stop during a report): the destination gets two seconds to take
// the rest, its input is closed, and its command the rest of that time to end;
// a command still running then is left to itself, not waited for. A
// destination that was taking nothing when the program was told to stop
// gets no time at all. Runs at exit; public for tests.
void EndAtExit();

// True when the last job that ended could not be delivered completely
// (a write failed, or its command ended with a non-zero status).
bool LastJobFailed();

// Why the last job failed, in words (empty when it did not, or when nothing
// more is known than that it failed): the first line the command wrote to
// its error output (what lp says when it refuses a job), or why the PDF
// could not be made or written.
const std::string& LastError();

// Sends a finished PDF document to the printer destination as one whole job: pdf:FILE is
// replaced by rename, pdf:|command gets it on its input, the default CUPS printer gets it
// through lp as application/pdf with print-scaling=none. A plain file or text: destination
// gets the PDF bytes as they are. False on failure, with the cause in words in `error`.
bool SendDocument(std::string_view pdf, std::string& error);

struct Destination {
    bool command = false;  // false: a file
    bool text = false;     // turn the bytes into plain text first
    bool pdf = false;      // lay the job out as PDF pages first
    std::string target;    // file path or command line
    bool standard = false; // the default CUPS printer (the variable not set)
};

// The destination a value of QUORVEL_PRINTER names (nullptr: not set).
Destination Parse(const char* value);

// The conversion of a job to text, byte by byte; state carries an ESC over
// to the byte after it, and holds back the blanks and feeds after the last
// printed character until the next one shows whether they end the job.
struct TextState {
    bool afterEscape = false;
    bool printed = false;  // a character has been printed in this job
    std::string held;
};
void AppendText(TextState& state, std::uint8_t byte, std::string& out);
// The end of the job: what was held back, without its form feeds.
void FinishText(TextState& state, std::string& out);

// For tests: the printer takes this many more bytes and then reports that
// it is out of paper until more is put in (negative: paper without end).
void SetPaperLeft(long bytes);

// Ends a running job and forgets every state (for tests).
void Reset();

}  // namespace Printer
