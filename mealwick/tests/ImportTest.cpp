// The imports: how ingredient texts are split and instructions laid out;
// recipes accepted or rejected with the reason (never cut); all or nothing
// and --skip-rejects; the lock; the classes found by name or made with the
// next free number; the round trip of a book through --export=jsonld byte
// for byte; and an import killed at any of its steps leaving the book whole,
// old or new.
#include "Import.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "Export.h"
#include "Fields.h"
#include "JsonLd.h"
#include "RecipeBook.h"
#include "Records.h"
#include "Scenario.h"
#include "platform/FileFaults.h"
#include "platform/FileLock.h"
#include "platform/RecordFile.h"

namespace {

using Json = nlohmann::ordered_json;

class ImportTest : public ::testing::Test {
 protected:
  void SetUp() override { Records::Reset(); }
  void TearDown() override {
    FileFaults::Reset();
    FileLock::Release();
    Records::Reset();
  }
  // Adds what path holds; the status, with what went to standard error.
  int AddFrom(const std::string& path, bool skipRejects = false) {
    Import::Batch batch;
    JsonLd::ReadPath(path, batch);
    const int status = Import::Add(batch, skipRejects, report, errors);
    FileLock::Release();
    return status;
  }
  void WriteRecipe(const std::string& path, const Json& doc) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    dir.Write(path, doc.dump());
  }
  TempDir dir;
  std::string report, errors;
};

// A recipe as Nextcloud Cookbook writes it, with a key changed.
Json Foreign(const std::string& name, const char* key = nullptr, const Json& value = nullptr) {
  Json doc = Json::parse(R"({"@context": "https://schema.org", "@type": "Recipe", "description": "",
      "recipeCategory": "Soups", "keywords": "Quick, Winter", "recipeYield": 4,
      "recipeIngredient": ["2 cups water", "1 1/2 tsp salt", "Pepper to taste"],
      "recipeInstructions": ["Boil the water.", "Season."]})");
  doc["name"] = name;
  if (key != nullptr) doc[key] = value;
  return doc;
}

TEST(ImportText, IngredientsSplitIntoQuantityMeasureAndIngredient) {
  const struct {
    const char* text;
    Book::Line line;
  } cases[] = {
      {"2 cups water", {"2", "cups", "water"}},
      {"1 1/2 tsp salt", {"1 1/2", "tsp", "salt"}},
      {"1/2 onion, chopped", {"1/2", "", "onion, chopped"}},
      {"200g flour", {"200", "g", "flour"}},
      {".5 l milk", {".5", "l", "milk"}},
      {"1-2 Tbsp. oil", {"1-2", "Tbsp.", "oil"}},
      {"\xC2\xBD cup sugar", {"\xC2\xBD", "cup", "sugar"}},
      {"3 eggs", {"3", "", "eggs"}},
      {"Salt and pepper", {"-", "", "Salt and pepper"}},
      {"pinch salt", {"-", "pinch", "salt"}},
      {"  4   large   eggs ", {"4", "large", "eggs"}},
      {"2 cups", {"2", "cups", ""}},
      {"3x", {"3x", "", ""}},
  };
  for (const auto& c : cases) {
    const Book::Line got = Import::SplitIngredient(c.text);
    EXPECT_EQ(got.quantity, c.line.quantity) << c.text;
    EXPECT_EQ(got.measure, c.line.measure) << c.text;
    EXPECT_EQ(got.ingredient, c.line.ingredient) << c.text;
  }
}

TEST(ImportText, InstructionsLaidOverFiveLinesAtWordBoundaries) {
  std::vector<std::string> lines;
  // Steps that fit stay one to a line, as they are.
  ASSERT_TRUE(Import::LayOut({"  Mix  well.", "", "Bake."}, lines));
  EXPECT_EQ(lines, (std::vector<std::string>{"  Mix  well.", "Bake."}));
  // A long step goes on over lines of its own, broken at blanks.
  const std::string words = "word word word word word word word word word word word word word word word word";
  ASSERT_TRUE(Import::LayOut({words, "End."}, lines));
  EXPECT_EQ(lines, (std::vector<std::string>{words.substr(0, 74), words.substr(75), "End."}));
  // Six short steps do not fit a line each: they run on as one text.
  ASSERT_TRUE(Import::LayOut({"One.", "Two.", "Three.", "Four.", "Five.", "Six."}, lines));
  EXPECT_EQ(lines, std::vector<std::string>{"One. Two. Three. Four. Five. Six."});
  // Too much for five lines, or a word longer than a line: no lay-out.
  EXPECT_FALSE(Import::LayOut({std::string(6 * 70, 'x').replace(0, 0, "")}, lines));
  std::string many;
  for (int i = 0; i < 80; ++i) many += "word ";
  EXPECT_FALSE(Import::LayOut({many}, lines));
  EXPECT_TRUE(Import::LayOut({}, lines));
  EXPECT_TRUE(lines.empty());
}

