#include "platform/TerminalHost.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>
#undef lines
#undef columns

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <deque>

#include "platform/Cp437.h"
#include "platform/Host.h"
#include "platform/TermColour.h"
#include "platform/TerminalKeys.h"
#include "platform/Video.h"

namespace TerminalHost {

namespace {

struct Terminal {
  SCREEN* screen = nullptr;
  bool utf8 = false;
  TermColour::Depth depth = TermColour::Depth::None;  // None: the monochrome adapter
  int pairs = 0;  // the terminal's COLOR_PAIRS
  std::array<bool, 129> pairReady{};
  std::array<std::array<Video::Cell, Video::Columns>, Video::Rows> shown{};
  bool shownValid = false;
  bool tooSmall = false;
  Video::CursorShape shape = Video::CursorShape::Underline;
  bool shapeSet = false;
  const char* setShape = nullptr;    // terminfo Ss
  const char* resetShape = nullptr;  // terminfo Se
  std::deque<Host::Key> pending;
  TerminalKeys::Reader reader;  // an ESC held back, the tail of an unknown sequence
  int quitStatus = 0;
};

Terminal term;
struct termios savedTermios;
bool haveTermios = false;
int signalPipe[2] = {-1, -1};
volatile sig_atomic_t quitSignal = 0;
char crashReset[256] = {};
std::size_t crashResetLength = 0;

void OnQuitSignal(int signo) {
  quitSignal = signo;
  const char byte = 1;
  if (signalPipe[1] >= 0) {
    ssize_t ignored = write(signalPipe[1], &byte, 1);
    (void)ignored;
  }
}

void OnCrash(int signo) {
  // Only async-signal-safe calls: the terminal modes and the reset sequences
  // that were looked up at the start.
  if (crashResetLength > 0) {
    ssize_t ignored = write(STDOUT_FILENO, crashReset, crashResetLength);
    (void)ignored;
  }
  if (haveTermios) tcsetattr(STDIN_FILENO, TCSANOW, &savedTermios);
  signal(signo, SIG_DFL);
  raise(signo);
}

void AddCrashReset(const char* capability) {
  char* s = tigetstr(const_cast<char*>(capability));
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return;
  const std::size_t n = std::strlen(s);
  if (crashResetLength + n >= sizeof crashReset) return;
  std::memcpy(crashReset + crashResetLength, s, n);
  crashResetLength += n;
}

void InstallSignals() {
  if (pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) signalPipe[0] = signalPipe[1] = -1;
  struct sigaction quit {};
  quit.sa_handler = OnQuitSignal;
  sigemptyset(&quit.sa_mask);
  for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaction(s, &quit, nullptr);
  struct sigaction crash {};
  crash.sa_handler = OnCrash;
  sigemptyset(&crash.sa_mask);
  crash.sa_flags = SA_RESETHAND;
  // SIGQUIT asks for the end with a core dump: the terminal comes back, and
  // the signal then does what it does by default.
  for (int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT}) sigaction(s, &crash, nullptr);
  signal(SIGPIPE, SIG_IGN);
}

short PairFor(int fg, int bg) {
  const int index = TermColour::Pair(fg, bg, term.depth, term.pairs);
  if (index != 0 && !term.pairReady[static_cast<std::size_t>(index)]) {
    const int f = TermColour::CursesColour(term.depth == TermColour::Depth::Sixteen ? fg : fg & 7);
    init_pair(static_cast<short>(index), static_cast<short>(f),
              static_cast<short>(TermColour::CursesColour(bg & 7)));
    term.pairReady[static_cast<std::size_t>(index)] = true;
  }
  return static_cast<short>(index);
}

void AttributesFor(std::uint8_t pcAttr, attr_t& attrs, short& pair) {
  const int fg = pcAttr & 0x0F;
  const int bg = (pcAttr >> 4) & 0x07;
  attrs = A_NORMAL;
  pair = 0;
  if (term.depth == TermColour::Depth::None) {
    // The monochrome adapter: a light background is reverse, bright is bold.
    if (bg != 0) attrs |= A_REVERSE;
    if (fg & 8) attrs |= A_BOLD;
    return;
  }
  pair = PairFor(fg, bg);
  if (term.depth != TermColour::Depth::Sixteen && (fg & 8)) attrs |= A_BOLD;
}

chtype Fallback(std::uint8_t byte) {
  switch (byte) {
    case 0xB3: case 0xBA: return ACS_VLINE;
    case 0xC4: case 0xCD: return ACS_HLINE;
    case 0xDA: case 0xC9: case 0xD5: case 0xD6: return ACS_ULCORNER;
    case 0xBF: case 0xBB: case 0xB7: case 0xB8: return ACS_URCORNER;
    case 0xC0: case 0xC8: case 0xD3: case 0xD4: return ACS_LLCORNER;
    case 0xD9: case 0xBC: case 0xBD: case 0xBE: return ACS_LRCORNER;
    case 0xC3: case 0xCC: case 0xC6: case 0xC7: return ACS_LTEE;
    case 0xB4: case 0xB9: case 0xB5: case 0xB6: return ACS_RTEE;
    case 0xC2: case 0xCB: case 0xD1: case 0xD2: return ACS_TTEE;
    case 0xC1: case 0xCA: case 0xCF: case 0xD0: return ACS_BTEE;
    case 0xC5: case 0xCE: case 0xD7: case 0xD8: return ACS_PLUS;
    case 0xB0: case 0xB1: case 0xB2: return ACS_CKBOARD;
    case 0xDB: case 0xDC: case 0xDD: case 0xDE: case 0xDF: return ACS_BLOCK;
    case 0x18: return ACS_UARROW;
    case 0x19: return ACS_DARROW;
    case 0x1A: return ACS_RARROW;
    case 0x1B: return ACS_LARROW;
    case 0xF8: return ACS_DEGREE;
    case 0xF1: return ACS_PLMINUS;
    case 0x00: case 0xFF: return ' ';
    default: break;
  }
  if (byte >= 0x20 && byte < 0x7F) return byte;
  return '?';
}

void DrawCell(int row, int column, const Video::Cell& cell) {
  attr_t attrs;
  short pair;
  AttributesFor(cell.attr, attrs, pair);
  if (term.utf8) {
    wchar_t text[2] = {static_cast<wchar_t>(Cp437::ToUnicode(cell.ch)), L'\0'};
    cchar_t cc;
    setcchar(&cc, text, attrs, pair, nullptr);
    mvwadd_wch(stdscr, row, column, &cc);
  } else {
    mvwaddch(stdscr, row, column, Fallback(cell.ch) | attrs | COLOR_PAIR(pair));
  }
}

void ApplyCursorShape(Video::CursorShape shape) {
  if (term.shapeSet && shape == term.shape) return;
  term.shape = shape;
  term.shapeSet = true;
  switch (shape) {
    case Video::CursorShape::Hidden:
      curs_set(0);
      return;
    case Video::CursorShape::Block:
      curs_set(term.setShape != nullptr ? 1 : 2);
      if (term.setShape != nullptr) putp(tiparm(term.setShape, 2));  // steady block
      return;
    case Video::CursorShape::Underline:
      curs_set(1);
      if (term.resetShape != nullptr) putp(term.resetShape);
      return;
  }
}

void Present() {
  if (LINES < Video::Rows || COLS < Video::Columns) {
    if (!term.tooSmall) {
      term.tooSmall = true;
      term.shownValid = false;
    }
    erase();
    // Two short lines, so that a narrow terminal shows the notice whole.
    mvaddnstr(0, 0, "Mealwick needs a terminal of 80 x 25;", COLS);
    mvaddnstr(1, 0, "please make this one larger.", COLS);
    curs_set(0);
    term.shapeSet = false;
    refresh();
    return;
  }
  if (term.tooSmall) {
    term.tooSmall = false;
    clear();
  }
  const Video::State& v = Video::Buffer();
  for (int r = 0; r < Video::Rows; ++r) {
    for (int c = 0; c < Video::Columns; ++c) {
      const Video::Cell& cell = v.cells[r][c];
      Video::Cell& last = term.shown[r][c];
      if (term.shownValid && last.ch == cell.ch && last.attr == cell.attr) continue;
      DrawCell(r, c, cell);
      last = cell;
    }
  }
  term.shownValid = true;
  ApplyCursorShape(v.shape);
  wmove(stdscr, v.cursorRow, v.cursorColumn);
  wnoutrefresh(stdscr);
  doupdate();
}

void Push(const Host::Key& key) { term.pending.push_back(key); }

void Quit(int status) {
  if (term.quitStatus == 0) term.quitStatus = status;
  term.pending.clear();
  Push(Host::Key{0, Host::ScanQuit});
}

// Takes whatever keys are ready; then, when none came, waits up to timeoutMs
// (-1: no limit) for input or a signal.
// Acts on decoded keys; false after Ctrl-C, which ends the reading.
bool Act(const TerminalKeys::Taken& taken) {
  for (int i = 0; i < taken.count; ++i) {
    const TerminalKeys::Decoded& d = taken.keys[i];
    switch (d.meaning) {
      case TerminalKeys::Meaning::Resize:
        term.shownValid = false;
        clear();
        Present();
        break;
      case TerminalKeys::Meaning::Quit:
        Quit(130);
        return false;
      case TerminalKeys::Meaning::Key:
        if (!term.tooSmall) Push(d.key);
        break;
    }
  }
  return true;
}

void ReadKeys(int timeoutMs) {
  nodelay(stdscr, TRUE);
  for (;;) {
    wint_t code = 0;
    const int status = wget_wch(stdscr, &code);
    if (status == ERR) break;
    if (!Act(TerminalKeys::Take(term.reader, TerminalKeys::Input{status, static_cast<unsigned>(code)}))) return;
  }
  if (!Act(TerminalKeys::EndBatch(term.reader))) return;
  if (!term.pending.empty() || timeoutMs == 0) return;

  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {signalPipe[0], POLLIN, 0}};
  const int n = poll(fds, signalPipe[0] >= 0 ? 2 : 1, timeoutMs);
  if (n <= 0) return;  // timeout, or a signal (EINTR): the caller looks again
  if (fds[1].revents & POLLIN) {
    char drain[16];
    while (read(signalPipe[0], drain, sizeof drain) > 0) {
    }
  }
  if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) Quit(129);  // the terminal is gone
}

}  // namespace

