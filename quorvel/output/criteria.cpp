#include "output/criteria.h"

#include <cstring>
#include <string_view>

#include "output/selection.h"
#include "store/file.h"
#include "toolkit/Edit.h"
#include "toolkit/Menu.h"
#include "toolkit/Place.h"
#include "toolkit/Wstring.h"
#include "toolkit/info.h"
#include "toolkit/misc.h"

namespace criteria {
namespace {

using misc::HintSet;
using misc::MessageArea;
using selection::Set;
using Wstring::ColourRole;

constexpr int kOutputSomeHelpPage = 14;
constexpr int kArrangingHelpPage = 12;

constexpr int kFormColumn = 19;
constexpr int kFormRow = 7;
constexpr int kWidths[4] = {12, 14, 35, 1};

// Items of the bar, for the remembered highlight.
enum Item { kFrom = 0, kTo, kMatch, kAnd, kOr, kProceed, kInfo, kCancel };

struct State {
    FormHooks hooks;
    int choice = kFrom;
};

State state;

void EmptyMessage() { misc::ShowMessage(MessageArea::MessageLine, " "); }

// A stored value as the form and the display show it: a NUL and whatever
// follows it become blanks.
void Shown(const char* field, std::size_t width, char* out) {
    const std::size_t length = strnlen(field, width);
    std::memcpy(out, field, length);
    std::memset(out + length, ' ', width - length);
}

void BlankFields() {
    for (int i = 0; i < 4; ++i) {
        char blanks[35];
        std::memset(blanks, ' ', sizeof blanks);
        Place::SetCursor(kFormColumn, kFormRow + i);
        Wstring::WriteRole(ColourRole::Text, std::string_view(blanks, static_cast<std::size_t>(kWidths[i])));
    }
}

void DrawForm() {
    if (state.hooks.drawForm != nullptr) state.hooks.drawForm();
}

void Modifying(bool on) {
    if (state.hooks.modifying != nullptr) state.hooks.modifying(on);
    Edit::SetQuitConfirm(state.hooks.confirmLeave);
}

void FormHelp() {
    misc::ClearHints(HintSet::ModifyHints);
    info::ShowHelp(kOutputSomeHelpPage);
    misc::ShowHints(HintSet::ModifyHints);
    DrawForm();
}

bool AnyFilled(const Edit::FieldDescriptor (&fields)[4]) {
    for (const Edit::FieldDescriptor& f : fields)
        if (Edit::TrimmedLength(f.text) > 0) return true;
    return false;
}

void Store(const Edit::FieldDescriptor (&fields)[4], param::Entry& values) {
    char* to[4] = {values.fileNo, values.section, values.description, &values.descNo};
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < kWidths[i]; ++k) to[i][k] = fields[i].text[k] == '\0' ? ' ' : fields[i].text[k];
}

// The range order when From or To is in use: the data file's own, or the
// one chosen from the Sort menu. False on ESC there.
bool ChooseRangeOrder() {
    selection::SetRangeOrder(file::SortChoice());
    while (selection::RangeOrder() == 0) {
        Place::ClearScreen();
        misc::DrawBaseScreen();
        misc::ShowHints(HintSet::ColumnMenuHints);
        const char key = Menu::ColumnMenu(0, Menu::kSortMenu);
        Menu::EraseMenu();
        switch (key) {
            case 'S':
            case 'M':
            case 'A': selection::SetRangeOrder(key); break;
            case Menu::kEsc: return false;
            case '-':
            case Menu::kHelp: info::ShowHelp(kArrangingHelpPage); break;
            default: break;
        }
    }
    return true;
}

void ShowSet(int row, std::string_view label, Set set) {
    char line[1 + 12 + 2 + 14 + 2 + 35 + 2 + 1];
    std::memset(line, ' ', sizeof line);
    if (selection::InUse(set)) {
        const param::Entry& v = selection::Values(set);
        Shown(v.fileNo, param::kFileNoWidth, line + 1);
        Shown(v.section, param::kSectionWidth, line + 15);
        Shown(v.description, param::kDescriptionWidth, line + 31);
        Shown(&v.descNo, 1, line + 68);
    }
    Place::SetCursor(0, row);
    Wstring::SetReverseOnce();
    Wstring::WriteRole(ColourRole::Info, label);
    Wstring::WriteRole(ColourRole::Text, std::string_view(line, sizeof line));
}

}  // namespace

