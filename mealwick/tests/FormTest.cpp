#include <gtest/gtest.h>

#include <cerrno>

#include "Fields.h"
#include "FileSizeLimit.h"
#include "Scenario.h"
#include "Screen.h"
#include "platform/FileFaults.h"

namespace {

using Fixture::Recipe;

const std::vector<Fixture::ClassEntry> classes = {{"1", "Desserts"}, {"2", "Main"}, {"4", "9 Lives"}};
const std::vector<Fixture::ClassEntry> subClasses = {{"1", "Baked"}, {"2", "Fried"}};

const Recipe applePie = {"Apple Pie", " 1", " 1", " 4", {"Mix.", "Bake."},
                         {"2", "1/2", "6"}, {"cups", "tsp", ""}, {"flour", "salt", "apples"}};

std::string Enters(int n) { return std::string(static_cast<std::size_t>(n), '\r'); }

TEST(NewRecipe, AFormIsSavedAsRecordCountAndIngredients) {
  Scenario s;
  Fixture::Write(s.dir, classes, subClasses, {});
  s.Type(" 1");
  s.Check([] {
    EXPECT_EQ(Scenario::Row(2), " Name: ]                               [                        Number ]   [");
    EXPECT_EQ(Scenario::Row(6), "]      [ ]      [ ]                  [  ]      [ ]      [ ]                  [");
    EXPECT_EQ(Scenario::Row(17), "]" + std::string(75, ' ') + "[");
    EXPECT_EQ(Scenario::CursorRow(), 2);
    EXPECT_EQ(Scenario::CursorColumn(), 9);
  });
  s.Type("Apple Pie\r");
  s.Check([] {
    EXPECT_EQ(Scenario::Text(2, 73, 75), " 1 ");
    EXPECT_EQ(Screen::AttrAt(2, 9), Screen::HighlightAttr);
  });
  s.Type("1\r");
  s.Check([] { EXPECT_EQ(Scenario::Text(3, 15, 24), "Desserts  "); });
  s.Type("1\r4\r");
  s.Type("2\rcups\rflour\r1/2\rtsp\rsalt\r6\r\rapples\r\r");
  s.Type("Mix.\rBake.\r\r");
  s.Check([] {
    // The next recipe's empty form.
    EXPECT_EQ(Scenario::Row(2), " Name: ]                               [                        Number ]   [");
    EXPECT_EQ(Scenario::Row(22), "");
  });
  s.Type("\r");
  s.Check([] { EXPECT_EQ(Scenario::Text(20, 10, 22), "You have  1  "); });
  s.Type("x");
  ASSERT_EQ(s.Run(), 0);

  const std::string recipe = s.dir.Read("RECIPE.DAT");
  ASSERT_EQ(recipe.size(), 417u);
  EXPECT_EQ(recipe.substr(0, 31), Fields::FitText("Apple Pie", 31));
  EXPECT_EQ(recipe.substr(31, 4), " 1  ");
  EXPECT_EQ(recipe.substr(35, 4), " 1  ");
  EXPECT_EQ(recipe.substr(39, 3), " 4 ");
  EXPECT_EQ(recipe.substr(42, 75), Fields::FitText("Mix.", 75));
  EXPECT_EQ(recipe.substr(117, 75), Fields::FitText("Bake.", 75));
  EXPECT_EQ(recipe.substr(192), std::string(225, ' '));

  const std::string lines = s.dir.Read("RECIP1.DAT");
  ASSERT_EQ(lines.size(), 600u);
  EXPECT_EQ(lines.substr(0, 120), Fields::FitText("2~1/2~6~" + std::string(17, '~'), 120));
  EXPECT_EQ(lines.substr(120, 120), Fields::FitText("cups~tsp~~" + std::string(17, '~'), 120));
  EXPECT_EQ(lines.substr(240, 180), Fields::FitText("flour~salt~apples~" + std::string(7, '~'), 180));
  EXPECT_EQ(lines.substr(420, 180), Fields::FitText(std::string(10, '~'), 180));

  EXPECT_EQ(s.dir.Read("RECIPE.CNT"), Fixture::CountBytes(1, 3, 2));
}

TEST(NewRecipe, WhenItsIngredientsCannotBeWrittenNothingIsSaved) {
  Scenario s;
  Fixture::Write(s.dir, classes, subClasses, {applePie});
  const std::string recipes = s.dir.Read("RECIPE.DAT");
  const std::string counts = s.dir.Read("RECIPE.CNT");
  // RECIPE.DAT may grow to two records, RECIP1.DAT not.
  FileSizeLimit limit(1000);
  s.Type(" 1Plum Pie\r1\r1\r8\r12\r\rplums\r\rStone them.\r\r");
  s.Check([] {
    EXPECT_NE(Scenario::MessageText().find("RECIP1.DAT cannot be written"), std::string::npos)
        << Scenario::MessageText();
    EXPECT_NE(Scenario::MessageText().find("The recipe was not saved."), std::string::npos);
  });
  s.Type(" ");
  s.Check([] { EXPECT_EQ(Scenario::Text(20, 10, 22), "You have  1  "); });
  s.Type("x");
  ASSERT_EQ(s.Run(), 0);
  EXPECT_EQ(s.dir.Read("RECIPE.DAT"), recipes);
  EXPECT_EQ(s.dir.Read("RECIP1.DAT"), Fixture::IngredientBytes(applePie));
  EXPECT_EQ(s.dir.Read("RECIPE.CNT"), counts);
}

TEST(NewRecipe, ClassMustBeOnFileWithALetterName) {
  Scenario s;
  Fixture::Write(s.dir, classes, subClasses, {});
  s.Type(" 1Pie\r");
  s.Type("\r");  // empty: class 0
  s.Check([] {
    EXPECT_EQ(Scenario::Text(3, 15, 23), "*INVALID*");
    EXPECT_EQ(Scenario::Beeps(), 1);
    EXPECT_EQ(Scenario::CursorRow(), 3);
    EXPECT_EQ(Scenario::CursorColumn(), 9);
  });
  s.Type("74\r");  // not on file
  s.Check([] {
    EXPECT_EQ(Scenario::Beeps(), 2);
    EXPECT_EQ(Scenario::Text(3, 9, 10), "74");
  });
  s.Type("4\r");  // on file, but '9 Lives' does not begin with a letter
  s.Check([] {
    EXPECT_EQ(Scenario::Beeps(), 3);
    EXPECT_EQ(Scenario::Text(3, 9, 10), "44");  // the old text stays until typed over
    EXPECT_EQ(Scenario::Text(3, 15, 24), "*INVALID* ");
  });
  s.Type("2\r");
  s.Check([] {
    EXPECT_EQ(Scenario::Text(3, 15, 24), "Main      ");
    EXPECT_EQ(Scenario::CursorColumn(), 39);
  });
  s.Type("9\r");  // sub-class 9: none
  s.Check([] {
    EXPECT_EQ(Scenario::Text(3, 45, 53), "*INVALID*");
    EXPECT_EQ(Scenario::Beeps(), 4);
  });
  // ESC abandons the recipe: nothing is saved.
  s.Type("\x1b");
  s.Check([] { EXPECT_EQ(Scenario::Text(20, 10, 22), "You have  0  "); });
  s.Type("x");
  ASSERT_EQ(s.Run(), 0);
  EXPECT_EQ(s.dir.Read("RECIPE.DAT"), "");
  EXPECT_EQ(s.dir.Read("RECIP1.DAT"), "");
  EXPECT_EQ(s.dir.Read("RECIPE.CNT"), Fixture::CountBytes(0, 3, 2));
}

TEST(NewRecipe, WithoutClassesOnlyEscapeLeavesTheForm) {
  Scenario s;
  s.Type(" 1Pie\r1\r1\r");
  s.Check([] { EXPECT_EQ(Scenario::Beeps(), 2); });
  s.Type("\x1bx");
  ASSERT_EQ(s.Run(), 0);
  EXPECT_EQ(s.dir.Read("RECIPE.DAT"), "");
}

TEST(NewRecipe, FieldEditing) {
  Scenario s;
  Fixture::Write(s.dir, classes, subClasses, {});
  s.Type(" 1");
  s.Type("\b");  // Backspace in an empty field does nothing
  s.Type("ab");
  s.Extended(72);  // a key without a character is ignored
  s.Type("\b");
  s.Check([] {
    EXPECT_EQ(Scenario::Text(2, 9, 10), "a ");
    EXPECT_EQ(Scenario::CursorColumn(), 10);
  });
  s.Type("\b\b");
  s.Type(std::string(31, 'N'));  // a full field ends without Enter
  s.Check([] {
    EXPECT_EQ(Scenario::CursorRow(), 3);
    EXPECT_EQ(Scenario::CursorColumn(), 9);
  });
  s.Type("1\r1\r2\r");
  s.Type("1\r\regg\r\r\r");
  s.Type("\rx");
  ASSERT_EQ(s.Run(), 0);
  EXPECT_EQ(s.dir.Read("RECIPE.DAT").substr(0, 31), std::string(31, 'N'));
  EXPECT_EQ(Scenario::Beeps(), 0);
}

TEST(NewRecipe, ASecondRecipeKeepsNothingOfTheFirst) {
  Scenario s;
  Fixture::Write(s.dir, classes, subClasses, {});
  s.Type(" 1");
  s.Type("Long one\r1\r1\r8\r1\ra\rb\r2\rc\rd\r3\re\rf\r\rOne.\rTwo.\rThree.\r\r");
  s.Check([] { EXPECT_EQ(Scenario::Text(2, 73, 75), "   "); });
  s.Type("Short\r2\r2\r2\r9\rg\rh\r\rFour.\r\r");
  s.Type("\rx");
  ASSERT_EQ(s.Run(), 0);
  const std::string recipes = s.dir.Read("RECIPE.DAT");
  ASSERT_EQ(recipes.size(), 834u);
  EXPECT_EQ(recipes.substr(417), Fixture::RecipeBytes({"Short", " 2", " 2", " 2", {"Four."}, {}, {}, {}}));
  const std::string lines = s.dir.Read("RECIP1.DAT");
  ASSERT_EQ(lines.size(), 1200u);
  EXPECT_EQ(lines.substr(600), Fixture::IngredientBytes({"", "", "", "", {}, {"9"}, {"g"}, {"h"}}));
  EXPECT_EQ(s.dir.Read("RECIPE.CNT").substr(0, 3), " 2 ");
}

TEST(NewRecipe, TwentyLinesAndFiveInstructionsFillTheForm) {
  Scenario s;
  Fixture::Write(s.dir, classes, subClasses, {});
  s.Type(" 1Feast\r1\r1\r20\r");
  for (int k = 1; k <= 20; ++k) s.Type(std::to_string(k) + "\rm\ri" + std::to_string(k) + "\r");
  s.Check([] {
    EXPECT_EQ(Scenario::CursorRow(), 17);
    EXPECT_EQ(Scenario::CursorColumn(), 2);
    EXPECT_EQ(Scenario::Text(15, 42, 43), "20");  // line 20 in the right half
    EXPECT_EQ(Scenario::Text(6, 60, 62), "i11");
  });
  s.Type("a\rb\rc\rd\re\r");
  s.Type("\rx");
  ASSERT_EQ(s.Run(), 0);
  const std::string recipe = s.dir.Read("RECIPE.DAT");
  EXPECT_EQ(recipe.substr(342, 75), Fields::FitText("e", 75));
  Fixture::Recipe expected{"", "", "", "", {}, {}, {}, {}};
  for (int k = 1; k <= 20; ++k) {
    expected.quantities.push_back(std::to_string(k));
    expected.measures.push_back("m");
    expected.ingredients.push_back("i" + std::to_string(k));
  }
  EXPECT_EQ(s.dir.Read("RECIP1.DAT"), Fixture::IngredientBytes(expected));
}

// The three lists of a recipe's ingredient lines are kept in the file with
// '~' after each item, so a '~' typed into a quantity, a measure or an
// ingredient would split it in two and move every later item up a line.
// There it is a wrong key (a beep, nothing typed); the name, the class
// fields and the instructions, which are not packed, take it.
TEST(NewRecipe, ATildeIsAWrongKeyInTheIngredientLines) {
  Scenario s;
  Fixture::Write(s.dir, classes, subClasses, {});
  s.Type(" 1About~2\r1\r1\r4\r");
  s.Type("~2\rc~p\rsalt~pepper\r3\rg\rsugar\r\r");
  s.Check([] {
    EXPECT_EQ(Scenario::Beeps(), 3);
    EXPECT_EQ(Scenario::Row(6), "]2     [ ]cp    [ ]saltpepper        [  ]      [ ]      [ ]                  [");
  });
  s.Type("Stir ~5 minutes.\r\r\rx");
  ASSERT_EQ(s.Run(), 0);
  EXPECT_EQ(s.dir.Read("RECIPE.DAT"),
            Fixture::RecipeBytes({"About~2", " 1", " 1", " 4", {"Stir ~5 minutes."}, {}, {}, {}}));
  EXPECT_EQ(s.dir.Read("RECIP1.DAT"),
            Fixture::IngredientBytes({"", "", "", "", {}, {"2", "3"}, {"cp", "g"}, {"saltpepper", "sugar"}}));
}

class ChangeRecipe : public ::testing::Test {
 protected:
  void SetUp() override {
    Fixture::Write(s.dir, classes, subClasses, {applePie});
    before = s.dir.Read("RECIPE.DAT");
    beforeLines = s.dir.Read("RECIP1.DAT");
    s.Type(" 51\r");
  }
  Scenario s;
  std::string before;
  std::string beforeLines;
};

TEST_F(ChangeRecipe, EveryFieldLeftEmptyRewritesTheRecipeUnchanged) {
  s.Check([] {
    EXPECT_EQ(Scenario::Text(22, 1, 20), " Correct One (Y/N) -");
    EXPECT_EQ(Scenario::Text(2, 9, 17), "Apple Pie");
    EXPECT_EQ(Scenario::Row(23), "");  // no Exit/Next question in Change
  });
  s.Type("Y");
  s.Check([] {
    EXPECT_EQ(Scenario::Row(22), "");
    EXPECT_EQ(Scenario::CursorRow(), 2);
    EXPECT_EQ(Scenario::CursorColumn(), 9);
  });
  s.Type(Enters(4 + 60 + 5));
  s.Check([] {
    // Back at the number prompt.
    EXPECT_EQ(Scenario::Text(10, 20, 53), "Enter the Recipe # (0 to end) - ? ");
  });
  s.Type("0\rx");
  ASSERT_EQ(s.Run(), 0);
  EXPECT_EQ(s.dir.Read("RECIPE.DAT"), before);
  EXPECT_EQ(s.dir.Read("RECIP1.DAT"), beforeLines);
}

TEST_F(ChangeRecipe, SlashEndsTheLinesAndKeepsWhatIsStored) {
  s.Type("Y\r\r\r\r/\r/\r0\rx");
  ASSERT_EQ(s.Run(), 0);
  EXPECT_EQ(s.dir.Read("RECIPE.DAT"), before);
  EXPECT_EQ(s.dir.Read("RECIP1.DAT"), beforeLines);
}

TEST_F(ChangeRecipe, OnlyTheTypedEntriesReplaceStoredOnes) {
  s.Type("Y");
  s.Type("Plum Pie\r2\r\r6\r");  // name, class 2, sub-class kept, servings 6
  s.Type("\r\r\r");              // line 1 kept
  s.Type("3\r\rpears\r");        // line 2: new quantity and ingredient
  s.Type("/\r");                 // the lines end
  s.Type("Stew.\r/\r");          // instruction 1 replaced, the rest kept
  s.Check([] { EXPECT_EQ(Scenario::Text(10, 20, 25), "Enter "); });
  s.Type("0\rx");
  ASSERT_EQ(s.Run(), 0);
  Recipe expected = applePie;
  expected.name = "Plum Pie";
  expected.classNumber = " 2";
  expected.servings = " 6";
  expected.instructions[0] = "Stew.";
  expected.quantities[1] = "3";
  expected.ingredients[1] = "pears";
  EXPECT_EQ(s.dir.Read("RECIPE.DAT"), Fixture::RecipeBytes(expected));
  EXPECT_EQ(s.dir.Read("RECIP1.DAT"), Fixture::IngredientBytes(expected));
}

TEST_F(ChangeRecipe, NoAsksAgainAndEscapeSavesNothing) {
  s.Type("q");  // a wrong key beeps and the question is written again
  s.Check([] { EXPECT_EQ(Scenario::Beeps(), 1); });
  s.Type("n");
  s.Check([] { EXPECT_EQ(Scenario::Text(10, 20, 53), "Enter the Recipe # (0 to end) - ? "); });
  s.Type("1\ryChanged\r2\r\x1b");
  s.Check([] { EXPECT_EQ(Scenario::Text(20, 10, 18), "You have "); });
  s.Type("x");
  ASSERT_EQ(s.Run(), 0);
  EXPECT_EQ(s.dir.Read("RECIPE.DAT"), before);
}

// A correction whose journal cannot be removed is saved, and says that the
// journal stayed; the next opening of the files finishes it again and
// removes it.
TEST_F(ChangeRecipe, AJournalThatCannotBeRemovedIsSaid) {
  FileFaults::Fail(FileFaults::Call::Remove, 2, EACCES);  // the first looks for one left from before
  s.Type("YPlum Pie\r\r\r\r/\r/\r");
  s.Check([] {
    EXPECT_EQ(Scenario::MessageText(),
              "The correction is saved. The file RECIPE.JNL cannot be removed: Permission denied. "
              "Hit any Key to continue");
  });
  s.Type(" 0\rx");
  ASSERT_EQ(s.Run(), 0);
  EXPECT_EQ(s.dir.Read("RECIPE.DAT").substr(0, 8), "Plum Pie");
  EXPECT_FALSE(s.dir.Exists("RECIPE.JNL"));
}

}  // namespace
