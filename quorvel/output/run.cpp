#include "output/run.h"

#include <array>
#include <string>

#include "ordering/SortCommand.h"
#include "output/frames.h"
#include "output/grouping.h"
#include "output/report.h"
#include "output/selection.h"
#include "platform/dosio.h"
#include "store/DataFile.h"
#include "store/file.h"
#include "toolkit/Menu.h"
#include "toolkit/misc.h"

namespace run {
namespace {

using misc::MessageArea;

constexpr int kArrangingHelpPage = 12;
constexpr int kExitHelpPage = 19;

struct State {
    std::array<std::string, kMaxFiles> files;
    int count = 0;
    // Where the names were listed: the drive and directory current then.
    bool placeKnown = false;
    char drive = 0;
    char directory[dosio::kPathCapacity] = {};
};

State state;

bool EntryPass() {
    const file::EntryTable& t = file::Table();
    for (int i = 0; i < t.count; ++i)
        if (selection::EntrySelected(t.entries[i]) && !report::WriteReportEntry(t.entries[i])) return false;
    return true;
}

void Prepare() {
    if (selection::AskToSort() && Menu::AskYesNo("Sort the current entries first (y/n)?", kArrangingHelpPage)) {
        if (selection::RangeOrder() == 0) file::SortCommand();
        else file::SortEntries(selection::RangeOrder());
    }
    if (file::Table().inOrder && file::Table().changed) {
        misc::DrawBaseScreen();
        if (Menu::AskYesNo("Write the current entries to disk first (y/n)?", kExitHelpPage)) file::SaveDataFile();
    }
}

bool GoTo(char drive, const char* directory) {
    dosio::SetDrive(drive);
    return dosio::ChangeDirectory(std::string(1, drive) + ":" + directory) == dosio::IoResult::ok;
}

// A picked file is read from the directory it was listed in, whatever is
// current now (the report file's prompt, or the save before the report, may
// have changed it, and a file of the same name elsewhere is another
// catalogue); the directory current before the read is current again after it.
bool LoadPicked(const std::string& name) {
    if (!state.placeKnown) return file::LoadEntries(name, false);
    char drive = 0;
    char here[dosio::kPathCapacity];
    const bool back = dosio::GetDrive(drive) == dosio::IoResult::ok && dosio::GetDirectory(here) == dosio::IoResult::ok;
    const bool loaded = GoTo(state.drive, state.directory) && file::LoadEntries(name, false);
    if (back) GoTo(drive, here);
    return loaded;
}

// A selected data file that cannot be read ends the report; the user is
// told which one, since what was written so far is only part of it.
void Unreadable(const std::string& name) {
    misc::ShowMessage(MessageArea::HintLine, "Unable to read " + name + ".  The report is incomplete.");
    misc::ShowMessage(MessageArea::MessageLine, "Press any key to continue");
    Menu::WaitKey();
    misc::ShowMessage(MessageArea::HintLine, " ");
    misc::ShowMessage(MessageArea::MessageLine, " ");
}

// Every selected file in turn; the open data file's table waits aside and
// comes back on every way out.
bool MultiRun() {
    file::SetTableAside();
    bool done = true;
    for (int k = 0; k < state.count && done; ++k) {
        const std::string& name = state.files[k];
        if (!LoadPicked(name)) {
            file::PutTableBack();
            Unreadable(name);
            done = false;
        } else {
            done = report::WriteFileHeading(name) && SelectionPass();
        }
    }
    file::PutTableBack();
    // The open data file's drive and directory are current again, whatever
    // the report file's prompt changed to: the next file prompt lists them.
    const file::EntryTable& open = file::Table();
    if (open.drive != 0) GoTo(open.drive, open.directory);
    return done;
}

}  // namespace

void ClearFiles() {
    state.count = 0;
    state.placeKnown = dosio::GetDrive(state.drive) == dosio::IoResult::ok &&
                       dosio::GetDirectory(state.directory) == dosio::IoResult::ok;
}

void AddFile(std::string_view name) {
    if (state.count < kMaxFiles) state.files[state.count++] = std::string(name);
}


bool SelectionPass() {
    switch (report::Mode()) {
        case 'F': return grouping::GroupPass(false);
        case 'S': return grouping::GroupPass(true);
        case 'L': return report::FrameProcessing() ? frames::FramePass() : grouping::GroupPass(true);
        default: return EntryPass();
    }
}

bool RunOutput() {
    Prepare();
    if (report::Destination() == 'F' && !report::AskOutputFile()) return false;
    const bool perFrame = report::Mode() == 'L' && report::FrameProcessing();
    if (perFrame) frames::SetSectionsAside();
    report::StartReport();
    const bool done = selection::Multi() ? MultiRun() : SelectionPass();
    if (perFrame) frames::PutSectionsBack();
    if (done) report::EndReport();
    return done;
}

void Reset() { state = State{}; }

}  // namespace run

// Tests start each case from the program's first state.
#include "platform/Resets.h"
namespace {
const bool kReset = Resets::Register("run", Resets::Level::Output, run::Reset);
}  // namespace
