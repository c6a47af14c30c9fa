#include "toolkit/info.h"

#include <algorithm>
#include <string>

#include "toolkit/HelpPages.h"
#include "toolkit/Menu.h"
#include "toolkit/Place.h"
#include "toolkit/Sounds.h"
#include "toolkit/Wstring.h"
#include "toolkit/keys.h"
#include "toolkit/misc.h"

namespace info {
namespace {

using Wstring::ColourRole;

// The framed help area: columns 4 to 74 of rows 12 to 21; the page's lines
// start at column 8.
constexpr int kAreaColumn = 4;
constexpr int kAreaRow = 12;
constexpr int kAreaWidth = 71;
constexpr int kTextColumn = 8;

constexpr int kStartPage = 3;
constexpr int kLastPage = HelpPages::kPages - 1;
constexpr int kLastPagedPage = HelpPages::kPagedPages - 1;

struct State {
    int currentPage = kStartPage;
};

State state;

void FillArea(ColourRole role) {
    const std::string blanks(kAreaWidth, ' ');
    for (int row = kAreaRow; row < kAreaRow + HelpPages::kLines; ++row) {
        Place::SetCursor(kAreaColumn, row);
        Wstring::WriteRole(role, blanks);
    }
}

// " 3 of 20": the page number from 1, right-aligned in two characters.
std::string Counter(int page) {
    const int shown = page + 1;
    std::string text = shown < 10 ? " " : "";
    text += std::to_string(shown);
    text += " of ";
    text += std::to_string(HelpPages::kPagedPages);
    return text;
}

void DrawPage(int page) {
    Place::ClearRect(kAreaColumn, kAreaRow, kAreaWidth, HelpPages::kLines);
    for (int line = 0; line < HelpPages::kLines; ++line) {
        const std::string_view text = HelpPages::Line(page, line);
        if (text.empty()) continue;
        Place::SetCursor(kTextColumn, kAreaRow + line);
        Wstring::WriteRole(ColourRole::Info, text);
    }
    // Page 20 is outside the paging cycle and has no counter; the message
    // line keeps what it showed.
    if (page <= kLastPagedPage) misc::ShowMessage(misc::MessageArea::MessageLine, Counter(page));
}

enum class Move { None, Next, Previous, Leave };

Move MoveOf(keyspec::Key key) {
    if (keyspec::IsExtended(key, keyspec::PgDn) || keyspec::IsOrdinary(key, keyspec::kEnter)) return Move::Next;
    if (keyspec::IsExtended(key, keyspec::PgUp)) return Move::Previous;
    if (keyspec::IsOrdinary(key, ' ') || keyspec::IsOrdinary(key, keyspec::kEsc) ||
        keyspec::IsExtended(key, keyspec::Del))
        return Move::Leave;
    return Move::None;
}

Move ReadMove() {
    for (;;) {
        const Move move = MoveOf(keyspec::ReadKey());
        if (move != Move::None) return move;
    }
}

}  // namespace

void ShowHelp(int page) {
    page = std::clamp(page, 0, kLastPage);
    misc::ShowMessage(misc::MessageArea::HintLine,
                      "Press PgDn or PgUp for more information,  Space Bar to Exit.");
    FillArea(ColourRole::Info);
    int netMoves = 0;
    for (;;) {
        DrawPage(page);
        const Move move = ReadMove();
        if (move == Move::Leave) break;
        if (move == Move::Next) {
            page = page >= kLastPagedPage ? 0 : page + 1;
            ++netMoves;
        } else {
            page = page == 0 || page > kLastPagedPage ? kLastPagedPage : page - 1;
            --netMoves;
        }
        // A full cycle through the twenty pages is marked by the error beep.
        if (netMoves == HelpPages::kPagedPages || netMoves == -HelpPages::kPagedPages) {
            Sounds::ErrorBeep();
            netMoves = 0;
        }
    }
    // Black in the colour display mode, blank in the monochrome mode.
    FillArea(ColourRole::Background);
    misc::ShowMessage(misc::MessageArea::HintLine, " ");
    misc::ShowMessage(misc::MessageArea::MessageLine, " ");
}

void SetHelpPage(int page) {
    if (page >= 0 && page <= kLastPage) state.currentPage = page;
}

int CurrentHelpPage() { return state.currentPage; }

void ShowCurrentHelp() { ShowHelp(state.currentPage); }

void NoHelp() {}

void Install() { Menu::SetHelpHook(ShowHelp); }

void Reset() { state = State{}; }

}  // namespace info

// Tests start each case from the program's first state.
#include "platform/Resets.h"
namespace {
const bool kReset = Resets::Register("info", Resets::Level::Toolkit, info::Reset);
}  // namespace
