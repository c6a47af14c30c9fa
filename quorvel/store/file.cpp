#include "store/file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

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

const EntryTable& Table() { return table; }
EntryTable& TableForTests() { return table; }

int EntryCount() { return table.count; }
bool InOrder() { return table.inOrder; }
bool Changed() { return table.changed; }
char SortChoice() { return table.sortChoice; }

bool Append(const param::Entry& entry) {
    if (table.count >= kCapacity) return false;
    table.entries[table.count++] = entry;
    table.changed = true;
    table.inOrder = false;
    return true;
}

int AppendEntries(std::span<const param::Entry> entries) {
    const std::size_t room = static_cast<std::size_t>(kCapacity - table.count);
    const std::size_t n = std::min(entries.size(), room);
    std::copy_n(entries.begin(), n, table.entries + table.count);
    table.count += static_cast<int>(n);
    table.changed = true;
    table.inOrder = false;
    return static_cast<int>(n);
}

bool Replace(int index, const param::Entry& entry) {
    if (index < 0 || index >= table.count) return false;
    param::Entry& at = table.entries[index];
    // The same bytes cannot move the entry out of its place in any order.
    if (std::memcmp(&at, &entry, sizeof entry) != 0) table.inOrder = false;
    at = entry;
    table.changed = true;
    return true;
}

bool Remove(int index, bool keep) {
    if (index < 0 || index >= table.count) return false;
    if (keep) {
        table.undeleted = table.entries[index];
        table.undeleteHeld = true;
    }
    std::copy(table.entries + index + 1, table.entries + table.count, table.entries + index);
    --table.count;
    table.changed = true;
    table.inOrder = table.count == 0;
    return true;
}

bool Undelete(int index) {
    if (!table.undeleteHeld || table.count >= kCapacity || index < 0 || index > table.count) return false;
    std::copy_backward(table.entries + index, table.entries + table.count, table.entries + table.count + 1);
    table.entries[index] = table.undeleted;
    ++table.count;
    table.undeleteHeld = false;
    return true;
}

void MarkSorted() {
    table.changed = true;
    table.inOrder = true;
}

void MarkSaved() {
    table.changed = false;
    table.inOrder = true;
}

void Clear() {
    table.count = 0;
    table.sortChoice = 0;
    table.undeleteHeld = false;
    MarkSaved();
}

void Load(std::span<const param::Entry> entries) {
    const std::size_t n = std::min(entries.size(), static_cast<std::size_t>(kCapacity));
    std::copy_n(entries.begin(), n, table.entries);
    table.count = static_cast<int>(n);
    table.sortChoice = 0;
    table.undeleteHeld = false;
    MarkSaved();
}

std::span<param::Entry> EntriesForSort() {
    return {table.entries, static_cast<std::size_t>(table.count)};
}

void SetDataName(std::string_view name) {
    std::memset(table.name, 0, sizeof table.name);
    std::memcpy(table.name, name.data(), std::min(name.size(), kDataNameLength));
}

void SetDataPlace(char drive, const char* directory) {
    table.drive = drive;
    std::memset(table.directory, 0, sizeof table.directory);
    if (directory != nullptr) std::strncpy(table.directory, directory, sizeof table.directory - 1);
}

void SetReviewPosition(int top, int line) {
    table.reviewTop = top;
    table.reviewLine = line;
}

void ApplyCustomisation() {
    const Customisation found = ReadCustomisation({table.entries, static_cast<std::size_t>(table.count)});
    table.sortChoice = found.sortChoice;
    SetPrompts(found.prompts);
}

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