void SetFormHooks(FormHooks hooks) { state.hooks = hooks; }

void ShowCriteria() {
    ShowSet(0, "From   :", Set::From);
    ShowSet(1, "To     :", Set::To);
    ShowSet(2, "Match  :", Set::Match);
    const char* andOr = !selection::InUse(Set::AndOr) ? "And/Or :" : selection::OrMode() ? "Or     :" : "And    :";
    ShowSet(3, andOr, Set::AndOr);
}

bool EditValueSet(int which) {
    const Set set = static_cast<Set>(which);
    Menu::EraseMenu();
    DrawForm();
    misc::ShowHints(HintSet::ModifyHints);
    Modifying(true);

    param::Entry& values = selection::Values(set);
    const char* stored[4] = {values.fileNo, values.section, values.description, &values.descNo};
    Edit::FieldDescriptor fields[4];
    for (int i = 0; i < 4; ++i) {
        char text[35];
        Shown(stored[i], static_cast<std::size_t>(kWidths[i]), text);
        fields[i] = Edit::Field(kFormColumn, kFormRow + i, kWidths[i], std::string_view(text, kWidths[i]));
    }
    BlankFields();
    bool quit = false;
    Edit::EnableAcceptKey(true);
    Edit::EditForm(fields, false, FormHelp, quit);
    Edit::EnableAcceptKey(false);
    Place::HideCursor();

    const bool filled = AnyFilled(fields);
    bool accepted = !quit;
    if (quit) accepted = filled && Menu::AskYesNo("Use these values (y/n)?", kOutputSomeHelpPage);
    const bool inUse = accepted && filled;
    if (inUse) Store(fields, values);
    selection::SetInUse(set, inUse);

    BlankFields();
    misc::ClearHints(HintSet::ModifyHints);
    Modifying(false);
    return inUse;
}

void PrepareMatchValues(int which) {
    selection::TrimMatchValues(which);
    if (!selection::HasLowerCase(which)) return;
    const bool sensitive = Menu::AskYesNo("Case sensitive (y/n)?", kOutputSomeHelpPage);
    selection::SetCaseSensitive(which, sensitive);
    if (!sensitive) selection::UpperCaseValues(which);
}

bool CriteriaDialog() {
    Place::ClearScreen();
    misc::DrawBaseScreen();
    state.choice = kFrom;
    for (;;) {
        misc::ShowHints(HintSet::BarMenuHints);
        const char key = Menu::BarMenu(state.choice, Menu::kOutputSelectionMenu);
        EmptyMessage();
        switch (key) {
            case 'F':
                state.choice = kFrom;
                EditValueSet(static_cast<int>(Set::From));
                break;
            case 'T':
                state.choice = kTo;
                EditValueSet(static_cast<int>(Set::To));
                break;
            case 'M':
                state.choice = kMatch;
                if (EditValueSet(static_cast<int>(Set::Match))) PrepareMatchValues(1);
                break;
            case 'A':
            case 'O':
                if (!selection::InUse(Set::Match)) {
                    misc::ShowMessage(MessageArea::MessageLine, "Enter the Match values first.");
                    state.choice = kMatch;
                } else if (EditValueSet(static_cast<int>(Set::AndOr))) {
                    PrepareMatchValues(2);
                    state.choice = key == 'A' ? kAnd : kOr;
                    selection::SetOrMode(key == 'O');
                }
                break;
            case 'P':
                if ((selection::InUse(Set::From) || selection::InUse(Set::To)) && !ChooseRangeOrder()) return false;
                return true;
            case 'I':
                state.choice = kInfo;
                info::ShowHelp(kOutputSomeHelpPage);
                continue;
            case Menu::kHelp: info::ShowHelp(kOutputSomeHelpPage); break;
            case Menu::kEsc:
            case 'C': return false;
            default: break;
        }
        ShowCriteria();
    }
}

void Reset() { state = State{}; }

}  // namespace criteria

// Tests start each case from the program's first state.
#include "platform/Resets.h"
namespace {
const bool kReset = Resets::Register("criteria", Resets::Level::Output, criteria::Reset);
}  // namespace
