// The saves of new recipes, corrections and classes are all or nothing: a
// kill before any file call of a save leaves (after the next start) either
// the old records or the new ones, never a mixture and never a count that
// runs ahead of its records; a write that fails leaves every file byte for
// byte as it was.
#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Fields.h"
#include "FileSizeLimit.h"
#include "Journal.h"
#include "Records.h"
#include "Scenario.h"
#include "platform/FileFaults.h"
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
    FileFaults::Reset();
    Records::Reset();
  }

  // Runs the save in a child process that is killed (SIGKILL) at its
  // step-th file call. False when the save ended before it got there.
  bool KilledAt(int step, const std::function<bool()>& save) {
    const pid_t pid = fork();
    if (pid == 0) {
      if (!Records::OpenRecipeFiles()) _exit(2);
      int seen = 0;
      FileFaults::SetCallHook([&](FileFaults::Call, const std::string&) {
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
    if (c.full != nullptr) FileFaults::Fail(FileFaults::Call::Write, 1, ENOSPC, true, c.full);
    const Records::RecipeCounts counts = Records::Counts();
    bool saved = true;
    {
      std::unique_ptr<FileSizeLimit> limit;
      if (c.limit > 0) limit = std::make_unique<FileSizeLimit>(c.limit);
      saved = c.save();
    }
    FileFaults::Reset();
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

namespace {

using FileFaults::Call;

// The file calls of a save, in order, as "Kind NAME".
std::vector<std::string> CallsOf(const std::function<void()>& run) {
  std::vector<std::string> calls;
  FileFaults::SetCallHook([&](Call call, const std::string& name) {
    static const char* const kinds[] = {"Open", "Write", "Sync", "Cut", "Remove", "OpenDir", "SyncDir"};
    calls.push_back(std::string(kinds[static_cast<int>(call)]) + " " + name);
  });
  run();
  FileFaults::SetCallHook(nullptr);
  return calls;
}

// Each record reaches the disk before the next is written, the count last;
// a file created or removed is followed by the sync of the directory. (A
// kill test cannot see a sync that is missing: the calls show it.)
TEST_F(Saves, EachSaveWritesAndSyncsItsRecordsInOrder) {
  Records::Reset();
  const struct {
    const char* what;
    std::function<void()> save;
    std::vector<std::string> calls;
  } cases[] = {
      {"new recipe", [] { EXPECT_TRUE(Records::AddRecipe(RecipeImage(plumPie), IngredientImage(plumPie))); },
       {"Write RECIPE.DAT", "Sync RECIPE.DAT", "Write RECIP1.DAT", "Sync RECIP1.DAT", "Write RECIPE.CNT",
        "Sync RECIPE.CNT"}},
      {"classes",
       [] {
         EXPECT_TRUE(
             Records::AddClasses(Records::ClassKind::Class, {ClassImage("3", "Soups"), ClassImage("4", "Bread")}));
       },
       {"Write CLASS.DAT", "Sync CLASS.DAT", "Write CLASS.DAT", "Sync CLASS.DAT", "Write RECIPE.CNT",
        "Sync RECIPE.CNT"}},
      {"correction", [] { EXPECT_TRUE(Records::CorrectRecipe(1, RecipeImage(plumPie), IngredientImage(plumPie))); },
       {"Remove RECIPE.JNL", "Open RECIPE.JNL", "OpenDir .", "SyncDir .", "Write RECIPE.JNL", "Sync RECIPE.JNL",
        "Write RECIPE.DAT", "Sync RECIPE.DAT", "Write RECIP1.DAT", "Sync RECIP1.DAT", "Remove RECIPE.JNL", "OpenDir .",
        "SyncDir ."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Restore(dir, before);
    ASSERT_TRUE(Records::OpenRecipeFiles());
    EXPECT_EQ(CallsOf(c.save), c.calls);
    Records::Reset();
  }
}

TEST(SavesFirstRun, EachRecordFileCreatedIsFollowedByTheSyncOfTheDirectory) {
  TempDir dir;
  Records::Reset();
  std::vector<std::string> expected;
  for (const char* name : {"RECIPE.DAT", "RECIP1.DAT", "RECIPE.CNT", "CLASS.DAT", "SCLASS.DAT"}) {
    expected.insert(expected.end(), {std::string("Open ") + name, "OpenDir .", "SyncDir ."});
  }
  EXPECT_EQ(CallsOf([] { EXPECT_TRUE(Records::OpenRecipeFiles()); }), expected);
  Records::Reset();
  // Opened again, nothing is created and the directory is left alone.
  EXPECT_EQ(CallsOf([] { EXPECT_TRUE(Records::OpenRecipeFiles()); }).size(), 5u);
  Records::Reset();
}

// A call of a correction that fails: the correction is refused in words and
// its journal goes, or it is saved; either way the user learns whether
// RECIPE.JNL stayed behind, and why.
TEST_F(Saves, ACorrectionUnderAFailingCallSaysWhatBecameOfIt) {
  const std::string oldRecipe = before.recipes.substr(0, 417);
  const std::string newRecipe = Fixture::RecipeBytes(plumPie);
  const struct {
    const char* what;
    Call call;
    int nth;
    int err;
    const char* name;  // the file whose calls fail, or any
    bool saved;
    const char* error;  // in LastError when not saved
    const char* left;   // in JournalLeft, or nothing left
  } cases[] = {
      {"the directory cannot be opened for its sync after the journal is created", Call::DirectoryOpen, 1, EMFILE,
       nullptr, false, "The current directory cannot be opened to be synced: Too many open files", nullptr},
      {"the directory may not be read: the file system is synced instead", Call::DirectoryOpen, 1, EACCES, nullptr,
       true, nullptr, nullptr},
      {"the directory cannot be synced after the journal is created", Call::DirectorySync, 1, EIO, nullptr, false,
       "The current directory cannot be synced: Input/output error", nullptr},
      {"the journal cannot be removed once the records are written", Call::Remove, 2, EACCES, nullptr, true, nullptr,
       "RECIPE.JNL cannot be removed: Permission denied"},
      {"the directory cannot be synced after the journal is removed", Call::DirectorySync, 2, EIO, nullptr, true,
       nullptr, nullptr},
      {"the ingredients cannot be written, nor the journal removed", Call::Write, 1, ENOSPC, "RECIP1.DAT", false,
       "RECIP1.DAT cannot be written", "RECIPE.JNL cannot be removed: Permission denied"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Restore(dir, before);
    ASSERT_TRUE(Records::OpenRecipeFiles());
    FileFaults::Fail(c.call, c.nth, c.err, false, c.name != nullptr ? c.name : "");
    if (c.call == Call::Write && c.left != nullptr) FileFaults::Fail(Call::Remove, 2, EACCES);
    const bool saved = Records::CorrectRecipe(1, RecipeImage(plumPie), IngredientImage(plumPie));
    const std::string error = Records::LastError();
    const std::string left = Records::JournalLeft();
    FileFaults::Reset();
    Records::Reset();
    EXPECT_EQ(saved, c.saved);
    if (!c.saved) {
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    if (c.left == nullptr) {
      EXPECT_EQ(left, "");
      EXPECT_FALSE(dir.Exists("RECIPE.JNL"));
    } else {
      EXPECT_NE(left.find(c.left), std::string::npos) << left;
      EXPECT_TRUE(dir.Exists("RECIPE.JNL"));
    }
    const bool onFile = c.saved || c.left != nullptr;  // now, or from the journal left
    EXPECT_EQ(dir.Read("RECIPE.DAT").substr(0, 417), c.saved ? newRecipe : oldRecipe);
    if (onFile) {
      // The next opening of the files finishes the correction from the
      // journal that stayed.
      ASSERT_TRUE(Records::OpenRecipeFiles()) << Records::LastError();
      Records::Reset();
      EXPECT_EQ(dir.Read("RECIPE.DAT").substr(0, 417), newRecipe);
      EXPECT_EQ(dir.Read("RECIP1.DAT").substr(0, 600), Fixture::IngredientBytes(plumPie));
      EXPECT_FALSE(dir.Exists("RECIPE.JNL"));
    }
  }
}

// A FIFO, a device or a directory under the journal's name is refused in
// words at the start and left where it is: it may stand for a correction.
TEST_F(Saves, AJournalThatCannotBeReadIsRefusedAndKept) {
  alarm(20);  // an open that waits after all fails the test instead of hanging it
  const struct {
    const char* what;
    const char* name;
    std::function<int(const char*)> make;
    const char* reason;
  } cases[] = {
      {"a FIFO", "RECIPE.JNL", [](const char* name) { return mkfifo(name, 0644); }, "it is not a regular file"},
      {"a device", "RECIPE.JNL", [](const char* name) { return symlink("/dev/zero", name); },
       "it is not a regular file"},
      {"a directory", "recipe.jnl", [](const char* name) { return mkdir(name, 0755); }, "Is a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(c.make(c.name), 0);
    EXPECT_FALSE(Records::OpenRecipeFiles());
    EXPECT_NE(Records::LastError().find(c.name + std::string(" cannot be opened: ") + c.reason), std::string::npos)
        << Records::LastError();
    Records::Reset();
    struct stat st {};
    EXPECT_EQ(lstat(c.name, &st), 0) << "the journal was removed";
    if (unlink(c.name) != 0) rmdir(c.name);
    EXPECT_EQ(Snapshot(dir), before);
  }
  alarm(0);
}

// Files that did not open whole take no write: without the counts a new
// recipe would be written over recipe 1.
TEST_F(Saves, NothingIsWrittenUntilTheFilesOpenWhole) {
  Journal::Correction correction;
  correction.number = 2;
  correction.recipe = RecipeImage(plumPie);
  correction.ingredients = IngredientImage(plumPie);
  dir.Write("RECIPE.JNL", Journal::Image(correction));
  FileFaults::Fail(Call::Write, 1, ENOSPC, true, "RECIP1.DAT");
  EXPECT_FALSE(Records::OpenRecipeFiles());
  EXPECT_NE(Records::LastError().find("kept in RECIPE.JNL cannot be finished"), std::string::npos)
      << Records::LastError();
  FileFaults::Reset();
  EXPECT_FALSE(Records::AddRecipe(RecipeImage(stew), IngredientImage(stew)));
  EXPECT_FALSE(Records::AddClasses(Records::ClassKind::Class, {ClassImage("3", "Soups")}));
  Records::Reset();
  EXPECT_EQ(dir.Read("RECIPE.DAT").substr(0, 417), before.recipes.substr(0, 417));
  EXPECT_EQ(dir.Read("RECIPE.CNT"), before.counts);
  EXPECT_EQ(dir.Read("CLASS.DAT"), before.classes);
}

}  // namespace
