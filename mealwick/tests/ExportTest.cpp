// Export of the recipes as JSON: a small collection with a comma, a quote, a
// code page 437 accent and padding blanks, and every class record; missing
// and damaged files are refused and nothing is created.
#include "Export.h"

#include <gtest/gtest.h>

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "Fields.h"
#include "Journal.h"
#include "RecipeBook.h"
#include "Records.h"
#include "TempDir.h"
#include "platform/FileFaults.h"

namespace {

using Json = nlohmann::ordered_json;

std::string Padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

std::string Count(int recipes, int classes, int subClasses) {
  auto field = [](int n) { return Padded(" " + std::to_string(n), 3); };
  return field(recipes) + field(classes) + field(subClasses) + std::string(3, '\0');
}

std::string Recipe(const std::string& name, const std::string& cls, const std::string& sub,
                   const std::string& servings, const std::string& first, const std::string& second) {
  return Padded(name, 31) + Padded(cls, 4) + Padded(sub, 4) + Padded(servings, 3) + Padded(first, 75) +
         Padded(second, 75) + std::string(3 * 75, ' ');
}

// Twenty quantities and measures, ten ingredients in each half, packed.
std::string Ingredients() {
  return Padded("1/2~2~" + std::string(18, '~'), 120) + Padded("cup~~" + std::string(18, '~'), 120) +
         Padded("sugar, fine~\"Cr\x8Ame\"~" + std::string(8, '~'), 180) + Padded(std::string(10, '~'), 180);
}

TEST(Export, RecipesAsJson) {
  TempDir dir;
  dir.Write("RECIPE.CNT", Count(1, 1, 1));
  dir.Write("CLASS.DAT", Padded(" 3", 4) + Padded("Desserts", 10));
  dir.Write("SCLASS.DAT", Padded("2", 4) + Padded("Baked", 10));
  // "Crème" is 'C' 'r' 0x8A 'm' 'e' in code page 437.
  dir.Write("RECIPE.DAT", Recipe("Apple \"Pie\", Caf\x82", " 3", " 2", " 4", "Mix.", "Bake  "));
  dir.Write("RECIP1.DAT", Ingredients());
  std::string out, error;
  ASSERT_TRUE(Export::Recipes(out, error)) << error;
  EXPECT_EQ(Json::parse(out), Json::parse(R"({
    "recipes": [{"number": 1, "name": "Apple \"Pie\", Caf\u00e9",
                 "class": {"number": 3, "name": "Desserts"}, "sub_class": {"number": 2, "name": "Baked"},
                 "servings": 4,
                 "ingredients": [
                   {"quantity": "1/2", "amount": 1, "measure": "cup", "ingredient": "sugar, fine"},
                   {"quantity": "2", "amount": 2, "measure": "", "ingredient": "\"Cr\u00e8me\""}],
                 "instructions": ["Mix.", "Bake"]}],
    "classes": [{"number": " 3", "name": "Desserts"}],
    "sub_classes": [{"number": "2", "name": "Baked"}]})"));
}

// Every class and sub-class record is there, used or not, its number as
// typed ('03', not 3); fractions of a serving or a quantity keep the seven
// digits the program keeps.
TEST(Export, JsonHoldsEveryClassRecordWithItsNumberAsTyped) {
  TempDir dir;
  ASSERT_TRUE(RecipeBook::Write());
  std::string out, error;
  ASSERT_TRUE(Export::Recipes(out, error)) << error;
  const Json doc = Json::parse(out);
  EXPECT_EQ(doc["classes"], Json::parse(R"([{"number": "03", "name": "Desserts"}, {"number": "7", "name": "Soups"},
                                             {"number": "1", "name": "Main"}])"));
  EXPECT_EQ(doc["sub_classes"][2], Json::parse(R"({"number": "9", "name": "Caf\u00e9"})"));
  ASSERT_EQ(doc["recipes"].size(), 4u);
  EXPECT_EQ(doc["recipes"][0]["class"], Json::parse(R"({"number": 3, "name": "Desserts"})"));
  EXPECT_EQ(doc["recipes"][0]["ingredients"][4]["amount"].dump(), "0.5");
  EXPECT_EQ(doc["recipes"][0]["ingredients"][1]["amount"], 11);  // '1 1/2' reads as 11, as the meal printout has it
}

TEST(Export, AnEmptyCollectionHasNoRecipesAndNoClasses) {
  TempDir dir;
  for (const char* name : {"RECIPE.CNT", "RECIPE.DAT", "RECIP1.DAT", "CLASS.DAT", "SCLASS.DAT"}) dir.Write(name, "");
  std::string out, error;
  ASSERT_TRUE(Export::Recipes(out, error)) << error;
  EXPECT_EQ(Json::parse(out), Json::parse(R"({"recipes": [], "classes": [], "sub_classes": []})"));
}

TEST(Export, MissingAndDamagedFilesAreRefusedAndNothingIsCreated) {
  TempDir dir;
  std::string out, error;
  EXPECT_FALSE(Export::Recipes(out, error));
  EXPECT_NE(error.find("RECIPE.CNT"), std::string::npos) << error;
  EXPECT_FALSE(dir.Exists("RECIPE.CNT"));
  EXPECT_FALSE(dir.Exists("RECIPE.DAT"));

  const struct {
    std::string counts;
    std::string recipes;
    const char* blamed;
  } cases[] = {
      {"-1       ", "", "RECIPE.CNT"},
      {" .5      ", "", "RECIPE.CNT"},
      {Count(2, 0, 0), Recipe("One", "1", "1", "1", "", ""), "RECIPE.DAT"},
      {Count(0, 1, 0), "", "CLASS.DAT"},
  };
  for (const auto& c : cases) {
    dir.Write("RECIPE.CNT", c.counts);
    dir.Write("RECIPE.DAT", c.recipes);
    EXPECT_FALSE(Export::Recipes(out, error)) << c.blamed;
    EXPECT_EQ(error.rfind(c.blamed, 0), 0u) << error;
    EXPECT_EQ(dir.Read("RECIPE.CNT"), c.counts);
  }
}

// A correction cut short once its journal was whole is exported as the next
// start finishes it, not as the torn records on file; a journal cut short
// itself is no correction (the records were not touched yet).
TEST(Export, ACorrectionLeftInTheJournalIsExportedFinished) {
  TempDir dir;
  dir.Write("RECIPE.CNT", Count(1, 1, 1));
  dir.Write("CLASS.DAT", Padded("3", 4) + Padded("Desserts", 10));
  dir.Write("SCLASS.DAT", Padded("2", 4) + Padded("Baked", 10));
  // The recipe record already corrected, the ingredient record not yet.
  const std::string corrected = Recipe("Apple Tart", " 3", " 2", " 6", "Roll.", "");
  dir.Write("RECIPE.DAT", corrected);
  dir.Write("RECIP1.DAT", Ingredients());
  Journal::Correction correction;
  correction.number = 1;
  std::memcpy(&correction.recipe, corrected.data(), sizeof correction.recipe);
  const std::string newIngredients = Padded("3~", 120) + Padded("lb~", 120) + Padded("pears~", 180) + Padded("", 180);
  std::memcpy(&correction.ingredients, newIngredients.data(), sizeof correction.ingredients);
  const std::string journal = Journal::Image(correction);

  const Json finished = Json::parse(R"([{"number": 1, "name": "Apple Tart",
      "class": {"number": 3, "name": "Desserts"}, "sub_class": {"number": 2, "name": "Baked"}, "servings": 6,
      "ingredients": [{"quantity": "3", "amount": 3, "measure": "lb", "ingredient": "pears"}],
      "instructions": ["Roll."]}])");
  for (const bool whole : {true, false}) {
    dir.Write("RECIPE.JNL", whole ? journal : journal.substr(0, 700));
    std::string out, error;
    ASSERT_TRUE(Export::Recipes(out, error)) << error;
    const Json recipes = Json::parse(out)["recipes"];
    if (whole) {
      EXPECT_EQ(recipes, finished);
    } else {
      EXPECT_EQ(recipes[0]["ingredients"][0]["ingredient"], "sugar, fine") << out;
    }
    EXPECT_EQ(dir.Read("RECIPE.JNL"), whole ? journal : journal.substr(0, 700));
  }
}

