// Start-up: the time from starting quorvel, with a 950-entry data file named
// on the command line, to its first frame of the main menu on a
// pseudo-terminal of 80 x 25, against a bare ncurses program that draws one
// 80 x 25 screen, in the same run (the two alternate, so that both see the
// same machine). A run ends when the last row of the frame (the data file's
// name for quorvel, its last letter sent apart at the screen's last cell;
// READY for the other) has reached the terminal; the program is then killed.
//
//   quorvel_bench_startup [runs]     (41 runs of each by default)
//
// Prints the medians (wall clock and the child's CPU time) and their ratio.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "BenchCatalogue.h"

namespace {

using BenchCatalogue::NowMs;

struct Sample {
    double wallMs = 0;
    double cpuMs = 0;
};

// Starts program (argv) in dir on a fresh 80 x 25 pseudo-terminal and
// reads what it sends until marker has arrived.
bool Run(const std::string& dir, const std::vector<std::string>& argv, const std::string& marker, Sample& sample) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    int master = -1;
    const double start = NowMs();
    const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    if (pid < 0) return false;
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(126);
        setenv("TERM", "xterm-256color", 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        unsetenv("ESCDELAY");
        unsetenv("NO_COLOR");
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    std::string seen;
    bool found = false;
    const double deadline = start + 10000;
    while (!found && NowMs() < deadline) {
        pollfd fd{master, POLLIN, 0};
        if (poll(&fd, 1, 1000) <= 0) continue;
        char buffer[65536];
        const ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0) break;
        seen.append(buffer, static_cast<std::size_t>(n));
        found = seen.find(marker, seen.size() > static_cast<std::size_t>(n) + marker.size()
                                      ? seen.size() - static_cast<std::size_t>(n) - marker.size()
                                      : 0) != std::string::npos;
    }
    sample.wallMs = NowMs() - start;
    kill(pid, SIGKILL);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    close(master);
    sample.cpuMs = (static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0) +
                   static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
    return found;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Series {
    const char* name;
    std::vector<std::string> argv;
    std::string marker;
    std::vector<double> wall, cpu;
};

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 41;
    BenchCatalogue::Scratch scratch;
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd) == nullptr) return 1;
    {
        std::ofstream out("BENCH.DAT", std::ios::binary);
        for (const param::Entry& e : BenchCatalogue::Entries(950))
            out.write(reinterpret_cast<const char*>(&e), sizeof e);
        out.put('\x1a');
    }
    Series bare{"bare ncurses, one 80 x 25 screen", {BARE_CURSES_BIN}, "READY", {}, {}};
    Series quorvel{"quorvel BENCH (950 entries) to its main menu", {QUORVEL_BIN, "BENCH"}, "BENCH.DA", {}, {}};
    const int warmUp = 3;
    for (int i = 0; i < warmUp + runs; ++i) {
        for (Series* s : {&bare, &quorvel}) {
            Sample sample;
            if (!Run(cwd, s->argv, s->marker, sample)) {
                std::fprintf(stderr, "%s: the first frame never came\n", s->name);
                return 1;
            }
            if (i < warmUp) continue;
            s->wall.push_back(sample.wallMs);
            s->cpu.push_back(sample.cpuMs);
        }
    }
    std::printf("%d runs of each, medians:\n", runs);
    for (const Series* s : {&bare, &quorvel})
        std::printf("  %-46s %7.2f ms wall  %7.2f ms CPU\n", s->name, Median(s->wall), Median(s->cpu));
    const double ratio = Median(quorvel.wall) / Median(bare.wall);
    std::printf("  ratio quorvel / bare: %.2f (wall), %.2f (CPU); goal at most 1.5\n", ratio,
                Median(quorvel.cpu) / Median(bare.cpu));
    return 0;
}
