// A small program for the end-to-end tests of the terminal host: it takes
// over the terminal like quorvel and shows what the host makes of it.
//
//   quorvel_keyprobe keys     logs every key it reads by name; B also
//                             sounds a tone (the terminal's bell); Q ends it
//   quorvel_keyprobe glyphs   shows all 256 code page 437 characters
//   quorvel_keyprobe colours  shows every foreground on every background
//
// Row 0 always reads "KEYPROBE <mode> pid <pid> colour <yes|no>", row 1
// "READY" once the first screen is drawn.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/Clock.h"
#include "platform/Host.h"
#include "platform/Keyboard.h"
#include "platform/Video.h"
#include "platform/Speaker.h"

namespace {

namespace Scan = Keyboard::Scan;

constexpr int kLogTop = 3;
constexpr int kLogBottom = 20;

int logRow = kLogTop;
int logColumn = 0;

void Text(int column, int row, const std::string& text, std::uint8_t attr = 0x07) {
    for (std::size_t i = 0; i < text.size(); ++i)
        Video::Put(column + static_cast<int>(i), row, static_cast<std::uint8_t>(text[i]), attr);
}

std::string Name(Keyboard::Key key) {
    if (key.ordinary) {
        switch (key.ch) {
            case Keyboard::kEnter: return "Enter";
            case Keyboard::kBackspace: return "Bksp";
            case Keyboard::kTab: return "Tab";
            case Keyboard::kEsc: return "Esc";
            case ' ': return "Space";
            default: break;
        }
        if (key.ch > 0x20 && key.ch < 0x7F) return std::string(1, static_cast<char>(key.ch));
        return "#" + std::to_string(key.ch);
    }
    if (key.ch >= Scan::F1 && key.ch <= Scan::F10) return "F" + std::to_string(key.ch - Scan::F1 + 1);
    switch (key.ch) {
        case 0x85: return "F11";
        case 0x86: return "F12";
        case Scan::Home: return "Home";
        case Scan::End: return "End";
        case Scan::Up: return "Up";
        case Scan::Down: return "Down";
        case Scan::Left: return "Left";
        case Scan::Right: return "Right";
        case Scan::PgUp: return "PgUp";
        case Scan::PgDn: return "PgDn";
        case Scan::Ins: return "Ins";
        case Scan::Del: return "Del";
        default: break;
    }
    char text[8];
    std::snprintf(text, sizeof text, "x%02X", key.ch);
    return text;
}

// Appends a name to the log, word-wrapped; a full log starts again at the top.
void Log(const std::string& name) {
    if (logColumn > 0 && logColumn + 1 + static_cast<int>(name.size()) > Video::kColumns) {
        ++logRow;
        logColumn = 0;
    }
    if (logRow > kLogBottom) {
        for (int row = kLogTop; row <= kLogBottom; ++row) Text(0, row, std::string(Video::kColumns, ' '));
        logRow = kLogTop;
        logColumn = 0;
    }
    if (logColumn > 0) ++logColumn;
    Text(logColumn, logRow, name);
    logColumn += static_cast<int>(name.size());
}

void OnBreak() { Log("Break"); }

void Keys() {
    Video::SetCursorShape(Video::CursorShape::Hidden);
    Keyboard::SetBreakHook(OnBreak);
    for (;;) {
        const Keyboard::Key key = Keyboard::Read();
        if (key == Keyboard::Ordinary('Q')) return;
        Log(Name(key));
        if (key == Keyboard::Ordinary('B')) {
            Speaker::Tone(220);
            Clock::Delay(10);
            Speaker::Tone(440);  // a change of pitch is no new bell
            Clock::Delay(10);
            Speaker::Off();
        }
    }
}

void Glyphs() {
    // Rows 2-17: "0x: " then the sixteen characters of that row, spaced.
    for (int high = 0; high < 16; ++high) {
        char label[8];
        std::snprintf(label, sizeof label, "%Xx:", high);
        Text(0, 2 + high, label);
        for (int low = 0; low < 16; ++low)
            Video::Put(4 + 2 * low, 2 + high, static_cast<std::uint8_t>(high * 16 + low), 0x07);
    }
    // A box, and the separator line and hint line of quorvel's base screen.
    const std::uint8_t box[3][4] = {{0xDA, 0xC4, 0xC4, 0xBF}, {0xB3, ' ', ' ', 0xB3}, {0xC0, 0xC4, 0xC4, 0xD9}};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column) Video::Put(40 + column, 2 + row, box[row][column], 0x07);
    for (int column = 0; column < Video::kColumns; ++column) Video::Put(column, 22, 0xC4, 0x5A);
    std::string hints = "< > then v or ENTER, or 1st letter,";
    hints[0] = '\x1B';
    hints[2] = '\x1A';
    hints[9] = '\x19';
    Text(10, 23, hints, 0x5A);
    Video::MoveCursor(0, 24);
    Keyboard::Read();
}

void Colours() {
    // Row 2 + bg: "b:" then for each foreground a letter A-P in fg on bg.
    for (int bg = 0; bg < 8; ++bg) {
        Text(0, 2 + bg, std::to_string(bg) + ":");
        for (int fg = 0; fg < 16; ++fg)
            Video::Put(3 + fg, 2 + bg, static_cast<std::uint8_t>('A' + fg), static_cast<std::uint8_t>(fg + 16 * bg));
    }
    Video::MoveCursor(0, 24);
    Keyboard::Read();
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "keys";
    if (mode != "keys" && mode != "glyphs" && mode != "colours") {
        std::fprintf(stderr, "usage: quorvel_keyprobe [keys|glyphs|colours]\n");
        return 2;
    }
    if (!Host::Start()) {
        std::fprintf(stderr, "quorvel_keyprobe: needs a terminal\n");
        return 2;
    }
    Video::Reset();
    Text(0, 0, "KEYPROBE " + mode + " pid " + std::to_string(getpid()) + " colour " +
                   (Host::HasColour() ? "yes" : "no"));
    Text(0, 1, "READY");
    if (mode == "keys") Keys();
    else if (mode == "glyphs") Glyphs();
    else Colours();
    return 0;
}
