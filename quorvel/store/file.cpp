#include "store/file.h"

#include <cstdio>
#include <cstring>

#include "store/Customisation.h"
#include "toolkit/misc.h"

namespace file {
namespace {

EntryTable table;

// The open data file's table while other files are in the table.
struct Aside {
    EntryTable table;
    PromptSet prompts;
    bool held = false;
};
Aside aside;

}  // namespace

EntryTable& Table() { return table; }

int EntryCount(bool reset) {
    if (reset) table.count = 0;
    return table.count;
}

int GetStateFlag(int which) {
    switch (which) {
        case 1: return table.inOrder ? 1 : 0;
        case 2: return table.changed ? 1 : 0;
        default: return 0;
    }
}

char SortChoice() { return table.sortChoice; }

void FileNameText(char (&text)[25]) {
    std::memset(text, ' ', 21);
    std::memcpy(text + 21, ".DAT", 4);
    const std::size_t length = strnlen(table.name, sizeof table.name);
    for (std::size_t k = 0; k < length && k < 21; ++k) text[20 - k] = table.name[length - 1 - k];
}

void ShowFileName() {
    char text[25];
    FileNameText(text);
    misc::ShowMessage(misc::MessageArea::FileNameField, text);
}

void ShowCount(bool whole) {
    const int number = whole ? table.count : table.reviewLine + 1;
    char text[8];
    std::snprintf(text, sizeof text, "%3d", number);
    misc::ShowMessage(misc::MessageArea::CountField, text);
}

void SetTableAside() {
    aside.table = table;
    aside.prompts = CurrentPrompts();
    aside.held = true;
}

void PutTableBack() {
    if (!aside.held) return;
    table = aside.table;
    SetPrompts(aside.prompts);
    aside.held = false;
}

bool TableAside() { return aside.held; }

const EntryTable& OwnTable() { return aside.held ? aside.table : table; }

void ResetTable() {
    table = EntryTable{};
    aside.held = false;
}

}  // namespace file

// Tests start each case from the program's first state.
#include "platform/Resets.h"
namespace {
const bool kReset = Resets::Register("file", Resets::Level::Store, file::ResetTable);
}  // namespace
