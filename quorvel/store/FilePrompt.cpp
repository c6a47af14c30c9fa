#include "store/FilePrompt.h"

#include <string>

#include "toolkit/info.h"
#include "setup/PathDialog.h"
#include "store/folder.h"
#include "toolkit/Edit.h"
#include "toolkit/Menu.h"
#include "toolkit/Place.h"
#include "toolkit/misc.h"

namespace file {
namespace {

using misc::MessageArea;

constexpr std::string_view kPromptHints = "ENTER - Directory, \\ ENTER - Change Dir.  F1-Help  ESC-Exit";
constexpr int kHelpPage = 1;

struct State {
    bool helpMarker = false;
};

State state;

// The help of the name field: the current help page over the work area,
// then the field ends so that the prompt is shown again.
void PromptHelp() {
    misc::DrawBaseScreen();
    misc::ShowMessage(MessageArea::MessageLine, " ");
    info::ShowCurrentHelp();
    Edit::RequestQuit();
    state.helpMarker = true;
}

// "Extension will be .DAT (drive and path optional)."
std::string ExtensionMessage(std::string_view extension) {
    std::string text = "Extension will be  (drive and path optional).";
    text.insert(18, extension);
    return text;
}

std::string_view Trimmed(std::string_view text) {
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

std::string CutAtDot(std::string_view name) {
    return std::string(name.substr(0, name.find('.')));
}

// A name picked from the list loses the extension the list was made for
// (its last dot on); a Linux name may hold other dots before it, and
// cutting at the first of them would name another file.
std::string CutExtension(std::string_view name) {
    return std::string(name.substr(0, name.rfind('.')));
}

enum class Outcome { Named, GaveUp, AskAgain };

// One round of the prompt; AskAgain when the prompt starts over (after the
// list was shown, or after yes to "Enter a filename (y/n)?").
Outcome AskOnce(std::string_view prompt, std::string_view extension, std::string_view pattern,
                std::string& name, ListMode mode) {
    state.helpMarker = false;
    info::SetHelpPage(kHelpPage);
    for (;;) {
        misc::ShowMessage(MessageArea::HintLine, kPromptHints);
        misc::ShowMessage(MessageArea::MessageLine, ExtensionMessage(extension));
        misc::ShowMessage(MessageArea::InputLabel, prompt);
        Edit::FieldDescriptor field =
            Edit::Field(misc::PlaceOf(MessageArea::InputLabel).column + static_cast<int>(prompt.size()),
                        kPromptRow, kFieldWidth);
        bool quit = false;
        Edit::EditSingle(field, true, PromptHelp, quit);
        Place::HideCursor();
        misc::DrawBaseScreen();
        if (state.helpMarker) {
            state.helpMarker = false;
            continue;
        }
        // ESC gives up, whatever the field holds: the user has just said he
        // does not want to enter it.
        if (quit) return Outcome::GaveUp;
        const std::string_view text = Trimmed(Edit::TextOf(field));
        if (text == "\\") {
            misc::PaintArea(misc::AreaKind::WorkArea);
            misc::ShowMessage(MessageArea::MessageLine, " ");
            set::PathDialog();
            continue;
        }
        if (!text.empty()) {
            name = CutAtDot(text);
            break;
        }
        if (mode == ListMode::Show) {
            misc::PaintArea(misc::AreaKind::WorkArea);
            folder::ShowFiles(pattern);
            return Outcome::AskAgain;
        }
        misc::PaintArea(misc::AreaKind::WorkArea);
        misc::ShowMessage(MessageArea::MessageLine, "Use Arrow Keys then Press ENTER.");
        misc::ShowHints(misc::HintSet::CancelHint);
        std::string picked;
        // A name longer than the prompt can take is listed but not handed
        // out: it is named by typing.
        if (folder::PickFile(pattern, picked) && CutExtension(picked).size() <= kNameCapacity) {
            name = CutExtension(picked);
            break;
        }
        misc::ShowMessage(MessageArea::HintLine, " ");
        return Menu::AskYesNo("Enter a filename (y/n)?", kHelpPage) ? Outcome::AskAgain : Outcome::GaveUp;
    }
    misc::ShowMessage(MessageArea::HintLine, " ");
    return Outcome::Named;
}

}  // namespace

bool FilePrompt(std::string_view prompt, std::string_view extension, std::string_view pattern,
                std::string& name, ListMode mode) {
    for (;;) {
        const Outcome outcome = AskOnce(prompt, extension, pattern, name, mode);
        if (outcome != Outcome::AskAgain) return outcome == Outcome::Named;
    }
}

bool NamesAFile(std::string_view name) {
    std::size_t start = name.find_last_of("\\/");
    if (start != std::string_view::npos)
        ++start;
    else
        start = name.size() >= 2 && name[1] == ':' ? 2 : 0;
    return start < name.size();
}

void ResetPrompt() { state = State{}; }

}  // namespace file

// Tests start each case from the program's first state.
#include "platform/Resets.h"
namespace {
const bool kReset = Resets::Register("FilePrompt", Resets::Level::Store, file::ResetPrompt);
}  // namespace
