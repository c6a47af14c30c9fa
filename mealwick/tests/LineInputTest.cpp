#include <gtest/gtest.h>

#include "LineInput.h"
#include "Scenario.h"
#include "Screen.h"
#include "platform/Keyboard.h"

namespace {

TEST(TextAnswer, BlanksQuotesAndCommas) {
  struct Case {
    const char* typed;
    bool ok;
    const char* answer;
  } cases[] = {
      {"  Pie  ", true, "Pie"},     {"", true, ""},           {"\"a, b\"", true, "a, b"},
      {"\" padded \"", true, " padded "}, {"\"open", true, "open"}, {"\"ab\"  ", true, "ab"},
      {"a,b", false, "a,b"},        {"\"ab\"c", false, "ab"}, {"x\"y", true, "x\"y"},
  };
  for (const Case& c : cases) {
    std::string answer;
    EXPECT_EQ(LineInput::TextAnswer(c.typed, answer), c.ok) << c.typed;
    EXPECT_EQ(answer, c.answer) << c.typed;
  }
}

TEST(AskLine, ANumberAnswerIsAskedAgainUntilItIsOne) {
  Scenario s;
  float value = -1;
  bool answered = false;
  s.Type("three\r");
  s.Check([] {
    EXPECT_EQ(Scenario::Row(5), "          Servings? three");
    EXPECT_EQ(Scenario::Row(6), "?Redo from start");
    EXPECT_EQ(Scenario::Row(7), "Servings?");
    EXPECT_EQ(Scenario::CursorRow(), 7);
    EXPECT_EQ(Scenario::CursorColumn(), 11);
  });
  s.Type("1/2\r3 4\r");
  ASSERT_EQ(s.RunProcedure([&] {
    answered = LineInput::AskNumber(5, 11, "Servings", value);
    return 0;
  }),
            0);
  EXPECT_TRUE(answered);
  EXPECT_EQ(value, 34);
  EXPECT_EQ(Scenario::Row(8), "?Redo from start");
  EXPECT_EQ(Scenario::Row(9), "Servings? 3 4");
  EXPECT_EQ(Scenario::CursorRow(), 10);
  EXPECT_EQ(Scenario::CursorColumn(), 1);
}

TEST(AskLine, PausePromptsHaveNoQuestionMarkAndEscapeGivesUp) {
  Scenario s;
  bool paused = false;
  bool escaped = true;
  s.Type("anything, really\r");
  s.Type("ab\x1b");
  ASSERT_EQ(s.RunProcedure([&] {
    paused = LineInput::AskPause(23, 1, "Hit <CR> to Continue -");
    std::string text;
    escaped = !LineInput::AskText(1, 1, "Name - ", text);
    return 0;
  }),
            0);
  EXPECT_TRUE(paused);
  EXPECT_TRUE(escaped);
  EXPECT_EQ(Scenario::Row(23), "Hit <CR> to Continue -anything, really");
}

TEST(ReadLine, EditingKeys) {
  Scenario s;
  std::string line;
  s.Type("abc");
  s.Extended(Keyboard::ScanLeft);
  s.Extended(Keyboard::ScanLeft);
  s.Type("X");
  s.Extended(Keyboard::ScanHome);
  s.Type("Y");
  s.Extended(Keyboard::ScanEnd);
  s.Type("Z\b");
  s.Extended(Keyboard::ScanLeft);
  s.Extended(Keyboard::ScanDelete);
  s.Extended(59);  // F1: no character, ignored
  s.Type("\x01");  // a control character: ignored
  s.Check([] {
    EXPECT_EQ(Scenario::Row(3), "    YaXb");
    EXPECT_EQ(Scenario::CursorColumn(), 9);
  });
  s.Type("\r");
  ASSERT_EQ(s.RunProcedure([&] {
    Screen::Locate(3, 5);
    return LineInput::ReadLine(line) ? 0 : 1;
  }),
            0);
  EXPECT_EQ(line, "YaXb");
}

TEST(ReadLine, AtMost254CharactersAndALongLineScrolls) {
  Scenario s;
  std::string line;
  s.Type(std::string(255, 'a') + "\r");
  ASSERT_EQ(s.RunProcedure([&] {
    Screen::PrintAt(1, 1, "top line");
    Screen::Locate(24, 70);
    return LineInput::ReadLine(line) ? 0 : 1;
  }),
            0);
  EXPECT_EQ(line.size(), 254u);
  EXPECT_EQ(Scenario::Beeps(), 1);
  // 254 characters from row 24, column 70 take five rows: the screen
  // scrolled four rows while they were typed and one more for Enter.
  EXPECT_EQ(Scenario::Row(19), std::string(69, ' ') + std::string(11, 'a'));
  for (int row = 20; row <= 22; ++row) EXPECT_EQ(Scenario::Row(row), std::string(80, 'a')) << row;
  EXPECT_EQ(Scenario::Row(23), "aaa");
  EXPECT_EQ(Scenario::Row(24), "");
  EXPECT_EQ(Scenario::CursorRow(), 24);
  EXPECT_EQ(Scenario::CursorColumn(), 1);
  EXPECT_EQ(Scenario::Row(25), "");
}

}  // namespace
