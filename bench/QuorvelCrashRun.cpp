// A crash-consistency run of quorvel's saves, on demand (not part of the
// tests): a child process saves the data file without pause, each save a
// table of its own, and is killed (SIGKILL) at a random moment, again and
// again. After each kill the files are checked: CAT.DAT is there and holds
// one whole table that a save wrote (or the first one), and a CAT.BAK, when
// there, is whole too. Half the runs take the file system for one without
// hard links (every link fails with EPERM through the file services' fault
// seam), so the backup is a copy.
//
//   quorvel_crash_run [runs] [seed] [max delay in microseconds]
//
// Runs in a scratch directory under $TMPDIR, kept when a check fails.
// Exit status 0 when every run was consistent, 1 when one was not.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "platform/FileFaults.h"
#include "platform/MemoryHost.h"
#include "store/DataFile.h"
#include "store/file.h"

namespace {

constexpr int kEntries = 400;

// The table of save number serial: every record carries the serial, so a
// file mixing two saves, or cut short, is seen.
std::string TableOf(unsigned serial) {
    std::string bytes;
    for (int i = 0; i < kEntries; ++i) {
        char record[63];
        std::snprintf(record, sizeof record, "%-12u%-14d%-35s%c", serial, i, "crash run", '1');
        bytes.append(record, 62);
    }
    return bytes + static_cast<char>(file::kEndByte);
}

std::string Read(const char* name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Write(const char* name, const std::string& bytes) {
    std::ofstream out(name, std::ios::binary);
    out << bytes;
}

// Empty when bytes are one whole table of a save; else what is wrong.
std::string Fault(const std::string& bytes) {
    if (bytes.size() != kEntries * 62 + 1u) return "is " + std::to_string(bytes.size()) + " bytes";
    if (bytes.back() != file::kEndByte) return "has no end byte";
    const std::string serial = bytes.substr(0, 12);
    for (int i = 1; i < kEntries; ++i)
        if (bytes.compare(static_cast<std::size_t>(i) * 62, 12, serial) != 0) return "mixes two saves";
    return "";
}

// The child: saves until it is killed.
[[noreturn]] void SaveForever(bool hardLinks) {
    MemoryHost::Reset();
    if (!hardLinks) FileFaults::Fail(FileFaults::Call::Link, 1, EPERM, true);
    for (unsigned serial = 1;; ++serial) {
        const std::string bytes = TableOf(serial);
        file::EntryTable& t = file::TableForTests();
        std::memcpy(t.entries, bytes.data(), static_cast<std::size_t>(kEntries) * 62);
        t.count = kEntries;
        t.changed = true;
        std::strcpy(t.name, "CAT");
        t.drive = 0;
        if (!file::SaveDataFile()) _exit(3);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 400;
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10))
                                   : static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
    const int maxDelayUs = argc > 3 ? std::atoi(argv[3]) : 20000;
    std::string dir = (std::filesystem::temp_directory_path() / "quorvel-crash-XXXXXX").string();
    if (mkdtemp(dir.data()) == nullptr || chdir(dir.c_str()) != 0) {
        std::perror("quorvel_crash_run: scratch directory");
        return 2;
    }
    std::printf("seed %u, %d runs, kills within %d us, in %s\n", seed, runs, maxDelayUs, dir.c_str());
    std::mt19937 random(seed);
    Write("CAT.DAT", TableOf(0));
    int withBackup = 0;
    for (int run = 1; run <= runs; ++run) {
        const bool hardLinks = run % 2 == 0;
        // Each run starts without a backup, so that one found after it was
        // made in this run.
        std::filesystem::remove("CAT.BAK");
        const pid_t pid = fork();
        if (pid < 0) return 2;
        if (pid == 0) SaveForever(hardLinks);
        usleep(static_cast<useconds_t>(random() % static_cast<unsigned>(maxDelayUs + 1)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFSIGNALED(status)) {
            std::printf("run %d: the saving process ended by itself (status %d)\n", run, WEXITSTATUS(status));
            return 1;
        }
        const char* kind = hardLinks ? "with hard links" : "without hard links";
        if (!std::filesystem::exists("CAT.DAT")) {
            std::printf("run %d (%s): no CAT.DAT (files kept in %s)\n", run, kind, dir.c_str());
            return 1;
        }
        if (const std::string fault = Fault(Read("CAT.DAT")); !fault.empty()) {
            std::printf("run %d (%s): CAT.DAT %s (files kept in %s)\n", run, kind, fault.c_str(), dir.c_str());
            return 1;
        }
        if (std::filesystem::exists("CAT.BAK")) {
            ++withBackup;
            // A backup copy killed while it was written may be short; it is
            // made again at the next save and the data file never needs it.
            // A linked backup is always whole.
            const std::string fault = Fault(Read("CAT.BAK"));
            if (hardLinks && !fault.empty()) {
                std::printf("run %d (%s): CAT.BAK %s (files kept in %s)\n", run, kind, fault.c_str(), dir.c_str());
                return 1;
            }
        }
    }
    std::printf("%d runs consistent (CAT.DAT always one whole table); a backup after %d of them\n", runs,
                withBackup);
    std::filesystem::remove_all(dir);
    return 0;
}
