// The saves of new recipes, corrections and classes are all or nothing: a
// kill before any file call of a save leaves (after the next start) either
// the old records or the new ones, never a mixture and never a count that
// runs ahead of its records; a write that fails leaves every file byte for
// byte as it was.
#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "Fields.h"
#include "FileSizeLimit.h"
#include "Journal.h"
#include "Records.h"
#include "Scenario.h"
#include "platform/RecordFile.h"

namespace {

using Fixture::Recipe;

const Recipe applePie = {"Apple Pie", " 1", " 1", " 4", {"Mix.", "Bake."},
                         {"2", "1/2", "6"}, {"cups", "tsp", ""}, {"flour", "salt", "apples"}};
const Recipe stew = {"Stew", " 2", " 1", " 6", {"Simmer."}, {"1", "3"}, {"kg", ""}, {"beef", "carrots"}};
const Recipe plumPie = {"Plum Pie", " 1", " 2", " 8", {"Stone the plums.", "Bake."},
                        {"12", "1"}, {"", "cup"}, {"plums", "sugar"}};

Records::RecipeRecord RecipeImage(const Recipe& r) {
  Records::RecipeRecord record{};
  const std::string bytes = Fixture::RecipeBytes(r);
  std::memcpy(&record, bytes.data(), sizeof record);
  return record;
}

Records::IngredientRecord IngredientImage(const Recipe& r) {
  Records::IngredientRecord record{};
  const std::string bytes = Fixture::IngredientBytes(r);
  std::memcpy(&record, bytes.data(), sizeof record);
  return record;
}

Records::ClassRecord ClassImage(const std::string& number, const std::string& name) {
  Records::ClassRecord record{};
  Fields::Set(record.number, number);
  Fields::Set(record.name, name);
  return record;
}

std::set<std::string> FilesIn(const std::string& path) {
  std::set<std::string> names;
  if (DIR* dir = opendir(path.c_str())) {
    while (dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.insert(name);
    }
    closedir(dir);
  }
  return names;
}

const std::set<std::string> recordFiles = {"CLASS.DAT", "SCLASS.DAT", "RECIPE.DAT", "RECIP1.DAT", "RECIPE.CNT"};

// The five record files as bytes.
struct Files {
  std::string recipes, ingredients, counts, classes, subClasses;
  bool operator==(const Files&) const = default;
};

Files Snapshot(const TempDir& dir) {
  return {dir.Read("RECIPE.DAT"), dir.Read("RECIP1.DAT"), dir.Read("RECIPE.CNT"), dir.Read("CLASS.DAT"),
          dir.Read("SCLASS.DAT")};
}

void Restore(const TempDir& dir, const Files& files) {
  unlink("RECIPE.JNL");
  dir.Write("RECIPE.DAT", files.recipes);
  dir.Write("RECIP1.DAT", files.ingredients);
  dir.Write("RECIPE.CNT", files.counts);
  dir.Write("CLASS.DAT", files.classes);
  dir.Write("SCLASS.DAT", files.subClasses);
}

class Saves : public ::testing::Test {
 protected:
  void SetUp() override {
    Records::Reset();
    Fixture::Write(dir, {{"1", "Desserts"}, {"2", "Main"}}, {{"1", "Baked"}, {"2", "Boiled"}}, {applePie, stew});
    before = Snapshot(dir);
  }
  void TearDown() override {
    RecordFile::SetStepHook(nullptr);
    Records::Reset();
  }

  // Runs the save in a child process that is killed (SIGKILL) at its
  // step-th file call. False when the save ended before it got there.
  bool KilledAt(int step, const std::function<bool()>& save) {
    const pid_t pid = fork();
    if (pid == 0) {
      if (!Records::OpenRecipeFiles()) _exit(2);
      int seen = 0;
      RecordFile::SetStepHook([&](RecordFile::Step, const std::string&) {
        if (++seen == step) kill(getpid(), SIGKILL);
      });
      _exit(save() ? 0 : 1);
    }
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, 0), pid);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return true;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the save failed in step " << step;
    return false;
  }

  // Kills the save at each of its steps in turn; after each kill the files
  // are opened as at a start, and check looks at them (true: the new state,
  // false: the old one), until the save runs to its end. The old state must
  // come first, the new one last, with no going back between.
  void KillAtEveryStep(const std::function<bool()>& save, const std::function<bool(int step)>& check) {
    bool sawOld = false;
    bool sawNew = false;
    int step = 1;
    for (; KilledAt(step, save); ++step) {
      ASSERT_TRUE(Records::OpenRecipeFiles()) << "after a kill at step " << step << ": " << Records::LastError();
      Records::CloseRecipeFiles();
      EXPECT_EQ(FilesIn(dir.Path()), recordFiles) << "after a kill at step " << step;
      const bool isNew = check(step);
      EXPECT_FALSE(sawNew && !isNew) << "a kill at step " << step << " went back to the old records";
      (isNew ? sawNew : sawOld) = true;
      Records::Reset();
      Restore(dir, before);
    }
    EXPECT_TRUE(sawOld);
    EXPECT_GT(step, 3);
    // The save that ran to its end.
    EXPECT_EQ(FilesIn(dir.Path()), recordFiles) << "an extra file after the save";
    EXPECT_TRUE(check(step));
  }

  TempDir dir;
  Files before;
};

