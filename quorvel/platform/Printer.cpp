#include "platform/Printer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>

#include "platform/Cp437.h"

extern char** environ;

namespace Printer {
namespace {

constexpr const char* kVariable = "QUORVEL_PRINTER";
constexpr const char* kDefaultCommand = "lp -o document-format=text/plain";
constexpr std::size_t kFlushAt = 4096;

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
    std::string pending;
    TextState text;
};

struct State {
    Job job;
    bool lastFailed = false;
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

bool Reachable(const Destination& destination) {
    if (destination.command) {
        if (access("/bin/sh", X_OK) != 0) return false;
        // Without CUPS there is no default printer to reach.
        return !destination.standard || OnPath("lp");
    }
    const std::string path = FilePath(destination.target);
    if (path.empty()) return false;
    struct stat st;
    if (stat(path.c_str(), &st) == 0) return !S_ISDIR(st.st_mode) && access(path.c_str(), W_OK) == 0;
    const std::size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    return access(dir.c_str(), W_OK | X_OK) == 0;
}

bool StartCommand(Job& job) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    const char* argv[] = {"sh", "-c", job.destination.target.c_str(), nullptr};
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
            dup2(null, 2);
        }
        signal(SIGPIPE, SIG_DFL);
        execve("/bin/sh", const_cast<char* const*>(argv), environ);
        _exit(127);
    }
    close(fds[0]);
    job.fd = fds[1];
    job.pid = pid;
    return true;
}

// Writes without letting a closed pipe end the program: SIGPIPE is held back
// for the write and a pending one is taken away again.
bool WriteAll(int fd, const char* data, std::size_t size) {
    sigset_t pipeSet, old;
    sigemptyset(&pipeSet);
    sigaddset(&pipeSet, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSet, &old);
    bool ok = true;
    while (size > 0) {
        const ssize_t put = write(fd, data, size);
        if (put < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        data += put;
        size -= static_cast<std::size_t>(put);
    }
    if (!ok) {
        const timespec none{0, 0};
        while (sigtimedwait(&pipeSet, nullptr, &none) == SIGPIPE) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    return ok;
}

bool Flush(Job& job) {
    if (job.pending.empty() || job.failed) return !job.failed;
    if (job.destination.command && job.pid < 0 && !StartCommand(job)) {
        job.failed = true;
        return false;
    }
    if (!WriteAll(job.fd, job.pending.data(), job.pending.size())) job.failed = true;
    job.pending.clear();
    return !job.failed;
}

void Finish(Job& job) {
    if (!job.open) return;
    if (job.destination.text) FinishText(job.text, job.pending);
    Flush(job);
    bool failed = job.failed;
    if (job.fd >= 0) {
        if (!job.destination.command && fsync(job.fd) != 0 && errno != EINVAL) failed = true;
        if (close(job.fd) != 0 && errno != EINTR) failed = true;
    }
    if (job.pid > 0) {
        int status = 0;
        while (waitpid(job.pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) failed = true;
    }
    state.lastFailed = failed;
    job = Job{};
}

void AtExit() { Finish(state.job); }

// Starts a job for the destination named now; false when it cannot be
// opened.
bool Begin() {
    Job job;
    job.destination = Parse(std::getenv(kVariable));
    if (!job.destination.command) {
        const std::string path = FilePath(job.destination.target);
        if (path.empty()) return false;
        job.fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
        if (job.fd < 0) return false;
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
        d.text = true;
        d.target = kDefaultCommand;
        d.standard = true;
        return d;
    }
    if (v.substr(0, 5) == "text:") {
        d.text = true;
        v.remove_prefix(5);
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
        default:  // the glyph the screen shows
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
    if (job.pending.size() >= kFlushAt) Flush(job);
    return job.failed ? kFailed : kReady;
}

void EndJob() { Finish(state.job); }

bool LastJobFailed() { return state.lastFailed; }

void SetPaperLeft(long bytes) { state.paperLeft = bytes; }

void Reset() {
    Finish(state.job);
    state.lastFailed = false;
    state.paperLeft = -1;
}

}  // namespace Printer
