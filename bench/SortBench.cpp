// The Sort command on a full table (950 entries) in each of the three
// orders: the whole SortEntries (messages, the trail of asterisks, the
// quicksort) from a shuffled table, and the same on a table already in that
// order (the sort that Exit & update runs after a few additions).
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchCatalogue.h"
#include "ordering/pattern.h"
#include "ordering/qsort.h"
#include "ordering/SortCommand.h"
#include "store/file.h"

namespace {

void Sort(benchmark::State& state, const std::vector<param::Entry>& entries, char style) {
    BenchCatalogue::ResetModules();
    for (auto _ : state) {
        state.PauseTiming();
        BenchCatalogue::Fill(entries);
        state.ResumeTiming();
        SortCommand::SortEntries(style);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(entries.size()));
}

void BM_SortShuffled(benchmark::State& state, char style) { Sort(state, BenchCatalogue::Entries(), style); }

void BM_SortInOrder(benchmark::State& state, char style) {
    std::vector<param::Entry> entries = BenchCatalogue::Entries();
    BenchCatalogue::ResetModules();
    Qsort::SortTable(entries.data(), static_cast<int>(entries.size()) - 1, pattern::OrderOf(style));
    Sort(state, entries, style);
}

// The comparisons alone: the quicksort with the order procedure, no screen.
void BM_QuicksortOnly(benchmark::State& state, char style) {
    const pattern::Before before = pattern::OrderOf(style);
    const std::vector<param::Entry> entries = BenchCatalogue::Entries();
    std::vector<param::Entry> table;
    BenchCatalogue::ResetModules();
    for (auto _ : state) {
        state.PauseTiming();
        table = entries;
        state.ResumeTiming();
        Qsort::SortTable(table.data(), static_cast<int>(table.size()) - 1, before);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(entries.size()));
}

BENCHMARK_CAPTURE(BM_SortShuffled, Standard, 'S')->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SortShuffled, Method, 'M')->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SortShuffled, ASCII, 'A')->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SortInOrder, Standard, 'S')->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SortInOrder, Method, 'M')->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SortInOrder, ASCII, 'A')->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_QuicksortOnly, Standard, 'S')->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_QuicksortOnly, Method, 'M')->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_QuicksortOnly, ASCII, 'A')->Unit(benchmark::kMicrosecond);

}  // namespace
