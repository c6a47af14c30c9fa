// Every .cook file of the fixture book read by the official Cooklang parser
// (the npm package @cooklang/cooklang that scripts/setup installs into
// build/npm): no warning, every ingredient with its quantity, every
// instruction line word for word, and scaling by 2 doubling each quantity
// that is a number.
#include "Cooklang.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "Book.h"
#include "Export.h"
#include "RecipeBook.h"
#include "TempDir.h"

namespace {

using Json = nlohmann::json;

std::string Quoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

bool HaveNode() { return std::system("command -v node >/dev/null 2>&1") == 0; }

// The parser's findings, one object per file, keyed by file name.
std::map<std::string, Json> Parsed(const std::string& dir) {
  std::string command = "node --experimental-wasm-modules " + Quoted(MEALWICK_TESTS_DIR "/cooklang_check.mjs") +
                        " " + Quoted(MEALWICK_COOKLANG_DIR);
  for (const auto& e : std::filesystem::directory_iterator(dir)) command += " " + Quoted(e.path().string());
  command += " 2>/dev/null";
  std::map<std::string, Json> out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  std::string text;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
  pclose(pipe);
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const Json j = Json::parse(line, nullptr, false);
    if (j.is_object()) out[std::filesystem::path(j["file"].get<std::string>()).filename().string()] = j;
  }
  return out;
}

double Value(const std::string& q) {
  const std::size_t blank = q.find(' '), slash = q.find('/');
  if (blank != std::string::npos) return std::stod(q.substr(0, blank)) + Value(q.substr(blank + 1));
  if (slash != std::string::npos) return std::stod(q.substr(0, slash)) / std::stod(q.substr(slash + 1));
  return std::stod(q[0] == '.' ? "0" + q : q);
}

TEST(Cooklang, TheOfficialParserReadsEveryFileWhole) {
  if (!HaveNode()) GTEST_SKIP() << "cannot run here: node is not installed (scripts/setup installs nodejs)";
  ASSERT_TRUE(std::filesystem::exists(MEALWICK_COOKLANG_DIR "/index.js"))
      << "the Cooklang parser is missing: scripts/setup installs it into " MEALWICK_COOKLANG_DIR;
  TempDir dir;
  ASSERT_TRUE(RecipeBook::Write());
  int written = 0;
  std::string error;
  ASSERT_TRUE(Export::CooklangTo("out", written, error)) << error;
  const std::map<std::string, Json> parsed = Parsed(dir.Path() + "/out");
  ASSERT_EQ(parsed.size(), 4u);

  const std::string files[] = {"Cr\xC3\xA8me Br\xC3\xBBl\xC3\xA9" "e.cook", "Pie 1-2 & Half.cook",
                               "Pie 1-2 & Half (2).cook", "_Hidden Soup.cook"};
  const std::map<std::string, std::string> classes = {{" 3", "Desserts"}, {" 1", "Main"}};
  const std::map<std::string, std::string> subClasses = {{" 2", "Baked"}, {" 9", "Caf\xC3\xA9"}};
  std::size_t n = 0;
  for (const RecipeBook::Recipe& recipe : RecipeBook::Recipes()) {
    const std::string title = Book::Utf8(recipe.name);
    ASSERT_EQ(parsed.count(files[n]), 1u) << files[n];
    const Json* found = &parsed.at(files[n++]);
    const Json& j = *found;
    SCOPED_TRACE(title);
    EXPECT_EQ(j["report"], "") << "the parser warned";
    EXPECT_EQ(j["title"], title);
    EXPECT_EQ(j["servings"], std::stoi(recipe.servings));
    EXPECT_EQ(j["course"], classes.at(recipe.classNumber));
    EXPECT_EQ(j["tags"], Json::array({subClasses.at(recipe.subClassNumber)}));
    const Json& ingredients = j["ingredients"];
    ASSERT_EQ(ingredients.size(), recipe.lines.size());
    for (std::size_t k = 0; k < recipe.lines.size(); ++k) {
      const RecipeBook::Line& line = recipe.lines[k];
      const Json& got = ingredients[k];
      EXPECT_EQ(got["name"], Book::Utf8(line.ingredient));
      if (Book::IsPlainQuantity(line.quantity)) {
        EXPECT_DOUBLE_EQ(got["quantity"].get<double>(), Value(line.quantity)) << line.quantity;
        if (got["unit"] == got["scaledUnit"]) {
          EXPECT_DOUBLE_EQ(got["scaled"].get<double>(), 2 * Value(line.quantity)) << line.quantity;
        } else {
          ADD_FAILURE() << "scaling changed the unit of " << line.quantity << " " << line.measure;
        }
        if (!line.measure.empty()) {
          EXPECT_FALSE(got["unit"].is_null());
        }
      } else {
        // A quantity that is no number stays in the note, with its measure.
        EXPECT_TRUE(got["quantity"].is_null());
        std::string note = line.quantity + (line.measure.empty() ? "" : " " + line.measure);
        EXPECT_EQ(got["note"], note);
      }
    }
    // Every instruction line is a step of its own, word for word.
    std::vector<std::string> steps;
    for (const Json& s : j["steps"]) {
      const std::string text = s.get<std::string>();
      if (text.find_first_not_of(' ') != std::string::npos) steps.push_back(text);
    }
    std::vector<std::string> wanted;
    for (const std::string& line : recipe.instructions) {
      const std::string t = Book::Utf8(line);
      const std::size_t a = t.find_first_not_of(' ');
      if (a != std::string::npos) wanted.push_back(t.substr(a));
    }
    EXPECT_EQ(steps, wanted);
  }
}

}  // namespace
