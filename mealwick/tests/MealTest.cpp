#include <gtest/gtest.h>

#include "Fields.h"
#include "Meal.h"
#include "Scenario.h"

namespace {

using Fixture::Recipe;

const std::vector<Fixture::ClassEntry> classes = {{"1", "Desserts"}};
const std::vector<Fixture::ClassEntry> subClasses = {{"1", "Baked"}, {"2", "Fried"}};

const Recipe fritters = {"Apple Fritters", " 1", " 2", " 4", {"Mix.", "Fry."},
                         {"2", "1/2", "1 1/2", ".2", "pinch"},
                         {"cups", "tsp", "lb", "oz", ""},
                         {"flour", "salt", "apples", "butter", "cinnamon"}};
const Recipe single = {"Toast", " 1", " 1", " 1", {}, {".25", "400"}, {"lb", "g"}, {"butter", "bread"}};

std::string Instructions(const Recipe& r) {
  std::string out;
  std::vector<std::string> lines = r.instructions;
  lines.resize(5);
  for (const std::string& line : lines) out += Fields::FitText(line, 75) + "\r\n";
  return out;
}

TEST(PrintMeal, ScalesEveryQuantityToTheServingsWanted) {
  Scenario s;
  Fixture::Write(s.dir, classes, subClasses, {fritters});
  s.Type(" 4");
  s.Check([] {
    EXPECT_EQ(Scenario::Row(9), std::string(7, ' ') + "\xDA" + std::string(60, '\xC4') + "\xBF");
    EXPECT_EQ(Scenario::Text(10, 10, 43), "Enter the Recipe # (0 to end) - ? ");
  });
  s.Type("1\r");
  s.Check([] { EXPECT_EQ(Scenario::Text(11, 10, 46), "How many servings would you like - ? "); });
  s.Type("6\r");
  s.Check([&s] {
    EXPECT_EQ(Scenario::Row(14), "Make sure that the printer is on - Hit any Key when ready");
    EXPECT_EQ(s.Printed(), "");
  });
  s.Type(" ");
  s.Check([&s] {
    EXPECT_EQ(Scenario::Text(20, 10, 18), "You have ");
    EXPECT_EQ(s.Printed(),
              "\fNumber:  1  Name: " + Fields::FitText("Apple Fritters", 31) + "\r\n" +
                  "Class: Desserts    Sub-Class: Fried     \r\n"
                  "\nFor  6  Servings\r\n"
                  "\nQTY      MEAS      INGREDIENTS\r\n"
                  "\n\r\n"
                  "  3.00   cups      flour\r\n"
                  "  1.50   tsp       salt\r\n"
                  " 16.50   lb        apples\r\n"
                  "  0.30   oz        butter\r\n"
                  "  0.00             cinnamon\r\n"
                  "\n\r\n" +
                  Instructions(fritters));
  });
  s.Type("x");
  EXPECT_EQ(s.Run(), 0);
}

TEST(PrintMeal, ARecipeForOneServingIsMultipliedByTheServingsWanted) {
  Scenario s;
  Fixture::Write(s.dir, classes, subClasses, {fritters, single});
  s.Type(" 42\r3\r ");
  s.Type("x");
  ASSERT_EQ(s.Run(), 0);
  const std::string printed = s.Printed();
  EXPECT_NE(printed.find("\r\n  0.75   lb        butter\r\n"), std::string::npos) << printed;
  EXPECT_NE(printed.find("\r\n%1200.00 g         bread\r\n"), std::string::npos) << printed;
  EXPECT_NE(printed.find("\nFor  3  Servings\r\n"), std::string::npos);
}

TEST(PrintMeal, EmptyServingsPrintZerosAndWordsAreRefused) {
  Scenario s;
  Fixture::Write(s.dir, classes, subClasses, {fritters});
  s.Type(" 41\r");
  s.Type("2 people\r");
  s.Check([] {
    EXPECT_EQ(Scenario::Text(12, 1, 17), "?Redo from start\xC4");  // over the box frame
    EXPECT_EQ(Scenario::Row(13), "How many servings would you like - ?");
    EXPECT_EQ(Scenario::CursorRow(), 13);
    EXPECT_EQ(Scenario::CursorColumn(), 38);
  });
  s.Type("\r");  // empty: 0 servings
  s.Check([] { EXPECT_EQ(Scenario::Row(14), "Make sure that the printer is on - Hit any Key when ready"); });
  s.Type(" x");
  ASSERT_EQ(s.Run(), 0);
  const std::string printed = s.Printed();
  EXPECT_NE(printed.find("\nFor  0  Servings\r\n"), std::string::npos);
  EXPECT_NE(printed.find("\r\n  0.00   cups      flour\r\n"), std::string::npos);
  EXPECT_NE(printed.find("\r\n  0.00   lb        apples\r\n"), std::string::npos);
}

TEST(PrintMeal, NumbersAreCheckedAndEscapePrintsNothing) {
  Scenario s;
  Fixture::Write(s.dir, classes, subClasses, {fritters});
  s.dir.Write("RECIPE.CNT", Fixture::CountBytes(2, 1, 2));  // record 2 was never written
  s.Type(" 4");
  s.Type("3\r");
  s.Check([] { EXPECT_EQ(Scenario::Beeps(), 1); });
  s.Type("2\r");
  s.Check([] {
    EXPECT_EQ(Scenario::Beeps(), 2);
    EXPECT_EQ(Scenario::RowAtBeep(2, 11).substr(9, 26), "NO SUCH RECIPE - TRY AGAIN");
    EXPECT_EQ(Scenario::Text(10, 10, 43), "Enter the Recipe # (0 to end) - ? ");
  });
  s.Type("1\r2\r\x1b");
  s.Check([] { EXPECT_EQ(Scenario::Text(20, 10, 18), "You have "); });
  s.Type("40\rx");
  ASSERT_EQ(s.Run(), 0);
  EXPECT_FALSE(s.dir.Exists("printer.out"));
}

TEST(PrintMeal, APrinterThatCannotBeUsedIsReported) {
  Scenario s;
  Fixture::Write(s.dir, classes, subClasses, {fritters});
  setenv("MEALWICK_PRINTER", (s.dir.Path() + "/no/such/dir/printer.out").c_str(), 1);
  s.Type(" 41\r2\r ");
  s.Check([] {
    const std::string message = Scenario::MessageText();
    EXPECT_NE(message.find("printer.out cannot be opened: No such file or directory."), std::string::npos)
        << message;
    EXPECT_EQ(Scenario::Beeps(), 1);
  });
  s.Type(" ");
  s.Check([] { EXPECT_EQ(Scenario::Text(20, 10, 18), "You have "); });
  s.Type("x");
  EXPECT_EQ(s.Run(), 0);
}

TEST(MealFactor, StoredServingsOfZeroOrOneCountAsOne) {
  EXPECT_EQ(Meal::Factor(6, 4), 1.5f);
  EXPECT_EQ(Meal::Factor(6, 1), 6.0f);
  EXPECT_EQ(Meal::Factor(6, 0), 6.0f);
  EXPECT_EQ(Meal::Factor(3, 0.5f), 3.0f);
}

}  // namespace