// Each recipe alone into an empty book: taken, or refused with its reason.
TEST_F(ImportTest, RecipesAcceptedOrRejectedWithTheReason) {
  const auto with = [](const char* key, const Json& value) { return Foreign("Soup", key, value); };
  const struct {
    Json doc;
    const char* reason;  // "" when taken
  } cases[] = {
      {Foreign("Soup"), ""},
      {Foreign(std::string(31, 'n')), ""},
      {Foreign(std::string(32, 'n')), "the name \"nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn\" is longer than 31 characters"},
      {Foreign("Caf\xC3\xA9 \xC2\xBD"), ""},  // both have a code page 437 form
      {Foreign("Caf\xE2\x80\x93"), "the name holds \"\xE2\x80\x93\" (U+2013), which has no code page 437 form"},
      {Foreign(""), "it has no name"},
      {with("recipeIngredient", {"1234567 g flour"}), "ingredient 1: the quantity \"1234567\" is longer than 6"},
      {with("recipeIngredient", {"2 handfuls flour"}), "ingredient 1: the measure \"handfuls\" is longer than 6"},
      {with("recipeIngredient", {"2 cups all-purpose flour, sifted"}),
       "ingredient 1: the ingredient \"all-purpose flour, sifted\" is longer than 18"},
      {with("recipeIngredient", Json(std::vector<std::string>(21, "1 egg"))), "21 ingredient lines; a recipe holds 20"},
      {with("recipeIngredient", Json(std::vector<std::string>(20, "1 egg"))), ""},
      {with("recipeIngredient", Json(std::vector<std::string>(20, "10 1/2 c egg"))),
       "its quantities together are longer than the 120 characters"},
      {with("recipeIngredient", {"1 egg~2"}), "\"~\" separates the lines"},
      {with("recipeInstructions", Json(std::vector<std::string>(6, std::string(70, 'x')))),
       "its instructions do not fit 5 lines of 75 characters"},
      {with("recipeYield", "2.5 servings"), "its servings (2.5) do not fit the 3-character field"},
      {with("recipeYield", 120), "its servings (120) do not fit"},
      {with("recipeCategory", ""), "it has no class"},
      {with("recipeCategory", "Soups and Stews"), "the class name \"Soups and Stews\" is longer than 10"},
      {with("keywords", ""), ""},  // the class name is the sub-class too
  };
  int n = 0;
  for (const auto& c : cases) {
    const std::string path = "in" + std::to_string(++n) + "/recipe.json";
    WriteRecipe(path, c.doc);
    const int status = AddFrom(path);
    const std::string name = c.doc["name"].get<std::string>();
    if (std::string(c.reason).empty()) {
      EXPECT_EQ(status, 0) << errors;
      EXPECT_EQ(errors, "");
    } else {
      EXPECT_EQ(status, 1) << name;
      EXPECT_EQ(errors.rfind(path + ": recipe \"" + name + "\": ", 0), 0u) << errors;
      EXPECT_NE(errors.find(c.reason), std::string::npos) << errors;
      EXPECT_NE(errors.find("nothing was added"), std::string::npos) << errors;
    }
  }
  // The taken ones, in the order given; nothing of the others.
  ASSERT_TRUE(Records::OpenRecipeFiles());
  EXPECT_EQ(Records::Counts().recipes, 5);
  EXPECT_EQ(Records::Counts().classes, 1);  // Soups, made once, found by name after
  EXPECT_EQ(Records::Counts().subClasses, 2);  // Quick, and Soups for the recipe without keywords
  Records::RecipeRecord r{};
  ASSERT_TRUE(Records::ReadRecipe(1, r));
  EXPECT_EQ(Fields::Text(r.name), Fields::FitText("Soup", 31));
  EXPECT_EQ(Fields::Text(r.classNumber), " 1  ");
  EXPECT_EQ(Fields::Text(r.servings), " 4 ");
  EXPECT_EQ(Fields::Text(r.instructions[0]), Fields::FitText("Boil the water.", 75));
  EXPECT_EQ(Fields::Text(r.instructions[2]), std::string(75, ' '));
  Records::IngredientRecord i{};
  ASSERT_TRUE(Records::ReadIngredients(1, i));
  const Records::IngredientLines lines = Records::Unpack(i);
  EXPECT_EQ(lines.quantities[2], "-");
  EXPECT_EQ(lines.ingredients[2], "Pepper to taste");
  ASSERT_TRUE(Records::ReadRecipe(3, r));
  EXPECT_EQ(Fields::Text(r.name), "Caf\x82 \xAB" + std::string(25, ' '));
}

