#include "platform/TerminalKeys.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include "platform/Cp437.h"

namespace TerminalKeys {

namespace {

Decoded Scan(int scan) { return Decoded{Meaning::Key, Host::Key{0, scan}}; }
Decoded Char(int ch) { return Decoded{Meaning::Key, Host::Key{ch, 0}}; }

const Sequence extras[] = {
    {"\033[1~", KEY_HOME}, {"\033[4~", KEY_END}, {"\033OH", KEY_HOME}, {"\033OF", KEY_END},
    {"\033[H", KEY_HOME},  {"\033[F", KEY_END},  {"\033[7~", KEY_HOME}, {"\033[8~", KEY_END},
};

}  // namespace

Decoded Decode(Input input) {
  if (input.status == KEY_CODE_YES) {
    const int code = static_cast<int>(input.code);
    if (code >= KEY_F(1) && code <= KEY_F(10)) return Scan(59 + code - KEY_F(1));
    switch (code) {
      case KEY_RESIZE: return Decoded{Meaning::Resize, {}};
      case KEY_ENTER: return Char(13);
      case KEY_BACKSPACE: return Char(8);
      case KEY_F(11): return Scan(133);
      case KEY_F(12): return Scan(134);
      case KEY_HOME:
      case KEY_FIND: return Scan(71);
      case KEY_UP: return Scan(72);
      case KEY_PPAGE: return Scan(73);
      case KEY_LEFT: return Scan(75);
      case KEY_B2: return Scan(76);
      case KEY_RIGHT: return Scan(77);
      case KEY_END:
      case KEY_SELECT: return Scan(79);
      case KEY_DOWN: return Scan(80);
      case KEY_NPAGE: return Scan(81);
      case KEY_IC: return Scan(82);
      case KEY_DC: return Scan(83);
      default: return Scan(0);  // a key the program does not know: no character
    }
  }
  const char32_t ch = input.code;
  if (ch == 3) return Decoded{Meaning::Quit, {}};
  if (ch == '\r' || ch == '\n') return Char(13);
  if (ch == 8 || ch == 127) return Char(8);
  if (ch < 32) return Char(static_cast<int>(ch));
  const int byte = Cp437::FromUnicode(ch);
  return byte < 0 ? Scan(0) : Char(byte);
}

Tail TailAfterEscape(char32_t c) {
  if (c == '[') return Tail::CsiStart;
  if (c == 'O') return Tail::One;
  return Tail::None;
}

bool InTail(Tail& tail, char32_t c) {
  switch (tail) {
    case Tail::None:
      return false;
    case Tail::One:
      tail = Tail::None;
      return c >= 0x20 && c <= 0x7E;
    case Tail::CsiStart:
      if (c == '[') {
        tail = Tail::One;
        return true;
      }
      tail = Tail::Csi;
      [[fallthrough]];
    case Tail::Csi:
      if (c >= 0x20 && c <= 0x3F) return true;
      tail = Tail::None;
      return c >= 0x40 && c <= 0x7E;
  }
  return false;
}

Taken Take(Reader& reader, Input input) {
  Taken taken;
  const bool character = input.status == OK;
  if (!character) {
    reader.tail = Tail::None;
  } else if (InTail(reader.tail, static_cast<char32_t>(input.code))) {
    return taken;
  }
  if (reader.escapeHeld) {
    reader.escapeHeld = false;
    const Tail tail = character ? TailAfterEscape(static_cast<char32_t>(input.code)) : Tail::None;
    if (tail != Tail::None) {
      reader.tail = tail;  // ESC [ or ESC O: an unknown sequence, dropped whole
      return taken;
    }
    taken.keys[taken.count++] = Char(27);
  }
  if (character && input.code == 27) {
    reader.escapeHeld = true;
    return taken;
  }
  taken.keys[taken.count++] = Decode(input);
  return taken;
}

Taken EndBatch(Reader& reader) {
  Taken taken;
  if (reader.escapeHeld) {
    reader.escapeHeld = false;
    taken.keys[taken.count++] = Char(27);
  }
  return taken;
}

const Sequence* ExtraSequences(int& count) {
  count = static_cast<int>(sizeof extras / sizeof extras[0]);
  return extras;
}

}  // namespace TerminalKeys
