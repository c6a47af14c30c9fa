#include <gtest/gtest.h>

#include "Classes.h"
#include "Fields.h"
#include "FileSizeLimit.h"
#include "Scenario.h"

namespace {

std::string ClassBytes(const std::vector<Fixture::ClassEntry>& entries) {
  std::string bytes;
  for (const auto& e : entries) bytes += Fields::FitText(e.number, 4) + Fields::FitText(e.name, 10);
  return bytes;
}

TEST(EnterClasses, TheFirstClassesAreSavedInOrder) {
  Scenario s;
  s.Type(" 6");
  s.Check([] {
    EXPECT_EQ(Scenario::Row(2), " You are Entering CLASS                The Number of Classes on file is  0");
    EXPECT_EQ(Scenario::Text(2, 40, 75), "The Number of Classes on file is  0 ");
    EXPECT_EQ(Scenario::Row(3), "  #         CLASS");
    EXPECT_EQ(Scenario::Row(4), "]   [       ]          [");
    EXPECT_EQ(Scenario::Row(18), "]   [       ]          [");
    EXPECT_EQ(Scenario::Row(19), "");
    EXPECT_EQ(Scenario::CursorRow(), 4);
    EXPECT_EQ(Scenario::CursorColumn(), 2);
  });
  s.Type("1\rDesserts\r2\rMain\r\r");
  s.Check([&s] {
    EXPECT_EQ(Scenario::Row(22), "          <M>ore, <E>xit -");
    EXPECT_EQ(s.dir.Read("CLASS.DAT"), ClassBytes({{"1", "Desserts"}, {"2", "Main"}}));
    EXPECT_EQ(s.dir.Read("RECIPE.CNT"), std::string("\0\0\0 2 \0\0\0\0\0\0", 12));
  });
  s.Type("q");  // a wrong key beeps
  s.Type("m");  // More: a fresh screen with the new count
  s.Check([] {
    EXPECT_EQ(Scenario::Beeps(), 1);
    EXPECT_EQ(Scenario::Text(2, 40, 75), "The Number of Classes on file is  2 ");
    EXPECT_EQ(Scenario::Row(22), "");
  });
  // A full number field and a full name field end without Enter.
  s.Type("123Abcdefghij\rE");
  s.Check([] { EXPECT_EQ(Scenario::Text(20, 10, 18), "You have "); });
  s.Type("x");
  ASSERT_EQ(s.Run(), 0);
  EXPECT_EQ(s.dir.Read("CLASS.DAT"), ClassBytes({{"1", "Desserts"}, {"2", "Main"}, {"123", "Abcdefghij"}}));
  EXPECT_EQ(s.dir.Read("RECIPE.CNT"), std::string("\0\0\0 3 \0\0\0\0\0\0", 12));
}

TEST(EnterClasses, ARowWhoseNumberReadsAsZeroStopsTheSaving) {
  Scenario s;
  s.Type(" 7");
  s.Check([] {
    EXPECT_EQ(Scenario::Row(2).substr(0, 27), " You are Entering SUB-CLASS");
    EXPECT_EQ(Scenario::Text(2, 40, 79), "The Number of Sub-Classes on file is  0 ");
    EXPECT_EQ(Scenario::Row(3), "  #         SUB-CLASS");
  });
  s.Type("5\rSoups\rx\rSalads\r6\rBread\r\r");
  s.Check([] {
    EXPECT_EQ(Scenario::Row(22), "              <M>ore, <E>xit -");
  });
  s.Type("ex");
  ASSERT_EQ(s.Run(), 0);
  EXPECT_EQ(s.dir.Read("SCLASS.DAT"), ClassBytes({{"5", "Soups"}}));
  EXPECT_EQ(s.dir.Read("CLASS.DAT"), "");
  EXPECT_EQ(s.dir.Read("RECIPE.CNT"), std::string("\0\0\0\0\0\0 1 \0\0\0", 12));
}

TEST(EnterClasses, WhenOneRowCannotBeWrittenNoneIsSaved) {
  Scenario s;
  Fixture::Write(s.dir, {{"1", "Desserts"}, {"2", "Main"}}, {}, {});
  const std::string counts = s.dir.Read("RECIPE.CNT");
  FileSizeLimit limit(3 * 14 + 7);  // room for the first new row, not the second
  s.Type(" 63\rSoups\r4\rBread\r\r");
  s.Check([] {
    EXPECT_NE(Scenario::MessageText().find("CLASS.DAT cannot be written"), std::string::npos)
        << Scenario::MessageText();
    EXPECT_NE(Scenario::MessageText().find("The new classes were not saved."), std::string::npos);
  });
  s.Type(" 6");
  s.Check([] { EXPECT_EQ(Scenario::Text(2, 40, 75), "The Number of Classes on file is  2 "); });
  s.Type("\rex");
  ASSERT_EQ(s.Run(), 0);
  EXPECT_EQ(s.dir.Read("CLASS.DAT"), ClassBytes({{"1", "Desserts"}, {"2", "Main"}}));
  EXPECT_EQ(s.dir.Read("RECIPE.CNT"), counts);
}

TEST(EnterClasses, EscapeLeavesWithoutSaving) {
  Scenario s;
  s.Type(" 61\rDesserts\r2\rMa\x1b");
  s.Check([] { EXPECT_EQ(Scenario::Text(20, 10, 18), "You have "); });
  s.Type("x");
  ASSERT_EQ(s.Run(), 0);
  EXPECT_EQ(s.dir.Read("CLASS.DAT"), "");
  EXPECT_EQ(s.dir.Read("RECIPE.CNT"), "");
}

TEST(EnterClasses, NeverMoreThanTheCountFieldCanHold) {
  Scenario s;
  std::vector<Fixture::ClassEntry> many;
  for (int i = 1; i <= 97; ++i) many.push_back({std::to_string(i), "C" + std::to_string(i)});
  Fixture::Write(s.dir, many, {}, {});
  s.Type(" 6");
  s.Check([] { EXPECT_EQ(Scenario::Row(20), "There is room for only 2 more classes."); });
  s.Type("98\rC98\r99\rC99\r");  // the entry ends after the two rows there is room for
  s.Check([] { EXPECT_EQ(Scenario::Row(22), "          <M>ore, <E>xit -"); });
  s.Type("m");
  s.Check([] {
    EXPECT_NE(Scenario::MessageText().find("There are 99 classes on file"), std::string::npos)
        << Scenario::MessageText();
  });
  s.Type(" x");
  ASSERT_EQ(s.Run(), 0);
  EXPECT_EQ(s.dir.Read("CLASS.DAT").size(), 99u * 14);
  EXPECT_EQ(s.dir.Read("RECIPE.CNT").substr(3, 3), " 99");
}

class AskClass : public ::testing::Test {
 protected:
  void SetUp() override {
    Fixture::Write(s.dir, {{"1", "Desserts"}, {"3", "Ox"}, {"4", "Main"}}, {{"1", "Baked"}, {"2", "Fried"}}, {});
  }
  int Ask(Classes::Variant variant) {
    return s.RunProcedure([&] {
      if (!Records::OpenRecipeFiles()) return -2;
      answered = Classes::AskClassAndSubClass(variant, selection);
      return 0;
    });
  }
  Scenario s;
  Classes::Selection selection;
  bool answered = false;
};

TEST_F(AskClass, AllSelectsEveryRecipeWithoutASubClass) {
  s.Check([] {
    EXPECT_EQ(Scenario::Text(10, 10, 34), "Enter Class (or ALL) - ? ");
    EXPECT_EQ(Scenario::Row(9), std::string(7, ' ') + "\xDA" + std::string(60, '\xC4') + "\xBF");
  });
  s.Type("ALL\r");
  ASSERT_EQ(Ask(Classes::Variant::Summary), 0);
  EXPECT_TRUE(answered);
  EXPECT_TRUE(selection.all);
  EXPECT_EQ(selection.classValue, Classes::AllClasses);
  EXPECT_TRUE(Classes::SelectsAll(selection));
}

TEST_F(AskClass, AClassAndSubClassOnFile) {
  s.Type("All\r");  // read as class 0: none
  s.Type("\r");     // empty
  s.Type("3\r");    // 'Ox': its third character is a blank
  s.Check([] {
    EXPECT_EQ(Scenario::Beeps(), 3);
    EXPECT_EQ(Scenario::Text(10, 10, 34), "Enter Class (or ALL) - ? ");
  });
  s.Type("4\r");
  s.Check([] {
    EXPECT_EQ(Scenario::Text(10, 40, 49), "Main      ");
    EXPECT_EQ(Scenario::Text(11, 10, 29), "Enter Sub-Class - ? ");
  });
  s.Type("\r7\r");  // empty, then not on file: asked again without a new box
  s.Check([] {
    EXPECT_EQ(Scenario::Beeps(), 5);
    EXPECT_EQ(Scenario::Text(10, 40, 43), "Main");
  });
  s.Type("2\r");
  ASSERT_EQ(Ask(Classes::Variant::Detail), 0);
  EXPECT_TRUE(answered);
  EXPECT_FALSE(selection.all);
  EXPECT_EQ(selection.classValue, 4);
  EXPECT_EQ(selection.subClassValue, 2);
  EXPECT_EQ(selection.className, "Main      ");
  EXPECT_EQ(selection.subClassName, "Fried     ");
  // The Detail question shows the sub-class name from column 42.
  EXPECT_EQ(Scenario::Text(11, 40, 51), "  Fried     ");
}

TEST_F(AskClass, ChoicesTakesAllAsANumberAndEscapeGivesUp) {
  s.Check([] { EXPECT_EQ(Scenario::Text(10, 10, 25), "Enter Class - ? "); });
  s.Type("ALL\r");
  s.Check([] { EXPECT_EQ(Scenario::Beeps(), 1); });
  s.Type("1\r1\r");
  ASSERT_EQ(Ask(Classes::Variant::Choices), 0);
  EXPECT_TRUE(answered);
  EXPECT_EQ(selection.className, "Desserts  ");
  EXPECT_EQ(selection.subClassName, "Baked     ");

  s.Type("1\r\x1b");
  ASSERT_EQ(Ask(Classes::Variant::Choices), 0);
  EXPECT_FALSE(answered);
}

TEST(AskClassWithoutSubClasses, EverySubClassAnswerBeeps) {
  Scenario s;
  Fixture::Write(s.dir, {{"1", "Desserts"}}, {}, {});
  s.Type("1\r1\r2\r\x1b");
  bool answered = true;
  ASSERT_EQ(s.RunProcedure([&] {
    Records::OpenRecipeFiles();
    Classes::Selection selection;
    answered = Classes::AskClassAndSubClass(Classes::Variant::Summary, selection);
    return 0;
  }),
            0);
  EXPECT_FALSE(answered);
  EXPECT_EQ(Scenario::Beeps(), 2);
}

}  // namespace
