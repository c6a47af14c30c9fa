#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "SortFile.h"
#include "TempDir.h"

namespace {

std::string Blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

TEST(SortFile, EntryLines) {
  struct Case {
    SortFile::SortEntry entry;
    std::string line;
  };
  const Case cases[] = {
      {{1, 2, 5}, " 1 " + Blanks(11) + " 2 " + Blanks(11) + " 5 \r\n"},
      {{12, 3, 99}, " 12 " + Blanks(10) + " 3 " + Blanks(11) + " 99 \r\n"},
      {{-2, 0.5f, 7}, "-2 " + Blanks(11) + " .5 " + Blanks(10) + " 7 \r\n"},
      // A number text of 13 characters fills its zone: the next one starts a
      // zone further on, as the padding is always at least one blank.
      {{12345678, 1, 2}, " 1.234568E+07 " + Blanks(14) + " 1 " + Blanks(11) + " 2 \r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SortFile::FormatEntry(c.entry), c.line) << c.line;
    const std::vector<SortFile::SortEntry> back = SortFile::Parse(c.line);
    ASSERT_EQ(back.size(), 1u) << c.line;
    EXPECT_FLOAT_EQ(back[0].classValue, c.entry.classValue);
    EXPECT_FLOAT_EQ(back[0].subClassValue, c.entry.subClassValue);
    EXPECT_FLOAT_EQ(back[0].recipe, c.entry.recipe);
  }
}

TEST(SortFile, ParseTakesThreeNumbersALineAndSkipsEmptyLines) {
  const std::vector<SortFile::SortEntry> entries = SortFile::Parse(" 3  1  4 \r\n\r\n 2 \r\n1,2,3");
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].classValue, 3);
  EXPECT_EQ(entries[0].subClassValue, 1);
  EXPECT_EQ(entries[0].recipe, 4);
  EXPECT_EQ(entries[1].classValue, 2);  // a line short of numbers: the rest read as 0
  EXPECT_EQ(entries[1].recipe, 0);
  EXPECT_EQ(entries[2].recipe, 3);
  EXPECT_TRUE(SortFile::Parse("").empty());
}

// A FIFO under the sort file's name is neither written into nor read from
// (either would wait for good for the other end).
TEST(SortFile, AFifoIsRefusedInWords) {
  TempDir dir;
  ASSERT_EQ(mkfifo("RECIPE.SRT", 0644), 0);
  alarm(20);
  std::string error;
  EXPECT_FALSE(SortFile::Write({SortFile::SortEntry{1, 2, 5}}, error));
  EXPECT_NE(error.find("RECIPE.SRT cannot be opened: it is not a regular file"), std::string::npos) << error;
  std::vector<SortFile::SortEntry> entries;
  error.clear();
  EXPECT_FALSE(SortFile::Read(entries, error));
  EXPECT_NE(error.find("RECIPE.SRT cannot be opened"), std::string::npos) << error;
  alarm(0);
}

}  // namespace
