#include "platform/TerminalScreen.h"

#ifndef _XOPEN_SOURCE_EXTENDED
#define _XOPEN_SOURCE_EXTENDED 1
#endif
#include <curses.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cwchar>

#include "platform/Cp437.h"
#include "platform/Screen.h"

namespace TerminalScreen {
namespace {

struct State {
    int outFd = 1;
    bool utf8 = true;
    TermColour::Depth depth = TermColour::Depth::None;
    int pairs = 0;
    std::array<wchar_t, 256> wide{};   // glyphs in a UTF-8 locale
    std::array<chtype, 256> narrow{};  // line-drawing set or ASCII otherwise
    std::array<Screen::Cell, Screen::kCells> shown{};
    bool valid = false;  // shown matches the terminal
    std::uint64_t generation = 0;
    int noticeColumns = -1, noticeRows = -1;
    int visibility = -1;  // last curs_set
    Screen::CursorShape shape = Screen::CursorShape::Hidden;
    bool shapeSent = false;
    std::string setShape;    // terminfo Ss with %p1 for the style
    std::string resetShape;  // terminfo Se
};

State state;

std::string Capability(const char* name) {
    char* value = tigetstr(const_cast<char*>(name));
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
    return value;
}

void Send(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(state.outFd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

void BuildGlyphs() {
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<std::uint8_t>(b);
        const char32_t unicode = Cp437::Unicode(byte);
        // A glyph the terminal would show wider than one cell would shift
        // the rest of its row; its ASCII stand-in is used instead.
        state.wide[b] = wcwidth(static_cast<wchar_t>(unicode)) == 1 ? static_cast<wchar_t>(unicode)
                                                                     : static_cast<wchar_t>(Cp437::Ascii(byte));
        const char acs = Cp437::AcsKey(byte);
        state.narrow[b] = acs != 0 && acs_map[static_cast<unsigned char>(acs)] != 0
                              ? acs_map[static_cast<unsigned char>(acs)]
                              : static_cast<chtype>(static_cast<unsigned char>(Cp437::Ascii(byte)));
    }
}

void SetupColours() {
    const bool wantsNone = TermColour::NoColourAsked(std::getenv("NO_COLOR"));
    if (!wantsNone && has_colors()) start_color();
    state.depth = TermColour::Choose(!wantsNone && has_colors(), COLORS, COLOR_PAIRS, wantsNone);
    state.pairs = COLOR_PAIRS;
    if (state.depth == TermColour::Depth::None) return;
    const int colours = state.depth == TermColour::Depth::Sixteen ? 16 : 8;
    for (int bg = 0; bg < 8; ++bg)
        for (int fg = 0; fg < colours; ++fg) {
            const int pair = TermColour::Pair(fg, bg, state.depth, state.pairs);
            if (pair != 0) init_pair(static_cast<short>(pair), static_cast<short>(fg), static_cast<short>(bg));
        }
}

void DrawCell(int column, int row, Screen::Cell cell) {
    const TermColour::Style style = TermColour::Map(cell.attr, state.depth);
    attr_t attrs = A_NORMAL;
    if (style.bold) attrs |= A_BOLD;
    if (style.blink) attrs |= A_BLINK;
    if (style.reverse) attrs |= A_REVERSE;
    if (style.underline) attrs |= A_UNDERLINE;
    const int pair = state.depth == TermColour::Depth::None
                         ? 0
                         : TermColour::Pair(style.fg, style.bg, state.depth, state.pairs);
    const std::uint8_t ch = style.hidden ? ' ' : cell.ch;
    if (state.utf8) {
        cchar_t glyph;
        const wchar_t text[2] = {state.wide[ch], L'\0'};
        setcchar(&glyph, text, attrs, static_cast<short>(pair), nullptr);
        mvwadd_wch(stdscr, row, column, &glyph);
    } else {
        mvwaddch(stdscr, row, column, state.narrow[ch] | attrs | COLOR_PAIR(pair));
    }
}

void SetVisibility(int visibility) {
    if (visibility == state.visibility) return;
    // curs_set fails on terminals without the capability; the cursor then
    // simply stays as it is.
    curs_set(visibility);
    state.visibility = visibility;
}

void ShowNotice() {
    if (state.noticeColumns == COLS && state.noticeRows == LINES) return;
    state.noticeColumns = COLS;
    state.noticeRows = LINES;
    state.valid = false;
    wattrset(stdscr, A_NORMAL);
    werase(stdscr);
    char line[96];
    std::snprintf(line, sizeof line, "The screen needs 80 x 25; the terminal has %d x %d.", COLS, LINES);
    mvwaddnstr(stdscr, 0, 0, line, COLS);
    if (LINES > 1) mvwaddnstr(stdscr, 1, 0, "Please enlarge the terminal.", COLS);
    SetVisibility(0);
    wnoutrefresh(stdscr);
    doupdate();
}

}  // namespace

void Setup(int outFd, bool utf8) {
    state = State{};
    state.outFd = outFd;
    state.utf8 = utf8;
    state.setShape = Capability("Ss");
    state.resetShape = Capability("Se");
    SetupColours();
    BuildGlyphs();
}

TermColour::Depth Depth() { return state.depth; }

bool Fits() { return COLS >= Screen::kColumns && LINES >= Screen::kRows; }

void Invalidate() {
    state.valid = false;
    state.noticeColumns = state.noticeRows = -1;
}

void Show() {
    if (!Fits()) {
        ShowNotice();
        return;
    }
    if (state.valid && Screen::Generation() == state.generation) return;
    state.generation = Screen::Generation();
    state.noticeColumns = state.noticeRows = -1;
    const Screen::Cell* cells = Screen::Buffer();
    if (!state.valid) {
        // The margins of a larger terminal stay blank. The terminal itself
        // is cleared and drawn whole: after a change of size what it shows
        // need not be what curses last sent (a terminal that rewraps or
        // scrolls its lines when it shrinks), so nothing is left to a
        // comparison with that.
        wattrset(stdscr, A_NORMAL);
        werase(stdscr);
        clearok(curscr, TRUE);
    }
    for (int i = 0; i < Screen::kCells; ++i) {
        const Screen::Cell cell = cells[i];
        if (state.valid && cell.ch == state.shown[i].ch && cell.attr == state.shown[i].attr) continue;
        state.shown[i] = cell;
        DrawCell(i % Screen::kColumns, i / Screen::kColumns, cell);
    }
    state.valid = true;

    const Screen::CursorShape shape = Screen::GetCursorShape();
    if (shape == Screen::CursorShape::Hidden) {
        SetVisibility(0);
    } else {
        wmove(stdscr, Screen::CursorRow(), Screen::CursorColumn());
        // Without a shape sequence the block is curses' "very visible" cursor.
        SetVisibility(state.setShape.empty() && shape == Screen::CursorShape::Block ? 2 : 1);
    }
    wnoutrefresh(stdscr);
    doupdate();
    if (shape != Screen::CursorShape::Hidden && !state.setShape.empty() &&
        (!state.shapeSent || shape != state.shape)) {
        // Blinking underline (3) or blinking block (1), as on the PC.
        const int style = shape == Screen::CursorShape::Block ? 1 : 3;
        Send(tiparm(state.setShape.c_str(), style));
        state.shape = shape;
        state.shapeSent = true;
    }
}

std::string RestoreBytes() {
    std::string bytes = Capability("sgr0") + Capability("op") + Capability("cnorm");
    bytes += state.resetShape;
    bytes += Capability("rmcup");
    return bytes;
}

void Finish() {
    if (state.shapeSent) Send(state.resetShape);
    state.shapeSent = false;
    SetVisibility(1);
}

}  // namespace TerminalScreen