TEST_F(Saves, ANewRecipeKilledAtAnyStepIsWhollyThereOrNotCounted) {
  const auto save = [] { return Records::AddRecipe(RecipeImage(plumPie), IngredientImage(plumPie)); };
  KillAtEveryStep(save, [&](int step) {
    const Files now = Snapshot(dir);
    EXPECT_EQ(now.classes, before.classes);
    EXPECT_EQ(now.subClasses, before.subClasses);
    EXPECT_EQ(now.recipes.substr(0, 834), before.recipes) << "step " << step;
    EXPECT_EQ(now.ingredients.substr(0, 1200), before.ingredients) << "step " << step;
    if (now.counts == before.counts) return false;
    EXPECT_EQ(now.counts, Fixture::CountBytes(3, 2, 2)) << "step " << step;
    EXPECT_EQ(now.recipes.substr(834), Fixture::RecipeBytes(plumPie)) << "counted at step " << step;
    EXPECT_EQ(now.ingredients.substr(1200), Fixture::IngredientBytes(plumPie)) << "counted at step " << step;
    return true;
  });
}

TEST_F(Saves, ACorrectionKilledAtAnyStepIsFinishedOrNotBegun) {
  const auto save = [] { return Records::CorrectRecipe(1, RecipeImage(plumPie), IngredientImage(plumPie)); };
  KillAtEveryStep(save, [&](int step) {
    const Files now = Snapshot(dir);
    EXPECT_EQ(now.counts, before.counts);
    EXPECT_EQ(now.recipes.substr(417), before.recipes.substr(417)) << "step " << step;
    EXPECT_EQ(now.ingredients.substr(600), before.ingredients.substr(600)) << "step " << step;
    const std::string recipe = now.recipes.substr(0, 417);
    const std::string ingredients = now.ingredients.substr(0, 600);
    if (recipe == Fixture::RecipeBytes(applePie)) {
      EXPECT_EQ(ingredients, Fixture::IngredientBytes(applePie)) << "a mixed recipe after a kill at step " << step;
      return false;
    }
    EXPECT_EQ(recipe, Fixture::RecipeBytes(plumPie)) << "step " << step;
    EXPECT_EQ(ingredients, Fixture::IngredientBytes(plumPie)) << "a mixed recipe after a kill at step " << step;
    return true;
  });
}

TEST_F(Saves, ClassesKilledAtAnyStepAreAllCountedOrNone) {
  const auto save = [] {
    return Records::AddClasses(Records::ClassKind::Class, {ClassImage("3", "Soups"), ClassImage("4", "Bread")});
  };
  KillAtEveryStep(save, [&](int step) {
    const Files now = Snapshot(dir);
    EXPECT_EQ(now.recipes, before.recipes);
    EXPECT_EQ(now.ingredients, before.ingredients);
    EXPECT_EQ(now.classes.substr(0, 28), before.classes) << "step " << step;
    if (now.counts == before.counts) return false;
    EXPECT_EQ(now.counts, Fixture::CountBytes(2, 4, 2)) << "step " << step;
    EXPECT_EQ(now.classes.substr(28), "3   Soups     4   Bread     ") << "counted at step " << step;
    return true;
  });
}

// A record file that takes no byte (its writes fail as on a full disk), or a
// limit to the size of files, makes one write of a save fail: the save
// reports it and every file stays byte for byte as it was, the counts too.
struct FailureCase {
  const char* what;
  const char* full;  // the record file that takes no byte, or none
  rlim_t limit;      // a limit to the size of files, or 0
  std::function<bool()> save;
  const char* fileInError;
};