TEST_F(ImportTest, AnyRejectAndNothingIsAddedUnlessRejectsAreSkipped) {
  ASSERT_TRUE(RecipeBook::Write());
  const std::string before = RecipeBook::Files();
  WriteRecipe("in/a/recipe.json", Foreign("Broth"));
  WriteRecipe("in/b/recipe.json", Foreign(std::string(40, 'x')));
  WriteRecipe("in/c/recipe.json", Foreign("Stock"));
  std::filesystem::create_directories("in/d");
  dir.Write("in/d/recipe.json", "{ not json");
  EXPECT_EQ(AddFrom("in"), 1);
  EXPECT_EQ(RecipeBook::Files(), before);
  EXPECT_NE(errors.find("in/b/recipe.json: recipe \"" + std::string(40, 'x') + "\": the name"), std::string::npos)
      << errors;
  EXPECT_NE(errors.find("in/d/recipe.json: it is not JSON text"), std::string::npos) << errors;
  EXPECT_EQ(report, "");

  EXPECT_EQ(AddFrom("in", true), 1);
  EXPECT_NE(report.find("2 recipes, 0 classes and 1 sub-class added; 2 rejects left out"), std::string::npos) << report;
  ASSERT_TRUE(Records::OpenRecipeFiles());
  EXPECT_EQ(Records::Counts().recipes, 6);
  Records::RecipeRecord r{};
  ASSERT_TRUE(Records::ReadRecipe(5, r));
  EXPECT_EQ(Fields::Text(r.name).substr(0, 6), "Broth ");
  ASSERT_TRUE(Records::ReadRecipe(6, r));
  EXPECT_EQ(Fields::Text(r.name).substr(0, 6), "Stock ");
}

// A path that gives no recipe at all adds nothing and makes no book where
// there was none; the hint at --skip-rejects is given only when it would
// add something.
TEST_F(ImportTest, APathWithoutRecipesMakesNoBookAndHintsAtNoSkip) {
  for (const bool skip : {false, true}) {
    EXPECT_EQ(AddFrom("missing", skip), 1);
    EXPECT_EQ(errors, "missing: No such file or directory\nnothing was added\n");
    EXPECT_EQ(report, "");
    EXPECT_FALSE(std::filesystem::exists("RECIPE.CNT"));
    EXPECT_FALSE(std::filesystem::exists("RECIPE.DAT"));
  }
  WriteRecipe("in/recipe.json", Foreign(std::string(40, 'x')));
  EXPECT_EQ(AddFrom("in"), 1);
  EXPECT_NE(errors.find("nothing was added (1 reject)\n"), std::string::npos) << errors;
  EXPECT_EQ(errors.find("--skip-rejects"), std::string::npos) << errors;
}

