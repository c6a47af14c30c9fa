#include "platform/TerminalSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace TerminalSignals {
namespace {

constexpr int kFlagSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGWINCH};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT};
constexpr int kSignals = 10;

struct State {
    bool installed = false;
    int ttyFd = -1;
    int pipe[2] = {-1, -1};
    termios shell{};
    char restore[256] = {};
    volatile sig_atomic_t restoreLength = 0;
    volatile sig_atomic_t interrupt = 0, terminate = 0, hangup = 0, resize = 0;
    volatile sig_atomic_t acting = 0;  // the program is acting on a stop request
    int numbers[kSignals] = {};
    struct sigaction previous[kSignals] = {};
};

State state;

void Wake() {
    const int saved = errno;
    const char byte = 1;
    if (state.pipe[1] >= 0) {
        [[maybe_unused]] const ssize_t n = write(state.pipe[1], &byte, 1);
    }
    errno = saved;
}

void Restore() {
    const int saved = errno;
    if (state.ttyFd >= 0) {
        const sig_atomic_t length = state.restoreLength;
        if (length > 0) {
            [[maybe_unused]] const ssize_t n = write(state.ttyFd, state.restore, static_cast<size_t>(length));
        }
        tcsetattr(state.ttyFd, TCSANOW, &state.shell);
    }
    errno = saved;
}

// The signal takes its default course, with the terminal given back first.
void Die(int signal) {
    Restore();
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    raise(signal);
}

void OnFlagSignal(int signal) {
    switch (signal) {
        case SIGINT: state.interrupt = 1; break;
        case SIGWINCH: state.resize = 1; break;
        case SIGTERM:
            // A second request while the first still waits for the program
            // to reach its key wait: the program is stuck, stop it now.
            // Once the program acts on the first (its rescue copy is being
            // written) it is on its way out: the copy is let finish.
            if (state.terminate && !state.acting) Die(signal);
            state.terminate = 1;
            break;
        case SIGHUP:
            if (state.hangup && !state.acting) Die(signal);
            state.hangup = 1;
            break;
        default: break;
    }
    Wake();
}

void OnCrash(int signal) {
    // Installed with SA_RESETHAND: the raised signal meets the default action
    // when this handler returns (a fault also repeats at its instruction).
    Restore();
    raise(signal);
}

void SetHandler(int index, int signal, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    state.numbers[index] = signal;
    sigaction(signal, &action, &state.previous[index]);
}

}  // namespace

bool Install(int ttyFd, const termios& shell) {
    if (state.installed) return true;
    if (::pipe(state.pipe) != 0) return false;
    for (int fd : state.pipe) {
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    state.ttyFd = ttyFd;
    state.shell = shell;
    state.interrupt = 0;
    state.terminate = 0;
    state.hangup = 0;
    state.resize = 0;
    state.acting = 0;
    int index = 0;
    for (int signal : kFlagSignals) SetHandler(index++, signal, OnFlagSignal, SA_RESTART);
    for (int signal : kCrashSignals) SetHandler(index++, signal, OnCrash, SA_RESETHAND);
    state.installed = true;
    return true;
}

void Uninstall() {
    if (!state.installed) return;
    for (int i = 0; i < kSignals; ++i) sigaction(state.numbers[i], &state.previous[i], nullptr);
    close(state.pipe[0]);
    close(state.pipe[1]);
    state.pipe[0] = state.pipe[1] = -1;
    state.ttyFd = -1;
    state.installed = false;
}

void SetRestoreBytes(std::string_view bytes) {
    const std::size_t length = bytes.size() < sizeof state.restore - 1 ? bytes.size() : sizeof state.restore - 1;
    state.restoreLength = 0;
    std::memcpy(state.restore, bytes.data(), length);
    state.restoreLength = static_cast<sig_atomic_t>(length);
}

int WakeFd() { return state.pipe[0]; }

void Acting() { state.acting = 1; }

Flags Peek() {
    Flags flags;
    flags.interrupt = state.interrupt != 0;
    flags.terminate = state.terminate != 0;
    flags.hangup = state.hangup != 0;
    flags.resize = state.resize != 0;
    return flags;
}

Flags Take() {
    char buffer[64];
    if (state.pipe[0] >= 0)
        while (read(state.pipe[0], buffer, sizeof buffer) > 0) {
        }
    Flags flags;
    flags.interrupt = state.interrupt != 0;
    flags.terminate = state.terminate != 0;
    flags.hangup = state.hangup != 0;
    flags.resize = state.resize != 0;
    // Terminate and hangup stay set: the program is on its way out.
    state.interrupt = 0;
    state.resize = 0;
    return flags;
}

}  // namespace TerminalSignals
