// The Output command over many data files: a Multi report of 60 catalogues
// (the most the pick list offers) of 950 entries each, written to a text
// file, beside the yardstick of cat copying a file of the report's bytes to
// a file in the same directory, in the same run; the same report with From,
// To, Match and And/Or in use; and the selection decisions alone over the
// same 57,000 entries in memory; and the report to the printer as PDF
// pages in a file.
//
// The report is timed as the command runs it: the output file's prompt,
// the 60 loads, the lines, the end byte and the close, which flushes the
// file to the disk. cat's yardstick is timed from its fork to its exit, and
// a second one adds the same flush of the copy to the disk, so that the
// figures show how much of the report is the disk and how much the program.
// Neither output file exists when its timing starts (both are removed with
// the clock stopped), so both write a new file of the same size.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchCatalogue.h"
#include "output/report.h"
#include "output/run.h"
#include "output/selection.h"
#include "platform/dosio.h"
#include "platform/MemoryHost.h"
#include "store/DataFile.h"
#include "store/file.h"
#include "toolkit/Menu.h"

namespace {

constexpr int kFiles = 60;

std::string DataName(int k) {
    char name[16];
    std::snprintf(name, sizeof name, "F%02d.DAT", k);
    return name;
}

// The 60 data files, each a full catalogue (the same entries in another
// order per file, so that no two files are alike).
void WriteDataFiles() {
    std::vector<param::Entry> entries = BenchCatalogue::Entries();
    for (int k = 0; k < kFiles; ++k) {
        std::rotate(entries.begin(), entries.begin() + 17, entries.end());
        std::FILE* out = std::fopen(DataName(k).c_str(), "wb");
        std::fwrite(entries.data(), sizeof(param::Entry), entries.size(), out);
        std::fputc(file::kEndByte, out);
        std::fclose(out);
    }
}

long FileSize(const char* name) {
    std::FILE* f = std::fopen(name, "rb");
    if (f == nullptr) return 0;
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    std::fclose(f);
    return size;
}

// The open data file: a small catalogue, in order, nothing unsaved.
void OpenFile() {
    BenchCatalogue::ResetModules();
    selection::Reset();
    report::Reset();
    run::Reset();
    file::EntryTable& t = file::TableForTests();
    t.count = 0;
    t.entries[t.count++] = BenchCatalogue::MakeEntry("87-133", "3,5,8-15", "Golden Gate Bridge", '6');
    t.inOrder = true;
    t.changed = false;
    std::snprintf(t.name, sizeof t.name, "OPEN");
}

// The criteria of the selective report: a File # range, a Match in the
// Description, an Or of Desc. # 6.
void Criteria() {
    selection::SetRangeOrder('S');
    selection::Values(selection::Set::From) = BenchCatalogue::MakeEntry("80-1", "", "", ' ');
    selection::SetInUse(selection::Set::From, true);
    selection::Values(selection::Set::To) = BenchCatalogue::MakeEntry("89-999", "", "", ' ');
    selection::SetInUse(selection::Set::To, true);
    selection::Values(selection::Set::Match) = BenchCatalogue::MakeEntry("", "", "GATE", ' ');
    selection::SetInUse(selection::Set::Match, true);
    selection::TrimMatchValues(1);
    selection::Values(selection::Set::AndOr) = BenchCatalogue::MakeEntry("", "", "", '6');
    selection::SetInUse(selection::Set::AndOr, true);
    selection::TrimMatchValues(2);
    selection::SetOrMode(true);
}

// One Multi report of the 60 files to OUT.TXT, Output by Entry; the output
// file's name and the "Write this file" answer come from the keyboard.
bool MultiReport(bool selective) {
    MemoryHost::Keys("OUT\ny");
    selection::ResetForCommand();
    report::ResetForCommand();
    if (selective) Criteria();
    Job::Job job;
    job.mode = 'E';
    job.destination = 'F';
    run::ClearFiles();
    for (int k = 0; k < kFiles; ++k) run::AddFile(DataName(k));
    selection::SetMulti(true);
    selection::PrepareForRun();
    return run::RunOutput(job);
}

void Report(benchmark::State& state, bool selective) {
    BenchCatalogue::Scratch scratch;
    WriteDataFiles();
    OpenFile();
    for (auto _ : state) {
        state.PauseTiming();
        std::remove("OUT.TXT");
        state.ResumeTiming();
        if (!MultiReport(selective)) {
            state.SkipWithError("the report did not run to its end");
            break;
        }
    }
    state.counters["report_bytes"] = static_cast<double>(FileSize("OUT.TXT"));
    state.SetItemsProcessed(state.iterations() * kFiles * file::kCapacity);
}

void BM_MultiReportToFile(benchmark::State& state) { Report(state, false); }
BENCHMARK(BM_MultiReportToFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MultiSelectiveReportToFile(benchmark::State& state) { Report(state, true); }
BENCHMARK(BM_MultiSelectiveReportToFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same Multi report to the printer, laid out as PDF pages (A4) and
// written whole to OUT.PDF (pdf:FILE), to set beside the report to a text
// file: what laying the pages out costs. The printer options are the
// defaults (Proceed, no pause).
bool MultiReportToPdf() {
    selection::ResetForCommand();
    report::ResetForCommand();
    Job::Job job;
    job.mode = 'E';
    MemoryHost::Keys("PPn");
    if (!report::OutputToMenu(job)) return false;
    run::ClearFiles();
    for (int k = 0; k < kFiles; ++k) run::AddFile(DataName(k));
    selection::SetMulti(true);
    selection::PrepareForRun();
    return run::RunOutput(job) && !dosio::PrintJobFailed();
}

void BM_MultiReportToPdf(benchmark::State& state) {
    BenchCatalogue::Scratch scratch;
    WriteDataFiles();
    OpenFile();
    char here[4096];
    if (getcwd(here, sizeof here) == nullptr) {
        state.SkipWithError("no working directory");
        return;
    }
    setenv("QUORVEL_PRINTER", (std::string("pdf:") + here + "/OUT.PDF").c_str(), 1);
    setenv("QUORVEL_PAPER", "a4", 1);
    for (auto _ : state) {
        state.PauseTiming();
        std::remove("OUT.PDF");
        state.ResumeTiming();
        if (!MultiReportToPdf()) {
            state.SkipWithError("the report was not printed");
            break;
        }
    }
    unsetenv("QUORVEL_PRINTER");
    unsetenv("QUORVEL_PAPER");
    state.counters["pdf_bytes"] = static_cast<double>(FileSize("OUT.PDF"));
    state.SetItemsProcessed(state.iterations() * kFiles * file::kCapacity);
}
BENCHMARK(BM_MultiReportToPdf)->Unit(benchmark::kMillisecond)->UseRealTime();

// The yardstick: cat copies the bytes of the full report (REPORT.TXT, made
// once by the report itself) to a new file OUT.CAT; with sync, OUT.CAT is
// then flushed to the disk as the report's close flushes its file.
void CatReport(benchmark::State& state, bool sync) {
    BenchCatalogue::Scratch scratch;
    WriteDataFiles();
    OpenFile();
    if (!MultiReport(false) || std::rename("OUT.TXT", "REPORT.TXT") != 0) {
        state.SkipWithError("the report to copy could not be made");
        return;
    }
    char* const argv[] = {const_cast<char*>("cat"), const_cast<char*>("REPORT.TXT"), nullptr};
    for (auto _ : state) {
        state.PauseTiming();
        std::remove("OUT.CAT");
        state.ResumeTiming();
        const pid_t pid = fork();
        if (pid == 0) {
            const int out = open("OUT.CAT", O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (out < 0 || dup2(out, 1) < 0) _exit(127);
            execvp("cat", argv);
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("cat failed");
            break;
        }
        if (sync) {
            const int copy = open("OUT.CAT", O_RDONLY);
            if (copy < 0 || fsync(copy) != 0) state.SkipWithError("the copy could not be flushed");
            if (copy >= 0) close(copy);
        }
    }
    state.counters["bytes"] = static_cast<double>(FileSize("OUT.CAT"));
}

void BM_CatReportBytes(benchmark::State& state) { CatReport(state, false); }
BENCHMARK(BM_CatReportBytes)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CatReportBytesAndSync(benchmark::State& state) { CatReport(state, true); }
BENCHMARK(BM_CatReportBytesAndSync)->Unit(benchmark::kMillisecond)->UseRealTime();

// The decisions alone: Output by Entry's test with every set in use, over
// 60 tables' worth of entries already in memory.
void BM_SelectionDecisions(benchmark::State& state) {
    OpenFile();
    Criteria();
    selection::PrepareForRun();
    const std::vector<param::Entry> entries = BenchCatalogue::Entries();
    for (auto _ : state) {
        int selected = 0;
        for (int k = 0; k < kFiles; ++k)
            for (const param::Entry& e : entries) selected += selection::EntrySelected(e) ? 1 : 0;
        benchmark::DoNotOptimize(selected);
    }
    state.SetItemsProcessed(state.iterations() * kFiles * static_cast<long>(entries.size()));
}
BENCHMARK(BM_SelectionDecisions)->Unit(benchmark::kMillisecond);

// Loading the 60 files alone, the part of the report the data-file reader
// costs.
void BM_LoadSixtyFiles(benchmark::State& state) {
    BenchCatalogue::Scratch scratch;
    WriteDataFiles();
    OpenFile();
    for (auto _ : state) {
        for (int k = 0; k < kFiles; ++k)
            if (!file::LoadEntries(DataName(k), false)) state.SkipWithError("a load failed");
    }
    state.SetItemsProcessed(state.iterations() * kFiles * file::kCapacity);
}
BENCHMARK(BM_LoadSixtyFiles)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
