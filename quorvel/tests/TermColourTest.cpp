#include "platform/TermColour.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using TermColour::Depth;

TEST(TermColourTest, PcColoursMapToCursesColours) {
    const int curses[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(TermColour::CursesColour(pc), curses[pc]) << "PC " << pc;
}

TEST(TermColourTest, AttributesAtEachDepth) {
    // 15 on 1: bright white on blue.
    TermColour::Style style = TermColour::Map(0x1F, Depth::Sixteen);
    EXPECT_EQ(style.fg, 15);
    EXPECT_EQ(style.bg, 4);
    EXPECT_FALSE(style.bold);
    style = TermColour::Map(0x1F, Depth::Eight);
    EXPECT_EQ(style.fg, 7);
    EXPECT_EQ(style.bg, 4);
    EXPECT_TRUE(style.bold);
    // 10 on 5: light green on magenta.
    style = TermColour::Map(0x5A, Depth::Eight);
    EXPECT_EQ(style.fg, 2);
    EXPECT_EQ(style.bg, 5);
    EXPECT_TRUE(style.bold);
    EXPECT_TRUE(TermColour::Map(0x87, Depth::Sixteen).blink);
    EXPECT_FALSE(TermColour::Map(0x00, Depth::Sixteen).hidden);  // black on black is drawn as it is
}

TEST(TermColourTest, MonochromeAttributes) {
    const struct {
        std::uint8_t attr;
        bool bold, reverse, underline, hidden;
    } cases[] = {
        {0x07, false, false, false, false}, {0x0F, true, false, false, false},
        {0x70, false, true, false, false},  {0x01, false, false, true, false},
        {0x00, false, false, false, true},  {0x77, false, true, false, true},
        {0x5A, true, true, false, false},   {0x0E, true, false, false, false},
    };
    for (const auto& c : cases) {
        const TermColour::Style style = TermColour::Map(c.attr, Depth::None);
        EXPECT_EQ(style.bold, c.bold) << std::hex << int(c.attr);
        EXPECT_EQ(style.reverse, c.reverse) << std::hex << int(c.attr);
        EXPECT_EQ(style.underline, c.underline) << std::hex << int(c.attr);
        EXPECT_EQ(style.hidden, c.hidden) << std::hex << int(c.attr);
    }
}

TEST(TermColourTest, DepthFollowsTheTerminal) {
    EXPECT_EQ(TermColour::Choose(true, 256, 65536, false), Depth::Sixteen);
    EXPECT_EQ(TermColour::Choose(true, 16, 128, false), Depth::Sixteen);
    EXPECT_EQ(TermColour::Choose(true, 16, 64, false), Depth::Eight);
    EXPECT_EQ(TermColour::Choose(true, 8, 64, false), Depth::Eight);
    EXPECT_EQ(TermColour::Choose(true, 8, 32, false), Depth::None);
    EXPECT_EQ(TermColour::Choose(false, 0, 0, false), Depth::None);
    EXPECT_EQ(TermColour::Choose(true, 256, 65536, true), Depth::None);
}

TEST(TermColourTest, EveryColourCombinationHasItsOwnPair) {
    const struct {
        Depth depth;
        int available;
        bool usesPairZero;
    } cases[] = {{Depth::Sixteen, 65536, false}, {Depth::Sixteen, 128, true},
                 {Depth::Eight, 256, false}, {Depth::Eight, 64, true}};
    for (const auto& c : cases) {
        const int colours = c.depth == Depth::Sixteen ? 16 : 8;
        std::set<int> pairs;
        for (int bg = 0; bg < 8; ++bg)
            for (int fg = 0; fg < colours; ++fg) {
                const int pair = TermColour::Pair(fg, bg, c.depth, c.available);
                EXPECT_TRUE(pair >= 0 && pair < c.available);
                EXPECT_TRUE(pairs.insert(pair).second);
            }
        EXPECT_EQ(pairs.count(0) == 1, c.usesPairZero);
        if (c.usesPairZero) {
            EXPECT_EQ(TermColour::Pair(7, 0, c.depth, c.available), 0);
        }
    }
}

}  // namespace
