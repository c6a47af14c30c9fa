// MealMaster text: the export of the fixture book line by line and in its
// columns, and the reader on files of other programs.
#include "MealMaster.h"

#include <gtest/gtest.h>

#include <sstream>

#include "Export.h"
#include "RecipeBook.h"
#include "TempDir.h"

namespace {

// Splits at LF only, so a CR would stay at the end of its line. Blank lines are kept as empty
// strings, but a final LF adds no empty last element, which lets a test take the end mark from
// lines.back().
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

TEST(MealMaster, TheBookLineByLine) {
  TempDir dir;
  ASSERT_TRUE(RecipeBook::Write());
  std::string out, error;
  ASSERT_TRUE(Export::MealMasterText(out, error)) << error;
  const std::vector<std::string> lines = Lines(out);
  // The first two recipes in full, with the blank line that parts them. An amount ends in column 7
  // whatever its length, so "4" and "1 1/2" line up on the right. A measure with no short code
  // goes into the text instead, as "pinch salt" does.
  const std::vector<std::string> first = {
      "MMMMM----- Recipe via Meal-Master",
      "",
      "      Title: Cr\xC3\xA8me Br\xC3\xBBl\xC3\xA9" "e",
      " Categories: Desserts, Baked",
      "      Yield: 4 servings",
      "",
      "    1/2 c  sugar",
      "  1 1/2 c  cream",
      "           pinch salt",
      "      4    egg yolks",
      "     .5 ts vanilla extract",
      "",
      "  Heat the cream -- do not let it boil.",
      "  [- not a comment -] whisk @ 40 degrees # 2 ~ 3 min",
      "  = Bake in a water bath",
      "  > Chill well, then caramelise.",
      "",
      "MMMMM",
      "",
      "MMMMM----- Recipe via Meal-Master",
      "",
      "      Title: Pie 1/2 & Half",
      " Categories: Main, Baked",
      "      Yield: 2 servings",
      "",
      "      2 lb apples",
      "    3/4 c  flour",
      "           1-2 tbsp butter",
      "",
      "  Bake the pie.",
      "  Serve warm.",
      "",
      "MMMMM",
  };
  // Must be fatal: the loop below indexes lines by the length of first.
  ASSERT_GE(lines.size(), first.size());
  for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(lines[i], first[i]) << "line " << i + 1;
  // The export ends on an end mark, with no blank line after it. The last two recipes are checked
  // only by this and by the count of start lines.
  EXPECT_EQ(lines.back(), "MMMMM");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "MMMMM----- Recipe via Meal-Master"), 4);
}

TEST(MealMaster, ColumnsAndContinuedText) {
  Book::Recipe r;
  r.name = "Garlic";
  r.servingsValue = 2;
  // One case for each way a measure can go: "cloves" has no code and moves into the text, "oz" and
  // "T" stay as they are, and "grams" is shortened to "g".
  r.lines = {{"2", "cloves", "garlic, crushed finely"}, {"10", "oz", "x"}, {"1 1/2", "T", "oil"},
             {"125", "grams", "a very long ingredient text that runs on"}};
  const std::vector<std::string> lines = Lines(MealMaster::Text(r));
  // "cloves garlic, crushed finely" has 29 characters, one more than fits, so it breaks at the
  // last blank and "finely" goes on after a '-'. In the last ingredient "a very long ingredient
  // text" takes 27, and "that" would make it 32.
  const std::vector<std::string> want = {
      "      2    cloves garlic, crushed",
      "           -finely",
      "     10 oz x",
      "  1 1/2 T  oil",
      "    125 g  a very long ingredient text",
      "           -that runs on",
  };
  // Six lines come before the ingredients: the start line, a blank, title, categories, yield and
  // another blank. The first ingredient is therefore at index 6.
  ASSERT_GE(lines.size(), 6 + want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    const std::string& line = lines[6 + i];
    EXPECT_EQ(line, want[i]);
    // Amount in columns 1-7, blank 8, unit 9-10, blank 11, text from 12, at most 28 characters.
    EXPECT_EQ(line[7], ' ');
    EXPECT_EQ(line[10], ' ');
    EXPECT_LE(line.size(), 11u + 28u) << line;
  }
}

// Meal-Master's two-column form: the second ingredient of a line from
// column 41, its continuation there too; the first column is read down,
// then the second, up to a section heading. A long one-column text is not
// split.
TEST(MealMaster, IngredientsInTwoColumns) {
  // The coarse salt line starts in column 12 and runs to column 55, so it crosses column 41
  // without a gap there. That is the case that must stay whole.
  const std::string text =
      "MMMMM----- Recipe via Meal-Master (tm) v8.05\n"
      "      Title: Bread\n"
      "\n"
      "      3 c  Flour                              2 ts Salt\n"
      "      1 pk Yeast                              1 c  Warm water, not\n"
      "                                                   -hot\n"
      "MMMMM-----------------------TOPPING---------------------------\n"
      "      1    Egg                                1 tb Seeds\n"
      "           A pinch of coarse salt, to be strewn over it\n"
      "\n"
      "  Knead.\n"
      "MMMMM\n";
  Import::Batch batch;
  MealMaster::Parse(text, "bread.mmf", batch);
  ASSERT_EQ(batch.recipes.size(), 1u);
  // Above the heading the order is Flour, Yeast, then Salt and Warm water, with "-hot" joined to
  // the water by a blank. The heading closes that block, so Seeds comes after both left-hand
  // entries of its own block and not beside Salt.
  EXPECT_EQ(batch.recipes[0].ingredientTexts,
            (std::vector<std::string>{"3 c Flour", "1 pk Yeast", "2 ts Salt", "1 c Warm water, not hot", "1 Egg",
                                      "A pinch of coarse salt, to be strewn over it", "1 tb Seeds"}));
  // A section heading is not lost: it becomes an instruction with a colon, ahead of the steps,
  // although it stood among the ingredients.
  EXPECT_EQ(batch.recipes[0].instructions, (std::vector<std::string>{"TOPPING:", "Knead."}));
}

