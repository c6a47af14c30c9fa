// The scratch directory of a fuzz target: made once per process, current
// for every input (a reader may have changed directory), removed at exit.
// Readers that take a file name get the input written there first.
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

// The bytes as the whole content of the file name in the scratch directory.
inline void WriteFile(const char* name, const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(name, "wb");
    if (f == nullptr) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    if (std::fclose(f) != 0) std::abort();
}

// A broken promise of the reader: ends the run as a crash the fuzzer reports.
inline void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "fuzz check failed: %s\n", what);
        std::abort();
    }
}

}  // namespace FuzzScratch
