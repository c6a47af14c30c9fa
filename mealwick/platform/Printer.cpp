#include "platform/Printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/Cp437.h"
#include "platform/Keyboard.h"
#include "platform/PaperSize.h"
#include "platform/PdfPages.h"

extern char** environ;

namespace Printer {

namespace {

// While the destination takes nothing the printer looks for a quit request
// this often; a signal usually cuts the wait short at once.
constexpr int kPollMs = 100;
// A device that says it is ready but takes nothing is asked again after this.
constexpr int kRetryMs = 10;
// When mealwick is ending, the destination and its command get this long to
// take the rest of the printout and to end.
constexpr long kEndWaitMs = 2000;

struct Job {
  bool running = false;
  bool failed = false;
  bool convert = false;
  bool stuck = false;  // the quit request came while the printer waited for it
  bool document = false;  // the job is gathered and made a PDF at its end
  Kind kind = Kind::Default;
  std::string target;
  std::string gathered;
  int fd = -1;
  pid_t child = -1;
  std::FILE* errors = nullptr;  // what the command wrote to its stderr
  std::string what;             // the destination, for messages
  TextConverter converter;
};

Job job;
std::string lastError;

// Whatever went wrong, the user is told first that the printout did not
// reach a printer, then why.
void Fail(const std::string& message) {
  job.failed = true;
  lastError = "The printer is off-line. " + message;
}

bool Spawn(const char* program, char* const argv[], bool searchPath) {
  // A command that ends before it has read the whole printout closes the
  // pipe; the write must then fail with EPIPE (a failed job), not end the
  // program with SIGPIPE. The command itself gets the default back.
  signal(SIGPIPE, SIG_IGN);
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    Fail("The printer cannot be used: " + std::string(std::strerror(errno)) + ".");
    return false;
  }
  // Only mealwick's end of the pipe is non-blocking: the command reads its
  // input as usual.
  fcntl(fds[1], F_SETFL, fcntl(fds[1], F_GETFL) | O_NONBLOCK);
  job.errors = std::tmpfile();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  if (job.errors != nullptr) {
    posix_spawn_file_actions_adddup2(&actions, fileno(job.errors), 2);
  }
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (int s : {SIGPIPE, SIGXFSZ, SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&defaults, s);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  pid_t pid = -1;
  int rc = searchPath ? posix_spawnp(&pid, program, &actions, &attr, argv, environ)
                      : posix_spawn(&pid, program, &actions, &attr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  close(fds[0]);
  if (rc != 0) {
    close(fds[1]);
    Fail("The printer command " + job.what + " cannot be started: " + std::strerror(rc) + ".");
    return false;
  }
  job.child = pid;
  job.fd = fds[1];
  return true;
}

// The command line run by /bin/sh, the job on its input.
bool SpawnShell(const std::string& commandLine) {
  std::string command = commandLine;
  char sh[] = "/bin/sh";
  char dashC[] = "-c";
  char* argv[] = {sh, dashC, command.data(), nullptr};
  return Spawn("/bin/sh", argv, false);
}

// Whether a program of that name is on the search path.
bool OnPath(const char* program) {
  const char* path = std::getenv("PATH");
  std::string_view dirs = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  while (true) {
    const std::size_t colon = dirs.find(':');
    std::string candidate(dirs.substr(0, colon));
    if (candidate.empty()) candidate = ".";
    candidate += '/';
    candidate += program;
    if (access(candidate.c_str(), X_OK) == 0) return true;
    if (colon == std::string_view::npos) return false;
    dirs.remove_prefix(colon + 1);
  }
}

bool Start() {
  job = Job{};
  job.running = true;
  Destination d = ParseDestination(std::getenv("MEALWICK_PRINTER"));
  job.kind = d.kind;
  job.target = d.target;
  switch (d.kind) {
    case Kind::PdfFile:
    case Kind::PdfCommand:
    case Kind::Default:
      // The document is made and delivered whole when the job ends; a
      // default printer without lp is known to be missing at once.
      job.document = true;
      job.what = d.kind == Kind::Default ? "\"lp\"" : d.kind == Kind::PdfFile ? d.target : "\"" + d.target + "\"";
      if (d.kind == Kind::Default && !OnPath("lp")) {
        Fail("The printer command \"lp\" cannot be started: " + std::string(std::strerror(ENOENT)) + ".");
        return false;
      }
      return true;
    case Kind::TextFile:
    case Kind::File: {
      job.what = d.target;
      job.convert = d.kind == Kind::TextFile;
      // Not blocking: a FIFO without a reader is a printer that is not there
      // (the open fails at once instead of waiting for one), and writes to
      // a device or FIFO wait in poll, where a quit request is heard.
      job.fd = open(d.target.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK, 0666);
      if (job.fd < 0) {
        Fail("The printer file " + d.target + " cannot be opened: " + std::strerror(errno) + ".");
        return false;
      }
      return true;
    }
    case Kind::Command:
    case Kind::TextCommand: {
      job.what = "\"" + d.target + "\"";
      job.convert = d.kind == Kind::TextCommand;
      return SpawnShell(d.target);
    }
  }
  return false;
}

// Writes the document as a new file beside path, brought to the disk, and
// renames it over path: a reader finds the old document or the new one,
// never half of one.
bool ReplaceFile(const std::string& path, std::string_view bytes) {
  std::string temporary = path + ".XXXXXX";
  const int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) {
    Fail("The PDF file " + path + " cannot be written: " + std::strerror(errno) + ".");
    return false;
  }
  // The new file gets the permissions a newly created file would.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  int failure = 0;
  while (!bytes.empty()) {
    const ssize_t put = ::write(fd, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      failure = put < 0 ? errno : ENOSPC;
      break;
    }
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  if (failure == 0 && fsync(fd) != 0) failure = errno;
  if (close(fd) != 0 && failure == 0 && errno != EINTR) failure = errno;
  if (failure == 0 && rename(temporary.c_str(), path.c_str()) != 0) failure = errno;
  if (failure != 0) {
    unlink(temporary.c_str());
    Fail("The PDF file " + path + " cannot be written: " + std::strerror(failure) + ".");
    return false;
  }
  return true;
}

std::int64_t NowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<std::int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// How long the next wait may last: kPollMs, or less when the deadline
// (negative: none) comes first; -1 once it has passed.
int NextWaitMs(std::int64_t deadline) {
  if (deadline < 0) return kPollMs;
  const std::int64_t left = deadline - NowMs();
  if (left <= 0) return -1;
  return static_cast<int>(std::min<std::int64_t>(left, kPollMs));
}

// Between two waits without a deadline: true when mealwick is to end (a
// quit signal came meanwhile, or before); the printer then gives up.
bool QuitWhileWaiting() {
  if (!Keyboard::CheckQuit()) return false;
  job.stuck = true;
  return true;
}

enum class Sent { All, Failed, Quit, Late };

// Hands the bytes to the destination, which never blocks mealwick: while it
// takes nothing (a command that does not read, a FIFO whose reader has
// stopped, a slow printer with its buffer full) the printer waits in poll.
// Without a deadline (negative) it waits as long as the destination needs,
// a slow printer is never given up, and a quit request ends the wait; with
// one it gives up when that passes. Failed leaves errno set.
Sent WriteAll(int fd, std::string_view bytes, std::int64_t deadline = -1) {
  bool saidReady = false;  // the last poll said the destination takes more
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      saidReady = false;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return Sent::Failed;
    if (deadline < 0 && QuitWhileWaiting()) return Sent::Quit;
    const int waitMs = NextWaitMs(deadline);
    if (waitMs < 0) return Sent::Late;
    if (saidReady) {
      // A device without readiness reports says ready and takes nothing:
      // it is asked again after a short pause.
      poll(nullptr, 0, std::min(waitMs, kRetryMs));
      saidReady = false;
    } else {
      pollfd p{fd, POLLOUT, 0};
      saidReady = poll(&p, 1, waitMs) > 0;
    }
  }
  return Sent::All;
}

std::string FirstErrorLine() {
  if (job.errors == nullptr) return "";
  std::rewind(job.errors);
  char line[200] = {};
  if (std::fgets(line, sizeof line, job.errors) == nullptr) return "";
  std::string text = line;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

}  // namespace

Destination ParseDestination(const char* value) {
  Destination d;
  if (value == nullptr || *value == '\0') return d;
  std::string_view v = value;
  if (v.substr(0, 6) == "text:|") {
    d.kind = Kind::TextCommand;
    d.target = std::string(v.substr(6));
  } else if (v.substr(0, 5) == "text:") {
    d.kind = Kind::TextFile;
    d.target = std::string(v.substr(5));
  } else if (v.substr(0, 5) == "pdf:|") {
    d.kind = Kind::PdfCommand;
    d.target = std::string(v.substr(5));
  } else if (v.substr(0, 4) == "pdf:") {
    d.kind = Kind::PdfFile;
    d.target = std::string(v.substr(4));
  } else if (v.front() == '|') {
    d.kind = Kind::Command;
    d.target = std::string(v.substr(1));
  } else {
    d.kind = Kind::File;
    d.target = std::string(v);
  }
  return d;
}

// The blanks and feeds held back go out; the form feeds among them only
// between printed characters (before the first and after the last one of a
// job they would feed blank sheets).
void TextConverter::PutHeld(std::string& out, bool withFormFeeds) {
  for (char c : held) {
    if (withFormFeeds || c != '\f') out += c;
  }
  held.clear();
}

std::string TextConverter::Convert(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (dropNext) {
      dropNext = false;
      continue;
    }
    if (b == 0x1B) {
      dropNext = true;
    } else if (b == '\n' || b == '\f' || b == '\t' || b == ' ') {
      held += c;
    } else if (b < 0x20 || b == 0x7F) {
      // printer control codes and CR (line ends become plain line feeds)
    } else {
      PutHeld(out, printed);
      printed = true;
      Cp437::AppendUtf8(out, Cp437::ToUnicode(b));
    }
  }
  return out;
}

std::string TextConverter::Finish() {
  std::string out;
  PutHeld(out, false);
  *this = TextConverter{};
  return out;
}

namespace {

struct PidFd {
  int fd;
  explicit PidFd(pid_t pid) : fd(static_cast<int>(syscall(SYS_pidfd_open, pid, 0))) {}
  ~PidFd() {
    if (fd >= 0) close(fd);
  }
  PidFd(const PidFd&) = delete;
  PidFd& operator=(const PidFd&) = delete;
};

// Waits for the job's command to end: without a deadline (negative) as long
// as it takes, unless a quit request comes; with one at most until then.
// True when it ended, with its wait status; a command given up is left to
// itself (its input is closed; it may still be passing the job on).
bool WaitForCommand(int& status, std::int64_t deadline = -1) {
  const PidFd pidfd(job.child);
  for (;;) {
    status = 0;
    const pid_t ended = waitpid(job.child, &status, WNOHANG);
    if (ended == job.child || (ended < 0 && errno != EINTR)) {
      job.child = -1;
      return true;
    }
    if (ended < 0) continue;
    if (deadline < 0 && QuitWhileWaiting()) break;
    const int waitMs = NextWaitMs(deadline);
    if (waitMs < 0) break;
    if (pidfd.fd >= 0) {
      pollfd p{pidfd.fd, POLLIN, 0};
      poll(&p, 1, waitMs);
    } else {
      poll(nullptr, 0, std::min(waitMs, kRetryMs));
    }
  }
  job.child = -1;
  return false;
}

void GiveUp() {
  job.failed = true;
  lastError = "The printout was given up: mealwick is ending.";
}

void FailWithStatus(int status) {
  const std::string reason = WIFEXITED(status) ? "ended with status " + std::to_string(WEXITSTATUS(status))
                                               : "was stopped by signal " + std::to_string(WTERMSIG(status));
  const std::string detail = FirstErrorLine();
  Fail("The printer command " + job.what + " " + reason + (detail.empty() ? "." : ": " + detail));
}

// After a write into a closed pipe: the command's end, when it ended with a
// failure, is the reason reported (true); false when it ended well.
bool ReportCommandEnd() {
  close(job.fd);
  job.fd = -1;
  int status = 0;
  if (!WaitForCommand(status)) {
    GiveUp();
    return true;
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return false;
  FailWithStatus(status);
  return true;
}

}  // namespace

bool Write(std::string_view bytes) {
  if (!job.running && !Start()) return false;
  if (job.failed) return false;
  if (job.document) {
    job.gathered.append(bytes);
    return true;
  }
  std::string converted;
  if (job.convert) {
    converted = job.converter.Convert(bytes);
    bytes = converted;
  }
  switch (WriteAll(job.fd, bytes)) {
    case Sent::All: return true;
    case Sent::Quit:
    case Sent::Late: GiveUp(); return false;
    case Sent::Failed: break;
  }
  const int err = errno;
  // A command that stopped reading has usually ended: its exit status and
  // what it said tell the user more than the broken pipe does.
  if (job.child > 0 && err == EPIPE && ReportCommandEnd()) return false;
  Fail("The printer " + job.what + " cannot take the printout: " + std::strerror(err) + ".");
  return false;
}

bool InJob() { return job.running; }

namespace {

// The gathered job as PDF pages on the paper of the moment; false (the job
// failed, LastError says why) when they cannot be made. Empty: nothing to
// print.
bool MakeDocument(std::string& pdf) {
  PaperSize::Size paper;
  std::string error;
  if (!PaperSize::Resolve(paper, error) || !PdfPages::Render(job.gathered, paper, pdf, error)) {
    job.failed = true;
    lastError = error;
    return false;
  }
  job.gathered.clear();
  job.document = false;
  return true;
}

// The command that takes the document: lp for the default printer.
bool StartDocumentCommand() {
  if (job.kind == Kind::Default) {
    char lp[] = "lp";
    char dashO[] = "-o";
    char format[] = "document-format=application/pdf";
    char scaling[] = "print-scaling=none";
    char* argv[] = {lp, dashO, format, dashO, scaling, nullptr};
    return Spawn("lp", argv, true);
  }
  return SpawnShell(job.target);
}

// The end of the job once mealwick is ending: what the destination takes
// within a short time (none, when it was being waited for as the quit came),
// its input closed, its command given the rest of that time to end and
// then left to itself.
void EndWhileQuitting() {
  const std::int64_t deadline = NowMs() + (job.stuck ? 0 : kEndWaitMs);
  if (job.document && !job.failed) {
    // The printout so far, made a document and given the same short time.
    std::string pdf;
    if (MakeDocument(pdf) && !pdf.empty()) {
      if (job.kind == Kind::PdfFile)
        ReplaceFile(job.target, pdf);
      else if (StartDocumentCommand())
        WriteAll(job.fd, pdf, deadline);
    }
  }
  if (job.convert && !job.failed && job.fd >= 0) WriteAll(job.fd, job.converter.Finish(), deadline);
  if (job.fd >= 0) close(job.fd);
  job.fd = -1;
  int status = 0;
  if (job.child > 0) WaitForCommand(status, deadline);
  if (job.errors != nullptr) std::fclose(job.errors);
  job = Job{};
}

// The gathered job laid out as PDF pages and handed to its destination: a
// pdf: file replaced whole, a command (lp for the default printer) started
// and given the document. False when that failed: the job has failed and
// LastError says why. With nothing to print, or once the file is replaced,
// the job is over (no longer running).
bool SendDocument() {
  std::string pdf;
  if (!MakeDocument(pdf)) return false;
  if (pdf.empty()) {
    job = Job{};
    return true;
  }
  if (job.kind == Kind::PdfFile) {
    if (!ReplaceFile(job.target, pdf)) return false;
    job = Job{};
    return true;
  }
  return StartDocumentCommand() && Write(pdf);
}

}  // namespace

bool EndJob() {
  if (!job.running) return true;
  if (job.stuck || Keyboard::Quitting()) {
    const bool ok = !job.failed;
    EndWhileQuitting();
    return ok;
  }
  if (job.document && !job.failed) {
    if (!SendDocument()) {
      EndWhileQuitting();
      return false;
    }
    if (!job.running) return true;  // nothing to print, or a file replaced
  }
  bool ok = !job.failed;
  if (job.convert && ok && job.fd >= 0) {
    switch (WriteAll(job.fd, job.converter.Finish())) {
      case Sent::All: break;
      case Sent::Quit:
      case Sent::Late: GiveUp(); ok = false; break;
      case Sent::Failed: {
        const int err = errno;
        if (!(job.child > 0 && err == EPIPE && ReportCommandEnd()))
          Fail("The printer " + job.what + " cannot take the printout: " + std::strerror(err) + ".");
        ok = false;
        break;
      }
    }
  }
  if (job.fd >= 0) {
    if (close(job.fd) != 0 && ok && job.child < 0) {
      Fail("The printer file " + job.what + " cannot be written: " + std::strerror(errno) + ".");
      ok = false;
    }
    job.fd = -1;
  }
  if (job.child > 0) {
    int status = 0;
    if (!WaitForCommand(status)) {
      if (ok) GiveUp();
      ok = false;
    } else if (!(WIFEXITED(status) && WEXITSTATUS(status) == 0) && ok) {
      FailWithStatus(status);
      ok = false;
    }
  }
  if (job.stuck) {
    // The quit came while the printer waited: what is left goes as at
    // mealwick's end.
    EndWhileQuitting();
    return false;
  }
  if (job.errors != nullptr) std::fclose(job.errors);
  job = Job{};
  return ok;
}

const std::string& LastError() { return lastError; }

void Reset() {
  if (job.fd >= 0) close(job.fd);
  job.fd = -1;
  if (job.child > 0) {
    int status = 0;
    WaitForCommand(status, NowMs() + kEndWaitMs);
  }
  if (job.errors != nullptr) std::fclose(job.errors);
  job = Job{};
  lastError.clear();
}

}  // namespace Printer

// Tests start each case from the program's first state.
#include "platform/Resets.h"
namespace {
const bool kReset = Resets::Register("Printer", Resets::Level::Platform, Printer::Reset);
}  // namespace
