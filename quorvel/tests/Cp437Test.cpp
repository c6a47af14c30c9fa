#include "platform/Cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(Cp437Test, GlyphsOfTheBytesTheProgramsDraw) {
    const struct {
        std::uint8_t byte;
        char32_t unicode;
        char acs;
    } cases[] = {
        {0x00, U' ', 0},      {0x01, U'\u263A', 0}, {0x04, U'\u2666', '`'}, {0x18, U'\u2191', '-'},
        {0x19, U'\u2193', '.'}, {0x1A, U'\u2192', '+'}, {0x1B, U'\u2190', ','}, {0x41, U'A', 0},
        {0x7F, U'\u2302', 0}, {0x82, U'\u00E9', 0}, {0x9C, U'\u00A3', '}'}, {0xB0, U'\u2591', 'h'},
        {0xB3, U'\u2502', 'x'}, {0xBA, U'\u2551', 'x'}, {0xBF, U'\u2510', 'k'}, {0xC0, U'\u2514', 'm'},
        {0xC4, U'\u2500', 'q'}, {0xC5, U'\u253C', 'n'}, {0xC9, U'\u2554', 'l'}, {0xCD, U'\u2550', 'q'},
        {0xD9, U'\u2518', 'j'}, {0xDA, U'\u250C', 'l'}, {0xDB, U'\u2588', '0'}, {0xDF, U'\u2580', '0'},
        {0xE3, U'\u03C0', '{'}, {0xF1, U'\u00B1', 'g'}, {0xF8, U'\u00B0', 'f'}, {0xFF, U'\u00A0', 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Cp437::Unicode(c.byte), c.unicode) << "byte " << int(c.byte);
        EXPECT_EQ(Cp437::AcsKey(c.byte), c.acs) << "byte " << int(c.byte);
    }
}

TEST(Cp437Test, EveryByteHasItsOwnGlyphAndComesBackFromIt) {
    std::set<char32_t> seen;
    for (int b = 1; b < 256; ++b) {
        const char32_t unicode = Cp437::Unicode(static_cast<std::uint8_t>(b));
        EXPECT_TRUE(seen.insert(unicode).second) << "byte " << b;
        EXPECT_EQ(Cp437::FromUnicode(unicode), b);
    }
    EXPECT_EQ(Cp437::FromUnicode(U'\u20AC'), -1);  // the euro sign came later
    EXPECT_EQ(Cp437::FromUnicode(U' '), 0x20);
}

TEST(Cp437Test, StandInsArePrintableAscii) {
    for (int b = 0; b < 256; ++b) {
        const char ascii = Cp437::Ascii(static_cast<std::uint8_t>(b));
        EXPECT_TRUE(ascii >= 0x20 && ascii <= 0x7E) << "byte " << b;
    }
    EXPECT_EQ(Cp437::Ascii(0xC4), '-');
    EXPECT_EQ(Cp437::Ascii(0xB3), '|');
    EXPECT_EQ(Cp437::Ascii(0xDA), '+');
    EXPECT_EQ(Cp437::Ascii(0x1A), '>');
    EXPECT_EQ(Cp437::Ascii(0x81), 'u');
    EXPECT_EQ(Cp437::Ascii('q'), 'q');
}

}  // namespace
