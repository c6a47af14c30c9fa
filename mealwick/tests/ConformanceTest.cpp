// The cases both programs must treat alike, from the shared tables, run
// through mealwick's own key reading and colour choice.
#include <gtest/gtest.h>

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include <map>
#include <string>

#include "conformance/ColourCases.h"
#include "conformance/ConformanceTable.h"
#include "conformance/KeyNames.h"
#include "platform/TermColour.h"
#include "platform/TerminalKeys.h"

namespace {

constexpr const char* kProgram = "mealwick";

void Append(std::string& keys, const TerminalKeys::Taken& taken) {
  for (int i = 0; i < taken.count; ++i) {
    const TerminalKeys::Decoded& d = taken.keys[i];
    if (d.meaning == TerminalKeys::Meaning::Resize) continue;
    if (!keys.empty()) keys += ' ';
    if (d.meaning == TerminalKeys::Meaning::Quit) keys += "Break";
    else if (d.key.scan != 0) keys += conformance::ScanName(d.key.scan);
    else keys += conformance::CharacterName(d.key.ch, 13);
  }
}

// The characters wget_wch gives for UTF-8 bytes.
std::u32string Characters(const std::string& bytes) {
  std::u32string out;
  for (std::size_t i = 0; i < bytes.size();) {
    const unsigned char b = static_cast<unsigned char>(bytes[i]);
    const int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    char32_t c = extra == 0 ? b : b & (0x3F >> extra);
    for (int k = 1; k <= extra && i + k < bytes.size(); ++k) c = (c << 6) | (bytes[i + k] & 0x3F);
    out += c;
    i += 1 + extra;
  }
  return out;
}

int CursesCode(const std::string& name) {
  static const std::map<std::string, int> kCodes = {
      {"KEY_UP", KEY_UP},       {"KEY_DOWN", KEY_DOWN},     {"KEY_LEFT", KEY_LEFT},
      {"KEY_RIGHT", KEY_RIGHT}, {"KEY_HOME", KEY_HOME},     {"KEY_END", KEY_END},
      {"KEY_FIND", KEY_FIND},   {"KEY_SELECT", KEY_SELECT}, {"KEY_PPAGE", KEY_PPAGE},
      {"KEY_NPAGE", KEY_NPAGE}, {"KEY_IC", KEY_IC},         {"KEY_DC", KEY_DC},
      {"KEY_ENTER", KEY_ENTER}, {"KEY_BACKSPACE", KEY_BACKSPACE},
  };
  if (name.rfind("KEY_F(", 0) == 0) return KEY_F(std::stoi(name.substr(6)));
  const auto found = kCodes.find(name);
  EXPECT_NE(found, kCodes.end()) << name;
  return found == kCodes.end() ? 0 : found->second;
}

// What ncurses gives for the bytes arriving together, read as one batch.
std::string Read(const conformance::Row& row) {
  TerminalKeys::Reader reader;
  std::string keys;
  if (!row["curses"].empty()) {
    Append(keys, TerminalKeys::Take(reader, {KEY_CODE_YES, static_cast<unsigned>(CursesCode(row["curses"]))}));
  } else {
    for (char32_t c : Characters(row["bytes"])) Append(keys, TerminalKeys::Take(reader, {OK, c}));
  }
  Append(keys, TerminalKeys::EndBatch(reader));
  return keys;
}

TEST(Conformance, KeySequences) {
  const conformance::Table table = conformance::Load("keys.tsv");
  ASSERT_EQ(table.error, "");
  ASSERT_FALSE(table.rows.empty());
  for (const conformance::Row& row : table.rows) {
    SCOPED_TRACE(row.Where());
    EXPECT_EQ(Read(row), conformance::Keys(row.For("keys", kProgram)));
  }
}

// Home and End forms that terminfo lacks are taught to ncurses as the table
// says.
TEST(Conformance, TheSequencesTaughtToNcursesGiveTheTablesKeys) {
  const conformance::Table table = conformance::Load("keys.tsv");
  ASSERT_EQ(table.error, "");
  int count = 0;
  const TerminalKeys::Sequence* extras = TerminalKeys::ExtraSequences(count);
  for (int i = 0; i < count; ++i) {
    bool listed = false;
    for (const conformance::Row& row : table.rows)
      if (row["bytes"] == extras[i].bytes && !row["curses"].empty() &&
          CursesCode(row["curses"]) == extras[i].keyCode)
        listed = true;
    EXPECT_TRUE(listed) << "a sequence taught to ncurses that keys.tsv does not name: " << extras[i].bytes + 1;
  }
}

int Colours(TermColour::Depth depth) {
  return depth == TermColour::Depth::Sixteen ? 16 : depth == TermColour::Depth::Eight ? 8 : 0;
}

TEST(Conformance, ColourEnvironment) {
  const conformance::Table table = conformance::Load("colour_environment.tsv");
  ASSERT_EQ(table.error, "");
  ASSERT_FALSE(table.rows.empty());
  for (const conformance::Row& row : table.rows) {
    SCOPED_TRACE(row.Where());
    const conformance::ColourCase c = conformance::ReadColourCase(row, kProgram);
    const TermColour::Depth depth =
        TermColour::Choose(c.hasColours, c.colours, c.pairs, TermColour::NoColourAsked(c.noColor));
    EXPECT_EQ(Colours(depth), c.depth);
    if (depth == TermColour::Depth::None) continue;
    conformance::ExpectPairsFit(Colours(depth), c.pairs,
                                [&](int fg, int bg) { return TermColour::Pair(fg, bg, depth, c.pairs); });
    // At 8 colours a bright foreground shares the pair of its dark colour.
    if (depth == TermColour::Depth::Eight) {
      for (int fg = 0; fg < 8; ++fg) EXPECT_EQ(TermColour::Pair(fg + 8, 1, depth, c.pairs), TermColour::Pair(fg, 1, depth, c.pairs));
    }
  }
}

}  // namespace
