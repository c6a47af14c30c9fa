// The scratch directory of a fuzz target: made once per process, current
// for every input (a reader may have changed directory), removed at exit.
// The inputs themselves are held in memory (Files::MountInMemory,
// RecordFile::MountInMemory), never written here.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace FuzzScratch {

inline std::string& Path() {
    static std::string path;
    return path;
}

inline void RemoveScratch() {
    if (chdir("/") != 0) {
    }
    std::error_code ignored;
    std::filesystem::remove_all(Path(), ignored);
}

// Makes the directory on the first call; every call makes it current.
inline void Enter() {
    if (Path().empty()) {
        std::string templ = (std::filesystem::temp_directory_path() / "fuzz-XXXXXX").string();
        if (mkdtemp(templ.data()) == nullptr) std::abort();
        Path() = templ;
        std::atexit(RemoveScratch);
    }
    if (chdir(Path().c_str()) != 0) std::abort();
}

// A broken promise of the reader: ends the run as a crash the fuzzer reports.
inline void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "fuzz check failed: %s\n", what);
        std::abort();
    }
}

}  // namespace FuzzScratch
