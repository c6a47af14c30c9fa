#include <gtest/gtest.h>

#include <cfloat>
#include <string>

#include "Numbers.h"

namespace {

struct FromCase {
  const char* text;
  float value;
};

TEST(NumberFromText, ReadsTheNumberAtTheStart) {
  const FromCase cases[] = {
      {"", 0},           {"0", 0},           {"7", 7},          {" 7 ", 7},
      {".5", 0.5f},      {"2.25", 2.25f},    {"-3", -3},        {"+4", 4},
      {"1 000", 1000},   {" 1 1/2", 11},     {"1 1/2", 11},     {"1/2", 1},
      {"2-3", 2},        {"pinch", 0},       {"three", 0},      {"2 cups", 2},
      {"3 4", 34},       {"1\t2\n3", 123},   {"1.5E2", 150},    {"1.5e2", 150},
      {"2D3", 2000},     {"2d-1", 0.2f},     {"1E", 1},         {"1E+", 1},
      {"E5", 0},         {"&H1F", 31},       {"&hff", 255},     {"&O17", 15},
      {"&o8", 0},        {"&H", 0},          {"&X1", 0},        {"1.2.3", 1.2f},
      {"- 5", -5},       {"12345678", 12345678.0f},             {"0.1", 0.1f},
      {"1E39", FLT_MAX}, {"-1E39", -FLT_MAX},
  };
  for (const FromCase& c : cases) {
    EXPECT_EQ(Numbers::NumberFromText(c.text), c.value) << '"' << c.text << '"';
  }
}

TEST(NumberFromText, ZeroBytesAndSevenDigitRoundingToSingle) {
  EXPECT_EQ(Numbers::NumberFromText(std::string(31, '\0')), 0.0f);
  EXPECT_EQ(Numbers::NumberFromText(std::string(" 7\0", 3)), 7.0f);
  // 16777217 is not a single-precision value; it rounds to 16777216.
  EXPECT_EQ(Numbers::NumberFromText("16777217"), 16777216.0f);
}

TEST(ReadNumberAnswer, AcceptsOneNumberOrNothing) {
  struct Case {
    const char* text;
    bool ok;
    float value;
  } cases[] = {
      {"", true, 0},        {"   ", true, 0},    {"4", true, 4},       {"3 4", true, 34},
      {" -2.5 ", true, -2.5f}, {"1E2", true, 100}, {"&H10", true, 16},
      {"three", false, 0},  {"1/2", false, 1},   {"2 cups", false, 2}, {"2 people", false, 2},
      {"1,2", false, 1},
  };
  for (const Case& c : cases) {
    float value = -99;
    EXPECT_EQ(Numbers::ReadNumberAnswer(c.text, value), c.ok) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
}

TEST(NumberToText, StoredForm) {
  struct Case {
    float value;
    const char* text;
  } cases[] = {
      {0, " 0"},
      {-0.0f, " 0"},
      {7, " 7"},
      {12, " 12"},
      {100, " 100"},
      {0.5f, " .5"},
      {2.25f, " 2.25"},
      {-2, "-2"},
      {-3, "-3"},
      {-0.25f, "-.25"},
      {1000000, " 1000000"},
      {9999999, " 9999999"},
      {10000000, " 1E+07"},
      {12345678, " 1.234568E+07"},
      {-12345678, "-1.234568E+07"},
      {FLT_MAX, " 3.402823E+38"},
      {1.0f / 3.0f, " .3333333"},
      {2.0f / 3.0f, " .6666667"},
      {0.1f, " .1"},
      {0.01f, " .01"},
      {0.001f, " 1E-03"},
      {0.0015f, " 1.5E-03"},
      {123.456f, " 123.456"},
      {1234567.5f, " 1234568"},
      {99.99999f, " 99.99999"},
      {999999.94f, " 999999.9"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Numbers::NumberToText(c.value), c.text) << c.value;
  }
  EXPECT_EQ(Numbers::NumberShown(7), " 7 ");
  EXPECT_EQ(Numbers::NumberShown(0), " 0 ");
}

TEST(NumberToText, ReadsBackToTheSameSingle) {
  const float values[] = {0.3f, 1.0f / 3, 7.25f, 123456.7f, 1e-5f, 3e20f, -0.07f, 16.5f};
  for (float v : values) {
    std::string text = Numbers::NumberToText(v);
    float back = Numbers::NumberFromText(text);
    EXPECT_EQ(Numbers::NumberToText(back), text) << v;
  }
}

TEST(RecordNumber, RoundsHalvesAwayFromZero) {
  struct Case {
    float value;
    int whole;
  } cases[] = {{2.5f, 3}, {2.49f, 2}, {-2.5f, -3}, {0.5f, 1}, {0.49f, 0}, {7, 7}, {1e20f, 2000000000}};
  for (const Case& c : cases) EXPECT_EQ(Numbers::RecordNumber(c.value), c.whole) << c.value;
}

TEST(FormatQuantity, HundredthsInSixPlaces) {
  struct Case {
    float value;
    const char* text;
  } cases[] = {
      {3, "  3.00"},
      {1.5f, "  1.50"},
      {16.5f, " 16.50"},
      {0.2f * 1.5f, "  0.30"},
      {0, "  0.00"},
      {0.25f * 3, "  0.75"},
      {400 * 3, "%1200.00"},
      {0.3333333f * 3, "  1.00"},
      {999.99f, "999.99"},
      {999.994f, "999.99"},
      {999.995f, "%1000.00"},
      {1000, "%1000.00"},
      {-12.25f, "-12.25"},
      {-99.99f, "-99.99"},
      {-99.995f, "%-100.00"},
      {-0.5f, " -0.50"},
      {0.005f, "  0.01"},
      {0.004f, "  0.00"},
      {1.005f, "  1.01"},
      {2.675f, "  2.68"},
      {123456.7f, "%123456.70"},
      {12345678, "%12345680.00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Numbers::FormatQuantity(c.value), c.text) << c.value;
  }
}

}  // namespace
