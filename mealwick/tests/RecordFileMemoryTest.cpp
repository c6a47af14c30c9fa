// A record file held in memory in place of the disk.
#include <gtest/gtest.h>

#include <string>

#include "TempDir.h"
#include "platform/RecordFile.h"
#include "platform/Resets.h"

namespace {

TEST(RecordFileInMemory, RecordsReadFromTheBytesAndNothingIsWritten) {
  TempDir dir;
  RecordFile::MountInMemory("RECIPE.CNT", "abcdefghij");
  EXPECT_TRUE(RecordFile::Exists("recipe.cnt"));
  RecordFile::File file;
  ASSERT_TRUE(RecordFile::Open(file, "recipe.cnt", 4));
  char record[4];
  ASSERT_TRUE(RecordFile::Read(file, 2, record));
  EXPECT_EQ(std::string(record, 4), "efgh");
  ASSERT_TRUE(RecordFile::Read(file, 3, record));  // the short last record, zeros after it
  EXPECT_EQ(std::string(record, 4), std::string("ij\0\0", 4));
  ASSERT_TRUE(RecordFile::Read(file, 9, record));  // beyond the end
  EXPECT_EQ(std::string(record, 4), std::string(4, '\0'));
  EXPECT_FALSE(RecordFile::Write(file, 1, "wxyz"));
  EXPECT_NE(file.error, "");
  RecordFile::Close(file);
  EXPECT_FALSE(dir.Exists("RECIPE.CNT"));

  // Mounted again in another letter case: the same file, its bytes replaced.
  RecordFile::MountInMemory("recipe.cnt", "wxyz");
  ASSERT_TRUE(RecordFile::Open(file, "RECIPE.CNT", 4));
  ASSERT_TRUE(RecordFile::Read(file, 1, record));
  EXPECT_EQ(std::string(record, 4), "wxyz");
  RecordFile::Close(file);

  Resets::RunAll();
  EXPECT_FALSE(RecordFile::Exists("RECIPE.CNT"));
}

}  // namespace
