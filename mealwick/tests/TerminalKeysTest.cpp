#include <gtest/gtest.h>

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include <string>
#include <string_view>
#include <vector>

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

TEST(TerminalKeys, TheTailOfAnUnknownEscapeSequenceIsNoTypedText) {
  // What follows the ESC of a sequence terminfo did not know; the characters
  // after the tail are typed again.
  struct Case {
    std::u32string after;
    std::u32string typed;
  } cases[] = {
      {U"[15~", U""},   // F5 of xterm on a terminal described as linux
      {U"OP", U""},     // F1 of xterm
      {U"[11~ab", U"ab"},
      {U"[[A", U""},    // F1 of the Linux console
      {U"[1;5Dx", U"x"},
      {U"[Ax", U"x"},
      {U"x1", U"1"},    // not a sequence: no tail
      {U"[\x03", U"\x03"},  // Ctrl-C ends the sequence and stays Ctrl-C
  };
  for (const Case& c : cases) {
    TerminalKeys::Tail tail = TerminalKeys::TailAfterEscape(c.after[0]);
    std::u32string typed;
    for (std::size_t i = 1; i < c.after.size(); ++i) {
      if (!TerminalKeys::InTail(tail, c.after[i])) typed += c.after[i];
    }
    EXPECT_TRUE(typed == c.typed) << "case " << (&c - cases);
    EXPECT_EQ(tail, TerminalKeys::Tail::None);
  }
}

// Batches of what wget_wch gives, read at once, and the keys they make:
// 'a' a character, <27> a control character, #72 a scan code, ^C Ctrl-C.
TEST(TerminalKeys, EscAndTheKeysAfterItReadInBatches) {
  using Batch = std::vector<TerminalKeys::Input>;
  const auto ch = [](char32_t c) { return TerminalKeys::Input{OK, static_cast<unsigned>(c)}; };
  const auto key = [](int code) { return TerminalKeys::Input{KEY_CODE_YES, static_cast<unsigned>(code)}; };
  const auto text = [&](std::u32string_view s) {
    Batch batch;
    for (char32_t c : s) batch.push_back(ch(c));
    return batch;
  };
  struct Case {
    const char* what;
    std::vector<Batch> batches;
    std::string keys;
  } cases[] = {
      {"ESC alone", {text(U"\x1b")}, "<27>"},
      {"ESC and a digit", {text(U"\x1b" "2")}, "<27> '2'"},
      {"ESC and a letter", {text(U"\x1bN")}, "<27> 'N'"},
      {"ESC ESC", {text(U"\x1b\x1b")}, "<27> <27>"},
      {"ESC Enter", {text(U"\x1b\r")}, "<27> <13>"},
      {"ESC and a key ncurses knows", {{ch(27), key(KEY_UP)}}, "<27> #72"},
      {"ESC then Ctrl-C", {text(U"\x1b\x03")}, "<27> ^C"},
      {"ESC in one batch, a letter in the next", {text(U"\x1b"), text(U"x")}, "<27> 'x'"},
      {"an unknown sequence", {text(U"\x1b[15~a")}, "'a'"},
      {"an unknown sequence after ESC", {text(U"\x1b\x1bOPb")}, "<27> 'b'"},
      {"an unknown sequence split across two batches", {text(U"\x1b[1"), text(U"5~c")}, "'c'"},
  };
  for (const Case& c : cases) {
    TerminalKeys::Reader reader;
    std::string keys;
    const auto add = [&](const TerminalKeys::Taken& taken) {
      for (int i = 0; i < taken.count; ++i) {
        const TerminalKeys::Decoded& d = taken.keys[i];
        if (!keys.empty()) keys += ' ';
        if (d.meaning == Meaning::Quit) keys += "^C";
        else if (d.key.scan != 0) keys += "#" + std::to_string(d.key.scan);
        else if (d.key.ch < 32) keys += "<" + std::to_string(d.key.ch) + ">";
        else keys += std::string("'") + static_cast<char>(d.key.ch) + "'";
      }
    };
    for (const Batch& batch : c.batches) {
      for (const TerminalKeys::Input& input : batch) add(TerminalKeys::Take(reader, input));
      add(TerminalKeys::EndBatch(reader));
    }
    EXPECT_EQ(keys, c.keys) << c.what;
  }
}

}  // namespace
