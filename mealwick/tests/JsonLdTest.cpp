// The JSON-LD export (the folders of Nextcloud Cookbook) key by key, its
// safe folder names, and the reader on the documents of other programs.
#include "JsonLd.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "Export.h"
#include "FileSizeLimit.h"
#include "Import.h"
#include "RecipeBook.h"
#include "TempDir.h"

namespace {

using Json = nlohmann::ordered_json;

std::set<std::string> Entries(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

TEST(JsonLd, EveryRecipeInAFolderWithTheKeysTheImportersNeed) {
  TempDir dir;
  ASSERT_TRUE(RecipeBook::Write());
  int written = 0;
  std::string error;
  ASSERT_TRUE(Export::JsonLdTo("out", written, error)) << error;
  EXPECT_EQ(written, 4);
  // A '/' and a leading dot made harmless, a name used twice made unique.
  EXPECT_EQ(Entries("out"), (std::set<std::string>{"Cr\xC3\xA8me Br\xC3\xBBl\xC3\xA9" "e", "Pie 1-2 & Half",
                                                   "Pie 1-2 & Half (2)", "_Hidden Soup"}));
  const Json doc = Json::parse(dir.Read("out/Cr\xC3\xA8me Br\xC3\xBBl\xC3\xA9" "e/recipe.json"));
  EXPECT_EQ(doc["@context"], "https://schema.org");
  EXPECT_EQ(doc["@type"], "Recipe");
  EXPECT_EQ(doc["name"], "Cr\xC3\xA8me Br\xC3\xBBl\xC3\xA9" "e");
  EXPECT_EQ(doc["description"], "");  // always there: Tandoor fails without it
  EXPECT_TRUE(doc["recipeYield"].is_number_integer());
  EXPECT_EQ(doc["recipeYield"], 4);
  EXPECT_EQ(doc["recipeCategory"], "Desserts");
  EXPECT_EQ(doc["keywords"], "Baked,Desserts");
  EXPECT_EQ(doc["recipeIngredient"], Json::parse(R"(["1/2 cup sugar", "1 1/2 cups cream", "pinch salt",
                                                     "4 egg yolks", ".5 tsp vanilla extract"])"));
  // Plain strings: an object without a name breaks Tandoor.
  EXPECT_EQ(doc["recipeInstructions"],
            Json::parse(R"(["Heat the cream -- do not let it boil.",
                            "[- not a comment -] whisk @ 40 degrees # 2 ~ 3 min",
                            "= Bake in a water bath", "> Chill well, then caramelise."])"));
  // The second recipe's blank middle line is left out of the steps, and
  // its leading blanks too.
  const Json pie = Json::parse(dir.Read("out/Pie 1-2 & Half/recipe.json"));
  EXPECT_EQ(pie["recipeInstructions"], Json::parse(R"(["Bake the pie.", "Serve warm."])"));
  EXPECT_EQ(pie["recipeIngredient"][1], "3/4 c. flour");
}

// The mealwick object is taken only while it says what the schema.org keys
// say: a recipe changed in another program since is read from those keys.
TEST(JsonLd, ARecipeChangedElsewhereIsReadFromTheSchemaOrgKeys) {
  TempDir dir;
  ASSERT_TRUE(RecipeBook::Write());
  int written = 0;
  std::string error;
  ASSERT_TRUE(Export::JsonLdTo("out", written, error)) << error;
  const std::string text = dir.Read("out/Pie 1-2 & Half/recipe.json");
  Import::Incoming r;
  std::string reason;
  ASSERT_TRUE(JsonLd::Parse(text, r, reason)) << reason;
  EXPECT_TRUE(r.exact);
  EXPECT_EQ(r.lines[1].measure, "c.");
  EXPECT_EQ(r.instructions, (std::vector<std::string>{"  Bake the pie.", "", "Serve warm.", "", ""}));
  for (const auto& [key, value] : std::vector<std::pair<std::string, Json>>{
           {"recipeIngredient", Json::array({"3 lb apples"})},
           {"recipeInstructions", Json::array({"Bake the pie.", "Serve it warm."})},
           {"recipeCategory", "Sweets"},
           {"recipeYield", 8}}) {
    Json doc = Json::parse(text);
    doc[key] = value;
    Import::Incoming changed;
    ASSERT_TRUE(JsonLd::Parse(doc.dump(), changed, reason)) << reason;
    EXPECT_FALSE(changed.exact) << key;
  }
}

TEST(JsonLd, NothingInTheDirectoryIsOverwritten) {
  TempDir dir;
  ASSERT_TRUE(RecipeBook::Write());
  int written = 0;
  std::string error;
  ASSERT_TRUE(Export::JsonLdTo("out", written, error)) << error;
  const std::string first = dir.Read("out/Pie 1-2 & Half/recipe.json");
  ASSERT_TRUE(Export::JsonLdTo("out", written, error)) << error;
  EXPECT_EQ(Entries("out").size(), 8u);
  EXPECT_TRUE(dir.Exists("out/Pie 1-2 & Half (3)/recipe.json"));
  EXPECT_EQ(dir.Read("out/Pie 1-2 & Half/recipe.json"), first);

  dir.Write("plain", "x");
  EXPECT_FALSE(Export::JsonLdTo("plain", written, error));
  EXPECT_NE(error.find("in the way"), std::string::npos) << error;
}

// A disk that fills during an export: the recipe being written leaves no
// empty or cut file (nor, for JSON-LD, an empty folder) behind, so that
// neither a recipe program nor the next export finds one.
TEST(JsonLd, AnExportThatCannotBeWrittenLeavesNoCutRecipe) {
  TempDir dir;
  ASSERT_TRUE(RecipeBook::Write());
  int written = 0;
  std::string error;
  {
    const FileSizeLimit limit(64);
    EXPECT_FALSE(Export::JsonLdTo("out", written, error));
    EXPECT_NE(error.find("recipe.json cannot be written"), std::string::npos) << error;
    EXPECT_FALSE(Export::CooklangTo("cook", written, error));
    EXPECT_NE(error.find(".cook cannot be written"), std::string::npos) << error;
  }
  EXPECT_EQ(written, 0);
  EXPECT_TRUE(Entries("out").empty());
  EXPECT_TRUE(Entries("cook").empty());
}

// A folder below the import's directory that cannot be read is named as a
// file error (so that nothing is added without --skip-rejects), never passed
// over with its recipes. Root reads every folder, so as root the reader runs
// in a child as nobody.
TEST(JsonLd, AFolderThatCannotBeReadIsAnError) {
  TempDir dir;
  std::filesystem::create_directories("in/a");
  std::filesystem::create_directories("in/shut/b");
  const std::string doc = R"({"@type": "Recipe", "name": "Broth", "recipeCategory": "Soups"})";
  dir.Write("in/a/recipe.json", doc);
  dir.Write("in/shut/b/recipe.json", doc);
  ASSERT_EQ(chmod("in/shut", 0), 0);
  ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
  const auto read = [] {
    Import::Batch batch;
    JsonLd::ReadPath("in", batch);
    std::string said = std::to_string(batch.recipes.size());
    for (const Import::FileError& e : batch.errors) said += "\n" + e.file + ": " + e.reason;
    return said;
  };
  std::string said;
  if (geteuid() != 0) {
    said = read();
  } else {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    if (child == 0) {
      close(fds[0]);
      const std::string text = setgid(65534) == 0 && setuid(65534) == 0 ? read() : "no nobody";
      if (write(fds[1], text.data(), text.size()) < 0) _exit(1);
      _exit(0);
    }
    close(fds[1]);
    char buffer[512];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<std::size_t>(n));
    close(fds[0]);
    waitpid(child, nullptr, 0);
  }
  chmod("in/shut", 0755);
  EXPECT_EQ(said, "1\nin/shut: the directory cannot be read: Permission denied");
}

TEST(JsonLd, SafeNames) {
  const struct {
    std::vector<std::string> names, taken;
    std::vector<std::string> safe;
  } cases[] = {
      {{"a/b", "a\\b"}, {}, {"a-b", "a-b (2)"}},
      {{".", "..", ".x"}, {}, {"_", "__", "_x"}},
      {{"Pie", "PIE", "pie"}, {"pie (2)"}, {"Pie", "PIE (3)", "pie (4)"}},
      {{"", "  "}, {}, {"Recipe 1", "Recipe 2"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Export::SafeNames(c.names, c.taken, ""), c.safe) << c.names[0];
  EXPECT_EQ(Export::SafeNames({"a", "A"}, {"a.cook"}, ".cook"), (std::vector<std::string>{"a (2).cook", "A (3).cook"}));
}

// What the other programs write: Nextcloud Cookbook's own folders, a page's
// @graph, Mealie's recipe files (objects where schema.org has strings).
TEST(JsonLd, ReadsTheDocumentsOfOtherPrograms) {
  const struct {
    const char* text;
    const char* name;
    const char* className;
    const char* subClassName;
    double servings;
    std::vector<std::string> ingredients, steps;
  } cases[] = {
      {R"({"@context":"http://schema.org","@type":"Recipe","name":"Soup","recipeCategory":"Starters",
          "keywords":"warm, quick","recipeYield":"4 servings","recipeIngredient":["1 l water"],
          "recipeInstructions":[{"@type":"HowToStep","text":"Boil."},{"@type":"HowToSection","name":"Then",
          "itemListElement":[{"@type":"HowToStep","text":"Serve."}]}]})",
       "Soup", "Starters", "warm", 4, {"1 l water"}, {"Boil.", "Then", "Serve."}},
      {R"({"@context":"https://schema.org","@graph":[{"@type":"WebPage"},{"@type":["Recipe"],"name":"Tea",
          "recipeCategory":["Drinks"],"keywords":["hot"],"recipeYield":[2,"2 cups"],
          "recipeIngredient":["1 teabag"],"recipeInstructions":"Steep.\nPour."}]})",
       "Tea", "Drinks", "hot", 2, {"1 teabag"}, {"Steep.", "Pour."}},
      {R"({"name":"Stew","recipeCategory":[{"name":"Main","slug":"main"}],"tags":[{"name":"Slow"}],
          "recipeServings":6,"recipeIngredient":[{"quantity":2,"unit":{"name":"kg"},"food":{"name":"beef"},
          "note":"","originalText":null},{"note":"salt to taste","display":"salt to taste"}],
          "recipeInstructions":[{"text":"Brown the beef."}]})",
       "Stew", "Main", "Slow", 6, {"2 kg beef", "salt to taste"}, {"Brown the beef."}},
  };
  for (const auto& c : cases) {
    Import::Incoming r;
    std::string reason;
    ASSERT_TRUE(JsonLd::Parse(c.text, r, reason)) << reason;
    EXPECT_EQ(r.name, c.name);
    EXPECT_EQ(r.className, c.className);
    EXPECT_EQ(r.subClassName, c.subClassName);
    EXPECT_TRUE(r.hasServings) << c.name;
    EXPECT_EQ(r.servings, c.servings);
    EXPECT_EQ(r.ingredientTexts, c.ingredients);
    EXPECT_EQ(r.instructions, c.steps);
    EXPECT_FALSE(r.exact);
  }
  for (const char* bad : {"{\"name\": ", "[1, 2]", "{\"@type\": \"Person\", \"name\": \"Ann\"}"}) {
    Import::Incoming r;
    std::string reason;
    EXPECT_FALSE(JsonLd::Parse(bad, r, reason)) << bad;
    EXPECT_FALSE(reason.empty());
  }
}

}  // namespace
