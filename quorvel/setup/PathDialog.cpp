#include "setup/PathDialog.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/dosio.h"
#include "setup/SetupCommand.h"
#include "setup/set.h"
#include "toolkit/Edit.h"
#include "toolkit/Place.h"
#include "toolkit/Wstring.h"
#include "toolkit/info.h"
#include "toolkit/misc.h"

namespace set {
namespace {

using misc::MessageArea;

constexpr int kPathHelpPage = 0;
constexpr std::string_view kLabel = "New path: ";
constexpr int kFieldColumn = 4 + static_cast<int>(kLabel.size());  // 14
constexpr int kFieldRow = 19;
constexpr int kFieldWidth = 65;

struct State {
    bool helpMarker = false;  // the field's help was shown: the field again
};

State state;

// The help of the path field: the current help page (Directory and Path),
// then the field ends so that it is shown again.
void PathHelp() {
    misc::DrawBaseScreen();
    misc::ShowMessage(MessageArea::MessageLine, " ");
    info::ShowCurrentHelp();
    Edit::RequestQuit();
    state.helpMarker = true;
}

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// "\" names the root of the current drive, "a" and "a:" the root of drive a.
std::string CompleteShortForm(std::string path) {
    if (path.size() == 1) {
        if (path[0] == '\\') dosio::GetDrive(path[0]);
        if (IsLetter(path[0])) path += ":\\";
    } else if (path.size() == 2 && IsLetter(path[0]) && path[1] == ':') {
        path += '\\';
    }
    return path;
}

}  // namespace

void ShowCurrentPath(std::string_view path) {
    misc::PaintArea(misc::AreaKind::WorkArea);
    Place::SetCursor(4, 16);
    std::string text = "Current path: ";
    text += path;
    Wstring::WriteRole(Wstring::ColourRole::Status, text);
}

void PathDialog() {
    info::SetHelpPage(kPathHelpPage);
    std::string current = CurrentPath();

    const std::string_view dataPath = dosio::Text(Live().dataPath).view();
    Edit::FieldDescriptor field = Edit::Field(kFieldColumn, kFieldRow, kFieldWidth, dataPath);
    // An empty data path starts an empty field; otherwise the path is shown
    // to be edited.
    const bool clear = dataPath.empty();
    Edit::ClearRepeatMemory();

    bool quit = false;
    do {
        state.helpMarker = false;
        ShowCurrentPath(current);
        misc::ShowMessage(MessageArea::HintLine, "Enter new path (drive optional),  F1 for Help,  ESC to Exit");
        misc::ShowMessage(MessageArea::InputLabel, kLabel);
        Edit::EditSingle(field, clear, PathHelp, quit);
        Place::HideCursor();
    } while (state.helpMarker);
    if (quit) return;

    const std::string_view text = Edit::TextOf(field);
    const std::string path = CompleteShortForm(std::string(text.substr(0, text.find(' '))));
    char (&live)[kDataPathLength] = Live().dataPath;
    std::memset(live, 0, sizeof live);
    std::memcpy(live, path.data(), std::min(path.size(), sizeof live));
    GoToDirectory(Which::DataPath);

    current = CurrentPath();
    ShowCurrentPath(current);
    if (InSetup()) AskUseValues();
}

}  // namespace set

// Tests start each case from the program's first state.
#include "platform/Resets.h"
namespace {
const bool kReset = Resets::Register("PathDialog", Resets::Level::Setup, [] { set::state = set::State{}; });
}  // namespace
