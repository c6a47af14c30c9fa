// What the terminal host sends to a terminal for typical screen changes:
// the first drawing of a screen, one typed character in a field, a menu
// highlight moving, a page of a browse list, and a wait with nothing new.
// The bytes per showing are reported as the counter "bytes"; the time is
// the CPU cost of copying the cells and of curses working out the update.
#include <benchmark/benchmark.h>

#ifndef _XOPEN_SOURCE_EXTENDED
#define _XOPEN_SOURCE_EXTENDED 1
#endif
#include <curses.h>
#include <sys/stat.h>

#include <clocale>
#include <cstdio>
#include <string>

#include "platform/Video.h"
#include "platform/TerminalScreen.h"

namespace {

// A curses screen writing into a temporary file, so that the bytes can be
// counted; one per benchmark run.
struct Terminal {
    FILE* out = nullptr;
    FILE* in = nullptr;
    SCREEN* screen = nullptr;
    long last = 0;

    explicit Terminal(const char* type) {
        std::setlocale(LC_CTYPE, "C.UTF-8");
        out = std::tmpfile();
        in = std::fopen("/dev/null", "r");
        screen = newterm(type, out, in);
        set_term(screen);
        resize_term(25, 80);
        TerminalScreen::Setup(fileno(out), true);
    }
    ~Terminal() {
        endwin();
        delscreen(screen);
        std::fclose(out);
        std::fclose(in);
    }
    // Bytes sent since the last call.
    long Sent() {
        std::fflush(out);
        struct stat info {};
        fstat(fileno(out), &info);
        const long sent = static_cast<long>(info.st_size) - last;
        last = static_cast<long>(info.st_size);
        return sent;
    }
};

void Text(int column, int row, const std::string& text, std::uint8_t attr) {
    for (std::size_t i = 0; i < text.size(); ++i)
        Video::Put(column + static_cast<int>(i), row, static_cast<std::uint8_t>(text[i]), attr);
}

// The main screen: banner, menu bar, black work area, status rows with the
// separator line and the hints.
void BaseScreen() {
    Video::Reset();
    Text(8, 0, "Quorvel  ver. 1.01", 0x5A);
    Text(0, 1, "  Input  Review  Arrange  Output  Setup  Help  Complete", 0x70);
    for (int row = 2; row < 22; ++row) Text(0, row, std::string(80, ' '), 0x00);
    for (int column = 0; column < 80; ++column) Video::Put(column, 22, 0xC4, 0x5A);
    Text(0, 23, std::string(80, ' '), 0x5A);
    Text(10, 23, "\x1B \x1A then \x19 or ENTER, or 1st letter,  F1 - Info.  ESC to Exit", 0x5A);
    Text(0, 24, std::string(80, ' '), 0x5A);
    Video::MoveCursor(2, 1);
}

void Report(benchmark::State& state, long bytes, long shows) {
    state.counters["bytes"] = benchmark::Counter(static_cast<double>(bytes) / static_cast<double>(shows));
}

void BM_FirstDrawing(benchmark::State& state) {
    long bytes = 0, shows = 0;
    for (auto _ : state) {
        Terminal terminal("xterm-256color");
        BaseScreen();
        terminal.Sent();
        TerminalScreen::Show();
        bytes += terminal.Sent();
        ++shows;
    }
    Report(state, bytes, shows);
}
BENCHMARK(BM_FirstDrawing);

void BM_TypeOneCharacter(benchmark::State& state) {
    Terminal terminal("xterm-256color");
    BaseScreen();
    TerminalScreen::Show();
    terminal.Sent();
    long bytes = 0, shows = 0;
    int column = 10;
    for (auto _ : state) {
        Video::Put(column, 5, static_cast<std::uint8_t>('a' + column % 26), 0x07);
        Video::MoveCursor(column + 1, 5);
        TerminalScreen::Show();
        bytes += terminal.Sent();
        ++shows;
        column = column < 60 ? column + 1 : 10;
    }
    Report(state, bytes, shows);
}
BENCHMARK(BM_TypeOneCharacter);

void BM_MenuHighlightMoves(benchmark::State& state) {
    Terminal terminal("xterm-256color");
    BaseScreen();
    TerminalScreen::Show();
    terminal.Sent();
    const int starts[] = {2, 9, 17, 26, 34, 41, 47};
    const int widths[] = {5, 6, 7, 6, 5, 4, 8};
    long bytes = 0, shows = 0;
    int item = 0;
    for (auto _ : state) {
        const int next = (item + 1) % 7;
        for (int i = 0; i < widths[item]; ++i) Video::PutAttr(starts[item] + i, 1, 0x70);
        for (int i = 0; i < widths[next]; ++i) Video::PutAttr(starts[next] + i, 1, 0x1F);
        item = next;
        TerminalScreen::Show();
        bytes += terminal.Sent();
        ++shows;
    }
    Report(state, bytes, shows);
}
BENCHMARK(BM_MenuHighlightMoves);

void BM_BrowsePage(benchmark::State& state) {
    Terminal terminal("xterm-256color");
    BaseScreen();
    TerminalScreen::Show();
    terminal.Sent();
    long bytes = 0, shows = 0;
    int page = 0;
    for (auto _ : state) {
        for (int row = 1; row < 22; ++row) {
            char line[81];
            std::snprintf(line, sizeof line, "87-%03d      %-14d Description of entry %-14d %d", page * 21 + row,
                          row, page * 21 + row, row % 10);
            Text(0, row, std::string(line).append(80 - std::string(line).size(), ' '), 0x07);
        }
        ++page;
        TerminalScreen::Show();
        bytes += terminal.Sent();
        ++shows;
    }
    Report(state, bytes, shows);
}
BENCHMARK(BM_BrowsePage);

void BM_WaitWithNothingNew(benchmark::State& state) {
    Terminal terminal("xterm-256color");
    BaseScreen();
    TerminalScreen::Show();
    terminal.Sent();
    long bytes = 0, shows = 0;
    for (auto _ : state) {
        TerminalScreen::Show();
        bytes += terminal.Sent();
        ++shows;
    }
    Report(state, bytes, shows);
}
BENCHMARK(BM_WaitWithNothingNew);

}  // namespace

BENCHMARK_MAIN();
