#include <gtest/gtest.h>

#include "ClassList.h"
#include "ListFixture.h"
#include "Scenario.h"

namespace {

std::vector<Fixture::ClassEntry> Numbered(int n) {
  std::vector<Fixture::ClassEntry> entries;
  for (int i = 1; i <= n; ++i) entries.push_back({std::to_string(i), "Class " + std::to_string(i)});
  return entries;
}

// A listed record as the screen shows it: the number field, blanks to
// column 15, the name field.
std::string Listed(const std::string& number, const std::string& name) {
  return number + std::string(14 - number.size(), ' ') + name;
}

TEST(ClassList, PrintedAsStoredWithCommaZones) {
  Scenario s;
  Fixture::Write(s.dir, {{"03", "Soups"}, {"12", "Main"}}, {{"1", "Quick"}}, {});
  s.Type("x");  // a wrong key beeps and the question is written again
  s.Check([] {
    EXPECT_EQ(Scenario::Beeps(), 1);
    EXPECT_EQ(Scenario::Text(10, 20, 46), "To (S)creen or (P)rinter - ");
    EXPECT_EQ(Scenario::CursorRow(), 10);
    EXPECT_EQ(Scenario::CursorColumn(), 47);
  });
  s.Type("p");
  s.Check([] { EXPECT_EQ(Scenario::Text(10, 20, 32), "Printing List"); });
  EXPECT_EQ(ListFixture::Run(s, ClassList::ListClasses), 0);
  EXPECT_EQ(s.Printed(),
            "\fList of Class/Sub Class\r\n"
            "***   Classes   ***\r\n"
            "03            Soups     \r\n"
            "12            Main      \r\n"
            " \r\n"
            "*** Sub-Classes *** \r\n"
            "1             Quick     \r\n");
}

TEST(ClassList, ADamagedCountListsNoFurtherThanRecord99) {
  // RECIPE.CNT claims 9E9 classes; the class file holds 101.
  Scenario s;
  Fixture::Write(s.dir, Numbered(101), {{"1", "Quick"}}, {});
  s.dir.Write("RECIPE.CNT", std::string(" 0 9E9 1 ") + std::string(3, '\0'));
  s.Type("p");
  EXPECT_EQ(ListFixture::Run(s, ClassList::ListClasses), 0);
  const std::vector<std::string> lines = ListFixture::PrintedLines(s);
  ASSERT_EQ(lines.size(), 2u + 99u + 3u);
  EXPECT_EQ(lines[2 + 98], Listed("99", "Class 99  "));
  EXPECT_EQ(lines[2 + 99], " ");
  EXPECT_EQ(lines[2 + 100], "*** Sub-Classes *** ");
}

TEST(ClassList, TwentyFiveClassesOnTheScreen) {
  Scenario s;
  Fixture::Write(s.dir, Numbered(25), {{"1", "Quick"}, {"2", "Slow"}}, {});
  s.Type("S");
  s.Check([] {
    EXPECT_EQ(Scenario::Row(1), "List of Class/Sub Class");
    EXPECT_EQ(Scenario::Row(2), "***   Classes   ***");
    EXPECT_EQ(Scenario::Row(3), Listed("1", "Class 1"));
    EXPECT_EQ(Scenario::Row(21), Listed("19", "Class 19"));
    EXPECT_EQ(Scenario::Row(22), "Hit Return to Continue");
    EXPECT_EQ(Scenario::CursorRow(), 22);
    EXPECT_EQ(Scenario::CursorColumn(), 23);
  });
  s.Type("\n");
  s.Check([] {
    EXPECT_EQ(Scenario::Row(1), Listed("20", "Class 20"));
    EXPECT_EQ(Scenario::Row(6), Listed("25", "Class 25"));
    EXPECT_EQ(Scenario::Row(7), "");
    EXPECT_EQ(Scenario::Row(8), "*** Sub-Classes ***");
    EXPECT_EQ(Scenario::Row(9), Listed("1", "Quick"));
    EXPECT_EQ(Scenario::Row(10), Listed("2", "Slow"));
    EXPECT_EQ(Scenario::Row(22), "Hit Return to Continue");
    EXPECT_EQ(Scenario::CursorColumn(), 24);  // this pause has a trailing blank
  });
  s.Type("\n");
  EXPECT_EQ(ListFixture::Run(s, ClassList::ListClasses), 0);
  EXPECT_EQ(s.Printed(), "");
}

TEST(ClassList, ThePauseNeverHidesAListedLine) {
  // 20 lines before the sub-class heading: the heading reaches row 22 and
  // the first sub-class row 23; the pause goes below them.
  Scenario s;
  Fixture::Write(s.dir, Numbered(18), {{"1", "Quick"}}, {});
  s.Type("s");
  s.Check([] {
    EXPECT_EQ(Scenario::Row(20), Listed("18", "Class 18"));
    EXPECT_EQ(Scenario::Row(21), "");
    EXPECT_EQ(Scenario::Row(22), "*** Sub-Classes ***");
    EXPECT_EQ(Scenario::Row(23), Listed("1", "Quick"));
    EXPECT_EQ(Scenario::Row(24), "Hit Return to Continue");
  });
  s.Type("\n");
  s.Check([] {
    EXPECT_EQ(Scenario::Row(1), "");
    EXPECT_EQ(Scenario::Row(22), "Hit Return to Continue");
  });
  s.Type("\x1b");  // ESC at a pause leaves the list
  EXPECT_EQ(ListFixture::Run(s, ClassList::ListClasses), 0);
}

}  // namespace
