// The terminal host's signal handlers: a second SIGTERM or SIGHUP stops a
// program that has not reached its key wait, but not one that is already
// acting on the first (writing its rescue copy).
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>

#include "platform/TerminalSignals.h"

namespace {

// Raises the signal twice in a child, telling the handlers in between that
// the first is acted on when acting is set; the child's wait status.
int TwiceInAChild(int signal, bool acting) {
    const pid_t child = fork();
    if (child == 0) {
        const termios shell{};
        if (!TerminalSignals::Install(-1, shell)) _exit(2);
        raise(signal);
        if (acting) TerminalSignals::Acting();
        raise(signal);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

TEST(TerminalSignals, ASecondStopRequestWaitsForTheRescueBeingWritten) {
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        const int stuck = TwiceInAChild(signal, false);
        EXPECT_TRUE(WIFSIGNALED(stuck) && WTERMSIG(stuck) == signal) << stuck;
        const int acting = TwiceInAChild(signal, true);
        EXPECT_TRUE(WIFEXITED(acting) && WEXITSTATUS(acting) == 0) << acting;
    }
}

}  // namespace