bool Start(std::string& error) {
  std::setlocale(LC_ALL, "");
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    error = "mealwick runs in a terminal; its input and output must be one.";
    return false;
  }
  haveTermios = tcgetattr(STDIN_FILENO, &savedTermios) == 0;
  term = Terminal{};
  const char* t = std::getenv("TERM");
  const std::string refused = std::string("cannot use TERM=") + (t ? t : "") + ": a full-screen terminal is needed";
  term.screen = newterm(nullptr, stdout, stdin);
  if (term.screen == nullptr) {
    error = std::string("cannot use TERM=") + (t ? t : "") + ": the terminal type is not known";
    return false;
  }
  set_term(term.screen);
  // A terminal that cannot place the cursor (TERM=dumb) would get the
  // screen as one line of garbage: it is refused instead.
  const char* cup = tigetstr(const_cast<char*>("cup"));
  if (cup == nullptr || cup == reinterpret_cast<char*>(-1)) {
    endwin();
    delscreen(term.screen);
    term.screen = nullptr;
    if (haveTermios) tcsetattr(STDIN_FILENO, TCSANOW, &savedTermios);
    error = refused;
    return false;
  }
  const char* codeset = nl_langinfo(CODESET);
  term.utf8 = codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
  if (std::getenv("ESCDELAY") == nullptr) set_escdelay(25);
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  int count = 0;
  const TerminalKeys::Sequence* extras = TerminalKeys::ExtraSequences(count);
  for (int i = 0; i < count; ++i) {
    if (key_defined(extras[i].bytes) == 0) define_key(extras[i].bytes, extras[i].keyCode);
  }
  const bool noColour = TermColour::NoColourAsked(std::getenv("NO_COLOR"));
  if (has_colors() && !noColour) start_color();
  term.depth = TermColour::Choose(has_colors() && !noColour, COLORS, COLOR_PAIRS, noColour);
  term.pairs = COLOR_PAIRS;
  char* ss = tigetstr(const_cast<char*>("Ss"));
  char* se = tigetstr(const_cast<char*>("Se"));
  const auto valid = [](char* s) { return s != nullptr && s != reinterpret_cast<char*>(-1); };
  term.setShape = valid(ss) ? ss : nullptr;
  term.resetShape = valid(se) ? se : nullptr;
  // After a crash the terminal gets back what the program changed: plain
  // colours, the cursor, the keypad in its normal (cursor) mode, the normal
  // screen. endwin does the same on the ordinary ways out.
  AddCrashReset("sgr0");
  AddCrashReset("cnorm");
  AddCrashReset("rmkx");
  if (term.resetShape != nullptr) AddCrashReset("Se");
  AddCrashReset("rmcup");
  InstallSignals();
  clear();
  return true;
}

