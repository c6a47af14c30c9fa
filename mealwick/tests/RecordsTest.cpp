#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "Fields.h"
#include "FileSizeLimit.h"
#include "Records.h"
#include "TempDir.h"
#include "platform/FileFaults.h"
#include "platform/RecordFile.h"

namespace {

class RecordsTest : public ::testing::Test {
 protected:
  void SetUp() override { Records::Reset(); }
  void TearDown() override {
    Records::Reset();
    if (ordinary_ && seteuid(0) != 0) std::abort();
  }
  // Root may write any file, so a test of what cannot be written runs as an
  // ordinary user (nobody) when root runs the tests; false when root cannot
  // take that identity. The directory gets the mode given (for root's sake
  // open to that user).
  bool AsOrdinaryUser(mode_t dirMode) {
    if (chmod(dir.Path().c_str(), geteuid() == 0 ? dirMode : (dirMode & 0700)) != 0) return false;
    if (geteuid() != 0) return true;
    if (seteuid(65534) != 0) return false;
    ordinary_ = true;
    return true;
  }
  TempDir dir;

 private:
  bool ordinary_ = false;
};

TEST_F(RecordsTest, FirstRunCreatesFiveEmptyFiles) {
  ASSERT_TRUE(Records::OpenRecipeFiles());
  for (const char* name : {"RECIPE.DAT", "RECIP1.DAT", "RECIPE.CNT", "CLASS.DAT", "SCLASS.DAT"}) {
    EXPECT_TRUE(dir.Exists(name)) << name;
    EXPECT_EQ(dir.Read(name).size(), 0u) << name;
  }
  EXPECT_EQ(Records::Counts().recipes, 0);
  EXPECT_EQ(Records::Counts().classes, 0);
  EXPECT_EQ(Records::Counts().subClasses, 0);
}

TEST_F(RecordsTest, FilesOfAnyLetterCaseAreUsed) {
  dir.Write("recipe.cnt", std::string(" 3  2  1    ", 12));
  ASSERT_TRUE(Records::OpenRecipeFiles());
  EXPECT_FALSE(dir.Exists("RECIPE.CNT"));
  EXPECT_EQ(Records::Counts().recipes, 3);
  EXPECT_EQ(Records::Counts().classes, 2);
  EXPECT_EQ(Records::Counts().subClasses, 1);
}

TEST_F(RecordsTest, ReadingBeyondTheEndGivesZeroBytes) {
  ASSERT_TRUE(Records::OpenRecipeFiles());
  Records::RecipeRecord r{};
  std::memset(&r, 'a', sizeof r);
  ASSERT_TRUE(Records::WriteRecipe(1, r));
  ASSERT_TRUE(Records::WriteRecipe(2, r));
  EXPECT_EQ(dir.Read("RECIPE.DAT").size(), 834u);

  Records::RecipeRecord third;
  std::memset(&third, 'x', sizeof third);
  ASSERT_TRUE(Records::ReadRecipe(3, third));
  EXPECT_TRUE(Fields::AllZero(third.name));
  const char* bytes = reinterpret_cast<const char*>(&third);
  EXPECT_EQ(std::string(bytes, sizeof third), std::string(417, '\0'));
}

TEST_F(RecordsTest, PaddedFilesAndPartRecordsReadWithZeros) {
  // A file padded to 128-byte blocks after one 14-byte class record.
  std::string classes = "1   Desserts  ";
  classes.resize(128, '\0');
  dir.Write("CLASS.DAT", classes);
  dir.Write("SCLASS.DAT", "2   Ca");  // a record cut short
  dir.Write("RECIPE.CNT", std::string(" 0  1  1 ", 9));
  ASSERT_TRUE(Records::OpenRecipeFiles());
  Records::ClassRecord c{};
  ASSERT_TRUE(Records::ReadClass(Records::ClassKind::SubClass, 1, c));
  EXPECT_EQ(std::string(c.name, 10), std::string("Ca") + std::string(8, '\0'));
  EXPECT_EQ(Records::FindClassRecord(Records::ClassKind::Class, 1, 1), 1);
  EXPECT_EQ(Records::ClassName(Records::ClassKind::Class, 1), "Desserts  ");
}

TEST_F(RecordsTest, CountFieldsAreWrittenOneAtATime) {
  // The reserved bytes and the untouched counts keep what was read.
  dir.Write("RECIPE.CNT", std::string(" 7  2  1 xyz", 12));
  ASSERT_TRUE(Records::OpenRecipeFiles());
  Records::SetRecipeCount(12);
  ASSERT_TRUE(Records::WriteCountRecord());
  EXPECT_EQ(dir.Read("RECIPE.CNT"), " 12 2  1 xyz");
  Records::SetCount(Records::ClassKind::SubClass, 7);
  ASSERT_TRUE(Records::WriteCountRecord());
  EXPECT_EQ(dir.Read("RECIPE.CNT"), " 12 2  7 xyz");
  ASSERT_TRUE(Records::OpenRecipeFiles());
  EXPECT_EQ(Records::Counts().recipes, 12);
  EXPECT_EQ(Records::Counts().subClasses, 7);
}

TEST_F(RecordsTest, CountFieldOfANewFileKeepsZeroBytes) {
  ASSERT_TRUE(Records::OpenRecipeFiles());
  Records::SetRecipeCount(7);
  ASSERT_TRUE(Records::WriteCountRecord());
  EXPECT_EQ(dir.Read("RECIPE.CNT"), std::string(" 7 \0\0\0\0\0\0\0\0\0", 12));
  // 100 does not fit: the field holds ' 10' and reads back as 10.
  Records::SetRecipeCount(100);
  ASSERT_TRUE(Records::WriteCountRecord());
  EXPECT_EQ(dir.Read("RECIPE.CNT").substr(0, 3), " 10");
}

TEST_F(RecordsTest, FindClassRecordComparesByValue) {
  ASSERT_TRUE(Records::OpenRecipeFiles());
  EXPECT_EQ(Records::FindClassRecord(Records::ClassKind::Class, 0, 3), 0);
  const char* numbers[] = {"1", "03", "3", " 7"};
  for (int i = 0; i < 4; ++i) {
    Records::ClassRecord c{};
    Fields::Set(c.number, numbers[i]);
    Fields::Set(c.name, "Name" + std::to_string(i + 1));
    ASSERT_TRUE(Records::WriteClass(Records::ClassKind::Class, i + 1, c));
  }
  EXPECT_EQ(Records::FindClassRecord(Records::ClassKind::Class, 4, 3), 2);
  EXPECT_EQ(Records::FindClassRecord(Records::ClassKind::Class, 4, 7), 4);
  EXPECT_EQ(Records::FindClassRecord(Records::ClassKind::Class, 3, 7), 0);
  EXPECT_EQ(Records::FindClassRecord(Records::ClassKind::Class, 4, 5), 0);
  EXPECT_EQ(Records::FindClassRecord(Records::ClassKind::SubClass, 4, 3), 0);
  EXPECT_EQ(Records::ClassName(Records::ClassKind::Class, 5), std::string(10, ' '));
}

TEST_F(RecordsTest, FindClassRecordLooksNoFurtherThanTheLastPossibleClass) {
  // A damaged count file claims 9E9 classes: the look-up ends after record 99.
  ASSERT_TRUE(Records::OpenRecipeFiles());
  Records::ClassRecord c{};
  Fields::Set(c.number, "8");
  ASSERT_TRUE(Records::WriteClass(Records::ClassKind::Class, 99, c));
  Fields::Set(c.number, "7");
  ASSERT_TRUE(Records::WriteClass(Records::ClassKind::Class, 100, c));
  EXPECT_EQ(Records::FindClassRecord(Records::ClassKind::Class, 9e9f, 8), 99);
  EXPECT_EQ(Records::FindClassRecord(Records::ClassKind::Class, 9e9f, 7), 0);
}

TEST_F(RecordsTest, IngredientRecordLayout) {
  ASSERT_TRUE(Records::OpenRecipeFiles());
  Records::IngredientLines lines;
  lines.quantities = {"2", "1/2"};
  lines.measures = {"cups", "tsp"};
  lines.ingredients = {"flour", "salt"};
  for (int k = 2; k < 10; ++k) lines.ingredients.push_back("");
  lines.ingredients.push_back("eleventh");
  Records::IngredientRecord rec = Records::Pack(lines);
  ASSERT_TRUE(Records::WriteIngredients(2, rec));
  const std::string bytes = dir.Read("RECIP1.DAT");
  ASSERT_EQ(bytes.size(), 1200u);
  EXPECT_EQ(bytes.substr(0, 600), std::string(600, '\0'));
  const std::string r = bytes.substr(600);
  EXPECT_EQ(r.substr(0, 120), Fields::FitText("2~1/2~" + std::string(18, '~'), 120));
  EXPECT_EQ(r.substr(120, 120), Fields::FitText("cups~tsp~" + std::string(18, '~'), 120));
  EXPECT_EQ(r.substr(240, 180), Fields::FitText("flour~salt~" + std::string(8, '~'), 180));
  EXPECT_EQ(r.substr(420, 180), Fields::FitText("eleventh~" + std::string(9, '~'), 180));

  Records::IngredientRecord back{};
  ASSERT_TRUE(Records::ReadIngredients(2, back));
  Records::IngredientLines unpacked = Records::Unpack(back);
  EXPECT_EQ(unpacked.quantities[1], "1/2");
  EXPECT_EQ(unpacked.ingredients[10], "eleventh");
  EXPECT_EQ(unpacked.ingredients[19], "");
}

TEST_F(RecordsTest, ReadOnlyFileIsReadButNotWritten) {
  dir.Write("RECIPE.CNT", std::string(" 1          ", 12));
  ASSERT_EQ(chmod((dir.Path() + "/RECIPE.CNT").c_str(), 0444), 0);
  if (!AsOrdinaryUser(0777)) GTEST_SKIP() << "cannot run here: root cannot take an ordinary user's identity";
  ASSERT_TRUE(Records::OpenRecipeFiles());
  EXPECT_EQ(Records::Counts().recipes, 1);
  Records::SetRecipeCount(2);
  EXPECT_FALSE(Records::WriteCountRecord());
  EXPECT_NE(Records::LastError().find("RECIPE.CNT"), std::string::npos);
  EXPECT_EQ(dir.Read("RECIPE.CNT"), std::string(" 1          ", 12));
}

TEST_F(RecordsTest, UnwritableDirectoryIsReported) {
  if (!AsOrdinaryUser(0555)) GTEST_SKIP() << "cannot run here: root cannot take an ordinary user's identity";
  EXPECT_FALSE(Records::OpenRecipeFiles());
  EXPECT_NE(Records::LastError().find("RECIPE.DAT cannot be opened"), std::string::npos)
      << Records::LastError();
}

}  // namespace

