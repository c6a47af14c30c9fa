#include "platform/Printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/Cp437.h"
#include "platform/Keyboard.h"
#include "platform/Paper.h"
#include "platform/PdfPages.h"

extern char** environ;

namespace Printer {
namespace {

constexpr const char* kVariable = "QUORVEL_PRINTER";
constexpr const char* kDocumentCommand = "lp -o document-format=application/pdf -o print-scaling=none";
// Bytes gathered before they are handed on, and the most a pipe (to a
// command, or a FIFO) holds ahead of the printer: together about a page of
// a report, so that a pause or a cancel stops the paper soon.
constexpr std::size_t kFlushAt = 512;
constexpr int kPipeBytes = 4096;

// While the destination takes nothing the printer looks for a hangup or a
// stop this often; a signal usually cuts the wait short at once.
constexpr int kPollMs = 100;
// A device that says it is ready but takes nothing is asked again after this.
constexpr int kRetryMs = 10;
// When the program ends with a job running, the destination and its command
// get this long to take the rest and to end.
constexpr long kEndWaitMs = 2000;

constexpr std::uint8_t kReady = kNotBusy | kSelected;
constexpr std::uint8_t kNotSelected = kNotBusy;
constexpr std::uint8_t kFailed = kNotBusy | kIoError;

// Relative file destinations are taken from the directory the program was
// started in, not from the data directory it works in later.
std::string StartDirectory() {
    std::array<char, PATH_MAX> buffer{};
    if (getcwd(buffer.data(), buffer.size()) == nullptr) return {};
    return buffer.data();
}

const std::string kStartDirectory = StartDirectory();

struct Job {
    bool open = false;
    bool failed = false;
    Destination destination;
    int fd = -1;      // the file, or the pipe into the command
    pid_t pid = -1;   // the command, once started
    std::FILE* errors = nullptr;  // what the command writes to its stderr
    std::string pending;
    TextState text;
    // The printer is waiting for the destination (to take bytes, or for the
    // command to end) and is looking at the keyboard and the signals: if the
    // program ends from there, the destination is known to be stuck.
    bool waiting = false;
};

// How a wait for the destination ends.
enum class Waiting {
    Deadline,  // at the deadline (the program's end)
    Keys,      // when a key is waiting: the program's own point acts on it
    Hear,      // only when the destination is done; keys stay waiting
};

enum class Delivery { Done, Failed, KeyWaiting };

struct State {
    Job job;
    bool lastFailed = false;
    std::string lastError;
    bool exitHookInstalled = false;
    long paperLeft = -1;
};

State state;

std::string FilePath(const std::string& target) {
    if (target.empty() || target[0] == '/' || kStartDirectory.empty()) return target;
    return kStartDirectory + "/" + target;
}

// Whether the destination could be opened now, without opening it.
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

std::string DirectoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

bool Reachable(const Destination& destination) {
    if (destination.command) {
        if (access("/bin/sh", X_OK) != 0) return false;
        // Without CUPS there is no default printer to reach.
        return !destination.standard || OnPath("lp");
    }
    const std::string path = FilePath(destination.target);
    if (path.empty()) return false;
    struct stat st;
    const bool exists = stat(path.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) return false;
    // A document replaces its file: the directory must take a new one.
    if (destination.pdf) return access(DirectoryOf(path).c_str(), W_OK | X_OK) == 0;
    if (exists) return access(path.c_str(), W_OK) == 0;
    return access(DirectoryOf(path).c_str(), W_OK | X_OK) == 0;
}

bool StartCommand(Job& job) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    // Only the program's end of the pipe is non-blocking: the command reads
    // its input as usual.
    fcntl(fds[1], F_SETFL, fcntl(fds[1], F_GETFL) | O_NONBLOCK);
    const char* argv[] = {"sh", "-c", job.destination.target.c_str(), nullptr};
    // What the command says on its error output is kept: its first line
    // tells why a job was refused.
    job.errors = std::tmpfile();
    const int errorsFd = job.errors != nullptr ? fileno(job.errors) : -1;
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (pid == 0) {
        // The command reads the job from its standard input; it must not
        // write into the screen nor reach the terminal.
        setsid();
        dup2(fds[0], 0);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, 1);
            dup2(errorsFd >= 0 ? errorsFd : null, 2);
        }
        signal(SIGPIPE, SIG_DFL);
        signal(SIGXFSZ, SIG_DFL);
        execve("/bin/sh", const_cast<char* const*>(argv), environ);
        _exit(127);
    }
    close(fds[0]);
    // A small pipe: what the command has not read yet is about a page.
    fcntl(fds[1], F_SETPIPE_SZ, kPipeBytes);
    job.fd = fds[1];
    job.pid = pid;
    return true;
}

