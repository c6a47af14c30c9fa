// Menus, the yes/no question and pick lists, and the tables of every menu
// of the program. Menus answer with a character: the upper-cased first
// letter of the chosen item (so a typed letter and a highlighted choice are
// handled alike), ESC (27) when the user leaves, or ';' (the code of F1)
// for help.
#pragma once

#include <span>

#include "toolkit/Wstring.h"

namespace Menu {

constexpr int kLabelCapacity = 16;
constexpr int kMaxItems = 80;
constexpr int kMaxPicks = 60;

constexpr char kEsc = 27;
constexpr char kHelp = ';';

// An item: its label drawn unchanged at (column, row); the label ends at its
// first NUL and carries its own blanks for alignment. Its key letter is its
// first character above blank.
struct MenuItem {
    int column = 0;
    int row = 0;
    char label[kLabelCapacity] = {};
};

// The upper-cased key letter of an item (0 for an empty label).
char KeyLetter(const MenuItem& item);

// Index of the item whose key letter is letter, -1 if none; for callers
// that remember the highlighted item from the answer.
int IndexOf(std::span<const MenuItem> items, char letter);

// A menu along one row: Left / Right move the highlight (no wrap-around),
// ENTER or Down choose. choice: the item highlighted first.
char BarMenu(int choice, std::span<const MenuItem> items);

// A column menu: Up / Down move the highlight, Up on the top item leaves
// with ESC, ENTER chooses.
char ColumnMenu(int choice, std::span<const MenuItem> items);

// Removes the menu drawn last.
void EraseMenu();

// Reads one answer: Y, y, ENTER true; N, n, ESC, Del false; other keys beep.
bool YesNoKey();

// Asks a "(y/n)?" question in the message line, blinking while it waits.
// F1 shows the help page and asks again.
bool AskYesNo(Wstring::Str question, int helpPage);

// Waits for one key and throws it away.
void WaitKey();

// Shows up to 60 names and lets the user pick one (single) or several in
// order. The names end at the first empty label. current < 0 only draws the
// list. Single: on ENTER current is the chosen index and only that item has
// its label in items; after ESC every label is empty. Several: items holds
// the chosen names from index 0 in the order they were picked, the other
// labels empty, and the list is removed.
void PickList(int& current, std::span<MenuItem> items, bool single);

// The help pages are shown through this hook (installed by the help module).
using HelpHook = void (*)(int page);
void SetHelpHook(HelpHook hook);

// No menu drawn, no hook (for tests).
void Reset();

// The menus of the program.
inline constexpr MenuItem kMainMenu[] = {
    {10, 0, "Input"}, {18, 0, "Review"}, {27, 0, "Arrange"}, {37, 0, "Output"},
    {46, 0, "Setup"}, {54, 0, "Help"},   {61, 0, "Complete"},
};
inline constexpr MenuItem kReviewMenu[] = {
    {15, 0, "Top"},  {21, 0, "Middle"}, {30, 0, "Bottom"}, {39, 0, "Place"},
    {47, 0, "Line"}, {54, 0, "Help"},   {61, 0, "Exit"},
};
inline constexpr MenuItem kInputMenu[] = {
    {9, 1, "Add entries"}, {9, 2, "Read a file"}, {11, 3, " -=*=- "},
};
inline constexpr MenuItem kSortMenu[] = {
    {25, 1, "Standard sort"}, {26, 2, "Method sort"}, {26, 3, "ASCII  sort"}, {28, 4, " -=*=- "},
};
inline constexpr MenuItem kOutputKindMenu[] = {
    {37, 1, "All  "}, {37, 2, "Some "}, {37, 3, "Multi"}, {37, 4, "-=*=-"},
};
inline constexpr MenuItem kOutputSelectionMenu[] = {
    {10, 5, "From"},    {17, 5, "To"},   {22, 5, "Match"},  {30, 5, "And"},
    {36, 5, "Or"},      {46, 5, "Proceed"}, {57, 5, "Info"}, {65, 5, "Cancel"},
};
inline constexpr MenuItem kOutputGroupingMenu[] = {
    {32, 12, "Entry  "}, {32, 13, "File # "}, {32, 14, "Section"}, {32, 15, "Label  "}, {32, 16, " -=*=- "},
};
inline constexpr MenuItem kOutputDestinationMenu[] = {
    {49, 15, "Screen "}, {49, 16, "File   "}, {49, 17, "Printer"}, {49, 18, "Cancel "}, {49, 19, " -=*=- "},
};
inline constexpr MenuItem kPrintOptionsReportMenu[] = {
    {5, 3, "Header text"}, {20, 3, "New page #'s"}, {47, 3, "Proceed"}, {58, 3, "Info"}, {65, 3, "Cancel"},
};
inline constexpr MenuItem kPrintOptionsLabelMenu[] = {
    {5, 3, "Small print"}, {20, 3, "Label size"}, {47, 3, "Proceed"}, {58, 3, "Info"}, {65, 3, "Cancel"},
};
inline constexpr MenuItem kSetupMenu[] = {
    {46, 1, "Path"}, {46, 2, "Sounds"}, {46, 3, "Colors"}, {46, 4, "Display"}, {46, 5, " -=*=- "},
};
inline constexpr MenuItem kCompleteMenu[] = {
    {59, 1, "Update  & stay"}, {59, 2, "Exit  & update"}, {59, 3, "No update exit"},
    {60, 4, "Open another"},   {62, 5, " -=*=- "},
};

}  // namespace Menu