// The sub-class is left out only when it is empty or equals the class byte for byte; a difference
// in case is enough to print both.
TEST(MealMaster, ACategoryIsNamedOnce) {
  Book::Recipe r;
  r.name = "Toast";
  r.servingsValue = 1;
  const struct {
    const char* className;
    const char* subClassName;
    const char* line;
  } cases[] = {
      {"Breakfast", "Breakfast", " Categories: Breakfast"},
      {"Breakfast", "Quick", " Categories: Breakfast, Quick"},
      {"Breakfast", "breakfast", " Categories: Breakfast, breakfast"},  // not the same record name
      {"Breakfast", "", " Categories: Breakfast"},
  };
  for (const auto& c : cases) {
    r.className = c.className;
    r.subClassName = c.subClassName;
    // Index 3 is the categories line, after the start line, a blank and the title.
    EXPECT_EQ(Lines(MealMaster::Text(r))[3], c.line) << c.className << "/" << c.subClassName;
  }
}

TEST(MealMaster, ReadsFilesOfOtherPrograms) {
  // Covers both framings, MMMMM and plain dashes, with CR LF line ends, text ahead of the first
  // recipe, and the serving count under either "Servings:" or "Yield:".
  const std::string text =
      "Some mail text before.\r\n"
      "MMMMM----- Recipe via Meal-Master (tm) v8.05\r\n"
      "\r\n"
      "      Title: Lemon Cake\r\n"
      " Categories: Cakes, Baking\r\n"
      "   Servings: 8\r\n"
      "\r\n"
      "      2 c  flour\r\n"
      "    1/2 ts salt\r\n"
      "           Grated rind of one lemon,\r\n"
      "           -finely grated\r\n"
      "MMMMM--------------------------GLAZE-------------------------\r\n"
      "      1 c  icing sugar\r\n"
      "-----------------------------MELTED BUTTER-----------------------\r\n"
      "\r\n"
      "      2 tb lemon juice\r\n"
      "\r\n"
      "  Mix the flour and the salt.  Bake\r\n"
      "  for an hour.\r\n"
      "\r\n"
      "  Glaze when cool.\r\n"
      "\r\n"
      "MMMMM\r\n"
      "---------- Recipe via Meal-Master (tm) v7.07\r\n"
      "      Title: Toast\r\n"
      " Categories: Breakfast\r\n"
      "      Yield: 1 serving\r\n"
      "\r\n"
      "      1 sl bread\r\n"
      "-----\r\n";
  Import::Batch batch;
  MealMaster::Parse(text, "cake.mmf", batch);
  // Fatal because recipes[0] and recipes[1] are used below. The mail text before the first start
  // line must yield neither a recipe nor an error.
  ASSERT_EQ(batch.recipes.size(), 2u);
  EXPECT_TRUE(batch.errors.empty());
  const Import::Incoming& cake = batch.recipes[0];
  EXPECT_EQ(cake.file, "cake.mmf");
  EXPECT_EQ(cake.name, "Lemon Cake");
  EXPECT_EQ(cake.className, "Cakes");
  EXPECT_EQ(cake.subClassName, "Baking");
  EXPECT_EQ(cake.servings, 8);
  // The padding between the columns shrinks to single blanks. Neither a heading nor the blank line
  // after "MELTED BUTTER" ends the ingredients, so the lemon juice is still one of them.
  EXPECT_EQ(cake.ingredientTexts, (std::vector<std::string>{"2 c flour", "1/2 ts salt",
                                                            "Grated rind of one lemon, finely grated",
                                                            "1 c icing sugar", "2 tb lemon juice"}));
  // Both headings come first, in file order. Lines of one paragraph are joined with a blank and a
  // blank line starts the next step; the two blanks inside "salt.  Bake" are kept.
  EXPECT_EQ(cake.instructions,
            (std::vector<std::string>{"GLAZE:", "MELTED BUTTER:", "Mix the flour and the salt.  Bake for an hour.",
                                      "Glaze when cool."}));
  const Import::Incoming& toast = batch.recipes[1];
  EXPECT_EQ(toast.name, "Toast");
  EXPECT_EQ(toast.className, "Breakfast");
  // A single category fills the class and leaves the sub-class empty.
  EXPECT_EQ(toast.subClassName, "");
  EXPECT_EQ(toast.servings, 1);
  EXPECT_EQ(toast.ingredientTexts, std::vector<std::string>{"1 sl bread"});

  // A file without any start line is reported as a file error, so it does not pass for a file that
  // merely holds no recipes.
  Import::Batch none;
  MealMaster::Parse("just text\n", "x.txt", none);
  ASSERT_EQ(none.errors.size(), 1u);
  Import::Batch cut;
  MealMaster::Parse("MMMMM----- Recipe via Meal-Master\n      Title: Half\n", "cut.mmf", cut);
  // A recipe cut off before its end mark still reaches the batch, carrying the reason in its
  // problem field, so the caller can tell which recipe is affected.
  ASSERT_EQ(cut.recipes.size(), 1u);
  EXPECT_NE(cut.recipes[0].problem.find("end line"), std::string::npos);
}

}  // namespace
