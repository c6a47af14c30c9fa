#include <gtest/gtest.h>

#include "Fields.h"

namespace {

using Fields::FitText;
using Fields::PackList;
using Fields::UnpackList;

TEST(FitText, PadsOrCuts) {
  EXPECT_EQ(FitText("Apple Pie", 31), "Apple Pie" + std::string(22, ' '));
  const std::string forty(40, 'x');
  EXPECT_EQ(FitText(forty, 31), std::string(31, 'x'));
  EXPECT_EQ(FitText("", 3), "   ");
  EXPECT_EQ(FitText(" 100", 3), " 10");
}

TEST(PackList, QuantitiesWithEmptyItems) {
  std::vector<std::string> items(20);
  items[0] = "2";
  items[1] = "1/2";
  const std::string packed = PackList(items, 120);
  EXPECT_EQ(packed, "2~1/2~~" + std::string(17, '~') + std::string(96, ' '));
  EXPECT_EQ(packed.size(), 120u);

  std::vector<std::string> back = UnpackList(packed, 20);
  ASSERT_EQ(back.size(), 20u);
  EXPECT_EQ(back[0], "2");
  EXPECT_EQ(back[1], "1/2");
  for (int k = 2; k < 20; ++k) EXPECT_EQ(back[k], "") << k;
}

TEST(PackList, TwentyEmptyItems) {
  EXPECT_EQ(PackList(std::vector<std::string>(20), 120), std::string(20, '~') + std::string(100, ' '));
}

TEST(UnpackList, CutFieldRepeatsWhatIsLeft) {
  std::vector<std::string> measures;
  for (int k = 0; k < 20; ++k) measures.push_back(std::string(6, static_cast<char>('a' + k)));
  const std::string packed = PackList(measures, 120);
  // 17 measures with their separators take 119 bytes; the 18th keeps one letter.
  EXPECT_EQ(packed.substr(112), "qqqqqq~r");
  std::vector<std::string> back = UnpackList(packed, 20);
  for (int k = 0; k < 17; ++k) EXPECT_EQ(back[k], measures[k]);
  EXPECT_EQ(back[17], "r");
  EXPECT_EQ(back[18], "r");
  EXPECT_EQ(back[19], "r");
}

TEST(UnpackList, ZeroBytesGiveTheWholeFieldForEveryItem) {
  const std::string zeros(180, '\0');
  std::vector<std::string> back = UnpackList(zeros, 10);
  ASSERT_EQ(back.size(), 10u);
  for (const std::string& item : back) EXPECT_EQ(item, zeros);
}

TEST(UnpackList, TrailingBlanksAreNeverAnItem) {
  std::vector<std::string> back = UnpackList("a~b~   ", 4);
  EXPECT_EQ(back, (std::vector<std::string>{"a", "b", "   ", "   "}));
}

}  // namespace