namespace {

TEST(RecordFile, AFailedWriteIsReportedInWords) {
  TempDir dir;
  RecordFile::File file;
  ASSERT_TRUE(RecordFile::Open(file, "CLASS.DAT", 14));
  FileFaults::Fail(FileFaults::Call::Write, 1, ENOSPC, true, "CLASS.DAT");
  const char record[14] = "1   Desserts ";
  EXPECT_FALSE(RecordFile::Write(file, 1, record));
  FileFaults::Reset();
  EXPECT_NE(file.error.find("CLASS.DAT cannot be written: No space left on device"), std::string::npos) << file.error;
  RecordFile::Close(file);
  EXPECT_EQ(dir.Read("CLASS.DAT"), "");
}

// A FIFO, a device or a directory under a record file's name is refused in
// words at once, instead of an open or a read that waits for good.
TEST(RecordFile, FifosDevicesAndDirectoriesAreNoRecordFiles) {
  TempDir dir;
  ASSERT_EQ(mkfifo("RECIPE.DAT", 0644), 0);
  ASSERT_EQ(symlink("/dev/zero", "CLASS.DAT"), 0);
  ASSERT_EQ(mkdir("SCLASS.DAT", 0755), 0);
  alarm(20);  // a refusal that waits after all fails the test instead of hanging it
  for (const char* name : {"RECIPE.DAT", "recipe.dat", "CLASS.DAT", "SCLASS.DAT"}) {
    RecordFile::File file;
    EXPECT_FALSE(RecordFile::Open(file, name, 14)) << name;
    const char* reason = std::string(name) == "SCLASS.DAT" ? "cannot be opened: Is a directory"
                                                           : "cannot be opened: it is not a regular file";
    EXPECT_NE(file.error.find(reason), std::string::npos) << file.error;
  }
  alarm(0);
  Records::Reset();
  EXPECT_FALSE(Records::OpenRecipeFiles());
  EXPECT_NE(Records::LastError().find("RECIPE.DAT cannot be opened"), std::string::npos) << Records::LastError();
}

TEST(RecordFile, AWriteCutShortPutsBackWhatWasThere) {
  // The second record is only partly in the file; its write gets 10 bytes
  // in before the size limit stops it.
  TempDir dir;
  const std::string bytes = std::string("1   Desserts  ") + "2   Ma";
  dir.Write("CLASS.DAT", bytes);
  RecordFile::File file;
  ASSERT_TRUE(RecordFile::Open(file, "CLASS.DAT", 14));
  bool written = true;
  {
    FileSizeLimit limit(24);
    written = RecordFile::Write(file, 2, "3   Soups     ");
  }
  RecordFile::Close(file);
  EXPECT_FALSE(written);
  EXPECT_NE(file.error.find("CLASS.DAT cannot be written: File too large"), std::string::npos) << file.error;
  EXPECT_EQ(dir.Read("CLASS.DAT"), bytes);
}

}  // namespace