std::int64_t NowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// How long the next wait may last: kPollMs, or less when the deadline
// (negative: none) comes first; -1 once the deadline has passed.
int NextWaitMs(std::int64_t deadline) {
    if (deadline < 0) return kPollMs;
    const std::int64_t left = deadline - NowMs();
    if (left <= 0) return -1;
    return static_cast<int>(std::min<std::int64_t>(left, kPollMs));
}

// Between two waits without a deadline: a hangup or a stop ends the program
// now (the rescue copy, the terminal given back), however long the
// destination would still take, and a Ctrl-C brings its question. True when
// a key is waiting.
bool Listen(Job& job) {
    job.waiting = true;
    const bool key = Keyboard::Look();
    job.waiting = false;
    return key;
}

// One write that cannot end the program when the pipe is closed: SIGPIPE is
// held back for it, and the one a broken pipe leaves pending is taken away.
ssize_t WriteOnce(int fd, const char* data, std::size_t size) {
    sigset_t pipeSet, old;
    sigemptyset(&pipeSet);
    sigaddset(&pipeSet, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSet, &old);
    const ssize_t put = write(fd, data, size);
    const int error = errno;
    if (put < 0 && error == EPIPE) {
        const timespec none{0, 0};
        while (sigtimedwait(&pipeSet, nullptr, &none) == SIGPIPE) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    errno = error;
    return put;
}

// Hands the pending bytes to the destination, which never blocks the
// program: while it takes nothing (a command that does not read, a pipe or
// FIFO whose reader has stopped, a slow printer with its buffer full) the
// printer waits in poll. Without a deadline it waits as long as the
// destination needs, a slow printer is never given up, and between the
// waits a hangup or a stop is acted on and a Ctrl-C asks its question; with
// Waiting::Keys a key typed ends the wait, the rest still pending. With a
// deadline it gives up when that passes. What was taken is gone from
// pending at every step, so that the program's end, which may come from
// the keyboard or a signal in the middle of the wait, sends nothing twice.
Delivery Deliver(Job& job, Waiting until, std::int64_t deadline) {
    bool saidReady = false;  // the last poll said the destination takes more
    while (!job.pending.empty()) {
        const ssize_t put = WriteOnce(job.fd, job.pending.data(), job.pending.size());
        if (put > 0) {
            job.pending.erase(0, static_cast<std::size_t>(put));
            saidReady = false;
            continue;
        }
        if (put < 0 && errno == EINTR) continue;
        if (put < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return Delivery::Failed;
        if (until != Waiting::Deadline && Listen(job) && until == Waiting::Keys) return Delivery::KeyWaiting;
        const int waitMs = NextWaitMs(until == Waiting::Deadline ? deadline : -1);
        if (waitMs < 0) return Delivery::Failed;
        if (saidReady) {
            // A device without readiness reports says ready and takes
            // nothing: it is asked again after a short pause.
            poll(nullptr, 0, std::min(waitMs, kRetryMs));
            saidReady = false;
        } else {
            pollfd p{job.fd, POLLOUT, 0};
            saidReady = poll(&p, 1, waitMs) > 0;
        }
    }
    return Delivery::Done;
}

// The pending bytes to the destination. KeyWaiting (only with
// Waiting::Keys) leaves the rest pending for the next flush; a failure
// drops it and marks the job failed.
Delivery Flush(Job& job, Waiting until, std::int64_t deadline = -1) {
    if (job.failed) return Delivery::Failed;
    if (job.pending.empty()) return Delivery::Done;
    if (job.destination.command && job.pid < 0 && !StartCommand(job)) {
        job.failed = true;
        job.pending.clear();
        return Delivery::Failed;
    }
    const Delivery d = Deliver(job, until, deadline);
    if (d == Delivery::Failed) {
        job.failed = true;
        job.pending.clear();
    }
    return d;
}

struct PidFd {
    int fd;
    explicit PidFd(pid_t pid) : fd(static_cast<int>(syscall(SYS_pidfd_open, pid, 0))) {}
    ~PidFd() {
        if (fd >= 0) close(fd);
    }
    PidFd(const PidFd&) = delete;
    PidFd& operator=(const PidFd&) = delete;
};

// Waits for the job's command to end, without a deadline (negative) as long
// as it takes, acting on a hangup, a stop or a Ctrl-C between the waits
// (keys stay waiting); with one at most until then. True when it ended: status holds its wait status and the
// job has no command any more.
bool WaitCommand(Job& job, std::int64_t deadline, int& status) {
    const PidFd pidfd(job.pid);
    for (;;) {
        status = 0;
        const pid_t ended = waitpid(job.pid, &status, WNOHANG);
        if (ended == job.pid || (ended < 0 && errno != EINTR)) {
            job.pid = -1;
            return true;
        }
        if (ended < 0) continue;
        if (deadline < 0) Listen(job);
        const int waitMs = NextWaitMs(deadline);
        if (waitMs < 0) return false;
        if (pidfd.fd >= 0) {
            pollfd p{pidfd.fd, POLLIN, 0};
            poll(&p, 1, waitMs);
        } else {
            poll(nullptr, 0, std::min(waitMs, kRetryMs));
        }
    }
}

// The first line the job's command wrote to its error output.
std::string FirstErrorLine(Job& job) {
    if (job.errors == nullptr) return {};
    std::rewind(job.errors);
    char line[200] = {};
    std::string text;
    if (std::fgets(line, sizeof line, job.errors) != nullptr) text = line;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

void CloseErrors(Job& job) {
    if (job.errors != nullptr) std::fclose(job.errors);
    job.errors = nullptr;
}

// Why a command's job failed, from its wait status and what it said.
std::string CommandFailure(Job& job, int status) {
    const std::string said = FirstErrorLine(job);
    if (!said.empty()) return said;
    if (WIFEXITED(status))
        return "The printer command ended with status " + std::to_string(WEXITSTATUS(status)) + ".";
    if (WIFSIGNALED(status)) return "The printer command was stopped by signal " + std::to_string(WTERMSIG(status)) + ".";
    return {};
}

// The end of a job's destination: a file brought to the disk and closed,
// the pipe into a command closed and the command waited for (without a
// deadline, negative, as long as it takes). False when the file could not
// be written or the command failed or did not end; error then holds the
// command's reason, when it gave one.
bool CloseDestination(Job& job, std::int64_t deadline, std::string& error) {
    bool ok = true;
    if (job.fd >= 0) {
        if (!job.destination.command && fsync(job.fd) != 0 && errno != EINVAL) ok = false;
        if (close(job.fd) != 0 && errno != EINTR) ok = false;
        job.fd = -1;
    }
    if (job.pid > 0) {
        int status = 0;
        if (!WaitCommand(job, deadline, status)) {
            ok = false;
            error = "The printer command did not end.";
        } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            ok = false;
            error = CommandFailure(job, status);
        }
    }
    CloseErrors(job);
    return ok;
}

// Writes the document as a new file beside path, brought to the disk, and
// renames it over path: a reader finds the old document or the new one,
// never half of one.
bool ReplaceFile(const std::string& path, std::string_view bytes, std::string& error) {
    std::string temporary = path + ".XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        error = std::string(std::strerror(errno)) + ": the PDF file " + path + " cannot be written.";
        return false;
    }
    // The new file gets the permissions a newly created file would.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    std::size_t done = 0;
    int failure = 0;
    while (done < bytes.size()) {
        const ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            failure = put < 0 ? errno : ENOSPC;
            break;
        }
        done += static_cast<std::size_t>(put);
    }
    if (failure == 0 && fsync(fd) != 0) failure = errno;
    if (close(fd) != 0 && failure == 0 && errno != EINTR) failure = errno;
    if (failure == 0 && rename(temporary.c_str(), path.c_str()) != 0) failure = errno;
    if (failure != 0) {
        unlink(temporary.c_str());
        error = std::string(std::strerror(failure)) + ": the PDF file " + path + " cannot be written.";
        return false;
    }
    return true;
}

