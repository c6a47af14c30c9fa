// The terminal host: the program's screen, keys, clock and bell on a real
// terminal through ncurses. ncurses draws; the keys are read from the
// terminal here and turned into PC keys by KeyDecoder.
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#ifndef _XOPEN_SOURCE_EXTENDED
#define _XOPEN_SOURCE_EXTENDED 1
#endif
#include <curses.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>

#include "platform/Files.h"
#include "platform/Host.h"
#include "platform/KeyDecoder.h"
#include "platform/Video.h"
#include "platform/TerminalScreen.h"
#include "platform/TerminalSignals.h"

namespace {

constexpr int kIn = 0;
constexpr int kOut = 1;

struct State {
    bool started = false;
    bool atexitRegistered = false;
    SCREEN* screen = nullptr;
    termios shell{};
    bool sounding = false;
    bool closed = false;  // the terminal went away
    Host::StartFailure failure = Host::StartFailure::None;
};

State state;

std::uint64_t MonotonicMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000u + static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
}

int EscDelayFromEnvironment() {
    const char* text = std::getenv("ESCDELAY");
    if (text == nullptr || *text == '\0') return KeyDecoder::kDefaultEscDelayMs;
    char* end = nullptr;
    const long ms = std::strtol(text, &end, 10);
    if (*end != '\0' || ms < 0) return KeyDecoder::kDefaultEscDelayMs;
    return ms > 10000 ? 10000 : static_cast<int>(ms);
}

// The terminal's own sequences for the keys, as its terminfo entry gives
// them; Find and Select sit where Home and End are on VT220-style keypads.
void AddTerminfoKeys() {
    namespace Scan = Keyboard::Scan;
    struct Cap {
        const char* name;
        Keyboard::Key key;
    };
    const Cap caps[] = {
        {"kf1", Keyboard::Extended(Scan::F1)},   {"kf2", Keyboard::Extended(Scan::F2)},
        {"kf3", Keyboard::Extended(Scan::F3)},   {"kf4", Keyboard::Extended(Scan::F4)},
        {"kf5", Keyboard::Extended(Scan::F5)},   {"kf6", Keyboard::Extended(Scan::F6)},
        {"kf7", Keyboard::Extended(Scan::F7)},   {"kf8", Keyboard::Extended(Scan::F8)},
        {"kf9", Keyboard::Extended(Scan::F9)},   {"kf10", Keyboard::Extended(Scan::F10)},
        {"kf11", Keyboard::Extended(0x85)},      {"kf12", Keyboard::Extended(0x86)},
        {"khome", Keyboard::Extended(Scan::Home)}, {"kend", Keyboard::Extended(Scan::End)},
        {"kfnd", Keyboard::Extended(Scan::Home)},  {"kslt", Keyboard::Extended(Scan::End)},
        {"kich1", Keyboard::Extended(Scan::Ins)},  {"kdch1", Keyboard::Extended(Scan::Del)},
        {"kpp", Keyboard::Extended(Scan::PgUp)},   {"knp", Keyboard::Extended(Scan::PgDn)},
        {"kcuu1", Keyboard::Extended(Scan::Up)},   {"kcud1", Keyboard::Extended(Scan::Down)},
        {"kcub1", Keyboard::Extended(Scan::Left)}, {"kcuf1", Keyboard::Extended(Scan::Right)},
        {"kcbt", Keyboard::Extended(0x0F)},        {"kent", Keyboard::Ordinary(Keyboard::kEnter)},
    };
    for (const Cap& cap : caps) {
        const char* value = tigetstr(const_cast<char*>(cap.name));
        if (value != nullptr && value != reinterpret_cast<char*>(-1)) KeyDecoder::AddSequence(value, cap.key);
    }
}

// Raw input without translations: every key reaches the decoder as its
// bytes, Ctrl-C included.
void RawMode() {
    raw();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    typeahead(-1);  // curses never reads or peeks at the keyboard
    termios mode{};
    if (tcgetattr(kIn, &mode) == 0) {
        mode.c_iflag &= ~static_cast<tcflag_t>(ISTRIP | INLCR | IGNCR | ICRNL | IXON);
        mode.c_cc[VMIN] = 1;
        mode.c_cc[VTIME] = 0;
        tcsetattr(kIn, TCSANOW, &mode);
    }
    def_prog_mode();
}

