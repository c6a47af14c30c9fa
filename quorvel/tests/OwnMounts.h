// Runs a test's checks in a child process that has a mount namespace of its
// own, so that it may mount a small or read-only file system whoever runs
// the tests: root gets a private mount namespace; an ordinary user gets a
// user namespace as well, in which it is root (its own files stay its own).
// Nothing mounted there is seen outside, and it all goes when the child ends.
//
// The child's failures are reported by GoogleTest in the child's output; the
// test fails when the child does. The rest of the test's key script belongs
// to the child, which must use it up. When the machine offers no such namespace
// (a chroot, or user namespaces switched off) the test is skipped, saying so.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "Scenario.h"
#include "platform/MemoryHost.h"

namespace OwnMounts {

inline bool WriteProcFile(const char* name, const std::string& text) {
    const int fd = open(name, O_WRONLY);
    if (fd < 0) return false;
    const bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);
    return ok;
}

// In the child: enters the namespaces; "" when done, else why not.
inline std::string Enter() {
    if (geteuid() != 0) {
        const uid_t uid = geteuid();
        const gid_t gid = getegid();
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return std::string("no user namespace for an ordinary user: ") + std::strerror(errno);
        if (!WriteProcFile("/proc/self/setgroups", "deny") ||
            !WriteProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !WriteProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
            return std::string("the user namespace cannot map the user: ") + std::strerror(errno);
    } else if (unshare(CLONE_NEWNS) != 0) {
        return std::string("no mount namespace: ") + std::strerror(errno);
    }
    // Mounts made here must not reach the parent's namespace.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string("the mounts cannot be made private: ") + std::strerror(errno);
    return "";
}

// Runs the checks in the child described above. Call it as the last
// statement of a test: it may skip the test.
inline void InOwnMountNamespace(const std::function<void()>& checks) {
    int why[2];
    ASSERT_EQ(pipe(why), 0);
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(why[0]);
        const std::string cannot = Enter();
        if (!cannot.empty()) {
            if (write(why[1], cannot.data(), cannot.size()) < 0) _exit(77);
            _exit(77);
        }
        checks();
        Scenario::ExpectScriptUsedUp();
        std::fflush(nullptr);
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    close(why[1]);
    std::string reason;
    char buffer[256];
    for (ssize_t n; (n = read(why[0], buffer, sizeof buffer)) > 0;) reason.append(buffer, static_cast<std::size_t>(n));
    close(why[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    MemoryHost::DropScript();
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77) GTEST_SKIP() << "cannot run here: " << reason;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the checks in the namespace of their own failed (see above)";
}

}  // namespace OwnMounts