void Stop() {
  if (term.screen == nullptr) return;
  if (term.resetShape != nullptr && term.shape == Video::CursorShape::Block) putp(term.resetShape);
  curs_set(1);
  endwin();
  delscreen(term.screen);
  term.screen = nullptr;
  if (haveTermios) tcsetattr(STDIN_FILENO, TCSANOW, &savedTermios);
}

}  // namespace TerminalHost

namespace Host {

using TerminalHost::term;

Key WaitKey() {
  for (;;) {
    if (TerminalHost::quitSignal != 0) {
      const int signo = TerminalHost::quitSignal;
      TerminalHost::quitSignal = 0;
      TerminalHost::Quit(128 + signo);
    }
    if (!term.pending.empty()) {
      Key key = term.pending.front();
      term.pending.pop_front();
      return key;
    }
    TerminalHost::Present();
    TerminalHost::ReadKeys(-1);
  }
}

void Tone(int /*hz*/, int ms) {
  TerminalHost::Present();
  beep();
  if (term.pending.empty()) TerminalHost::ReadKeys(ms);
}

int QuitStatus() { return term.quitStatus; }

bool TakeQuit() {
  if (TerminalHost::quitSignal != 0) {
    const int signo = TerminalHost::quitSignal;
    TerminalHost::quitSignal = 0;
    TerminalHost::Quit(128 + signo);
  }
  return term.quitStatus != 0;
}

}  // namespace Host
