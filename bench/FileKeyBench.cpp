// The File # and Section keys of the three styles, each over the 950 File #s
// (or Sections) of a full table, and the File # comparison the output's
// ranges use.
#include <benchmark/benchmark.h>

#include <string_view>
#include <vector>

#include "BenchCatalogue.h"
#include "ordering/pattern.h"
#include "ordering/transfl.h"

namespace {

std::vector<std::string_view> FileNos(const std::vector<param::Entry>& entries) {
    std::vector<std::string_view> out;
    for (const param::Entry& e : entries) out.emplace_back(e.fileNo, sizeof e.fileNo);
    return out;
}

void BM_StandardKey(benchmark::State& state) {
    const std::vector<param::Entry> entries = BenchCatalogue::Entries();
    const std::vector<std::string_view> fileNos = FileNos(entries);
    for (auto _ : state) {
        for (std::string_view f : fileNos) benchmark::DoNotOptimize(transfl::StandardKey(f));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(fileNos.size()));
}
BENCHMARK(BM_StandardKey);

void BM_MethodKey(benchmark::State& state) {
    const std::vector<param::Entry> entries = BenchCatalogue::Entries();
    const std::vector<std::string_view> fileNos = FileNos(entries);
    for (auto _ : state) {
        for (std::string_view f : fileNos) benchmark::DoNotOptimize(transfl::MethodKey(f));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(fileNos.size()));
}
BENCHMARK(BM_MethodKey);

void BM_SectionKey(benchmark::State& state) {
    const std::vector<param::Entry> entries = BenchCatalogue::Entries();
    for (auto _ : state) {
        for (const param::Entry& e : entries)
            benchmark::DoNotOptimize(transfl::SectionKey(std::string_view(e.section, sizeof e.section)));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(entries.size()));
}
BENCHMARK(BM_SectionKey);

// Each File # against its neighbour in the table.
void BM_CompareFileNo(benchmark::State& state, char style) {
    const std::vector<param::Entry> entries = BenchCatalogue::Entries();
    const std::vector<std::string_view> fileNos = FileNos(entries);
    for (auto _ : state) {
        for (std::size_t i = 1; i < fileNos.size(); ++i)
            benchmark::DoNotOptimize(pattern::CompareFileNo(style, fileNos[i - 1], fileNos[i]));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(fileNos.size() - 1));
}
BENCHMARK_CAPTURE(BM_CompareFileNo, Standard, 'S');
BENCHMARK_CAPTURE(BM_CompareFileNo, Method, 'M');
BENCHMARK_CAPTURE(BM_CompareFileNo, ASCII, 'A');

}  // namespace
