#include "store/folder.h"

#include <array>
#include <cstring>

#include "platform/dosio.h"
#include "toolkit/Menu.h"
#include "toolkit/misc.h"

namespace folder {
namespace {

struct State {
    std::array<Menu::MenuItem, kSlots> items{};
    std::array<std::string, kSlots> names;  // the whole name behind each label
    int count = 0;
    int pickedPosition = 0;  // next slot NextPicked looks at
};

State state;

const std::string kNoName;

void SetLabel(Menu::MenuItem& item, std::string_view name) {
    std::memset(item.label, 0, sizeof item.label);
    if (!name.empty()) std::memcpy(item.label, name.data(), std::min(name.size(), sizeof item.label));
}

bool LabelEmpty(const Menu::MenuItem& item) { return item.label[0] == '\0'; }

// The slot an item stands for, found by its place on the screen (labels of
// long names can be alike; places never are).
int SlotOf(const Menu::MenuItem& item) {
    for (int k = 0; k < kSlots; ++k)
        if (SlotColumn(k) == item.column && SlotRow(k) == item.row) return k;
    return -1;
}

// Lays out the 60 slots with empty labels, then lists the matching files,
// at most 60 of them. True when anything matched.
bool Fill(std::string_view pattern) {
    for (int k = 0; k < kSlots; ++k) {
        state.items[k] = Menu::MenuItem{};
        state.items[k].column = SlotColumn(k);
        state.items[k].row = SlotRow(k);
        state.names[k].clear();
    }
    state.count = 0;
    dosio::FindFiles(pattern, [](std::string_view name) {
        SetLabel(state.items[state.count], name);
        state.names[state.count].assign(name);
        ++state.count;
        return state.count < kSlots;
    });
    return state.count > 0;
}

}  // namespace

void NoFilesMessage() {
    misc::ShowMessage(misc::MessageArea::HintLine, "No matching files found.");
    misc::ShowMessage(misc::MessageArea::MessageLine, "Press any key to continue.");
    Menu::WaitKey();
    misc::ShowMessage(misc::MessageArea::HintLine, " ");
    misc::ShowMessage(misc::MessageArea::MessageLine, " ");
}

void ShowFiles(std::string_view pattern) {
    if (!Fill(pattern)) {
        NoFilesMessage();
        return;
    }
    std::array<Menu::MenuItem, kSlots> shown = state.items;
    int current = -1;
    Menu::PickList(current, shown, true);
}

bool PickFile(std::string_view pattern, std::string& name) {
    name.clear();
    bool found = false;
    if (Fill(pattern)) {
        std::array<Menu::MenuItem, kSlots> list = state.items;
        int current = 0;
        Menu::PickList(current, list, true);
        for (const Menu::MenuItem& item : list) {
            if (LabelEmpty(item)) continue;
            const int k = SlotOf(item);
            if (k >= 0) {
                name = state.names[k];
                found = true;
            }
            break;
        }
    } else {
        NoFilesMessage();
    }
    Menu::EraseMenu();
    return found;
}

int MultiPick(std::string_view pattern) {
    int picked = 0;
    if (Fill(pattern)) {
        std::array<Menu::MenuItem, kSlots> list = state.items;
        int current = 0;
        Menu::PickList(current, list, false);
        // The picked items come back from slot 0 on in the order they were
        // picked; the names follow them.
        std::array<std::string, kSlots> ordered;
        for (int i = 0; i < kSlots && !LabelEmpty(list[i]); ++i) {
            const int k = SlotOf(list[i]);
            if (k < 0) break;
            ordered[i] = state.names[k];
            ++picked;
        }
        for (int i = 0; i < kSlots; ++i) {
            state.items[i] = list[i];
            state.names[i] = i < picked ? ordered[i] : std::string();
            if (i >= picked) SetLabel(state.items[i], {});
        }
    } else {
        NoFilesMessage();
    }
    state.pickedPosition = 0;
    Menu::EraseMenu();
    return picked;
}

bool NextPicked(std::string& name) {
    while (state.pickedPosition < kSlots && state.names[state.pickedPosition].empty()) ++state.pickedPosition;
    if (state.pickedPosition >= kSlots) {
        name.clear();
        return false;
    }
    name = state.names[state.pickedPosition++];
    return true;
}

const std::string& SlotName(int k) { return k >= 0 && k < kSlots ? state.names[k] : kNoName; }

void Reset() {
    state.items = {};
    for (std::string& n : state.names) n.clear();
    state.count = 0;
    state.pickedPosition = 0;
}

}  // namespace folder

// Tests start each case from the program's first state.
#include "platform/Resets.h"
namespace {
const bool kReset = Resets::Register("folder", Resets::Level::Store, folder::Reset);
}  // namespace
