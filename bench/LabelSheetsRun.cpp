// Labels per frame onto a label sheet, one whole Output command as a user
// runs it (Select all, by Label with the File # & Section, frames -5 to 50,
// to the printer, first label 1), in this process with the memory host: a
// catalogue of 950 entries, each a roll of frames 1-36, is 34,200 labels,
// on Avery L7160 1,629 sheets, written to pdf:FILE.
//
//   quorvel_bench_labels FILE [entries]    (950 by default)
//
// One run per call, so that a timer of whole commands can set it beside
// gLabels' own batch program (bench/label_sheets.sh). Prints the labels
// and the seconds the command took; status 1 when it did not print.
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "BenchCatalogue.h"
#include "app/screen.h"
#include "output/OutputCommand.h"
#include "output/criteria.h"
#include "output/printout.h"
#include "output/report.h"
#include "output/run.h"
#include "output/selection.h"
#include "toolkit/Edit.h"

namespace {

double NowSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: quorvel_bench_labels FILE [entries]\n", stderr);
        return 2;
    }
    const int count = argc > 2 ? std::atoi(argv[2]) : file::kCapacity;
    const std::string destination = std::string("pdf:") + argv[1];
    setenv("QUORVEL_PRINTER", destination.c_str(), 1);
    if (std::getenv("QUORVEL_LABEL_SHEET") == nullptr) setenv("QUORVEL_LABEL_SHEET", "Avery L7160", 1);

    BenchCatalogue::ResetModules();
    selection::Reset();
    criteria::Reset();
    report::Reset();
    printout::Reset();
    run::Reset();
    criteria::SetFormHooks({screen::DrawEntryForm,
                            [](bool on) { screen::SetFormMode(on ? screen::FormMode::Modifying : screen::FormMode::None); },
                            screen::ConfirmLeaveForm});
    Edit::SetQuitConfirm(screen::ConfirmLeaveForm);
    file::EntryTable& t = file::Table();
    t.count = 0;
    for (int i = 0; i < count && i < file::kCapacity; ++i) {
        char fileNo[16];
        std::snprintf(fileNo, sizeof fileNo, "87-%d", 100 + i);
        char description[40];
        std::snprintf(description, sizeof description, "Roll %d, Golden Gate Bridge", 100 + i);
        t.entries[t.count++] = BenchCatalogue::MakeEntry(fileNo, "1-36", description, '3');
    }
    t.inOrder = true;
    t.changed = false;
    std::snprintf(t.name, sizeof t.name, "BENCH");

    // Select, Proceed; by Label, the header, frames; Printer, Proceed, ENTER.
    MemoryHost::Keys("SPLyyPP\n");
    const double start = NowSeconds();
    OutputCommand::OutputCommand();
    const double seconds = NowSeconds() - start;
    if (MemoryHost::KeysLeft() != 0 || !printout::Failure().empty()) {
        std::fprintf(stderr, "quorvel_bench_labels: the labels were not printed: %s\n",
                     std::string(printout::Failure()).c_str());
        return 1;
    }
    std::printf("%d entries, %d labels, %.3f s\n", t.count, t.count * 36, seconds);
    return 0;
}
