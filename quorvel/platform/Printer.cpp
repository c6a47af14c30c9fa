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

extern char** environ;

namespace Printer {
namespace {

constexpr const char* kVariable = "QUORVEL_PRINTER";
constexpr const char* kDefaultCommand = "lp -o document-format=text/plain";
constexpr std::size_t kFlushAt = 4096;

constexpr std::uint8_t kReady = kNotBusy | kSelected;
constexpr std::uint8_t kNotSelected = kNotBusy;
constexpr std::uint8_t kFailed = kNotBusy | kIoError;

// Code page 437 as Unicode; the control range as the screen shows it.
constexpr std::array<char16_t, 256> kCp437 = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642,
    0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC, 0x0020, 0x0021, 0x0022, 0x0023,
    0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B,
    0x003C, 0x003D, 0x003E, 0x003F, 0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053,
    0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B,
    0x006C, 0x006D, 0x006E, 0x006F, 0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302, 0x00C7, 0x00FC, 0x00E9, 0x00E2,
    0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2,
    0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566,
    0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0,
    0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A,
    0x207F, 0x00B2, 0x25A0, 0x00A0,
};

void AppendUtf8(char16_t code, std::string& out) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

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
        case 0x0C: out += static_cast<char>(byte); return;
        default: AppendUtf8(kCp437[byte], out); return;
    }
}

std::uint8_t Status() {
    if (state.job.open) return state.job.failed ? kFailed : kReady;
    return Reachable(Parse(std::getenv(kVariable))) ? kReady : kNotSelected;
}

std::uint8_t Initialise() {
    Finish(state.job);
    return Begin() ? kReady : kNotSelected;
}

std::uint8_t Send(std::uint8_t byte) {
    Job& job = state.job;
    if (!job.open && !Begin()) return kNotSelected;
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

void Reset() {
    Finish(state.job);
    state.lastFailed = false;
}

}  // namespace Printer
