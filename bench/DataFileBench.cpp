// Loading and saving a full data file (950 entries) on the real disk, in a
// scratch directory; the screen is the memory host's.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/MemoryHost.h"
#include "store/DataFile.h"
#include "store/file.h"

namespace {

// A scratch directory made current while it lives.
struct Scratch {
    std::string previous;
    std::string path;
    Scratch() {
        char buffer[PATH_MAX];
        previous = getcwd(buffer, sizeof buffer) != nullptr ? buffer : "/";
        std::string templ = (std::filesystem::temp_directory_path() / "quorvel-bench-XXXXXX").string();
        path = mkdtemp(templ.data());
        if (chdir(path.c_str()) != 0) std::abort();
    }
    ~Scratch() {
        if (chdir(previous.c_str()) != 0) {
        }
        std::filesystem::remove_all(path);
    }
};

void WriteFullFile(const char* name) {
    std::ofstream out(name, std::ios::binary);
    for (int i = 0; i < file::kCapacity; ++i) {
        char record[63];
        std::snprintf(record, sizeof record, "%-12d%-14s%-35s%c", 87000 + i, "3,5,8-15", "Golden Gate Bridge", '6');
        out.write(record, 62);
    }
    out.put(file::kEndByte);
}

void BM_LoadFullDataFile(benchmark::State& state) {
    Scratch scratch;
    MemoryHost::Reset();
    WriteFullFile("FULL.DAT");
    for (auto _ : state) {
        const bool read = file::LoadEntries("FULL.DAT", true);
        benchmark::DoNotOptimize(read);
    }
    state.SetItemsProcessed(state.iterations() * file::kCapacity);
}
BENCHMARK(BM_LoadFullDataFile);

void BM_SaveFullDataFile(benchmark::State& state) {
    Scratch scratch;
    MemoryHost::Reset();
    WriteFullFile("FULL.DAT");
    file::ResetTable();
    file::LoadEntries("FULL.DAT", false);
    std::strcpy(file::TableForTests().name, "FULL");
    for (auto _ : state) {
        file::TableForTests().changed = true;
        file::SaveDataFile();
    }
    state.SetItemsProcessed(state.iterations() * file::kCapacity);
}
BENCHMARK(BM_SaveFullDataFile);

}  // namespace

BENCHMARK_MAIN();