void Resize() {
    winsize size{};
    if (ioctl(kOut, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
        resize_term(size.ws_row, size.ws_col);
    TerminalScreen::Invalidate();
}

void StopAtExit() { Host::Stop(); }

// Reads what the terminal has sent; false when it is gone.
bool ReadKeys() {
    char buffer[256];
    const ssize_t n = read(kIn, buffer, sizeof buffer);
    if (n > 0) {
        KeyDecoder::Feed(std::string_view(buffer, static_cast<std::size_t>(n)), MonotonicMs());
        // Keys typed while the terminal is too small are not acted on: the
        // program's screen cannot be seen.
        if (!TerminalScreen::Fits()) {
            Host::Input dropped;
            while (KeyDecoder::Next(dropped)) {
            }
        }
        return true;
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
    return false;
}

}  // namespace

namespace Host {

bool Start() {
    if (state.started) return true;
    state.failure = StartFailure::NoTerminal;
    if (!isatty(kIn) || !isatty(kOut)) return false;
    std::setlocale(LC_CTYPE, "");
    const bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    if (tcgetattr(kIn, &state.shell) != 0) return false;
    // Our handlers go in first, so that curses leaves SIGINT, SIGTERM and
    // SIGWINCH to us (it keeps its own for SIGTSTP).
    if (!TerminalSignals::Install(kOut, state.shell)) return false;
    std::fflush(stdout);
    state.screen = newterm(nullptr, stdout, stdin);
    if (state.screen == nullptr) {
        TerminalSignals::Uninstall();
        state.failure = StartFailure::UnknownType;
        return false;
    }
    set_term(state.screen);
    // A terminal that cannot place the cursor (TERM=dumb) would show a blank
    // screen while the program waits for keys: it is refused instead.
    const char* cup = tigetstr(const_cast<char*>("cup"));
    if (cup == nullptr || cup == reinterpret_cast<char*>(-1)) {
        endwin();
        delscreen(state.screen);
        state.screen = nullptr;
        tcsetattr(kIn, TCSANOW, &state.shell);
        TerminalSignals::Uninstall();
        state.failure = StartFailure::NotFullScreen;
        return false;
    }
    state.failure = StartFailure::None;
    RawMode();
    TerminalScreen::Setup(kOut, utf8);
    TerminalSignals::SetRestoreBytes(TerminalScreen::RestoreBytes());
    KeyDecoder::Reset();
    KeyDecoder::SetUtf8(utf8);
    Files::SetUtf8Names(utf8);
    KeyDecoder::SetEscDelay(EscDelayFromEnvironment());
    AddTerminfoKeys();
    state.started = true;
    state.closed = false;
    state.sounding = false;
    if (!state.atexitRegistered) {
        std::atexit(StopAtExit);
        state.atexitRegistered = true;
    }
    return true;
}

StartFailure WhyNotStarted() { return state.failure; }

void Stop() {
    if (!state.started) return;
    state.started = false;
    if (!state.closed) {
        // The last screen stays on terminals without an alternate screen.
        TerminalScreen::Show();
        TerminalScreen::Finish();
    }
    endwin();
    delscreen(state.screen);
    state.screen = nullptr;
    tcsetattr(kIn, TCSANOW, &state.shell);
    TerminalSignals::Uninstall();
    KeyDecoder::Reset();
}

bool HasColour() { return TerminalScreen::Depth() != TermColour::Depth::None; }

namespace {

// The hangup (or the terminal gone) or the request to stop among the flags,
// None when there is neither. What is reported is acted on at once (Keyboard
// ends the program), so a further signal no longer stops it at once.
InputKind StopIn(const TerminalSignals::Flags& flags) {
    const InputKind kind = flags.hangup || state.closed ? InputKind::Hangup
                           : flags.terminate            ? InputKind::Terminate
                                                        : InputKind::None;
    if (kind != InputKind::None) TerminalSignals::Acting();
    return kind;
}

}  // namespace

InputKind Pending() {
    if (!state.started) return InputKind::None;
    return StopIn(TerminalSignals::Peek());
}

Input Wait(int timeoutMs) {
    if (!state.started) return Input{};
    const bool limited = timeoutMs >= 0;
    const std::uint64_t deadline = limited ? MonotonicMs() + static_cast<std::uint64_t>(timeoutMs) : 0;
    for (;;) {
        const TerminalSignals::Flags flags = TerminalSignals::Take();
        if (const InputKind stop = StopIn(flags); stop != InputKind::None) return Input{stop, {}};
        if (flags.resize) Resize();
        if (flags.interrupt) return Input{InputKind::Break, {}};

        Input input;
        while (KeyDecoder::Next(input))
            if (TerminalScreen::Fits()) return input;

        TerminalScreen::Show();

        // Sleep until input, a signal, the deadline or the moment a lone
        // ESC is due, whichever comes first.
        const std::uint64_t now = MonotonicMs();
        int sleepMs = -1;
        if (limited) sleepMs = now >= deadline ? 0 : static_cast<int>(deadline - now);
        const int escape = KeyDecoder::MsUntilExpiry(now);
        if (escape >= 0 && (sleepMs < 0 || escape < sleepMs)) sleepMs = escape;

        pollfd fds[2] = {{kIn, POLLIN, 0}, {TerminalSignals::WakeFd(), POLLIN, 0}};
        const int ready = poll(fds, 2, sleepMs);
        if (ready < 0) {
            if (errno != EINTR) state.closed = true;
            continue;
        }
        if (ready > 0) {
            if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0 && !ReadKeys()) state.closed = true;
            continue;  // keys read, or a signal woke us
        }
        KeyDecoder::Expire(MonotonicMs());
        if (limited && MonotonicMs() >= deadline) {
            while (KeyDecoder::Next(input))
                if (TerminalScreen::Fits()) return input;
            return Input{};
        }
    }
}

std::uint64_t Now() { return MonotonicMs(); }

void Sleep(std::uint32_t ms) {
    if (state.started) TerminalScreen::Show();
    timespec rest{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    while (nanosleep(&rest, &rest) != 0 && errno == EINTR) {
    }
}

void ToneOn(unsigned) {
    if (!state.sounding && state.started) beep();
    state.sounding = true;
}

void ToneOff() { state.sounding = false; }

}  // namespace Host
