// The cases both programs must treat alike, from the shared tables, run
// through quorvel's own key decoder and colour choice.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "conformance/ConformanceTable.h"
#include "conformance/KeyNames.h"
#include "platform/KeyDecoder.h"
#include "platform/TermColour.h"

namespace {

constexpr const char* kProgram = "quorvel";

std::string Name(const Host::Input& input) {
    if (input.kind == Host::InputKind::Break) return "Break";
    if (!input.key.ordinary) return conformance::ScanName(input.key.ch);
    return conformance::CharacterName(input.key.ch, Keyboard::kEnter);
}

// The bytes arriving together, then a pause long enough for any ESC.
std::string Decode(const std::string& bytes) {
    KeyDecoder::Reset();
    KeyDecoder::Feed(bytes, 1000);
    KeyDecoder::Expire(100000);
    std::string keys;
    Host::Input input;
    while (KeyDecoder::Next(input)) {
        if (!keys.empty()) keys += ' ';
        keys += Name(input);
    }
    return keys;
}

TEST(Conformance, KeySequences) {
    const conformance::Table table = conformance::Load("keys.tsv");
    ASSERT_EQ(table.error, "");
    ASSERT_FALSE(table.rows.empty());
    for (const conformance::Row& row : table.rows) {
        SCOPED_TRACE(row.Where());
        EXPECT_EQ(Decode(row["bytes"]), conformance::Keys(row.For("keys", kProgram)));
    }
}

TermColour::Depth DepthOf(const std::string& name) {
    if (name == "16") return TermColour::Depth::Sixteen;
    if (name == "8") return TermColour::Depth::Eight;
    EXPECT_EQ(name, "none");
    return TermColour::Depth::None;
}

TEST(Conformance, ColourEnvironment) {
    const conformance::Table table = conformance::Load("colour_environment.tsv");
    ASSERT_EQ(table.error, "");
    ASSERT_FALSE(table.rows.empty());
    for (const conformance::Row& row : table.rows) {
        SCOPED_TRACE(row.Where());
        const std::string value = row["no_color"];
        const bool noColour = TermColour::NoColourAsked(row["no_color_set"] == "yes" ? value.c_str() : nullptr);
        const int pairs = std::stoi(row["pairs"]);
        const TermColour::Depth depth =
            TermColour::Choose(row["has_colours"] == "yes", std::stoi(row["colours"]), pairs, noColour);
        EXPECT_EQ(depth, DepthOf(row.For("depth", kProgram)));
        if (depth == TermColour::Depth::None) continue;
        // Every combination the depth shows has a pair of its own that the
        // terminal has.
        const int colours = depth == TermColour::Depth::Sixteen ? 16 : 8;
        std::set<int> used;
        for (int bg = 0; bg < 8; ++bg)
            for (int fg = 0; fg < colours; ++fg) {
                const int pair = TermColour::Pair(fg, bg, depth, pairs);
                EXPECT_GE(pair, 0);
                EXPECT_LT(pair, pairs) << fg << " on " << bg;
                EXPECT_TRUE(used.insert(pair).second) << fg << " on " << bg << " shares pair " << pair;
            }
    }
}

// The reader itself: escapes, a left-out differs cell, and its errors.
TEST(Conformance, TheTableReaderDecodesCellsAndRefusesBadRows) {
    const conformance::Table good =
        conformance::Parse("# note\nbytes\tkeys\tdiffers\n\\e[A\tUp\n\\x41\\t\\\\\tA\tquorvel: why\n", "t.tsv");
    ASSERT_EQ(good.error, "");
    ASSERT_EQ(good.rows.size(), 2u);
    EXPECT_EQ(good.rows[0]["bytes"], "\x1b[A");
    EXPECT_EQ(good.rows[0]["differs"], "");
    EXPECT_EQ(good.rows[1]["bytes"], "A\t\\");
    EXPECT_TRUE(good.rows[1].Differs("quorvel"));
    EXPECT_FALSE(good.rows[1].Differs("mealwick"));
    EXPECT_EQ(good.rows[1].Where(), "t.tsv:4");

    const struct {
        const char* text;
        const char* error;
    } bad[] = {
        {"a\tb\n", "t.tsv:1: the header's last column must be `differs`"},
        {"a\tdiffers\nx\\q\n", "t.tsv:2: unknown escape \\q"},
        {"a\tdiffers\n\\x4\n", "t.tsv:2: \\x needs two hex digits"},
        {"a\tb\tdiffers\n1\t2\t3\t4\n", "t.tsv:2: 4 cells where the header names 3"},
        {"# only a comment\n", "t.tsv: no header line"},
    };
    for (const auto& c : bad) EXPECT_EQ(conformance::Parse(c.text, "t.tsv").error, c.error) << c.text;
}

}  // namespace