// Hands a whole document to the destination: a pdf: file is replaced, any
// other file gets it appended, a command gets it on its input and is
// waited for (with a deadline, negative for none, as the program ends).
bool DeliverDocument(const Destination& destination, std::string_view document, std::string& error,
                     std::int64_t deadline = -1) {
    if (!destination.command && destination.pdf) return ReplaceFile(FilePath(destination.target), document, error);
    Job job;
    job.destination = destination;
    if (!destination.command) {
        const std::string path = FilePath(destination.target);
        job.fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
        if (job.fd < 0) {
            error = std::string(std::strerror(errno)) + ": the printer file " + path + " cannot be opened.";
            return false;
        }
    } else if (!StartCommand(job)) {
        error = "The printer command cannot be started.";
        CloseErrors(job);
        return false;
    }
    job.pending.assign(document);
    const bool delivered = Deliver(job, deadline < 0 ? Waiting::Hear : Waiting::Deadline, deadline) == Delivery::Done;
    std::string said;
    if (CloseDestination(job, deadline, said) && delivered) return true;
    error = said.empty() ? "The printer cannot take the document." : said;
    return false;
}

// The job's bytes laid out as PDF pages on the paper of the moment and
// delivered whole; a job without pages delivers nothing.
bool FinishDocument(Job& job, std::string& error, std::int64_t deadline = -1) {
    Paper::Size paper;
    std::string document;
    if (!Paper::Resolve(paper, error) || !PdfPages::Render(job.pending, paper, document, error)) return false;
    if (document.empty()) return true;
    return DeliverDocument(job.destination, document, error, deadline);
}