TEST_F(Saves, AFailedWriteLeavesEveryFileAsItWas) {
  const FailureCase cases[] = {
      {"new recipe, its ingredients not written", "RECIP1.DAT", 0,
       [] { return Records::AddRecipe(RecipeImage(plumPie), IngredientImage(plumPie)); }, "RECIP1.DAT"},
      // RECIPE.DAT grows by one record (to 1251 bytes); RECIP1.DAT gets part
      // of one, then no more.
      {"new recipe, its ingredients cut short", nullptr, 1500,
       [] { return Records::AddRecipe(RecipeImage(plumPie), IngredientImage(plumPie)); }, "RECIP1.DAT"},
      {"new recipe, its count not written", "RECIPE.CNT", 0,
       [] { return Records::AddRecipe(RecipeImage(plumPie), IngredientImage(plumPie)); }, "RECIPE.CNT"},
      // The first new class fits, the second is cut short.
      {"classes, the second cut short", nullptr, 3 * 14 + 7,
       [] {
         return Records::AddClasses(Records::ClassKind::Class, {ClassImage("3", "Soups"), ClassImage("4", "Bread")});
       },
       "CLASS.DAT"},
      {"sub-classes, their count not written", "RECIPE.CNT", 0,
       [] { return Records::AddClasses(Records::ClassKind::SubClass, {ClassImage("3", "Fried")}); }, "RECIPE.CNT"},
      {"correction, its ingredients not written", "RECIP1.DAT", 0,
       [] { return Records::CorrectRecipe(2, RecipeImage(plumPie), IngredientImage(plumPie)); }, "RECIP1.DAT"},
      // The journal (1036 bytes) is larger than any record file here.
      {"correction, its journal cut short", nullptr, 1000,
       [] { return Records::CorrectRecipe(1, RecipeImage(plumPie), IngredientImage(plumPie)); }, "RECIPE.JNL"},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.what);
    Restore(dir, before);
    const Files expected = before;
    ASSERT_TRUE(Records::OpenRecipeFiles());
    if (c.full != nullptr) RecordFile::FailWritesTo(c.full);
    const Records::RecipeCounts counts = Records::Counts();
    bool saved = true;
    {
      std::unique_ptr<FileSizeLimit> limit;
      if (c.limit > 0) limit = std::make_unique<FileSizeLimit>(c.limit);
      saved = c.save();
    }
    RecordFile::FailWritesTo("");
    EXPECT_FALSE(saved);
    EXPECT_NE(Records::LastError().find(c.fileInError), std::string::npos) << Records::LastError();
    EXPECT_EQ(Records::Counts().recipes, counts.recipes);
    EXPECT_EQ(Records::Counts().classes, counts.classes);
    EXPECT_EQ(Records::Counts().subClasses, counts.subClasses);
    Records::Reset();
    Files now = Snapshot(dir);
    EXPECT_EQ(now, expected);
    EXPECT_EQ(FilesIn(dir.Path()), recordFiles);
  }
}

// What a start finds of a correction cut short: a journal written whole is
// finished, one cut short (or damaged) is dropped; either way it goes.
TEST_F(Saves, AStartFinishesACompleteJournalAndDropsAnIncompleteOne) {
  Journal::Correction correction;
  correction.number = 2;
  correction.recipe = RecipeImage(plumPie);
  correction.ingredients = IngredientImage(plumPie);
  const std::string whole = Journal::Image(correction);
  ASSERT_EQ(whole.size(), 1036u);
  std::string damaged = whole;
  damaged[500] ^= 1;
  std::string otherMagic = whole;
  otherMagic[0] = 'X';
  struct Case {
    const char* what;
    const char* name;
    std::string bytes;
    bool finished;
  } cases[] = {
      {"whole", "RECIPE.JNL", whole, true},
      {"whole, in small letters", "recipe.jnl", whole, true},
      {"empty", "RECIPE.JNL", "", false},
      {"cut in the recipe record", "RECIPE.JNL", whole.substr(0, 200), false},
      {"cut before the checksum", "RECIPE.JNL", whole.substr(0, 1028), false},
      {"cut in the checksum", "RECIPE.JNL", whole.substr(0, 1035), false},
      {"a byte changed", "RECIPE.JNL", damaged, false},
      {"not a journal", "RECIPE.JNL", otherMagic, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restore(dir, before);
    dir.Write(c.name, c.bytes);
    ASSERT_TRUE(Records::OpenRecipeFiles()) << Records::LastError();
    Records::RecipeRecord recipe{};
    ASSERT_TRUE(Records::ReadRecipe(2, recipe));
    Records::Reset();
    Files expected = before;
    if (c.finished) {
      expected.recipes = before.recipes.substr(0, 417) + Fixture::RecipeBytes(plumPie);
      expected.ingredients = before.ingredients.substr(0, 600) + Fixture::IngredientBytes(plumPie);
    }
    EXPECT_EQ(Snapshot(dir), expected);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&recipe), sizeof recipe), expected.recipes.substr(417));
    EXPECT_EQ(FilesIn(dir.Path()), recordFiles);
  }
}

}  // namespace
