#include <gtest/gtest.h>

#include "Fields.h"
#include "Scenario.h"
#include "Screen.h"

namespace {

using Fixture::Recipe;

const std::vector<Fixture::ClassEntry> classes = {{"1", "Desserts"}, {"03", "Soups"}};
const std::vector<Fixture::ClassEntry> subClasses = {{"1", "Baked"}, {"2", "Fried"}};

Recipe Numbered(int n) {
  return Recipe{"Recipe " + std::to_string(n), " 1", " 2", " 4", {"Step one."}, {"1"}, {"cup"}, {"water"}};
}

std::vector<Recipe> Five() {
  std::vector<Recipe> r;
  for (int n = 1; n <= 5; ++n) r.push_back(Numbered(n));
  return r;
}

TEST(DisplayRecipe, ShowsTheRecipeInTheForm) {
  Scenario s;
  std::vector<Recipe> recipes = Five();
  recipes[1] = Recipe{"Onion Soup", " 3", " 1", " 6", {"Slice.", "", "Simmer."},
                      {"4", "2", "1"}, {"", "tbsp", "qt"}, {"onions", "butter", "stock"}};
  Fixture::Write(s.dir, classes, subClasses, recipes);
  s.Type(" 2");
  s.Check([] {
    EXPECT_EQ(Scenario::Row(9), std::string(17, ' ') + "\xDA" + std::string(50, '\xC4') + "\xBF");
    EXPECT_EQ(Scenario::Text(10, 20, 53), "Enter the Recipe # (0 to end) - ? ");
  });
  s.Type("2\r");
  s.Check([] {
    EXPECT_EQ(Scenario::Text(2, 9, 39), Fields::FitText("Onion Soup", 31));
    EXPECT_EQ(Scenario::Text(2, 72, 76), "]2  [");
    EXPECT_EQ(Scenario::Text(3, 9, 11), " 3 ");
    EXPECT_EQ(Scenario::Text(3, 15, 24), "Soups     ");  // class '03' matches 3
    EXPECT_EQ(Scenario::Text(3, 39, 41), " 1 ");
    EXPECT_EQ(Scenario::Text(3, 45, 54), "Baked     ");
    EXPECT_EQ(Scenario::Text(3, 73, 75), " 6 ");
    EXPECT_EQ(Scenario::Row(6), "]4     [ ]      [ ]onions            [  ]      [ ]      [ ]                  [");
    EXPECT_EQ(Scenario::Text(7, 2, 2), "2");
    EXPECT_EQ(Scenario::Text(7, 11, 14), "tbsp");
    EXPECT_EQ(Scenario::Text(8, 20, 24), "stock");
    EXPECT_EQ(Scenario::Text(17, 2, 7), "Slice.");
    EXPECT_EQ(Scenario::Text(19, 2, 8), "Simmer.");
    EXPECT_EQ(Screen::AttrAt(2, 9), Screen::HighlightAttr);
    EXPECT_EQ(Screen::AttrAt(2, 8), Screen::NormalAttr);
    EXPECT_EQ(Scenario::Row(23), " <E>xit, <N>ext, <Shift-PrtSc> to Print Screen -");
    EXPECT_EQ(Scenario::CursorRow(), 23);
    EXPECT_EQ(Scenario::CursorColumn(), 49);
  });
  s.Type("q");  // wrong key: beep, the hint again
  s.Type("e");
  s.Check([] {
    EXPECT_EQ(Scenario::Beeps(), 1);
    EXPECT_EQ(Scenario::Text(20, 10, 18), "You have ");
  });
  s.Type("x");
  EXPECT_EQ(s.Run(), 0);
}

TEST(DisplayRecipe, NumbersOutsideTheFileAreAskedAgain) {
  Scenario s;
  Fixture::Write(s.dir, classes, subClasses, Five());
  s.Type(" 2");
  s.Type("6\r");  // above the count
  s.Check([] {
    EXPECT_EQ(Scenario::Beeps(), 1);
    EXPECT_EQ(Scenario::Text(10, 20, 53), "Enter the Recipe # (0 to end) - ? ");
  });
  s.Type("-1\r");
  s.Type("2.5\r");  // rounds to recipe 3
  s.Check([] {
    EXPECT_EQ(Scenario::Beeps(), 2);
    EXPECT_EQ(Scenario::Text(2, 9, 16), "Recipe 3");
    EXPECT_EQ(Scenario::Text(2, 73, 73), "3");
  });
  s.Type("n");
  s.Check([] { EXPECT_EQ(Scenario::Text(2, 9, 16), "Recipe 4"); });
  s.Type("N");
  s.Check([] { EXPECT_EQ(Scenario::Text(2, 9, 16), "Recipe 5"); });
  s.Type("n");  // past the last recipe: beep and the number prompt
  s.Check([] {
    EXPECT_EQ(Scenario::Beeps(), 3);
    EXPECT_EQ(Scenario::Text(10, 20, 53), "Enter the Recipe # (0 to end) - ? ");
  });
  s.Type("0\r");
  s.Check([] { EXPECT_EQ(Scenario::Text(20, 10, 18), "You have "); });
  s.Type("2\r");  // an empty answer returns to the menu as well
  s.Check([] { EXPECT_EQ(Scenario::Text(20, 10, 18), "You have "); });
  s.Type("2\x1b");  // and ESC
  s.Check([] { EXPECT_EQ(Scenario::Text(20, 10, 18), "You have "); });
  s.Type("x");
  EXPECT_EQ(s.Run(), 0);
}

TEST(DisplayRecipe, ARecordNeverWrittenIsNoSuchRecipe) {
  Scenario s;
  Fixture::Write(s.dir, classes, subClasses, {Numbered(1), Numbered(2)});
  s.dir.Write("RECIPE.CNT", Fixture::CountBytes(3, 2, 2));
  s.Type(" 23\r");
  s.Check([] {
    EXPECT_EQ(Scenario::Beeps(), 1);
    // Seen while the beep sounds; the new box clears it.
    EXPECT_EQ(Scenario::RowAtBeep(1, 10).substr(19, 26), "NO SUCH RECIPE - TRY AGAIN");
    EXPECT_EQ(Scenario::Text(10, 20, 53), "Enter the Recipe # (0 to end) - ? ");
  });
  s.Type("0\rx");
  EXPECT_EQ(s.Run(), 0);
}

TEST(DisplayRecipe, AnEmptyQuantityEndsTheLinesShown) {
  Scenario s;
  Recipe r{"Gaps", "1", "9", "2", {}, {"1", "2", "3", "", "5"}, {"a", "b", "c", "d", "e"},
           {"i1", "i2", "i3", "i4", "i5"}};
  Fixture::Write(s.dir, classes, subClasses, {r});
  s.Type(" 21\r");
  s.Check([] {
    EXPECT_EQ(Scenario::Text(8, 20, 21), "i3");
    EXPECT_EQ(Scenario::Row(9), "]      [ ]      [ ]                  [  ]      [ ]      [ ]                  [");
    EXPECT_EQ(Scenario::Text(10, 2, 2), " ");
    EXPECT_EQ(Scenario::Text(3, 45, 54), std::string(10, ' '));  // no sub-class 9: blanks
    EXPECT_EQ(Scenario::Text(3, 73, 75), "2  ");                  // servings as stored
  });
  s.Type("ex");
  EXPECT_EQ(s.Run(), 0);
}

// The old program wrote a new recipe's ingredient record after its count, so
// a crash between them left a counted recipe whose ingredient record was
// never written (zero bytes, or cut short). Its lists end where the bytes
// end: the form stays whole on the screen, and the meal printout and the
// detail list print no lines of zero bytes.
TEST(DisplayRecipe, AnIngredientRecordNeverWrittenHasNoLines) {
  Scenario s;
  Recipe r = Numbered(1);
  r.instructions = {"Stir.", "Serve."};
  Fixture::Write(s.dir, classes, subClasses, {r});
  s.dir.Write("RECIP1.DAT", Fixture::IngredientBytes(r).substr(0, 3));  // "1~~", then nothing
  s.Type(" 21\r");
  s.Check([] {
    EXPECT_EQ(Scenario::Row(6), "]1     [ ]      [ ]                  [  ]      [ ]      [ ]                  [");
    EXPECT_EQ(Scenario::Row(7), "]      [ ]      [ ]                  [  ]      [ ]      [ ]                  [");
    EXPECT_EQ(Scenario::Row(16), " - - - - - - - - - - - - - - < Instructions > - - - - - - - - - - - - - - -");
    EXPECT_EQ(Scenario::Row(17), "]Stir." + std::string(70, ' ') + "[");
    EXPECT_EQ(Scenario::Row(18), "]Serve." + std::string(69, ' ') + "[");
  });
  s.Type("e 41\r2\r ");
  s.Check([&s] {
    const std::string printed = s.Printed();
    EXPECT_EQ(printed.find('\0'), std::string::npos);
    EXPECT_NE(printed.find("\n\r\n  0.50             \r\n\n\r\nStir."), std::string::npos) << printed;
  });
  s.Type("9all\rP");
  s.Check([&s] {
    const std::string printed = s.Printed();
    EXPECT_EQ(printed.find('\0'), std::string::npos);
    EXPECT_NE(printed.find("INGREDIENTS\r\n1                  \r\n" + std::string(19, ' ') + "\r\nStir."),
              std::string::npos)
        << printed;
  });
  s.Type("x");
  EXPECT_EQ(s.Run(), 0);
}

}  // namespace
