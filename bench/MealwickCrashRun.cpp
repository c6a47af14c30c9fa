// A crash-consistency run of mealwick's saves, on demand (not part of the
// tests): a child process saves new recipes, corrections and classes without
// pause and is killed (SIGKILL) at a random moment, again and again. After
// each kill the files are opened as at a start (which finishes or drops a
// correction's journal) and checked: every counted recipe has both of its
// records, and they belong to the same save; every counted class is whole;
// no journal is left.
//
//   mealwick_crash_run [runs] [seed] [max delay in microseconds]
//
// Runs in a scratch directory under $TMPDIR, kept when a check fails.
// Exit status 0 when every run was consistent, 1 when one was not.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "Fields.h"
#include "Journal.h"
#include "Numbers.h"
#include "Records.h"

namespace {

constexpr int kFirstRecipes = 5;
constexpr int kRestartAt = 90;  // recipes; the files start again from the first ones

// A recipe's two records carry the same stamp: its number and the save's
// serial number, in the name and in the first quantity.
std::string Stamp(int n, unsigned serial) { return std::to_string(n) + "/" + std::to_string(serial); }

Records::RecipeRecord RecipeWith(const std::string& stamp) {
  Records::RecipeRecord r{};
  Fields::Set(r.name, "Recipe " + stamp);
  Fields::Set(r.classNumber, " 1");
  Fields::Set(r.subClassNumber, " 1");
  Fields::Set(r.servings, " 4");
  for (auto& line : r.instructions) Fields::Set(line, "Stir " + stamp);
  return r;
}

Records::IngredientRecord IngredientsWith(const std::string& stamp) {
  Records::IngredientLines lines;
  for (int i = 0; i < Records::IngredientLineCount; ++i) {
    lines.quantities.push_back(i == 0 ? stamp : "1");
    lines.measures.push_back("cup");
    lines.ingredients.push_back("flour " + stamp);
  }
  return Records::Pack(lines);
}

void FirstFiles() {
  std::filesystem::remove("RECIPE.JNL");
  for (const char* name : {"RECIPE.DAT", "RECIP1.DAT", "RECIPE.CNT", "CLASS.DAT", "SCLASS.DAT"}) {
    std::filesystem::remove(name);
  }
  Records::Reset();
  if (!Records::OpenRecipeFiles()) std::abort();
  std::vector<Records::ClassRecord> classes(1);
  Fields::Set(classes[0].number, "1");
  Fields::Set(classes[0].name, "Class 1");
  if (!Records::AddClasses(Records::ClassKind::Class, classes) ||
      !Records::AddClasses(Records::ClassKind::SubClass, classes))
    std::abort();
  for (int n = 1; n <= kFirstRecipes; ++n) {
    if (!Records::AddRecipe(RecipeWith(Stamp(n, 0)), IngredientsWith(Stamp(n, 0)))) std::abort();
  }
  Records::Reset();
}

// The child: saves until it is killed.
[[noreturn]] void SaveForever(unsigned seed) {
  std::mt19937 random(seed);
  if (!Records::OpenRecipeFiles()) _exit(2);
  for (unsigned serial = 1;; ++serial) {
    const int recipes = Records::LastRecipe();
    const unsigned what = random() % 5;
    bool ok = true;
    if (what <= 1 && recipes < Records::MaxCount) {
      const std::string stamp = Stamp(recipes + 1, serial);
      ok = Records::AddRecipe(RecipeWith(stamp), IngredientsWith(stamp));
    } else if (what <= 3 && recipes > 0) {
      const int n = 1 + static_cast<int>(random() % static_cast<unsigned>(recipes));
      const std::string stamp = Stamp(n, serial);
      ok = Records::CorrectRecipe(n, RecipeWith(stamp), IngredientsWith(stamp));
    } else if (Records::LastClass(Records::ClassKind::Class) < Records::MaxCount - 2) {
      std::vector<Records::ClassRecord> classes(2);
      for (int i = 0; i < 2; ++i) {
        Fields::Set(classes[static_cast<std::size_t>(i)].number, std::to_string(serial % 900 + 2));
        Fields::Set(classes[static_cast<std::size_t>(i)].name, "Class " + std::to_string(serial));
      }
      ok = Records::AddClasses(Records::ClassKind::Class, classes);
    }
    if (!ok) _exit(3);
  }
}

// What a start finds; empty when it is consistent.
std::string Check() {
  if (!Records::OpenRecipeFiles()) return "the files cannot be opened: " + Records::LastError();
  if (std::filesystem::exists("RECIPE.JNL")) return "a journal is left after the start";
  const int recipes = Records::LastRecipe();
  if (recipes < kFirstRecipes) return "the recipe count went down to " + std::to_string(recipes);
  for (int n = 1; n <= recipes; ++n) {
    Records::RecipeRecord recipe{};
    Records::IngredientRecord ingredients{};
    if (!Records::ReadRecipe(n, recipe) || !Records::ReadIngredients(n, ingredients)) return Records::LastError();
    std::string name = Fields::Text(recipe.name);
    name.erase(name.find_last_not_of(' ') + 1);
    const std::string stamp = name.rfind("Recipe ", 0) == 0 ? name.substr(7) : "";
    if (stamp.empty() || stamp.substr(0, stamp.find('/')) != std::to_string(n)) {
      return "recipe " + std::to_string(n) + " is counted but its record is \"" + name + "\"";
    }
    const Records::IngredientLines lines = Records::Unpack(ingredients);
    if (lines.quantities[0] != stamp) {
      return "recipe " + std::to_string(n) + " is \"" + name + "\" with the ingredients of save \"" +
             lines.quantities[0] + "\"";
    }
  }
  const int classes = Records::LastClass(Records::ClassKind::Class);
  for (int c = 1; c <= classes; ++c) {
    Records::ClassRecord record{};
    if (!Records::ReadClass(Records::ClassKind::Class, c, record)) return Records::LastError();
    if (Fields::Text(record.name).rfind("Class ", 0) != 0) return "class " + std::to_string(c) + " is not whole";
  }
  Records::CloseRecipeFiles();
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 300;
  const unsigned seed = argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10))
                                 : static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
  const int maxDelayUs = argc > 3 ? std::atoi(argv[3]) : 20000;
  std::string dir = (std::filesystem::temp_directory_path() / "mealwick-crash-XXXXXX").string();
  if (mkdtemp(dir.data()) == nullptr || chdir(dir.c_str()) != 0) {
    std::perror("mealwick_crash_run: scratch directory");
    return 2;
  }
  std::printf("seed %u, %d runs, kills within %d us, in %s\n", seed, runs, maxDelayUs, dir.c_str());
  std::mt19937 random(seed);
  FirstFiles();
  int finished = 0;
  int dropped = 0;
  for (int run = 1; run <= runs; ++run) {
    const unsigned childSeed = static_cast<unsigned>(random());
    const pid_t pid = fork();
    if (pid < 0) return 2;
    if (pid == 0) SaveForever(childSeed);
    usleep(static_cast<useconds_t>(random() % static_cast<unsigned>(maxDelayUs + 1)));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFSIGNALED(status)) {
      std::printf("run %d: the saving process ended by itself (status %d)\n", run, WEXITSTATUS(status));
      return 1;
    }
    Journal::Correction correction;
    const Journal::Found found = Journal::Read(correction);
    finished += found == Journal::Found::Complete;
    dropped += found == Journal::Found::Incomplete;
    const std::string fault = Check();
    if (!fault.empty()) {
      std::printf("run %d: %s (files kept in %s)\n", run, fault.c_str(), dir.c_str());
      return 1;
    }
    if (Records::LastRecipe() >= kRestartAt) FirstFiles();
    Records::Reset();
  }
  std::printf("%d runs consistent; %d journals finished at the start, %d dropped\n", runs, finished, dropped);
  std::filesystem::remove_all(dir);
  return 0;
}