TEST_F(ImportTest, NothingIsAddedWhileAnotherProgramHoldsTheBook) {
  ASSERT_TRUE(RecipeBook::Write());
  const std::string before = RecipeBook::Files();
  WriteRecipe("in/recipe.json", Foreign("Broth"));
  const int fd = open("RECIPE.CNT", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
  EXPECT_EQ(AddFrom("in"), 1);
  EXPECT_NE(errors.find("in use by another program"), std::string::npos) << errors;
  EXPECT_EQ(RecipeBook::Files(), before);
  close(fd);
  EXPECT_EQ(AddFrom("in"), 0) << errors;
}

TEST_F(ImportTest, ABookExportedAndImportedIntoAnEmptyDirectoryIsTheSameByteForByte) {
  ASSERT_TRUE(RecipeBook::Write());
  const std::string book = RecipeBook::Files();
  int written = 0;
  std::string error;
  ASSERT_TRUE(Export::JsonLdTo("ld", written, error)) << error;
  for (const char* name : {"RECIPE.DAT", "RECIP1.DAT", "RECIPE.CNT", "CLASS.DAT", "SCLASS.DAT"}) unlink(name);
  EXPECT_EQ(AddFrom("ld"), 0) << errors;
  EXPECT_EQ(report, "4 recipes, 3 classes and 3 sub-classes added\n");
  EXPECT_EQ(RecipeBook::Files(), book);
}

// Into a book of its own: classes found by name whatever their letter case,
// numbers kept where the book does not use them, else the next free one.
TEST_F(ImportTest, ClassesAreFoundByNameOrMadeWithTheNextFreeNumber) {
  ASSERT_TRUE(RecipeBook::Write());
  int written = 0;
  std::string error;
  ASSERT_TRUE(Export::JsonLdTo("ld", written, error)) << error;
  Records::Reset();
  for (const char* name : {"RECIPE.DAT", "RECIP1.DAT", "RECIPE.CNT", "CLASS.DAT", "SCLASS.DAT"}) unlink(name);
  Fixture::Write(dir, {{"1", "Starters"}, {"8", "DESSERTS"}}, {{"2", "fried"}}, {});
  EXPECT_EQ(AddFrom("ld"), 0) << errors;
  ASSERT_TRUE(Records::OpenRecipeFiles());
  const auto classAt = [](Records::ClassKind kind, int n) {
    Records::ClassRecord c{};
    Records::ReadClass(kind, n, c);
    return Fields::Text(c.number) + "|" + Fields::Text(c.name);
  };
  // Soups keeps its 7; Main's 1 is taken: one past the highest in use (8).
  EXPECT_EQ(classAt(Records::ClassKind::Class, 3), "7   |Soups     ");
  EXPECT_EQ(classAt(Records::ClassKind::Class, 4), "9   |Main      ");
  EXPECT_EQ(Records::Counts().classes, 4);
  // Baked's 2 is taken (fried): 10; Fried is found; Café keeps its 9.
  EXPECT_EQ(classAt(Records::ClassKind::SubClass, 2), "10  |Baked     ");
  EXPECT_EQ(classAt(Records::ClassKind::SubClass, 3), "9   |Caf\x82      ");
  EXPECT_EQ(Records::Counts().subClasses, 3);
  Records::RecipeRecord r{};
  ASSERT_TRUE(Records::ReadRecipe(1, r));
  EXPECT_EQ(Fields::Text(r.classNumber), " 8  ");
  EXPECT_EQ(Fields::Text(r.subClassNumber), " 10 ");
  ASSERT_TRUE(Records::ReadRecipe(2, r));
  EXPECT_EQ(Fields::Text(r.classNumber), " 9  ");
}

TEST_F(ImportTest, RecipesAndClassesPastWhatTheFilesHoldAreRejected) {
  std::vector<Fixture::ClassEntry> classes;
  for (int n = 1; n <= 98; ++n) classes.push_back({std::to_string(n + 100), "Class " + std::to_string(n)});
  Fixture::Write(dir, classes, {{"1", "Baked"}, {"2", "Fried"}, {"3", "Caf\x82"}}, {});
  dir.Write("RECIPE.CNT", Fixture::CountBytes(97, 98, 3));
  WriteRecipe("in/1/recipe.json", Foreign("One", "recipeCategory", "Class 1"));
  WriteRecipe("in/2/recipe.json", Foreign("Two"));  // makes Soups, the 99th class
  WriteRecipe("in/3/recipe.json", Foreign("Three", "recipeCategory", "Stews"));
  WriteRecipe("in/4/recipe.json", Foreign("Four", "recipeCategory", "Class 2"));
  EXPECT_EQ(AddFrom("in", true), 1);
  EXPECT_NE(errors.find("in/3/recipe.json: recipe \"Three\": the book holds no more than 99 classes"),
            std::string::npos)
      << errors;
  EXPECT_NE(errors.find("in/4/recipe.json: recipe \"Four\": the book holds no more than 99 recipes"),
            std::string::npos)
      << errors;
  EXPECT_EQ(dir.Read("RECIPE.CNT"), Fixture::CountBytes(99, 99, 4));
}

// A damaged recipe count that is no whole number: each recipe goes one
// past the last counted, and the count written is whole, so that the
// recipes added are counted (a count of 2.5 once became ' 3.', leaving the
// recipe saved as number 4 out of every list).
TEST_F(ImportTest, ACountThatIsNoWholeNumberCountsTheRecipesAdded) {
  dir.Write("RECIPE.CNT", std::string("2.5") + std::string(9, '\0'));
  WriteRecipe("in/a/recipe.json", Foreign("Broth"));
  WriteRecipe("in/b/recipe.json", Foreign("Stock"));
  EXPECT_EQ(AddFrom("in"), 0) << errors;
  EXPECT_EQ(dir.Read("RECIPE.CNT").substr(0, 3), " 5 ");
  ASSERT_TRUE(Records::OpenRecipeFiles());
  EXPECT_EQ(Records::LastRecipe(), 5);
  Records::RecipeRecord r{};
  ASSERT_TRUE(Records::ReadRecipe(4, r));
  EXPECT_EQ(Fields::Text(r.name).substr(0, 6), "Broth ");
  ASSERT_TRUE(Records::ReadRecipe(5, r));
  EXPECT_EQ(Fields::Text(r.name).substr(0, 6), "Stock ");
}

// The import's save killed at each of its file calls in turn: after the
// next start the book is the old one or the new one, never a mixture.
TEST_F(ImportTest, AnImportKilledAtAnyStepLeavesTheBookOldOrNew) {
  ASSERT_TRUE(RecipeBook::Write());
  int written = 0;
  std::string error;
  ASSERT_TRUE(Export::JsonLdTo("ld", written, error)) << error;
  Records::Reset();
  for (const char* name : {"RECIPE.DAT", "RECIP1.DAT", "RECIPE.CNT", "CLASS.DAT", "SCLASS.DAT"}) unlink(name);
  Fixture::Write(dir, {{"1", "Main"}}, {{"4", "Boiled"}},
                 {{"Stew", " 1", " 4", " 6", {"Simmer."}, {"1"}, {"kg"}, {"beef"}}});
  Import::Batch batch;
  JsonLd::ReadPath("ld", batch);
  ASSERT_EQ(batch.recipes.size(), 4u);

  // What a start sees: the counts and the counted records.
  const auto seen = [&] {
    Records::Reset();
    EXPECT_TRUE(Records::OpenRecipeFiles());
    const Records::RecipeCounts c = Records::Counts();
    Records::Reset();
    const auto counted = [&](const char* name, float count, std::size_t length) {
      return dir.Read(name).substr(0, static_cast<std::size_t>(count) * length);
    };
    return dir.Read("RECIPE.CNT") + "|" + counted("RECIPE.DAT", c.recipes, 417) + "|" +
           counted("RECIP1.DAT", c.recipes, 600) + "|" + counted("CLASS.DAT", c.classes, 14) + "|" +
           counted("SCLASS.DAT", c.subClasses, 14);
  };
  const std::string before = RecipeBook::Files();
  const std::string old = seen();
  const auto run = [&](int killAt) {
    const pid_t pid = fork();
    if (pid == 0) {
      int calls = 0;
      FileFaults::SetCallHook([&](FileFaults::Call, const std::string&) {
        if (++calls == killAt) kill(getpid(), SIGKILL);
      });
      std::string r, e;
      _exit(Import::Add(batch, false, r, e));
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFSIGNALED(status);
  };
  ASSERT_FALSE(run(1 << 30));
  const std::string now = seen();
  ASSERT_NE(now, old);
  const std::string after = RecipeBook::Files();
  int step = 1;
  bool sawNew = false;
  for (; step < 1000; ++step) {
    // Back to the book before the import.
    std::filesystem::remove("RECIPE.JNL");
    for (const char* name : {"RECIPE.DAT", "RECIP1.DAT", "RECIPE.CNT", "CLASS.DAT", "SCLASS.DAT"}) unlink(name);
    Fixture::Write(dir, {{"1", "Main"}}, {{"4", "Boiled"}},
                   {{"Stew", " 1", " 4", " 6", {"Simmer."}, {"1"}, {"kg"}, {"beef"}}});
    ASSERT_EQ(RecipeBook::Files(), before);
    if (!run(step)) break;
    const std::string state = seen();
    EXPECT_TRUE(state == old || state == now) << "a kill at step " << step << " left a mixture";
    EXPECT_FALSE(sawNew && state == old) << "a kill at step " << step << " went back to the old book";
    sawNew = sawNew || state == now;
  }
  EXPECT_GT(step, 20);
  EXPECT_EQ(RecipeBook::Files(), after);
}

}  // namespace
