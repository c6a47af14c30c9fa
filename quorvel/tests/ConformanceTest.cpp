// The cases both programs must treat alike, from the shared tables, run
// through quorvel's own key decoder and colour choice.
#include <gtest/gtest.h>

#include <string>

#include "conformance/ColourCases.h"
#include "conformance/ConformanceTable.h"
#include "conformance/KeyNames.h"
#include "platform/KeyDecoder.h"
#include "platform/TermColour.h"

namespace {

// The tables serve two programs; this name selects the expectations that hold for this one.
constexpr const char* kProgram = "quorvel";

// A break is settled first, before the key is looked at. Keys that are not ordinary are named by
// their scan code and the others by their character, so the result can be compared with the names
// in the table.
std::string Name(const Host::Input& input) {
    if (input.kind == Host::InputKind::Break) return "Break";
    if (!input.key.ordinary) return conformance::ScanName(input.key.ch);
    return conformance::CharacterName(input.key.ch, Keyboard::kEnter);
}

// The bytes arriving together, then a pause long enough for any ESC.
std::string Decode(const std::string& bytes) {
    // Clears what the row before may have left in the decoder, so that each row is decoded on its
    // own.
    KeyDecoder::Reset();
    KeyDecoder::Feed(bytes, 1000);
    KeyDecoder::Expire(100000);
    std::string keys;
    Host::Input input;
    while (KeyDecoder::Next(input)) {
        // A blank goes between names but not after the last, so two keys read as "Up A".
        if (!keys.empty()) keys += ' ';
        keys += Name(input);
    }
    return keys;
}

TEST(Conformance, KeySequences) {
    const conformance::Table table = conformance::Load("keys.tsv");
    ASSERT_EQ(table.error, "");
    // Without this an empty table would pass, as the loop below would check nothing.
    ASSERT_FALSE(table.rows.empty());
    for (const conformance::Row& row : table.rows) {
        SCOPED_TRACE(row.Where());
        EXPECT_EQ(Decode(row["bytes"]), conformance::Keys(row.For("keys", kProgram)));
    }
}

// Turns the depth into the number the table holds; a depth other than sixteen or eight counts as
// 0, no colour.
int Colours(TermColour::Depth depth) {
    return depth == TermColour::Depth::Sixteen ? 16 : depth == TermColour::Depth::Eight ? 8 : 0;
}

TEST(Conformance, ColourEnvironment) {
    const conformance::Table table = conformance::Load("colour_environment.tsv");
    ASSERT_EQ(table.error, "");
    ASSERT_FALSE(table.rows.empty());
    for (const conformance::Row& row : table.rows) {
        SCOPED_TRACE(row.Where());
        const conformance::ColourCase c = conformance::ReadColourCase(row, kProgram);
        const TermColour::Depth depth =
            TermColour::Choose(c.hasColours, c.colours, c.pairs, TermColour::NoColourAsked(c.noColor));
        EXPECT_EQ(Colours(depth), c.depth);
        if (depth != TermColour::Depth::None)
            conformance::ExpectPairsFit(Colours(depth), c.pairs,
                                        [&](int fg, int bg) { return TermColour::Pair(fg, bg, depth, c.pairs); });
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

    // Each text has a single mistake, and the whole message is compared, with its line number
    // where there is one. A missing header belongs to no line, so that message gives just the file
    // name.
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
