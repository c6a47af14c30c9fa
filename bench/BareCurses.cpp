// The yardstick of the start-up benchmark: a bare ncurses program that
// draws one 80 x 25 screen (a menu bar, a work area, a separator line and
// two status rows, in colour, the last row ending in the word READY) and
// waits for a key.
#ifndef _XOPEN_SOURCE_EXTENDED
#define _XOPEN_SOURCE_EXTENDED 1
#endif
#include <curses.h>

#include <clocale>
#include <cstdio>

int main() {
    std::setlocale(LC_CTYPE, "");
    SCREEN* screen = newterm(nullptr, stdout, stdin);
    if (screen == nullptr) return 1;
    set_term(screen);
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    start_color();
    init_pair(1, COLOR_BLACK, COLOR_WHITE);
    init_pair(2, COLOR_GREEN, COLOR_MAGENTA);
    init_pair(3, COLOR_WHITE, COLOR_BLACK);
    attrset(COLOR_PAIR(1));
    mvaddstr(0, 0, "          Input   Review   Arrange   Output   Setup   Help   Complete           ");
    attrset(COLOR_PAIR(3));
    for (int row = 1; row < 22; ++row) {
        char line[81];
        std::snprintf(line, sizeof line, "%-80s", row == 10 ? "    Data filename to access: BENCH" : "");
        mvaddstr(row, 0, line);
    }
    attrset(COLOR_PAIR(2));
    for (int column = 0; column < 80; ++column) mvaddstr(22, column, "\u2500");
    mvaddstr(23, 0, "          \u2190 \u2192 then \u2193 or ENTER, or 1st letter,  F1 - Info.  ESC to Exit     950");
    mvaddstr(24, 0, "                                                                          READY");
    move(1, 10);
    refresh();
    getch();
    endwin();
    delscreen(screen);
    return 0;
}
