#include <gtest/gtest.h>

#include <sys/stat.h>

#include "Scenario.h"
#include "Screen.h"
#include "platform/MemoryHost.h"
#include "platform/Video.h"

namespace {

std::string Times(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

TEST(MainMenu, TitleThenMenuOnAFirstRun) {
  Scenario s;
  s.Check([] {
    EXPECT_EQ(Scenario::Row(1), "\xDA" + Times('\xC4', 77) + "\xBF");
    EXPECT_EQ(Scenario::Row(2), "\xB3" + Times(' ', 77) + "\xB3");
    for (int row = 4; row <= 21; ++row) {
      EXPECT_EQ(Screen::CharAt(row, 1), 0xB3) << row;
      EXPECT_EQ(Screen::CharAt(row, 79), 0xB3) << row;
    }
    EXPECT_NE(Scenario::Row(5).find('\xDC'), std::string::npos);  // the logo
    EXPECT_EQ(Scenario::Text(22, 30, 45), " Strike Any Key ");
    EXPECT_EQ(Screen::AttrAt(22, 30), Screen::ReverseAttr);
    EXPECT_EQ(Screen::AttrAt(22, 29), Screen::NormalAttr);
    EXPECT_EQ(Screen::CharAt(22, 79), 0xD9);
  });
  s.Type(" ");
  s.Check([] {
    const std::string selection = "You have  0  recipes on file.  Enter your Selection ";
    EXPECT_EQ(Scenario::Text(20, 1, 9 + static_cast<int>(selection.size())), Times(' ', 9) + selection);
    EXPECT_EQ(Scenario::CursorRow(), 20);
    EXPECT_EQ(Scenario::CursorColumn(), 10 + static_cast<int>(selection.size()));
    EXPECT_EQ(Video::Buffer().shape, Video::CursorShape::Block);
    EXPECT_EQ(Scenario::Row(2), "\xC9" + Times('\xCD', 29) + "  Mealwick   " + Times('\xCD', 30) + "\xBB");
    // "Mealwick " in columns 33 to 41, highlighted.
    EXPECT_EQ(Screen::AttrAt(2, 32), Screen::NormalAttr);
    EXPECT_EQ(Screen::AttrAt(2, 33), Screen::HighlightAttr);
    EXPECT_EQ(Screen::AttrAt(2, 41), Screen::HighlightAttr);
    EXPECT_EQ(Screen::AttrAt(2, 42), Screen::NormalAttr);
    EXPECT_EQ(Scenario::Row(3), "\xBA** MAIN MENU **" + Times(' ', 57) + "\xBA");
    EXPECT_EQ(Scenario::Row(4), "\xCC" + Times('\xCD', 72) + "\xB9");
    EXPECT_EQ(Scenario::Row(5), "\xBA" + Times(' ', 72) + "\xBA");
    EXPECT_EQ(Scenario::Row(12),
              "\xBA   <4>  Calculate & Print a Meal           <9>  Prt/Dis Detail by Class \xBA");
    EXPECT_EQ(Scenario::Row(16),
              "\xBA                           <X>  Exit to DOS                             \xBA");
    EXPECT_EQ(Scenario::Row(17), "\xC8" + Times('\xCD', 72) + "\xBC");
    EXPECT_EQ(Scenario::Beeps(), 0);
  });
  // Wrong keys beep and leave the menu waiting: a letter, Enter, F1, ESC.
  s.Type("a\r");
  s.Extended(59);
  s.Type("\x1b");
  s.Check([] {
    EXPECT_EQ(Scenario::Beeps(), 4);
    EXPECT_EQ(MemoryHost::Tones().front().hz, 800);
    EXPECT_EQ(Scenario::Text(20, 10, 18), "You have ");
  });
  s.Type("x");
  EXPECT_EQ(s.Run(), 0);
  for (const char* name : {"RECIPE.DAT", "RECIP1.DAT", "RECIPE.CNT", "CLASS.DAT", "SCLASS.DAT"}) {
    EXPECT_TRUE(s.dir.Exists(name)) << name;
    EXPECT_EQ(s.dir.Read(name), "") << name;
  }
}

TEST(MainMenu, UpperCaseXEndsTooAndTheCountIsShown) {
  Scenario s;
  Fixture::Write(s.dir, {{"1", "Desserts"}}, {{"1", "Baked"}},
                 {{"Pie", "1", "1", "4", {}, {}, {}, {}}, {"Cake", "1", "1", "4", {}, {}, {}, {}}});
  s.Type(" ");
  s.Check([] { EXPECT_EQ(Scenario::Text(20, 10, 22), "You have  2  "); });
  s.Type("X");
  EXPECT_EQ(s.Run(), 0);
}

TEST(MainMenu, CtrlCEndsAtOnceWithTheInterruptStatus) {
  Scenario s;
  s.Type(" 1");
  s.Quit();
  EXPECT_EQ(s.Run(), 130);
}

TEST(MainMenu, ListKeysOpenTheirListsAndEscapeComesBack) {
  Scenario s;
  s.Type(" 3");
  s.Check([] { EXPECT_EQ(Scenario::Text(10, 10, 25), "Enter Class - ? "); });
  s.Type("\x1b" "8");
  s.Check([] { EXPECT_EQ(Scenario::Text(10, 10, 34), "Enter Class (or ALL) - ? "); });
  s.Type("\x1b" "9");
  s.Check([] { EXPECT_EQ(Scenario::Text(10, 10, 34), "Enter Class (or ALL) - ? "); });
  s.Type("\x1b" "0");
  s.Check([] { EXPECT_EQ(Scenario::Text(10, 20, 46), "To (S)creen or (P)rinter - "); });
  s.Type("\x1b" "x");
  EXPECT_EQ(s.Run(), 0);
  EXPECT_EQ(Scenario::Beeps(), 0);
}

TEST(MainMenu, TheHundredthRecipeIsRefusedBeforeTheFormOpens) {
  Scenario s;
  Fixture::Write(s.dir, {{"1", "Desserts"}}, {{"1", "Baked"}}, {});
  s.dir.Write("RECIPE.CNT", Fixture::CountBytes(99, 1, 1));
  s.Type(" 1");
  s.Check([] {
    EXPECT_NE(Scenario::MessageText().find("There are 99 recipes on file"), std::string::npos)
        << Scenario::MessageText();
    EXPECT_EQ(Scenario::Beeps(), 1);
  });
  s.Type(" ");
  s.Check([] { EXPECT_EQ(Scenario::Text(20, 10, 22), "You have  99 "); });
  s.Type("x");
  EXPECT_EQ(s.Run(), 0);
  EXPECT_EQ(s.dir.Read("RECIPE.CNT").substr(0, 3), " 99");
}

}  // namespace

namespace {

TEST(MainMenu, RecordFilesThatCannotBeOpenedEndTheProgram) {
  Scenario s;
  ASSERT_EQ(mkdir((s.dir.Path() + "/RECIPE.DAT").c_str(), 0755), 0);  // a directory, not a file
  s.Type(" ");
  s.Check([] {
    EXPECT_NE(Scenario::MessageText().find("The file RECIPE.DAT cannot be opened: Is a directory."),
              std::string::npos)
        << Scenario::MessageText();
    EXPECT_EQ(Scenario::Beeps(), 1);
  });
  s.Type(" ");
  EXPECT_EQ(s.Run(), 1);
}

}  // namespace
