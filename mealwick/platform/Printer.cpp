#include "platform/Printer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/Cp437.h"

extern char** environ;

namespace Printer {

namespace {

struct Job {
  bool running = false;
  bool failed = false;
  bool convert = false;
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
  for (int s : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&defaults, s);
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

bool Start() {
  job = Job{};
  job.running = true;
  Destination d = ParseDestination(std::getenv("MEALWICK_PRINTER"));
  switch (d.kind) {
    case Kind::File: {
      job.what = d.target;
      job.fd = open(d.target.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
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
      std::string command = d.target;
      char sh[] = "/bin/sh";
      char dashC[] = "-c";
      char* argv[] = {sh, dashC, command.data(), nullptr};
      return Spawn("/bin/sh", argv, false);
    }
    case Kind::DefaultText: {
      job.what = "\"lp\"";
      job.convert = true;
      char lp[] = "lp";
      char dashO[] = "-o";
      char format[] = "document-format=text/plain";
      char* argv[] = {lp, dashO, format, nullptr};
      return Spawn("lp", argv, true);
    }
  }
  return false;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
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

// Waits for the job's command to end and returns its wait status.
int WaitForCommand() {
  int status = 0;
  while (waitpid(job.child, &status, 0) < 0 && errno == EINTR) {
  }
  job.child = -1;
  return status;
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
  const int status = WaitForCommand();
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return false;
  FailWithStatus(status);
  return true;
}

}  // namespace

bool Write(std::string_view bytes) {
  if (!job.running && !Start()) return false;
  if (job.failed) return false;
  std::string converted;
  if (job.convert) {
    converted = job.converter.Convert(bytes);
    bytes = converted;
  }
  if (!WriteAll(job.fd, bytes)) {
    const int err = errno;
    // A command that stopped reading has usually ended: its exit status
    // and what it said tell the user more than the broken pipe does.
    if (job.child > 0 && err == EPIPE && ReportCommandEnd()) return false;
    Fail("The printer " + job.what + " cannot take the printout: " + std::strerror(err) + ".");
    return false;
  }
  return true;
}

bool InJob() { return job.running; }

bool EndJob() {
  if (!job.running) return true;
  bool ok = !job.failed;
  if (job.convert && ok && job.fd >= 0) {
    const std::string rest = job.converter.Finish();
    if (!WriteAll(job.fd, rest)) {
      const int err = errno;
      if (!(job.child > 0 && err == EPIPE && ReportCommandEnd()))
        Fail("The printer " + job.what + " cannot take the printout: " + std::strerror(err) + ".");
      ok = false;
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
    const int status = WaitForCommand();
    if (!(WIFEXITED(status) && WEXITSTATUS(status) == 0) && ok) {
      FailWithStatus(status);
      ok = false;
    }
  }
  if (job.errors != nullptr) std::fclose(job.errors);
  job = Job{};
  return ok;
}

const std::string& LastError() { return lastError; }

void Reset() {
  if (job.fd >= 0) close(job.fd);
  if (job.child > 0) {
    int status = 0;
    waitpid(job.child, &status, 0);
  }
  if (job.errors != nullptr) std::fclose(job.errors);
  job = Job{};
  lastError.clear();
}

}  // namespace Printer
