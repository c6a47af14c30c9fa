// mealwick's record files and number rules: reopening the five files (done
// before every drawing of the main menu), reading all 99 recipes with their
// ingredient lines, finding class names, and the text-to-number and
// number-to-text rules every field goes through.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Fields.h"
#include "Numbers.h"
#include "Records.h"

namespace {

// A scratch directory made current while it lives.
class Scratch {
 public:
  Scratch() {
    char buffer[PATH_MAX];
    previous_ = getcwd(buffer, sizeof buffer) != nullptr ? buffer : "/";
    std::string templ = (std::filesystem::temp_directory_path() / "mealwick-bench-XXXXXX").string();
    if (mkdtemp(templ.data()) == nullptr) std::abort();
    path_ = templ;
    if (chdir(path_.c_str()) != 0) std::abort();
  }
  ~Scratch() {
    Records::Reset();
    if (chdir(previous_.c_str()) != 0) {
    }
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

 private:
  std::string previous_;
  std::string path_;
};

constexpr int kClasses = 20;

// Full files: 99 recipes of 20 ingredient lines each, 20 classes and 20
// sub-classes, and their counts.
void WriteFullFiles() {
  Records::Reset();
  if (!Records::OpenRecipeFiles()) std::abort();
  for (int n = 1; n <= Records::MaxCount; ++n) {
    Records::RecipeRecord recipe{};
    Fields::Set(recipe.name, "Recipe number " + std::to_string(n));
    Fields::Set(recipe.classNumber, Numbers::NumberToText(static_cast<float>(1 + n % kClasses)));
    Fields::Set(recipe.subClassNumber, Numbers::NumberToText(static_cast<float>(1 + n % 7)));
    Fields::Set(recipe.servings, Numbers::NumberToText(4));
    for (auto& line : recipe.instructions) Fields::Set(line, "Stir gently over a low heat until thick.");
    Records::IngredientLines lines;
    for (int i = 0; i < Records::IngredientLineCount; ++i) {
      lines.quantities.push_back(Numbers::NumberToText(0.25f * static_cast<float>(i + 1)));
      lines.measures.push_back(i % 2 == 0 ? "cup" : "tbsp");
      lines.ingredients.push_back("flour");
    }
    if (!Records::WriteRecipe(n, recipe) || !Records::WriteIngredients(n, Records::Pack(lines))) std::abort();
  }
  for (int c = 1; c <= kClasses; ++c) {
    Records::ClassRecord record{};
    Fields::Set(record.number, Numbers::NumberToText(static_cast<float>(c)));
    Fields::Set(record.name, "Class " + std::to_string(c));
    if (!Records::WriteClass(Records::ClassKind::Class, c, record) ||
        !Records::WriteClass(Records::ClassKind::SubClass, c, record))
      std::abort();
  }
  Records::SetRecipeCount(Records::MaxCount);
  Records::SetCount(Records::ClassKind::Class, kClasses);
  Records::SetCount(Records::ClassKind::SubClass, kClasses);
  if (!Records::WriteCountRecord() || !Records::OpenRecipeFiles()) std::abort();
}

void BM_OpenRecipeFiles(benchmark::State& state) {
  Scratch scratch;
  WriteFullFiles();
  for (auto _ : state) {
    if (!Records::OpenRecipeFiles()) std::abort();
    benchmark::DoNotOptimize(Records::Counts());
  }
}
BENCHMARK(BM_OpenRecipeFiles)->Unit(benchmark::kMicrosecond);

void BM_ReadAllRecipes(benchmark::State& state) {
  Scratch scratch;
  WriteFullFiles();
  for (auto _ : state) {
    for (int n = 1; n <= Records::MaxCount; ++n) {
      Records::RecipeRecord recipe;
      Records::IngredientRecord ingredients;
      if (!Records::ReadRecipe(n, recipe) || !Records::ReadIngredients(n, ingredients)) std::abort();
      benchmark::DoNotOptimize(Records::Unpack(ingredients));
      benchmark::DoNotOptimize(Numbers::NumberFromText(Fields::Text(recipe.servings)));
    }
  }
  state.SetItemsProcessed(state.iterations() * Records::MaxCount);
}
BENCHMARK(BM_ReadAllRecipes)->Unit(benchmark::kMicrosecond);

// The name of every class, looked up by number as the lists do.
void BM_ClassNames(benchmark::State& state) {
  Scratch scratch;
  WriteFullFiles();
  for (auto _ : state) {
    for (int c = 1; c <= kClasses; ++c)
      benchmark::DoNotOptimize(Records::ClassName(Records::ClassKind::Class, static_cast<float>(c)));
  }
  state.SetItemsProcessed(state.iterations() * kClasses);
}
BENCHMARK(BM_ClassNames)->Unit(benchmark::kMicrosecond);

const std::vector<std::string>& NumberTexts() {
  static const std::vector<std::string> texts = {" 7",     " .5",   "-2.25",     " 1E+07",  "&H1F",
                                                 "12 ",    " 1 2",  "3.5 cups",  "",        " 99",
                                                 "1.5D-3", "&O17",  " 1234567",  "-.125",   "   "};
  return texts;
}

void BM_NumberFromText(benchmark::State& state) {
  const std::vector<std::string>& texts = NumberTexts();
  for (auto _ : state) {
    for (const std::string& t : texts) benchmark::DoNotOptimize(Numbers::NumberFromText(t));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(texts.size()));
}
BENCHMARK(BM_NumberFromText);

void BM_NumberToText(benchmark::State& state) {
  const float values[] = {7, 0.5f, -2.25f, 1e7f, 31, 1234567, -0.125f, 0.001f, 99, 1.0f / 3};
  for (auto _ : state) {
    for (float v : values) benchmark::DoNotOptimize(Numbers::NumberToText(v));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(std::size(values)));
}
BENCHMARK(BM_NumberToText);

// A quantity scaled for the meal calculation and put in its "###.##" form.
void BM_FormatQuantity(benchmark::State& state) {
  const float values[] = {3, 16.5f, -12.25f, 1200, 0.333333f, 2.675f, 0.005f, 99.999f};
  for (auto _ : state) {
    for (float v : values) benchmark::DoNotOptimize(Numbers::FormatQuantity(v * 1.5f));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(std::size(values)));
}
BENCHMARK(BM_FormatQuantity);

void BM_UnpackList(benchmark::State& state) {
  std::vector<std::string> items;
  for (int i = 0; i < Records::IngredientLineCount; ++i) items.push_back("item " + std::to_string(i));
  const std::string field = Fields::PackList(items, 120);
  for (auto _ : state) benchmark::DoNotOptimize(Fields::UnpackList(field, Records::IngredientLineCount));
}
BENCHMARK(BM_UnpackList);

}  // namespace
