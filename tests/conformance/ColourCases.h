// The rows of colour_environment.tsv as each suite uses them, and the check
// of a program's colour pairs that goes with each row.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "conformance/ConformanceTable.h"

namespace conformance {

struct ColourCase {
    const char* noColor = nullptr;  // NO_COLOR as getenv gives it: null when unset
    bool hasColours = false;        // has_colors()
    int colours = 0;                // COLORS
    int pairs = 0;                  // COLOR_PAIRS
    int depth = 0;                  // what is shown: 0 (monochrome), 8 or 16 colours
};

// The case of a row, for program; noColor points into the row.
inline ColourCase ReadColourCase(const Row& row, std::string_view program) {
    ColourCase c;
    if (row["no_color_set"] == "yes") c.noColor = row["no_color"].c_str();
    c.hasColours = row["has_colours"] == "yes";
    c.colours = std::stoi(row["colours"]);
    c.pairs = std::stoi(row["pairs"]);
    const std::string& depth = row.For("depth", program);
    c.depth = depth == "none" ? 0 : std::stoi(depth);
    return c;
}

// At depth 8 or 16, every combination of foreground (below depth) and
// background (below 8) gets a pair of its own that the terminal has.
inline void ExpectPairsFit(int depth, int pairs, const std::function<int(int fg, int bg)>& pair) {
    std::set<int> used;
    for (int bg = 0; bg < 8; ++bg)
        for (int fg = 0; fg < depth; ++fg) {
            const int p = pair(fg, bg);
            EXPECT_GE(p, 0);
            EXPECT_LT(p, pairs) << fg << " on " << bg;
            EXPECT_TRUE(used.insert(p).second) << fg << " on " << bg << " shares pair " << p;
        }
}

}  // namespace conformance