// A FIFO, a device or a directory under a recipe file's name is refused in
// words, as the program itself refuses it, instead of an export that waits
// for a writer for good or ends on an uncaught read error.
TEST(Export, FilesThatAreNoRegularFilesAreRefusedInWords) {
  const struct {
    const char* name;
    bool fifo;
    const char* reason;
  } cases[] = {
      {"RECIPE.DAT", true, "The file RECIPE.DAT cannot be opened: it is not a regular file"},
      {"recip1.dat", true, "The file recip1.dat cannot be opened: it is not a regular file"},
      {"RECIPE.CNT", false, "The file RECIPE.CNT cannot be opened: Is a directory"},
      {"SCLASS.DAT", false, "The file SCLASS.DAT cannot be opened: Is a directory"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    for (const char* name : {"RECIPE.CNT", "RECIPE.DAT", "RECIP1.DAT", "CLASS.DAT", "SCLASS.DAT"}) {
      if (strcasecmp(name, c.name) != 0) dir.Write(name, "");
    }
    ASSERT_EQ(c.fifo ? mkfifo(c.name, 0644) : mkdir(c.name, 0755), 0) << c.name;
    std::string out, error;
    alarm(20);  // an export that waits after all fails the test instead of hanging it
    EXPECT_FALSE(Export::Recipes(out, error)) << c.name;
    alarm(0);
    EXPECT_EQ(error.rfind(c.reason, 0), 0u) << error;
    EXPECT_EQ(out, "");
  }
}

// A journal that cannot be read may hold a correction the record files do
// not show yet: the program refuses to start then, and every export refuses
// the book in the same words instead of exporting the records on file.
TEST(Export, AJournalThatCannotBeReadIsRefusedAsTheProgramRefusesIt) {
  const struct {
    const char* what;
    int (*make)(const TempDir& dir);
    const char* reason;
  } cases[] = {
      {"a FIFO", [](const TempDir&) { return mkfifo("RECIPE.JNL", 0644); },
       "The file RECIPE.JNL cannot be opened: it is not a regular file"},
      {"a directory", [](const TempDir&) { return mkdir("recipe.jnl", 0755); },
       "The file recipe.jnl cannot be opened: Is a directory"},
      {"a file that may not be read",
       [](const TempDir& dir) {
         dir.Write("RECIPE.JNL", "MWJOURN1");
         FileFaults::Fail(FileFaults::Call::Open, 1, EACCES, true, "RECIPE.JNL");
         return 0;
       },
       "The file RECIPE.JNL cannot be opened: Permission denied"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    ASSERT_TRUE(RecipeBook::Write());
    ASSERT_EQ(c.make(dir), 0);
    std::string out, error;
    int written = 0;
    alarm(20);  // an export that waits after all fails the test instead of hanging it
    EXPECT_FALSE(Export::Recipes(out, error));
    EXPECT_EQ(error.rfind(c.reason, 0), 0u) << error;
    EXPECT_EQ(out, "");
    EXPECT_FALSE(Export::MealMasterText(out, error));
    EXPECT_EQ(error.rfind(c.reason, 0), 0u) << error;
    EXPECT_FALSE(Export::CooklangTo("cook", written, error));
    EXPECT_EQ(error.rfind(c.reason, 0), 0u) << error;
    EXPECT_FALSE(std::filesystem::exists("cook"));
    const std::string exportSaid = error;
    EXPECT_FALSE(Records::OpenRecipeFiles());
    alarm(0);
    EXPECT_EQ(Records::LastError(), exportSaid);
    Records::CloseRecipeFiles();
    FileFaults::Reset();
  }
}

}  // namespace

namespace {

// The count bounds: no recipe and 99 recipes are exported, a count of 100
// (which no count field the program writes can hold) is refused.
TEST(Export, TheCountBounds) {
  const struct {
    const char* counts;
    int recipes;  // on file
    bool taken;
  } cases[] = {
      {" 0 ", 0, true},
      {" 99", 99, true},
      {"100", 100, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.counts);
    TempDir dir;
    dir.Write("RECIPE.CNT", std::string(c.counts) + " 1  1 " + std::string(3, '\0'));
    dir.Write("CLASS.DAT", Padded("1", 4) + Padded("Desserts", 10));
    dir.Write("SCLASS.DAT", Padded("1", 4) + Padded("Baked", 10));
    std::string recipes, ingredients;
    for (int n = 1; n <= c.recipes; ++n) {
      recipes += Recipe("Recipe " + std::to_string(n), " 1", " 1", " 4", "Mix.", "");
      ingredients += Ingredients();
    }
    dir.Write("RECIPE.DAT", recipes);
    dir.Write("RECIP1.DAT", ingredients);
    std::string out, error;
    EXPECT_EQ(Export::Recipes(out, error), c.taken) << error;
    if (!c.taken) {
      EXPECT_EQ(error.rfind("RECIPE.CNT", 0), 0u) << error;
      continue;
    }
    const nlohmann::json book = nlohmann::json::parse(out);
    ASSERT_TRUE(book["recipes"].is_array());
    EXPECT_EQ(book["recipes"].size(), static_cast<std::size_t>(c.recipes));
    if (c.recipes > 0) {
      EXPECT_EQ(book["recipes"].back()["number"], 99);
      EXPECT_EQ(book["recipes"].back()["name"], "Recipe 99");
    }
  }
}

}  // namespace
