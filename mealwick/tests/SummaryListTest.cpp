#include <gtest/gtest.h>

#include <cstdlib>

#include "ListFixture.h"
#include "Scenario.h"
#include "Screen.h"
#include "SummaryList.h"

namespace {

using ListFixture::Many;
using ListFixture::Plain;

const std::string Title = " Summary List of Recipes                          Mealwick by Dorrimaxen";
const std::string PrintedTitle = "\f" + Title + "\n";
const std::string PrintedHeading = " No.     Name\n";

std::string Name(const std::string& name) { return name + std::string(31 - name.size(), ' '); }

TEST(SummaryList, AllOnTheScreen) {
  Scenario s;
  Fixture::Write(s.dir, ListFixture::Classes, ListFixture::SubClasses,
                 {Plain("Apple Pie", "1", "1"), Plain("Goulash", "2", "2"), Plain("Leek Soup", "3", "1")});
  s.Type("ALL\n");
  s.Check([] {
    EXPECT_EQ(Scenario::Text(10, 20, 45), "To (S)creen or (P)rinter -");
    EXPECT_EQ(Scenario::CursorRow(), 11);
    EXPECT_EQ(Scenario::CursorColumn(), 1);
  });
  s.Type("xs");  // a wrong key beeps; s selects the screen
  s.Check([] {
    EXPECT_EQ(Scenario::Beeps(), 1);
    EXPECT_EQ(Scenario::Row(1), Title);
    EXPECT_EQ(Scenario::Row(2), "");
    EXPECT_EQ(Scenario::Row(3), " No.     Name");
    EXPECT_EQ(Scenario::Row(4), "");
    EXPECT_EQ(Scenario::Row(5), " 1     Apple Pie");
    EXPECT_EQ(Scenario::Row(6), " 2     Goulash");
    EXPECT_EQ(Scenario::Row(7), " 3     Leek Soup");
    EXPECT_EQ(Scenario::Row(8), "");
    EXPECT_EQ(Scenario::Row(23), "Hit <CR> to Continue -");
    EXPECT_EQ(Scenario::CursorRow(), 23);
    EXPECT_EQ(Scenario::CursorColumn(), 23);
  });
  s.Type("\n");
  EXPECT_EQ(ListFixture::Run(s, SummaryList::ListSummary), 0);
  EXPECT_EQ(s.Printed(), "");
}

TEST(SummaryList, OneClassOnTheScreenHasFiveBlanksBeforeTheName) {
  Scenario s;
  Fixture::Write(s.dir, ListFixture::Classes, ListFixture::SubClasses,
                 {Plain("Apple Pie", "1", "1"), Plain("Goulash", "2", "2"), Plain("Trifle", " 01", "1"),
                  Plain("Crumble", "1", "2")});
  s.Type("1\n1\nS");
  s.Check([] {
    EXPECT_EQ(Scenario::Row(5), " 1      Apple Pie");
    EXPECT_EQ(Scenario::Row(6), " 3      Trifle");
    EXPECT_EQ(Scenario::Row(7), "");
    EXPECT_EQ(Scenario::Row(23), "Hit <CR> to Continue -");
  });
  s.Type("\n");
  EXPECT_EQ(ListFixture::Run(s, SummaryList::ListSummary), 0);
}

TEST(SummaryList, ScreenPagesHold21AndNoRecipeIsHiddenByThePause) {
  Scenario s;
  Fixture::Write(s.dir, ListFixture::Classes, ListFixture::SubClasses, Many(25));
  s.Type("1\n1\ns");
  s.Check([] {
    // 21 recipes have scrolled the title off; the pause comes below the
    // 21st recipe.
    EXPECT_EQ(Scenario::Row(1), " No.     Name");
    EXPECT_EQ(Scenario::Row(3), " 1      Recipe 1");
    EXPECT_EQ(Scenario::Row(23), " 21      Recipe 21");
    EXPECT_EQ(Scenario::Row(24), "Hit <CR> to Continue -");
  });
  s.Type("\n");
  s.Check([] {
    EXPECT_EQ(Scenario::Row(1), Title);
    EXPECT_EQ(Scenario::Row(5), " 22      Recipe 22");
    EXPECT_EQ(Scenario::Row(8), " 25      Recipe 25");
    EXPECT_EQ(Scenario::Row(9), "");
    EXPECT_EQ(Scenario::Row(23), "Hit <CR> to Continue -");
  });
  s.Type("\n");
  EXPECT_EQ(ListFixture::Run(s, SummaryList::ListSummary), 0);
}

// A list that fills its last page exactly ends there: no sheet holding only
// the heading follows, also when recipes of other classes come after.
TEST(SummaryList, PrintedPagesHold51) {
  struct Case {
    int recipes;
    std::vector<int> pages;  // recipes on each page
  };
  for (const Case& c : {Case{60, {51, 9}}, Case{51, {51}}, Case{52, {51, 1}}, Case{3, {3}}}) {
    Scenario s;
    std::vector<Fixture::Recipe> recipes = Many(c.recipes);
    recipes.push_back(Plain("Other", "2", "1"));  // not listed
    Fixture::Write(s.dir, ListFixture::Classes, ListFixture::SubClasses, recipes);
    s.Type("1\n1\np");
    s.Check([] {
      EXPECT_EQ(Scenario::Text(10, 20, 32), "Printing List");
      EXPECT_EQ(Scenario::Row(9).substr(17), "\xDA" + std::string(50, '\xC4') + "\xBF");
    });
    EXPECT_EQ(ListFixture::Run(s, SummaryList::ListSummary), 0) << c.recipes;

    std::string expected;
    int r = 0;
    for (int onPage : c.pages) {
      expected += PrintedTitle + "\r\n" + PrintedHeading + "\r\n";
      for (int i = 0; i < onPage; ++i) {
        ++r;
        const std::string number = " " + std::to_string(r) + " ";
        expected += number + "     " + Name("Recipe " + std::to_string(r)) + "\r\n";
      }
    }
    EXPECT_EQ(s.Printed(), expected) << c.recipes;
  }
}

TEST(SummaryList, AllOnThePrinterHasFourBlanksBeforeTheName) {
  Scenario s;
  Fixture::Write(s.dir, ListFixture::Classes, ListFixture::SubClasses,
                 {Plain("Apple Pie", "1", "1"), Plain("Goulash", "2", "2")});
  s.Type("all\nP");
  EXPECT_EQ(ListFixture::Run(s, SummaryList::ListSummary), 0);
  EXPECT_EQ(s.Printed(), PrintedTitle + "\r\n" + PrintedHeading + "\r\n" + " 1     " + Name("Apple Pie") +
                             "\r\n" + " 2     " + Name("Goulash") + "\r\n");
}

TEST(SummaryList, ADamagedCountListsNoFurtherThanRecord99) {
  // RECIPE.CNT claims 1E3 recipes (9E9 would be billions): the list ends
  // after record 99, the last one a count can stand for.
  Scenario s;
  Fixture::Write(s.dir, ListFixture::Classes, ListFixture::SubClasses, Many(2));
  s.dir.Write("RECIPE.CNT", "1E3" + Fixture::CountBytes(2, 3, 2).substr(3));
  s.Type("ALL\np");
  EXPECT_EQ(ListFixture::Run(s, SummaryList::ListSummary), 0);
  const std::string printed = s.Printed();
  EXPECT_NE(printed.find("\r\n 99     "), std::string::npos);
  EXPECT_EQ(printed.find("\r\n 100     "), std::string::npos);
  EXPECT_LT(printed.size(), 10000u);
}

TEST(SummaryList, EscapeAtTheQuestionsLeavesWithoutPrinting) {
  for (const char* keys : {"\x1b", "1\n\x1b", "ALL\n\x1b"}) {
    Scenario s;
    Fixture::Write(s.dir, ListFixture::Classes, ListFixture::SubClasses, Many(2));
    s.Type(keys);
    EXPECT_EQ(ListFixture::Run(s, SummaryList::ListSummary), 0) << keys;
    EXPECT_EQ(s.Printed(), "") << keys;
  }
}

TEST(SummaryList, FromTheMainMenuAPrinterOffLineIsReported) {
  Scenario s;
  Fixture::Write(s.dir, ListFixture::Classes, ListFixture::SubClasses, Many(3));
  setenv("MEALWICK_PRINTER", (s.dir.Path() + "/no such dir/printer.out").c_str(), 1);
  s.Type(" 8ALL\np");
  s.Check([] {
    const std::string box = Scenario::Row(10) + Scenario::Row(11) + Scenario::Row(12);
    EXPECT_NE(box.find("The printer is off-line."), std::string::npos) << box;
    EXPECT_NE(box.find("No such file or directory"), std::string::npos) << box;
  });
  s.Type(" ");
  s.Check([] { EXPECT_EQ(Scenario::Text(20, 10, 22), "You have  3  "); });
  s.Type("x");
  EXPECT_EQ(s.Run(), 0);
}

}  // namespace
