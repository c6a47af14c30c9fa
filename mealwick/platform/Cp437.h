// Code page 437, the character set of the PC text screen and of the printer.
#pragma once

#include <string>
#include <string_view>

namespace Cp437 {

// The glyph a code page 437 byte shows on the screen. Byte 0 shows as a blank;
// 0x01-0x1F and 0x7F are the screen glyphs (faces, card suits, arrows, house).
char32_t ToUnicode(unsigned char byte);

// The code page 437 byte of a typed character, or -1 when the character set
// has none. Only printable characters are mapped (0x20-0x7E and 0x80-0xFF).
int FromUnicode(char32_t ch);

// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, char32_t ch);

}  // namespace Cp437
