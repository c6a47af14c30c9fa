#include "app/Quorvel.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/Review.h"
#include "toolkit/info.h"
#include "app/screen.h"
#include "platform/Cp437.h"
#include "platform/Host.h"
#include "platform/Keyboard.h"
#include "platform/Screen.h"
#include "setup/SetupCommand.h"
#include "setup/set.h"
#include "store/DataFile.h"
#include "ordering/SortCommand.h"
#include "output/OutputCommand.h"
#include "output/criteria.h"
#include "store/TextFile.h"
#include "store/file.h"
#include "toolkit/Edit.h"
#include "toolkit/Menu.h"
#include "toolkit/Place.h"
#include "toolkit/Wstring.h"
#include "toolkit/misc.h"

namespace Quorvel {
namespace {

using misc::HintSet;
using misc::MessageArea;

constexpr int kMainHelpPage = 2;
constexpr int kInputHelpPage = 7;
constexpr int kCompleteHelpPage = 19;

// Indexes of the main menu's items, for the remembered choice.
enum MainItem { kInputItem = 0, kReviewItem, kArrangeItem, kOutputItem, kSetupItem, kHelpItem, kCompleteItem };

// The commands of this build.
Commands ProgramCommands() {
    Commands c;
    c.addEntries = screen::AddEntries;
    c.readTextFile = file::ReadTextFile;
    c.review = Review::ReviewCommand;
    c.output = OutputCommand::Command;
    c.setup = set::SetupCommand;
    return c;
}

void DefaultEnd(int status);

struct State {
    Commands commands = ProgramCommands();
    void (*end)(int) = DefaultEnd;
    const char* farewell = "";  // written after the terminal is given back
    bool asking = false;        // the Ctrl-Break question is on the screen
    int status = 0;             // of the normal end
    std::string exitMessage;    // for standard error at the end
};

State state;

void DefaultEnd(int status) {
    Host::Stop();
    std::fputs(state.farewell, stdout);
    std::fflush(stdout);
    std::fputs(state.exitMessage.c_str(), stderr);
    std::exit(status);
}

void EndNow(int status) { state.end(status); }

void Run(void (*command)()) {
    if (command != nullptr) command();
}

void BlankTopRow() { Wstring::BlankAt(0, 0, Place::kColumns); }

// The file prompt goes from the work area once a data file is open, also a
// newly started one, whose question leaves it there.
void ClearPrompt() { misc::PaintArea(misc::AreaKind::WorkArea); }

void ShowFileArea() {
    misc::DrawBaseScreen();
    file::ShowFileName();
}

void StartUp() {
    // The toolkit: the adapter, the field editor's defaults with an empty
    // repeat memory.
    Place::Init();
    Edit::EnableAcceptKey(false);
    Edit::ClearRepeatMemory();
    Place::HideCursor();
    Place::ClearScreen();
    Keyboard::SetBreakHook(BreakHandler);
    Keyboard::SetTerminateHook(TerminateHandler);
    info::Install();
    set::LoadSettings();
    misc::DrawBaseScreen();
    misc::ShowHints(HintSet::Banner);
    Edit::SetInitialMode(false);
    Edit::SetModeDisplay(misc::ShowEditMode);
    screen::SetFormMode(screen::FormMode::None);
    Edit::SetQuitConfirm(screen::ConfirmLeaveForm);
    // The Output command edits its value sets in the entry form.
    criteria::SetFormHooks({screen::DrawEntryForm,
                            [](bool on) { screen::SetFormMode(on ? screen::FormMode::Modifying : screen::FormMode::None); },
                            screen::ConfirmLeaveForm});
}

void InputMenu() {
    misc::ShowHints(HintSet::ColumnMenuHints);
    const char key = Menu::ColumnMenu(0, Menu::kInputMenu);
    if (key == 'A' || key == 'R') {
        Place::ClearScreen();
        ShowFileArea();
        Run(key == 'A' ? state.commands.addEntries : state.commands.readTextFile);
    } else if (key == '-' || key == Menu::kHelp) {
        info::ShowHelp(kInputHelpPage);
    }
    Menu::EraseMenu();
}

void MainMenu() {
    int choice = kInputItem;
    for (;;) {
        Place::HideCursor();
        BlankTopRow();
        ShowFileArea();
        misc::ShowHints(HintSet::BarMenuHints);
        switch (Menu::BarMenu(choice, Menu::kMainMenu)) {
            case 'I':
                choice = kInputItem;
                InputMenu();
                Place::ClearScreen();
                break;
            case 'R':
                choice = kReviewItem;
                Place::ClearScreen();
                Run(state.commands.review);
                Place::ClearScreen();
                break;
            case 'A':
                choice = kArrangeItem;
                ShowFileArea();
                misc::ShowHints(HintSet::ColumnMenuHints);
                file::SortCommand();
                break;
            case 'O':
                choice = kOutputItem;
                ShowFileArea();
                Run(state.commands.output);
                Place::ClearScreen();
                break;
            case 'S':
                choice = kSetupItem;
                Run(state.commands.setup);
                Place::ClearScreen();
                break;
            case 'H':
                choice = kHelpItem;
                info::ShowHelp(kMainHelpPage);
                break;
            case Menu::kHelp:
                info::ShowHelp(kMainHelpPage);
                break;
            case 'C':
            case Menu::kEsc:
                choice = kCompleteItem;
                ShowFileArea();
                misc::ShowHints(HintSet::BarMenuHints);
                if (CompleteMenu()) return;
                break;
            default:
                break;
        }
    }
}

// The save at the way out was given up: the changes go to name.SAV, the end
// says so on standard error, and the status is 1. Where not even name.SAV
// can be written, ending would lose the changes: the program stays, says
// so, and goes back to the main menu with them (they can be saved again, or
// written with Output to a file elsewhere). True when the program is to end.
bool RescueOnTheWayOut() {
    const file::EntryTable& t = file::Table();
    const std::string name = Cp437::ToUtf8(std::string_view(t.name, strnlen(t.name, sizeof t.name)));
    if (file::WriteRescueCopy()) {
        state.status = 1;
        state.exitMessage = "quorvel: " + name + ".DAT could not be saved; the changes are in " + name +
                            ".SAV beside it (rename it to " + name + ".DAT to use it).\n";
        return true;
    }
    misc::ShowMessage(MessageArea::MessageLine, "The changes could not be saved: the file stays open.");
    misc::ShowMessage(MessageArea::HintLine, "            Press Any Key to continue.");
    Menu::WaitKey();
    misc::ShowMessage(MessageArea::HintLine, " ");
    misc::ShowMessage(MessageArea::MessageLine, " ");
    return false;
}

// Open another: the current file is saved as the user wishes, the table
// emptied, and another one opened. True when the program is to end.
bool OpenAnother(int count) {
    if (count == 0) {
        file::SaveDataFile();
    } else if (file::Table().changed &&
               Menu::AskYesNo("Sort & save the current file (y/n)?", kCompleteHelpPage)) {
        if (!file::Table().inOrder) file::SortCommand();
        // A save given up at its retry keeps the file open with its changes,
        // back at the main menu, instead of emptying the table unsaved.
        if (!file::SaveDataFile()) return false;
    }
    file::EntryCount(true);
    misc::DrawBaseScreen();
    while (!file::OpenDataFile())
        if (Menu::AskYesNo("Exit the program (y/n)?", kCompleteHelpPage)) return true;
    ClearPrompt();
    return false;
}

}  // namespace

bool CompleteMenu() {
    const int count = file::EntryCount(false);
    for (;;) {
        misc::ShowHints(HintSet::ColumnMenuHints);
        const char key = Menu::ColumnMenu(0, Menu::kCompleteMenu);
        Menu::EraseMenu();
        misc::ClearHints(HintSet::ColumnMenuHints);
        switch (key) {
            case 'U':
                if (count > 0) file::SaveDataFile();
                return false;
            case 'E':
                if (!file::Table().inOrder) {
                    misc::ShowMessage(MessageArea::HintLine, "Choose how to sort before saving.");
                    file::SortCommand();
                    Place::ClearScreen();
                }
                return file::SaveDataFile() || RescueOnTheWayOut();
            case 'N':
                if (count == 0) {
                    file::SaveDataFile();
                    return true;
                }
                if (!file::Table().changed) return true;
                if (Menu::AskYesNo("Exit without updating (y/n)?", kCompleteHelpPage)) return true;
                break;
            case 'O':
                misc::ShowMessage(MessageArea::HintLine, " ");
                if (!Menu::AskYesNo("Access another file and close current one (y/n)?", kCompleteHelpPage)) break;
                return OpenAnother(count);
            case '-':
            case Menu::kHelp:
                info::ShowHelp(kCompleteHelpPage);
                return false;
            default:
                return false;
        }
    }
}

void BreakHandler() {
    // A second Ctrl-C while the question waits is the same question.
    if (state.asking) return;
    state.asking = true;
    // What the message line showed (a report's failure waiting for its key)
    // comes back after a no.
    const misc::AreaPlace line = misc::PlaceOf(MessageArea::MessageLine);
    std::array<Screen::Cell, Screen::kColumns> shown{};
    for (int c = 0; c < line.width && c < Screen::kColumns; ++c) shown[c] = Screen::At(line.column + c, line.row);
    misc::ShowMessage(MessageArea::MessageLine, "Ctrl-Break pressed!  Exit the program (y/n)?");
    const bool leave = Menu::YesNoKey();
    state.asking = false;
    if (leave) {
        Place::ClearScreen();
        Place::ShowCursor();
        const Place::Position at = Place::GetCursor();
        Wstring::WriteAt(at.column, at.row, "^C");
        state.farewell = "^C\n";
        EndNow(0);
        return;
    }
    for (int c = 0; c < line.width && c < Screen::kColumns; ++c)
        Screen::Put(line.column + c, line.row, shown[c].ch, shown[c].attr);
}

void TerminateHandler(int signal) {
    const file::EntryTable& own = file::OwnTable();
    const bool needed = own.changed && own.name[0] != '\0';
    if (file::WriteRescueCopy() || !needed) {
        EndNow(128 + signal);
        return;
    }
    // The changes are lost: an end of its own, and words for it.
    const std::string name = Cp437::ToUtf8(std::string_view(own.name, strnlen(own.name, sizeof own.name)));
    state.exitMessage = "quorvel: stopped by a signal; the changes to " + name + ".DAT could not be written to " +
                        name + ".SAV and are lost.\n";
    EndNow(kRescueFailedStatus);
}

int Run() {
    StartUp();
    for (;;) {
        if (file::OpenDataFile()) {
            ClearPrompt();
            BlankTopRow();
            MainMenu();
            break;
        }
        if (Menu::AskYesNo("Exit the program (y/n)?", kMainHelpPage)) break;
    }
    set::RestoreStartDirectory();
    Place::ClearScreen();
    Place::ShowCursor();
    return state.status;
}

Commands& CurrentCommands() { return state.commands; }

const std::string& ExitMessage() { return state.exitMessage; }

void SetEndHook(void (*hook)(int status)) { state.end = hook != nullptr ? hook : DefaultEnd; }

void Reset() { state = State{}; }

}  // namespace Quorvel

// Tests start each case from the program's first state.
#include "platform/Resets.h"
namespace {
const bool kReset = Resets::Register("Quorvel", Resets::Level::App, Quorvel::Reset);
}  // namespace
