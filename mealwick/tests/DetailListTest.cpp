#include <gtest/gtest.h>

#include <sys/stat.h>

#include "Classes.h"
#include "DetailList.h"
#include "ListFixture.h"
#include "Records.h"
#include "Scenario.h"
#include "SortFile.h"

namespace {

using ListFixture::Plain;

std::string Blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

const std::string PrintedTitle = "\f Detail List of Recipes                          Mealwick by Dorrimaxen\n\r\n";

// Recipes 1 (class 3, sub-class 1), 2 (1, 2), 3 (3, 1) and 4 (2, 1).
std::vector<Fixture::Recipe> WorkedExample() {
  return {Plain("Leek Soup", "3", "1"), Plain("Trifle", "1", "2"), Plain("Onion Soup", "3", "1"),
          Plain("Goulash", "2", "1")};
}

const std::string WorkedExampleFile = " 1 " + Blanks(11) + " 2 " + Blanks(11) + " 2 \r\n" +  //
                                      " 2 " + Blanks(11) + " 1 " + Blanks(11) + " 4 \r\n" +  //
                                      " 3 " + Blanks(11) + " 1 " + Blanks(11) + " 1 \r\n" +  //
                                      " 3 " + Blanks(11) + " 1 " + Blanks(11) + " 3 \r\n";

TEST(DetailList, InsertionSortByClassIsStable) {
  std::vector<SortFile::SortEntry> entries = {{3, 1, 1}, {1, 2, 2}, {3, 1, 3}, {2, 1, 4}, {1, 1, 5}, {0, 9, 6}};
  DetailList::SortByClass(entries);
  std::vector<float> order;
  for (const auto& e : entries) order.push_back(e.recipe);
  EXPECT_EQ(order, (std::vector<float>{6, 2, 5, 4, 1, 3}));
}

TEST(DetailList, SortSelectionWritesTheSortedFile) {
  Scenario s;
  Fixture::Write(s.dir, ListFixture::Classes, ListFixture::SubClasses, WorkedExample());
  ASSERT_TRUE(Records::OpenRecipeFiles());
  std::string error;
  Classes::Selection all;
  all.classValue = Classes::AllClasses;
  ASSERT_TRUE(DetailList::SortSelection(all, error)) << error;
  EXPECT_EQ(s.dir.Read("RECIPE.SRT"), WorkedExampleFile);
  EXPECT_EQ(Scenario::Text(10, 20, 45), "Stand By - Sorting Recipes");

  Classes::Selection soups;
  soups.classValue = 3;
  soups.subClassValue = 1;
  ASSERT_TRUE(DetailList::SortSelection(soups, error)) << error;  // the old file is replaced
  EXPECT_EQ(s.dir.Read("RECIPE.SRT"),
            " 3 " + Blanks(11) + " 1 " + Blanks(11) + " 1 \r\n" + " 3 " + Blanks(11) + " 1 " + Blanks(11) + " 3 \r\n");

  Classes::Selection none;
  none.classValue = 2;
  none.subClassValue = 2;
  ASSERT_TRUE(DetailList::SortSelection(none, error)) << error;
  EXPECT_TRUE(s.dir.Exists("RECIPE.SRT"));
  EXPECT_EQ(s.dir.Read("RECIPE.SRT"), "");
  Records::CloseRecipeFiles();
}

TEST(DetailList, OnTheScreenInClassOrderThenTheFileIsGone) {
  Scenario s;
  Fixture::Write(s.dir, ListFixture::Classes, ListFixture::SubClasses, WorkedExample());
  s.Type("ALL\n");
  s.Check([] { EXPECT_EQ(Scenario::Text(10, 20, 45), "To (S)creen or (P)rinter -"); });
  s.Type("x");  // any key but P is the screen
  for (const char* number : {"2", "4", "1", "3"}) {
    s.Check([&s, number] {
      EXPECT_EQ(s.dir.Read("RECIPE.SRT"), WorkedExampleFile);
      EXPECT_EQ(Scenario::Text(2, 73, 73), number);
      EXPECT_EQ(Scenario::Text(2, 1, 7), " Name: ");
      EXPECT_EQ(Scenario::Row(23), "Hit <CR> to Continue -");
    });
    s.Type("\n");
  }
  s.Check([] {});
  EXPECT_EQ(ListFixture::Run(s, DetailList::ListDetail), 0);
  EXPECT_FALSE(s.dir.Exists("RECIPE.SRT"));
  EXPECT_EQ(s.Printed(), "");
}

TEST(DetailList, EscapeAtThePauseEndsTheListAndDeletesTheFile) {
  Scenario s;
  Fixture::Write(s.dir, ListFixture::Classes, ListFixture::SubClasses, WorkedExample());
  s.Type("3\n1\ns");
  s.Check([] {
    EXPECT_EQ(Scenario::Text(2, 9, 17), "Leek Soup");
    EXPECT_EQ(Scenario::Text(3, 15, 19), "Soups");
  });
  s.Type("\x1b");
  EXPECT_EQ(ListFixture::Run(s, DetailList::ListDetail), 0);
  EXPECT_FALSE(s.dir.Exists("RECIPE.SRT"));
}

TEST(DetailList, EachRecipeOnItsOwnPrintedPage) {
  Scenario s;
  Fixture::Recipe pie{"Apple Pie", "1", "2", "6",
                      {"Mix it all.", "", "Bake 40 minutes."},
                      {"2", "1/2", "1 1/2"},
                      {"cups", "tsp", "lb"},
                      {"flour", "salt", "apples"}};
  std::vector<Fixture::Recipe> recipes = WorkedExample();
  recipes.push_back(pie);
  Fixture::Write(s.dir, ListFixture::Classes, ListFixture::SubClasses, recipes);
  s.Type("1\n2\nP");
  s.Check([] {});
  EXPECT_EQ(ListFixture::Run(s, DetailList::ListDetail), 0);
  EXPECT_EQ(Scenario::Text(10, 20, 32), "Printing List");
  EXPECT_FALSE(s.dir.Exists("RECIPE.SRT"));

  auto page = [](const std::string& number, const std::string& name, const std::string& ingredients,
                 const std::vector<std::string>& instructions) {
    std::string text = PrintedTitle + "Number: " + number + " Name: " + name + Blanks(31 - static_cast<int>(name.size())) +
                       "\r\n" + "Class: Desserts    Sub-Class: Slow      \r\n" + "QTY      MEAS      INGREDIENTS\r\n" +
                       ingredients;
    for (int j = 0; j < 5; ++j) {
      const std::string line = j < static_cast<int>(instructions.size()) ? instructions[j] : "";
      text += line + Blanks(75 - static_cast<int>(line.size())) + "\r\n";
    }
    return text;
  };
  const std::string blankLine = Blanks(19) + "\r\n";
  EXPECT_EQ(s.Printed(),
            page(" 2 ", "Trifle", blankLine, {}) +
                page(" 5 ", "Apple Pie",
                     "2" + Blanks(8) + "cups" + Blanks(6) + "flour\r\n" +  //
                         "1/2" + Blanks(6) + "tsp" + Blanks(7) + "salt\r\n" +
                         "1 1/2" + Blanks(4) + "lb" + Blanks(8) + "apples\r\n" + blankLine,
                     pie.instructions));
}

TEST(DetailList, NoMatchingRecipePrintsNothing) {
  Scenario s;
  Fixture::Write(s.dir, ListFixture::Classes, ListFixture::SubClasses, WorkedExample());
  s.Type("2\n2\np");
  s.Check([] {});
  EXPECT_EQ(ListFixture::Run(s, DetailList::ListDetail), 0);
  EXPECT_EQ(Scenario::Text(10, 20, 32), "Printing List");
  EXPECT_EQ(s.Printed(), "");
  EXPECT_FALSE(s.dir.Exists("RECIPE.SRT"));
}

TEST(DetailList, ASortFileThatCannotBeWrittenIsReported) {
  Scenario s;
  Fixture::Write(s.dir, ListFixture::Classes, ListFixture::SubClasses, WorkedExample());
  ASSERT_EQ(mkdir((s.dir.Path() + "/RECIPE.SRT").c_str(), 0755), 0);  // in the way of the file
  s.Type("ALL\np");
  s.Check([] {
    EXPECT_NE((Scenario::Row(10) + Scenario::Row(11)).find("The file RECIPE.SRT cannot be created"), std::string::npos)
        << Scenario::Row(10);
    EXPECT_EQ(Scenario::Beeps(), 1);
  });
  s.Type(" ");
  EXPECT_EQ(ListFixture::Run(s, DetailList::ListDetail), 0);
  EXPECT_EQ(s.Printed(), "");
}

}  // namespace
