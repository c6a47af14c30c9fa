#include "setup/ColorsDialog.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "setup/set.h"
#include "toolkit/Place.h"
#include "toolkit/Sounds.h"
#include "toolkit/Wstring.h"
#include "toolkit/info.h"
#include "toolkit/keyspec.h"
#include "toolkit/misc.h"

namespace set {
namespace {

using Wstring::ColourRole;

constexpr int kCategories = 4;  // Menus, Text, Info, Status: roles 1-4

enum class Half { Regular, Reverse };

struct Attributes {
    std::uint8_t regular[kCategories + 1] = {};
    std::uint8_t reverse[kCategories + 1] = {};
};

Attributes Current() {
    Attributes a;
    for (int k = 1; k <= kCategories; ++k) {
        a.regular[k] = Wstring::RegularAttr(static_cast<ColourRole>(k));
        a.reverse[k] = Wstring::ReverseAttr(static_cast<ColourRole>(k));
    }
    return a;
}

bool Differ(const Attributes& a, const Attributes& b) {
    for (int k = 1; k <= kCategories; ++k)
        if (a.regular[k] != b.regular[k] || a.reverse[k] != b.reverse[k]) return true;
    return false;
}

// The settings record's colour number of a category's half: foreground or
// background.
std::uint16_t& ColourNumber(int category, Half half, bool background) {
    const int at = 4 * (category - 1) + (half == Half::Reverse ? 2 : 0) + (background ? 1 : 0);
    return Live().colours[at];
}

void Step(std::uint16_t& number, std::uint16_t last) { number = number >= last ? 0 : number + 1; }

std::string Number(std::uint16_t n) {
    std::string text = std::to_string(n);
    return std::string(text.size() < 3 ? 3 - text.size() : 0, ' ') + text;
}

void Write(ColourRole role, bool reverse, std::string_view text) {
    if (reverse) Wstring::SetReverseOnce();
    Wstring::WriteRole(role, text);
}

constexpr std::string_view kNames[kCategories + 1] = {"", " Menus  - ", " Text   - ", " Info.  - ", " Status - "};

// One role's row: its two colour pairs as text written in those colours,
// the marker at the half that Left and Right change.
void DrawCategory(int k, int category, Half half) {
    const auto role = static_cast<ColourRole>(k);
    const bool here = k == category;
    Place::SetCursor(12, 4 + 2 * (k - 1));
    if (here && half == Half::Regular)
        Write(role, true, " > ");
    else
        Write(role, false, "   ");
    std::string regular(kNames[k]);
    regular += "regular ";
    regular += Number(ColourNumber(k, Half::Regular, false));
    regular += Number(ColourNumber(k, Half::Regular, true));
    Write(role, false, regular);
    std::string reverse(kNames[k]);
    reverse += "reverse ";
    reverse += Number(ColourNumber(k, Half::Reverse, false));
    reverse += Number(ColourNumber(k, Half::Reverse, true));
    Write(role, true, reverse);
    if (here && half == Half::Reverse)
        Write(role, false, " < ");
    else
        Write(role, true, "   ");
}

std::string HintText() {
    std::string text = "v ^ Home -select, < > -colors,  F1-Info.  End or ESC to Exit";
    text[0] = '\x19';
    text[2] = '\x18';
    text[18] = '\x1b';
    text[20] = '\x1a';
    return text;
}

void DrawPreview(int category, Half half) {
    for (int k = 1; k <= kCategories; ++k) DrawCategory(k, category, half);

    // Row 0 as a menu bar, its fourth item highlighted.
    Wstring::BlankAt(0, 0, Place::kColumns);
    for (int column : {14, 25, 36, 47, 58}) {
        Place::SetCursor(column, 0);
        Write(ColourRole::Menus, column == 47, "Preview");
    }

    constexpr std::string_view kInstructions[] = {
        " Up & Down Arrow Keys change the line/category. ",
        " Home Key toggles between regular and reverse.  ",
        " Left & Right Arrow Keys change the colors.     ",
        " Press End or ESC after making selections.      ",
    };
    for (int i = 0; i < 4; ++i) {
        Place::SetCursor(15, 15 + i);
        Wstring::WriteRole(ColourRole::Info, kInstructions[i]);
    }

    misc::DrawBaseScreen();  // the Status colours on rows 22-24
    misc::ShowMessage(misc::MessageArea::HintLine, HintText());
}

bool IsDigit(keyspec::Key key) { return key.ordinary && key.ch >= '0' && key.ch <= '9'; }

}  // namespace

bool ColorsDialog() {
    const Attributes opened = Current();
    int category = 1;
    Half half = Half::Regular;
    bool done = false;
    while (!done) {
        ApplySettings();  // the attributes follow the numbers being edited
        DrawPreview(category, half);
        const keyspec::Key key = keyspec::ReadKey();
        misc::ShowMessage(misc::MessageArea::MessageLine, " ");
        if (keyspec::IsExtended(key, keyspec::Up)) {
            category = category == 1 ? kCategories : category - 1;
        } else if (keyspec::IsExtended(key, keyspec::Down)) {
            category = category == kCategories ? 1 : category + 1;
        } else if (keyspec::IsExtended(key, keyspec::Right)) {
            Step(ColourNumber(category, half, true), 7);
        } else if (keyspec::IsExtended(key, keyspec::Left)) {
            Step(ColourNumber(category, half, false), 15);
        } else if (keyspec::IsExtended(key, keyspec::Home)) {
            half = half == Half::Regular ? Half::Reverse : Half::Regular;
        } else if (keyspec::IsExtended(key, keyspec::End) || keyspec::IsExtended(key, keyspec::Del) ||
                   keyspec::IsOrdinary(key, keyspec::kEsc)) {
            done = true;
        } else if (keyspec::IsExtended(key, keyspec::F1)) {
            info::ShowHelp(HelpPages::Setup);
        } else if (IsDigit(key)) {
            // The keypad's arrows give digits while Num Lock is on.
            Sounds::ErrorBeep();
            misc::ShowMessage(misc::MessageArea::MessageLine, "Release Num Lock before making selections.");
        }
    }
    ApplySettings();
    // A colour changed and changed back again is no change.
    return Differ(Current(), opened);
}

}  // namespace set
