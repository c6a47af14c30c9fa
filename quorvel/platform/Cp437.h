// Code page 437, the PC's character set: each byte's Unicode glyph, the
// terminal line-drawing character that stands for it where there is one, and
// a plain ASCII stand-in for terminals that can show neither.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Cp437 {

// The glyph of a byte. 0x00 is a blank; 0x01-0x1F and 0x7F are the PC's
// symbols (smileys, arrows, the house), not control characters.
char32_t Unicode(std::uint8_t byte);

// The key of the alternate character set (the letters of the terminfo acsc
// table: 'q' horizontal line, 'x' vertical line, 'l' upper left corner, ...)
// that draws the byte, or 0 when none does. Double lines map to single ones.
char AcsKey(std::uint8_t byte);

// A printable ASCII character (0x20-0x7E) that stands in for the byte.
char Ascii(std::uint8_t byte);

// The byte whose glyph is the code point, or -1 when code page 437 has none.
// Code points below 0x80 are themselves.
int FromUnicode(char32_t codePoint);

// The byte of the small letter for a capital one: A-Z, and the accented
// and Greek capitals whose small letter the code page also holds (Ä and ä,
// É and é, Σ and σ, ...). Every other byte is itself.
std::uint8_t Lower(std::uint8_t byte);

// Text in code page 437 as UTF-8: every byte but 0x20-0x7E (printable
// ASCII, itself) as the glyph the screen shows for it.
std::string ToUtf8(std::string_view bytes);

// UTF-8 text back in code page 437: true, with bytes set, when text is
// valid UTF-8 made of printable ASCII and glyphs of the code page only (the
// reverse of ToUtf8); false for anything else (bytes then undefined).
bool FromUtf8(std::string_view text, std::string& bytes);

// True when text is well-formed UTF-8 (no overlong forms, no surrogates).
bool IsUtf8(std::string_view text);

}  // namespace Cp437
