#include <gtest/gtest.h>

#include "ChoicesList.h"
#include "ListFixture.h"
#include "Scenario.h"
#include "Screen.h"

namespace {

using ListFixture::Many;
using ListFixture::Plain;

const std::string MoreHint = " <M>ore, <E>xit, <Shift-PrtSc> to Print";
const std::string ExitHint = "  <E>xit, <Shift-PrtSc> to Print";

TEST(ChoicesList, HeadingAndTheMatchingRecipes) {
  Scenario s;
  Fixture::Write(s.dir, ListFixture::Classes, ListFixture::SubClasses,
                 {Plain("Apple Pie", "1", "2"), Plain("Goulash", "2", "2"), Plain("Trifle", "1", "2"),
                  Plain("Crumble", "1", "1")});
  s.Type("ALL\n");  // not a class here: read as 0, refused
  s.Type("1\n2\n");
  s.Check([] {
    EXPECT_EQ(Scenario::Beeps(), 1);
    EXPECT_EQ(Scenario::Row(1), "Choices By Class - Desserts   & Sub-class - Slow");
    EXPECT_EQ(Screen::AttrAt(1, 19), Screen::NormalAttr);
    EXPECT_EQ(Screen::AttrAt(1, 20), Screen::HighlightAttr);  // the class name
    EXPECT_EQ(Screen::AttrAt(1, 30), Screen::NormalAttr);
    EXPECT_EQ(Screen::AttrAt(1, 45), Screen::HighlightAttr);  // the sub-class name
    EXPECT_EQ(Scenario::Row(2), std::string(78, '-'));
    EXPECT_EQ(Scenario::Row(3), " No.     Name");
    EXPECT_EQ(Scenario::Row(4), " 1       Apple Pie");
    EXPECT_EQ(Scenario::Row(5), " 3       Trifle");
    EXPECT_EQ(Scenario::Row(6), "");
    EXPECT_EQ(Scenario::Row(22), ExitHint);
    EXPECT_EQ(Scenario::CursorRow(), 23);
  });
  s.Type("m");  // only E or e ends the list: the hint again, with its line end
  s.Check([] {
    EXPECT_EQ(Scenario::Row(22), ExitHint);
    EXPECT_EQ(Scenario::CursorRow(), 23);
    EXPECT_EQ(Scenario::CursorColumn(), 1);
  });
  s.Type("e");
  EXPECT_EQ(ListFixture::Run(s, ChoicesList::ShowChoicesByClass), 0);
  EXPECT_EQ(Scenario::Beeps(), 2);
}

TEST(ChoicesList, ExactlySixteenMatchesAskMoreThenShowAnEmptyPage) {
  Scenario s;
  Fixture::Write(s.dir, ListFixture::Classes, ListFixture::SubClasses, Many(16));
  s.Type("1\n1\n");
  s.Check([] {
    EXPECT_EQ(Scenario::Row(4), " 1       Recipe 1");
    EXPECT_EQ(Scenario::Row(19), " 16      Recipe 16");
    EXPECT_EQ(Scenario::Row(20), "");
    EXPECT_EQ(Scenario::Row(22), MoreHint);
  });
  s.Type("M");
  s.Check([] {
    for (int row = 4; row <= 21; ++row) EXPECT_EQ(Scenario::Row(row), "") << row;
    EXPECT_EQ(Scenario::Row(3), " No.     Name");
    EXPECT_EQ(Scenario::Row(22), ExitHint);
  });
  s.Type("E");
  EXPECT_EQ(ListFixture::Run(s, ChoicesList::ShowChoicesByClass), 0);
}

TEST(ChoicesList, MoreGoesOnWithTheNextPageAndExitLeavesAtAFullPage) {
  {
    Scenario s;
    Fixture::Write(s.dir, ListFixture::Classes, ListFixture::SubClasses, Many(18));
    s.Type("1\n1\nm");
    s.Check([] {
      EXPECT_EQ(Scenario::Row(4), " 17      Recipe 17");
      EXPECT_EQ(Scenario::Row(5), " 18      Recipe 18");
      EXPECT_EQ(Scenario::Row(6), "");
      EXPECT_EQ(Scenario::Row(22), ExitHint);
    });
    s.Type("e");
    EXPECT_EQ(ListFixture::Run(s, ChoicesList::ShowChoicesByClass), 0);
  }
  {
    Scenario s;
    Fixture::Write(s.dir, ListFixture::Classes, ListFixture::SubClasses, Many(18));
    s.Type("1\n1\ne");  // no further key is asked for
    EXPECT_EQ(ListFixture::Run(s, ChoicesList::ShowChoicesByClass), 0);
  }
}

TEST(ChoicesList, EscapeAtTheClassQuestionReturns) {
  Scenario s;
  Fixture::Write(s.dir, {}, {}, {});
  s.Type("1\n\x1b");  // with no class on file only ESC gets out
  EXPECT_EQ(ListFixture::Run(s, ChoicesList::ShowChoicesByClass), 0);
  EXPECT_EQ(Scenario::Beeps(), 1);
}

}  // namespace
