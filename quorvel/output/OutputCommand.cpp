#include "output/OutputCommand.h"

#include <string>

#include "output/criteria.h"
#include "output/report.h"
#include "output/run.h"
#include "output/selection.h"
#include "store/file.h"
#include "store/folder.h"
#include "toolkit/Menu.h"
#include "toolkit/Place.h"
#include "toolkit/info.h"
#include "toolkit/misc.h"

namespace OutputCommand {
namespace {

using misc::HintSet;
using misc::MessageArea;

// The source menu; false when the command ends here.
bool ChooseSource(Job::Job& job) {
    for (;;) {
        misc::ShowHints(HintSet::ColumnMenuHints);
        switch (Menu::ColumnMenu(0, Menu::kOutputKindMenu)) {
            case 'A': return true;
            case 'S': return criteria::CriteriaDialog();
            case 'M':
                if (!MultiFileSelection(job) || !criteria::CriteriaDialog()) return false;
                selection::SetMulti(true);
                return true;
            case '-':
            case Menu::kHelp: info::ShowHelp(HelpPages::Output); return false;
            case Menu::kEsc: return false;
            default:
                Place::ClearScreen();
                misc::DrawBaseScreen();
                break;
        }
    }
}

}  // namespace

bool MultiFileSelection(Job::Job& job) {
    Place::ClearScreen();
    misc::DrawBaseScreen();
    misc::ShowMessage(MessageArea::HintLine, "Arrow Keys move, ENTER to select then Space Bar.    ESC-Exit");
    misc::ShowMessage(MessageArea::MessageLine, "Select/de-select file(s) in desired order.");
    const int picked = folder::MultiPick("*.DAT");
    misc::ShowMessage(MessageArea::MessageLine, " ");
    run::ClearFiles();
    if (picked == 0) return false;
    std::string name;
    while (folder::NextPicked(name)) run::AddFile(name);
    misc::ShowMessage(MessageArea::HintLine, " ");
    job.includeFileNames = Menu::AskYesNo("Include filenames in the report (y/n)?", HelpPages::Output);
    return true;
}

bool OutputByMenu(Job::Job& job) {
    Menu::EraseMenu();
    misc::ShowHints(HintSet::ColumnMenuHints);
    for (;;) {
        const char key = Menu::ColumnMenu(0, Menu::kOutputGroupingMenu);
        switch (key) {
            case 'E':
            case 'F':
            case 'S': job.mode = key; return true;
            case 'L':
                job.mode = 'L';
                job.includeFileNoAndSection = Menu::AskYesNo("Include the File # & Section (y/n)?", HelpPages::OutputBy);
                if (Menu::AskYesNo("Are the Sections numbers between -5 & 50 (y/n)?", HelpPages::OutputBy))
                    job.frameProcessing = true;
                return true;
            case '-':
            case Menu::kHelp: info::ShowHelp(HelpPages::OutputBy); break;
            case Menu::kEsc:
                if (Job::CancelOutput()) return false;
                break;
            default: break;
        }
    }
}

bool OutputCommand() {
    // The job of this command: its choices and its report's state.
    Job::Job job;
    selection::ResetForCommand();
    report::ResetForCommand();
    if (file::InOrder()) {
        selection::SetAskToSort(false);
        selection::SetRangeOrder(0);
    } else {
        selection::SetAskToSort(true);
    }
    if (!ChooseSource(job)) return false;
    Menu::EraseMenu();
    if (!OutputByMenu(job) || !report::OutputToMenu(job)) return false;
    selection::PrepareForRun();
    if (run::RunOutput(job)) return true;
    report::CloseCancelledReport(job);
    return false;
}

void Command() { OutputCommand(); }

}  // namespace OutputCommand
