// The terminal host on a pseudo-terminal: a SIGTERM or SIGHUP that the host
// reports to the program (at its key wait, or asked for between steps of
// long work) is acted on from then on, so a second one while the program
// writes its rescue copy does not stop it half-way.
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include "platform/Host.h"

namespace {

// In a child on a pseudo-terminal: the host starts, the signal arrives and
// is reported (by Wait or by Pending), then the signal arrives again. The
// child's wait status: exit 0 when it lived through the second, 3 when the
// first was not reported as it should be; -1 when no pseudo-terminal can
// be had.
int StopTwiceInAChild(int signal, bool byPending) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    int master = -1;
    const pid_t child = forkpty(&master, nullptr, nullptr, &size);
    if (child < 0) return -1;
    if (child == 0) {
        setenv("TERM", "xterm", 1);
        if (!Host::Start()) _exit(2);
        raise(signal);
        const Host::InputKind expected = signal == SIGHUP ? Host::InputKind::Hangup : Host::InputKind::Terminate;
        const Host::InputKind kind = byPending ? Host::Pending() : Host::Wait(0).kind;
        if (kind != expected) _exit(3);
        raise(signal);  // while the rescue copy would be written
        _exit(0);
    }
    // What the child draws is read and dropped, so that it never blocks on
    // a full terminal; the child's end closing ends the reading.
    char buffer[4096];
    for (;;) {
        pollfd fd{master, POLLIN, 0};
        if (poll(&fd, 1, 20000) <= 0) {
            kill(child, SIGKILL);
            break;
        }
        if (read(master, buffer, sizeof buffer) <= 0) break;
    }
    int status = 0;
    waitpid(child, &status, 0);
    close(master);
    return status;
}

TEST(TerminalHostStop, ASecondStopRequestDoesNotEndAProgramActingOnTheFirst) {
    for (const int signal : {SIGTERM, SIGHUP}) {
        for (const bool byPending : {false, true}) {
            SCOPED_TRACE(std::string(signal == SIGTERM ? "SIGTERM" : "SIGHUP") + (byPending ? ", Pending" : ", Wait"));
            const int status = StopTwiceInAChild(signal, byPending);
            if (status == -1) GTEST_SKIP() << "cannot run here: no pseudo-terminal";
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << (WIFSIGNALED(status) ? "ended by signal " + std::to_string(WTERMSIG(status))
                                        : "status " + std::to_string(WEXITSTATUS(status)));
        }
    }
}

}  // namespace
