#include "toolkit/Wstring.h"

#include <algorithm>

#include "platform/Screen.h"
#include "toolkit/Place.h"

namespace Wstring {

namespace {

struct Role {
    RoleColours colours;
    std::uint8_t regular = 0;
    std::uint8_t reverse = 0;
};

struct State {
    Role roles[kRoles];
    DisplayMode mode = DisplayMode::Monochrome;
    bool reverseOnce = false;

    State() {
        for (int i = 0; i < kRoles; ++i) {
            roles[i].colours = kDefaultColours[i];
            roles[i].regular = Attribute(kDefaultColours[i].regular);
            roles[i].reverse = Attribute(kDefaultColours[i].reverse);
        }
    }
};

State state;

int Index(ColourRole role) { return static_cast<int>(role); }

bool TakeReverse() {
    const bool reverse = state.reverseOnce;
    state.reverseOnce = false;
    return reverse;
}

void WriteColour(std::uint8_t attr, std::string_view text) {
    const Place::Position cursor = Place::GetCursor();
    int column = cursor.column;
    int row = cursor.row;
    if (column >= Place::kColumns - 1) {
        column = 0;
        if (row < Place::kRows - 1) ++row;
    }
    const int length = static_cast<int>(text.size());
    const int shown = std::min(length, Place::kColumns - column);
    for (int i = 0; i < shown; ++i)
        Screen::Put(column + i, row, static_cast<std::uint8_t>(text[i]), attr);
    Place::SetCursor(column + length, row);
}

void WriteMonochrome(std::uint8_t attr, std::string_view text) {
    if (text.empty()) return;
    const Place::Position cursor = Place::GetCursor();
    int cell = cursor.row * Place::kColumns + cursor.column;
    for (char ch : text) {
        if (cell >= Place::kColumns * Place::kRows) break;
        Screen::Put(cell % Place::kColumns, cell / Place::kColumns, static_cast<std::uint8_t>(ch), attr);
        ++cell;
    }
    // The cursor goes behind the last character; past the last cell of the
    // screen it stays on the bottom row.
    Place::PutCursor(cell % Place::kColumns, std::min(cell / Place::kColumns, Place::kRows - 1));
}

}  // namespace

void SetRoleColours(ColourRole role, RoleColours colours) {
    if (role == ColourRole::Background) return;
    Role& r = state.roles[Index(role)];
    r.colours = colours;
    r.regular = Attribute(colours.regular);
    r.reverse = Attribute(colours.reverse);
}

RoleColours GetRoleColours(ColourRole role) { return state.roles[Index(role)].colours; }

void SetDisplayMode(DisplayMode mode) { state.mode = mode; }

DisplayMode GetDisplayMode() { return state.mode; }

std::uint8_t RegularAttr(ColourRole role) { return state.roles[Index(role)].regular; }

std::uint8_t ReverseAttr(ColourRole role) { return state.roles[Index(role)].reverse; }

std::uint8_t ShownAttr(ColourRole role, bool reverse) {
    if (state.mode == DisplayMode::Monochrome) return reverse ? 0x70 : 0x07;
    return reverse ? ReverseAttr(role) : RegularAttr(role);
}

void SetReverseOnce() { state.reverseOnce = true; }

void WriteRole(ColourRole role, Str text) {
    const std::uint8_t attr = ShownAttr(role, TakeReverse());
    if (state.mode == DisplayMode::Colour)
        WriteColour(attr, text.view());
    else
        WriteMonochrome(attr, text.view());
}

void WriteAt(int column, int row, Str text) {
    const Place::Position saved = Place::GetCursor();
    Place::SetCursor(column, row);
    WriteRole(ColourRole::Status, text);
    Place::PutCursor(saved.column, saved.row);
}

void BlankAt(int column, int row, int width) {
    width = std::clamp(width, 0, Place::kColumns);
    const std::string blanks(static_cast<std::size_t>(width), ' ');
    WriteAt(column, row, blanks);
}

void Reset() { state = State{}; }

}  // namespace Wstring

// Tests start each case from the program's first state.
#include "platform/Resets.h"
namespace {
const bool kReset = Resets::Register("Wstring", Resets::Level::Toolkit, Wstring::Reset);
}  // namespace