void Finish(Job& job) {
    if (!job.open) return;
    if (job.destination.pdf) {
        std::string error;
        state.lastFailed = !FinishDocument(job, error);
        state.lastError = state.lastFailed ? error : std::string();
        job = Job{};
        return;
    }
    if (job.destination.text) FinishText(job.text, job.pending);
    Flush(job, Waiting::Hear);
    state.lastError.clear();
    const bool closed = CloseDestination(job, -1, state.lastError);
    state.lastFailed = job.failed || !closed;
    job = Job{};
}

void AtExit() { EndAtExit(); }

// Starts a job for the destination named now; false when it cannot be
// opened.
bool Begin() {
    Job job;
    job.destination = Parse(std::getenv(kVariable));
    // A document is made and delivered whole when the job ends.
    if (!job.destination.command && !job.destination.pdf) {
        const std::string path = FilePath(job.destination.target);
        if (path.empty()) return false;
        // Not blocking: a FIFO without a reader is a printer that is not
        // there (the open fails at once instead of waiting for one), and
        // writes to a device or FIFO wait in poll, where signals are heard.
        job.fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
        if (job.fd < 0) return false;
        // A FIFO holds no more than a small pipe ahead of its reader.
        struct stat st;
        if (fstat(job.fd, &st) == 0 && S_ISFIFO(st.st_mode)) fcntl(job.fd, F_SETPIPE_SZ, kPipeBytes);
    }
    job.open = true;
    state.job = std::move(job);
    if (!state.exitHookInstalled) {
        std::atexit(AtExit);
        state.exitHookInstalled = true;
    }
    return true;
}

}  // namespace

Destination Parse(const char* value) {
    Destination d;
    std::string_view v = value == nullptr ? std::string_view{} : std::string_view(value);
    if (v.empty()) {
        d.command = true;
        d.pdf = true;
        d.target = kDocumentCommand;
        d.standard = true;
        return d;
    }
    if (v.substr(0, 5) == "text:") {
        d.text = true;
        v.remove_prefix(5);
    } else if (v.substr(0, 4) == "pdf:") {
        d.pdf = true;
        v.remove_prefix(4);
    }
    if (!v.empty() && v[0] == '|') {
        d.command = true;
        v.remove_prefix(1);
    }
    d.target.assign(v);
    return d;
}

namespace {

// The blanks, tabs, line feeds and form feeds held back, without the form
// feeds: those before the first printed character and after the last one
// would only feed blank sheets.
void PutHeld(TextState& text, std::string& out, bool withFormFeeds) {
    for (char c : text.held)
        if (withFormFeeds || c != '\f') out += c;
    text.held.clear();
}

}  // namespace

void AppendText(TextState& text, std::uint8_t byte, std::string& out) {
    if (text.afterEscape) {
        text.afterEscape = false;
        return;
    }
    switch (byte) {
        case 0x00:
        case 0x0D:
        case 0x0F:
        case 0x12: return;
        case 0x1B: text.afterEscape = true; return;
        case 0x09:
        case 0x0A:
        case 0x0C:
        case 0x20: text.held += static_cast<char>(byte); return;
        default:
            // The other control bytes drive a printer and print nothing.
            if (byte < 0x20 || byte == 0x7F) return;
            PutHeld(text, out, text.printed);
            text.printed = true;
            out += Cp437::ToUtf8(std::string_view(reinterpret_cast<const char*>(&byte), 1));
            return;
    }
}

