#include "setup/SetupCommand.h"

#include <cstdint>
#include <span>

#include "setup/ColorsDialog.h"
#include "setup/PathDialog.h"
#include "setup/set.h"
#include "toolkit/Menu.h"
#include "toolkit/Place.h"
#include "toolkit/Sounds.h"
#include "toolkit/Wstring.h"
#include "toolkit/info.h"
#include "toolkit/misc.h"

namespace set {
namespace {

using misc::MessageArea;

constexpr Menu::MenuItem kSoundsMenu[] = {
    {18, 7, "Silent"}, {18, 8, "No beep"}, {18, 9, "Full sound"}, {18, 10, "  -=*=-  "},
};
constexpr Menu::MenuItem kDisplayMenu[] = {
    {30, 7, "Color"}, {30, 8, "Monochrome"}, {30, 9, "  -=*=-  "},
};

// Display settings as the Display dialog sets them.
constexpr std::uint16_t kColourDisplay = 3;
constexpr std::uint16_t kMonochromeOnColour = 2;

struct State {
    bool inSetup = false;
};

State state;

bool IsHelp(char key) { return key == '-' || key == Menu::kHelp; }

// A column menu of settings: the highlight starts on choice; help is shown
// and the menu drawn again until a letter of pick (or ESC) ends it. Returns
// the letter, or ESC.
template <typename Pick>
char ChooseFrom(int choice, std::span<const Menu::MenuItem> items, Pick pick) {
    for (;;) {
        const char key = Menu::ColumnMenu(choice, items);
        if (IsHelp(key)) {
            info::ShowHelp(kSetupHelpPage);
            continue;
        }
        if (key == Menu::kEsc || pick(key)) return key;
    }
}

}  // namespace

bool InSetup() { return state.inSetup; }

void SetupCommand() {
    misc::ShowHints(misc::HintSet::ColumnMenuHints);
    state.inSetup = true;
    misc::ShowMessage(MessageArea::MessageLine, " ");
    const char key = Menu::ColumnMenu(0, Menu::kSetupMenu);
    switch (key) {
        case 'P':
            misc::PaintArea(misc::AreaKind::WorkArea);
            PathDialog();
            break;
        case 'S':
            misc::PaintArea(misc::AreaKind::WorkArea);
            SoundsDialog();
            break;
        case 'C':
            if (Wstring::GetDisplayMode() == Wstring::DisplayMode::Colour) {
                Place::ClearScreen();
                ColorsDialog();
            } else {
                misc::ShowMessage(MessageArea::MessageLine, "To change colors, first setup Display to Color.");
                misc::PaintArea(misc::AreaKind::WorkArea);
                DisplayDialog();
            }
            break;
        case 'D':
            misc::PaintArea(misc::AreaKind::WorkArea);
            DisplayDialog();
            break;
        case '-':
        case Menu::kHelp:
            info::ShowHelp(kSetupHelpPage);
            break;
        default:
            break;
    }
    // The path dialog leaves the current path on the screen.
    if (key != 'P') Place::ClearScreen();
    state.inSetup = false;
    Menu::EraseMenu();
}

void AskUseValues() {
    if (Menu::AskYesNo("Use these values (y/n)?", kSetupHelpPage)) {
        ApplySettings();
        if (Menu::AskYesNo("Write these values to disk (y/n)?", kSetupHelpPage)) {
            // WriteSettings records the live settings first. Its failure
            // message waits for a key: the screen is cleared next.
            if (!WriteSettings()) {
                misc::ShowMessage(MessageArea::HintLine, "Press any key to continue.");
                Menu::WaitKey();
                misc::ShowMessage(MessageArea::HintLine, " ");
            }
        }
    } else {
        UseSavedSettings();
    }
}

void SoundsDialog() {
    const int style = static_cast<int>(Sounds::GetStyle());
    misc::ShowHints(misc::HintSet::ColumnMenuHints);
    ChooseFrom(style, kSoundsMenu, [](char key) {
        const std::uint16_t setting = key == 'S' ? 1 : key == 'N' ? 2 : key == 'F' ? 3 : 0;
        if (setting != 0) Live().sound = setting;
        return setting != 0;
    });
    if (Live().sound != style + 1) AskUseValues();
}

void DisplayDialog() {
    const std::uint16_t old = Live().display;
    misc::ShowHints(misc::HintSet::ColumnMenuHints);
    if (!ColourAdapter())
        misc::ShowMessage(MessageArea::MessageLine, "The current display adapter does not support color.");
    ChooseFrom(old == kColourDisplay ? 0 : 1, kDisplayMenu, [](char key) {
        if (key == 'C') Live().display = kColourDisplay;
        if (key == 'M') Live().display = kMonochromeOnColour;
        return key == 'C' || key == 'M';
    });
    // The monochrome adapter shows no colours whatever was chosen: the
    // setting goes back to automatic and the screen stays as it is.
    if (!ColourAdapter()) {
        Live().display = 0;
        return;
    }
    if (Live().display != old) AskUseValues();
}

void ResetSetup() { state = State{}; }

}  // namespace set

// Tests start each case from the program's first state.
#include "platform/Resets.h"
namespace {
const bool kReset = Resets::Register("SetupCommand", Resets::Level::Setup, set::ResetSetup);
}  // namespace
