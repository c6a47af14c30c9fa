#include <gtest/gtest.h>

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include "platform/TerminalKeys.h"

namespace {

using TerminalKeys::Meaning;

TEST(TerminalKeys, CursesKeysBecomePcKeys) {
  struct Case {
    int status;
    unsigned code;
    Meaning meaning;
    int ch;
    int scan;
  } cases[] = {
      {OK, 'a', Meaning::Key, 'a', 0},
      {OK, '\r', Meaning::Key, 13, 0},
      {OK, '\n', Meaning::Key, 13, 0},
      {KEY_CODE_YES, KEY_ENTER, Meaning::Key, 13, 0},
      {OK, 127, Meaning::Key, 8, 0},
      {OK, 8, Meaning::Key, 8, 0},
      {KEY_CODE_YES, KEY_BACKSPACE, Meaning::Key, 8, 0},
      {OK, 27, Meaning::Key, 27, 0},
      {OK, 3, Meaning::Quit, 0, 0},
      {OK, 0xE9, Meaning::Key, 0x82, 0},     // é
      {OK, 0x2500, Meaning::Key, 0xC4, 0},   // a box line typed or pasted
      {OK, 0x4E2D, Meaning::Key, 0, 0},      // no code page 437 character
      {KEY_CODE_YES, KEY_F(1), Meaning::Key, 0, 59},
      {KEY_CODE_YES, KEY_F(10), Meaning::Key, 0, 68},
      {KEY_CODE_YES, KEY_F(12), Meaning::Key, 0, 134},
      {KEY_CODE_YES, KEY_HOME, Meaning::Key, 0, 71},
      {KEY_CODE_YES, KEY_FIND, Meaning::Key, 0, 71},
      {KEY_CODE_YES, KEY_END, Meaning::Key, 0, 79},
      {KEY_CODE_YES, KEY_SELECT, Meaning::Key, 0, 79},
      {KEY_CODE_YES, KEY_LEFT, Meaning::Key, 0, 75},
      {KEY_CODE_YES, KEY_RIGHT, Meaning::Key, 0, 77},
      {KEY_CODE_YES, KEY_UP, Meaning::Key, 0, 72},
      {KEY_CODE_YES, KEY_DOWN, Meaning::Key, 0, 80},
      {KEY_CODE_YES, KEY_PPAGE, Meaning::Key, 0, 73},
      {KEY_CODE_YES, KEY_NPAGE, Meaning::Key, 0, 81},
      {KEY_CODE_YES, KEY_IC, Meaning::Key, 0, 82},
      {KEY_CODE_YES, KEY_DC, Meaning::Key, 0, 83},
      {KEY_CODE_YES, KEY_RESIZE, Meaning::Resize, 0, 0},
      {KEY_CODE_YES, KEY_MOUSE, Meaning::Key, 0, 0},
  };
  for (const Case& c : cases) {
    TerminalKeys::Decoded d = TerminalKeys::Decode({c.status, c.code});
    EXPECT_EQ(d.meaning, c.meaning) << c.code;
    if (d.meaning == Meaning::Key) {
      EXPECT_EQ(d.key.ch, c.ch) << c.code;
      EXPECT_EQ(d.key.scan, c.scan) << c.code;
    }
  }
}

}  // namespace
