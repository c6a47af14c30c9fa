// A crash-consistency run of mealwick's import, on demand (not part of the
// tests): a child process imports batches of three recipes, each batch with
// a class and a sub-class of its own, without pause, and is killed
// (SIGKILL) at a random moment, again and again. After each kill the files
// are opened as at a start and checked: every batch is there whole or not
// at all (the recipe count grows by three at a time, the class counts by
// one), and every counted recipe has both of its records, from the same
// batch, in its own class.
//
//   mealwick_import_crash_run [runs] [seed] [max delay in microseconds]
//
// Runs in a scratch directory under $TMPDIR, kept when a check fails.
// Exit status 0 when every run was consistent, 1 when one was not.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "Fields.h"
#include "Import.h"
#include "Numbers.h"
#include "Records.h"
#include "platform/FileLock.h"

namespace {

constexpr int kPerBatch = 3;
constexpr int kRestartAt = 90;  // recipes; the files start again empty

// Batch b: recipes "B b/k", class and sub-class "C b", ingredient "k b".
Import::Batch BatchOf(int b) {
  Import::Batch batch;
  for (int k = 1; k <= kPerBatch; ++k) {
    Import::Incoming r;
    r.file = "crash";
    r.name = "B " + std::to_string(b) + "/" + std::to_string(k);
    r.className = r.subClassName = "C " + std::to_string(b);
    r.hasServings = true;
    r.servings = 4;
    r.ingredientTexts = {std::to_string(k) + " cup " + std::to_string(b)};
    r.instructions = {"Stir " + std::to_string(b)};
    batch.recipes.push_back(r);
  }
  return batch;
}

void Empty() {
  for (const char* name : {"RECIPE.DAT", "RECIP1.DAT", "RECIPE.CNT", "CLASS.DAT", "SCLASS.DAT", "RECIPE.JNL"})
    std::filesystem::remove(name);
}

// The child: imports until it is killed.
[[noreturn]] void ImportForever(int firstBatch) {
  for (int b = firstBatch;; ++b) {
    std::string report, errors;
    if (Import::Add(BatchOf(b), false, report, errors) != 0) {
      std::fputs(errors.c_str(), stderr);
      _exit(3);
    }
    FileLock::Release();
    Records::Reset();
  }
}

std::string Trimmed(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// What a start finds; empty when it is consistent. batches tells how many.
std::string Check(int& batches) {
  if (!Records::OpenRecipeFiles()) return "the files cannot be opened: " + Records::LastError();
  const int recipes = Records::LastRecipe();
  const int classes = Records::LastClass(Records::ClassKind::Class);
  if (recipes % kPerBatch != 0) return "a batch is there in part: " + std::to_string(recipes) + " recipes";
  batches = recipes / kPerBatch;
  if (classes != batches || Records::LastClass(Records::ClassKind::SubClass) != batches)
    return std::to_string(batches) + " batches with " + std::to_string(classes) + " classes";
  for (int n = 1; n <= recipes; ++n) {
    Records::RecipeRecord recipe{};
    Records::IngredientRecord ingredients{};
    if (!Records::ReadRecipe(n, recipe) || !Records::ReadIngredients(n, ingredients)) return Records::LastError();
    const std::string name = Trimmed(Fields::Text(recipe.name));
    const std::string batch = name.substr(2, name.find('/') - 2);
    const Records::IngredientLines lines = Records::Unpack(ingredients);
    if (name.rfind("B ", 0) != 0 || lines.ingredients[0] != batch)
      return "recipe " + std::to_string(n) + " \"" + name + "\" has the ingredients of batch " + lines.ingredients[0];
    const std::string className =
        Trimmed(Records::ClassName(Records::ClassKind::Class, Numbers::NumberFromText(Fields::Text(recipe.classNumber))));
    if (className != "C " + batch) return "recipe \"" + name + "\" is in class \"" + className + "\"";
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
  std::string dir = (std::filesystem::temp_directory_path() / "mealwick-import-crash-XXXXXX").string();
  if (mkdtemp(dir.data()) == nullptr || chdir(dir.c_str()) != 0) {
    std::perror("mealwick_import_crash_run: scratch directory");
    return 2;
  }
  std::printf("seed %u, %d runs, kills within %d us, in %s\n", seed, runs, maxDelayUs, dir.c_str());
  std::mt19937 random(seed);
  int batches = 0;
  int next = 1;  // the number of the next batch, so that every batch has classes of its own
  for (int run = 1; run <= runs; ++run) {
    const pid_t pid = fork();
    if (pid < 0) return 2;
    if (pid == 0) ImportForever(next);
    usleep(static_cast<useconds_t>(random() % static_cast<unsigned>(maxDelayUs + 1)));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFSIGNALED(status)) {
      std::printf("run %d: the importing process ended by itself (status %d)\n", run, WEXITSTATUS(status));
      return 1;
    }
    const std::string fault = Check(batches);
    if (!fault.empty()) {
      std::printf("run %d: %s (files kept in %s)\n", run, fault.c_str(), dir.c_str());
      return 1;
    }
    Records::Reset();
    // Batches of the same number would find the classes of an earlier one.
    next += 1000;
    if (batches * kPerBatch >= kRestartAt) Empty();
  }
  std::printf("%d runs consistent\n", runs);
  std::filesystem::remove_all(dir);
  return 0;
}