void FinishText(TextState& text, std::string& out) {
    PutHeld(text, out, false);
    text = TextState{};
}

std::uint8_t Status() {
    if (state.paperLeft == 0) return kReady | kOutOfPaper;
    if (state.job.open) return state.job.failed ? kFailed : kReady;
    return Reachable(Parse(std::getenv(kVariable))) ? kReady : kNotSelected;
}

std::uint8_t Initialise() {
    Finish(state.job);
    if (!Begin()) return kNotSelected;
    return state.paperLeft == 0 ? kReady | kOutOfPaper : kReady;
}

std::uint8_t Send(std::uint8_t byte) {
    Job& job = state.job;
    if (state.paperLeft == 0) return kReady | kOutOfPaper;
    if (!job.open && !Begin()) return kNotSelected;
    if (state.paperLeft > 0) --state.paperLeft;
    if (job.failed) return kFailed;
    if (job.destination.text)
        AppendText(job.text, byte, job.pending);
    else
        job.pending += static_cast<char>(byte);
    // A PDF job is gathered whole and laid out at its end. Otherwise a key
    // typed while the destination takes nothing ends the wait; the byte
    // stays pending and the report's next line acts on the key.
    if (job.pending.size() >= kFlushAt && !job.destination.pdf) Flush(job, Waiting::Keys);
    return job.failed ? kFailed : kReady;
}

bool Drain() {
    Job& job = state.job;
    // A PDF job is laid out whole at its end: nothing goes ahead of it.
    if (!job.open || job.destination.pdf) return true;
    return Flush(job, Waiting::Keys) != Delivery::KeyWaiting;
}

void Discard() {
    Job& job = state.job;
    // What the destination takes at once still goes to it (a file takes
    // everything); only what it would have to be waited for is dropped.
    if (job.open && !job.failed && !job.pending.empty() &&
        (!job.destination.command || job.pid > 0 || StartCommand(job))) {
        while (!job.pending.empty()) {
            const ssize_t put = WriteOnce(job.fd, job.pending.data(), job.pending.size());
            if (put > 0) {
                job.pending.erase(0, static_cast<std::size_t>(put));
                continue;
            }
            if (put < 0 && errno == EINTR) continue;
            if (put < 0 && errno != EAGAIN && errno != EWOULDBLOCK) job.failed = true;
            break;
        }
    }
    job.pending.clear();
    job.text.held.clear();
}

void EndJob() { Finish(state.job); }

void EndAtExit() {
    Job& job = state.job;
    if (!job.open) return;
    // A destination that was taking nothing when the program was told to
    // stop is stuck: it gets no more time.
    const std::int64_t deadline = NowMs() + (job.waiting ? 0 : kEndWaitMs);
    if (job.destination.pdf) {
        std::string error;
        FinishDocument(job, error, deadline);
        job = Job{};
        return;
    }
    if (job.destination.text) FinishText(job.text, job.pending);
    Flush(job, Waiting::Deadline, deadline);
    // A command still running by the deadline is left to itself: its input
    // is closed, it runs in a session of its own, and it may still be
    // passing the job on.
    std::string error;
    CloseDestination(job, deadline, error);
    job = Job{};
}

bool LastJobFailed() { return state.lastFailed; }

const std::string& LastError() { return state.lastError; }

bool SendDocument(std::string_view pdf, std::string& error) {
    Finish(state.job);
    error.clear();
    const Destination destination = Parse(std::getenv(kVariable));
    const bool ok = DeliverDocument(destination, pdf, error);
    state.lastFailed = !ok;
    state.lastError = ok ? std::string() : error;
    return ok;
}

void SetPaperLeft(long bytes) { state.paperLeft = bytes; }

void Reset() {
    Finish(state.job);
    state.lastFailed = false;
    state.lastError.clear();
    state.paperLeft = -1;
}

}  // namespace Printer

// Tests start each case from the program's first state.
#include "platform/Resets.h"
namespace {
const bool kReset = Resets::Register("Printer", Resets::Level::Platform, Printer::Reset);
}  // namespace
