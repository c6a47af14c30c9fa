// Input, Read a file on a text transfer file of 950 lines: the reader of the
// fixed columns appending to an empty table (opening the file included).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "BenchCatalogue.h"
#include "store/TextFile.h"
#include "platform/dosio.h"
#include "store/file.h"

namespace {

void BM_ImportTextFile(benchmark::State& state) {
    BenchCatalogue::Scratch scratch;
    BenchCatalogue::ResetModules();
    BenchCatalogue::WriteTextFile("FULL.TXT", BenchCatalogue::Entries());
    for (auto _ : state) {
        file::TableForTests().count = 0;
        dosio::FileHandle handle = 0;
        if (dosio::Open(handle, "FULL.TXT", 0) != dosio::IoResult::ok) std::abort();
        const file::ImportResult result = file::ReadTextEntries(handle);
        if (!result.good || result.added != file::kCapacity) {
            state.SkipWithError("the import did not read every line");
            break;
        }
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(state.iterations() * file::kCapacity);
}
BENCHMARK(BM_ImportTextFile)->Unit(benchmark::kMicrosecond);

}  // namespace
