#include "platform/Cp437.h"

#include <array>
#include <cstddef>

namespace Cp437 {
namespace {

struct Glyph {
    char32_t unicode;
    char acs;    // 0: no line-drawing equivalent
    char ascii;  // stand-in
};

// Bytes 0x00-0x1F, 0x7F and 0x80-0xFF; 0x20-0x7E are ASCII itself.
constexpr std::array<Glyph, 32> kLow = {{
    {0x0020, 0, ' '},   {0x263A, 0, 'o'},   {0x263B, 0, 'o'},   {0x2665, 0, '*'},
    {0x2666, '`', '*'}, {0x2663, 0, '*'},   {0x2660, 0, '*'},   {0x2022, '~', '*'},
    {0x25D8, 0, '#'},   {0x25CB, 0, 'o'},   {0x25D9, 0, '#'},   {0x2642, 0, '*'},
    {0x2640, 0, '*'},   {0x266A, 0, '*'},   {0x266B, 0, '*'},   {0x263C, 0, '*'},
    {0x25BA, '+', '>'}, {0x25C4, ',', '<'}, {0x2195, 0, '|'},   {0x203C, 0, '!'},
    {0x00B6, 0, 'P'},   {0x00A7, 0, 'S'},   {0x25AC, 0, '_'},   {0x21A8, 0, '|'},
    {0x2191, '-', '^'}, {0x2193, '.', 'v'}, {0x2192, '+', '>'}, {0x2190, ',', '<'},
    {0x221F, 0, 'L'},   {0x2194, 0, '-'},   {0x25B2, '-', '^'}, {0x25BC, '.', 'v'},
}};

constexpr Glyph kDel = {0x2302, 0, '^'};

constexpr std::array<Glyph, 128> kHigh = {{
    // 0x80
    {0x00C7, 0, 'C'}, {0x00FC, 0, 'u'}, {0x00E9, 0, 'e'}, {0x00E2, 0, 'a'},
    {0x00E4, 0, 'a'}, {0x00E0, 0, 'a'}, {0x00E5, 0, 'a'}, {0x00E7, 0, 'c'},
    {0x00EA, 0, 'e'}, {0x00EB, 0, 'e'}, {0x00E8, 0, 'e'}, {0x00EF, 0, 'i'},
    {0x00EE, 0, 'i'}, {0x00EC, 0, 'i'}, {0x00C4, 0, 'A'}, {0x00C5, 0, 'A'},
    // 0x90
    {0x00C9, 0, 'E'}, {0x00E6, 0, 'a'}, {0x00C6, 0, 'A'}, {0x00F4, 0, 'o'},
    {0x00F6, 0, 'o'}, {0x00F2, 0, 'o'}, {0x00FB, 0, 'u'}, {0x00F9, 0, 'u'},
    {0x00FF, 0, 'y'}, {0x00D6, 0, 'O'}, {0x00DC, 0, 'U'}, {0x00A2, 0, 'c'},
    {0x00A3, '}', 'L'}, {0x00A5, 0, 'Y'}, {0x20A7, 0, 'P'}, {0x0192, 0, 'f'},
    // 0xA0
    {0x00E1, 0, 'a'}, {0x00ED, 0, 'i'}, {0x00F3, 0, 'o'}, {0x00FA, 0, 'u'},
    {0x00F1, 0, 'n'}, {0x00D1, 0, 'N'}, {0x00AA, 0, 'a'}, {0x00BA, 0, 'o'},
    {0x00BF, 0, '?'}, {0x2310, 0, '-'}, {0x00AC, 0, '-'}, {0x00BD, 0, '%'},
    {0x00BC, 0, '%'}, {0x00A1, 0, '!'}, {0x00AB, 0, '<'}, {0x00BB, 0, '>'},
    // 0xB0: shades and the right-hand tees
    {0x2591, 'h', '#'}, {0x2592, 'a', '#'}, {0x2593, 'a', '#'}, {0x2502, 'x', '|'},
    {0x2524, 'u', '+'}, {0x2561, 'u', '+'}, {0x2562, 'u', '+'}, {0x2556, 'k', '+'},
    {0x2555, 'k', '+'}, {0x2563, 'u', '+'}, {0x2551, 'x', '|'}, {0x2557, 'k', '+'},
    {0x255D, 'j', '+'}, {0x255C, 'j', '+'}, {0x255B, 'j', '+'}, {0x2510, 'k', '+'},
    // 0xC0
    {0x2514, 'm', '+'}, {0x2534, 'v', '+'}, {0x252C, 'w', '+'}, {0x251C, 't', '+'},
    {0x2500, 'q', '-'}, {0x253C, 'n', '+'}, {0x255E, 't', '+'}, {0x255F, 't', '+'},
    {0x255A, 'm', '+'}, {0x2554, 'l', '+'}, {0x2569, 'v', '+'}, {0x2566, 'w', '+'},
    {0x2560, 't', '+'}, {0x2550, 'q', '='}, {0x256C, 'n', '+'}, {0x2567, 'v', '+'},
    // 0xD0: more corners, then the blocks
    {0x2568, 'v', '+'}, {0x2564, 'w', '+'}, {0x2565, 'w', '+'}, {0x2559, 'm', '+'},
    {0x2558, 'm', '+'}, {0x2552, 'l', '+'}, {0x2553, 'l', '+'}, {0x256B, 'n', '+'},
    {0x256A, 'n', '+'}, {0x2518, 'j', '+'}, {0x250C, 'l', '+'}, {0x2588, '0', '#'},
    {0x2584, '0', '#'}, {0x258C, '0', '#'}, {0x2590, '0', '#'}, {0x2580, '0', '#'},
    // 0xE0: Greek and mathematics
    {0x03B1, 0, 'a'}, {0x00DF, 0, 'B'}, {0x0393, 0, 'G'}, {0x03C0, '{', 'n'},
    {0x03A3, 0, 'S'}, {0x03C3, 0, 's'}, {0x00B5, 0, 'u'}, {0x03C4, 0, 't'},
    {0x03A6, 0, 'F'}, {0x0398, 0, 'O'}, {0x03A9, 0, 'O'}, {0x03B4, 0, 'd'},
    {0x221E, 0, '8'}, {0x03C6, 0, 'f'}, {0x03B5, 0, 'e'}, {0x2229, 0, 'n'},
    // 0xF0
    {0x2261, 0, '='}, {0x00B1, 'g', '+'}, {0x2265, 'z', '>'}, {0x2264, 'y', '<'},
    {0x2320, 0, '('}, {0x2321, 0, ')'}, {0x00F7, 0, '/'}, {0x2248, 0, '~'},
    {0x00B0, 'f', 'o'}, {0x2219, '~', '.'}, {0x00B7, '~', '.'}, {0x221A, 0, 'v'},
    {0x207F, 0, 'n'}, {0x00B2, 0, '2'}, {0x25A0, 0, '#'}, {0x00A0, 0, ' '},
}};

Glyph Lookup(std::uint8_t byte) {
    if (byte < 0x20) return kLow[byte];
    if (byte < 0x7F) return Glyph{byte, 0, static_cast<char>(byte)};
    if (byte == 0x7F) return kDel;
    return kHigh[byte - 0x80];
}

void AppendUtf8(char32_t code, std::string& out) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        // The code page's glyphs all lie in the Basic Multilingual Plane.
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Decodes the character at text[at], moving at past it; -1 when the bytes
// there are not well-formed UTF-8.
long NextCodePoint(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80) return lead;
    // Continuation bytes to come, the lead's bits, the least code point
    // that needs this many bytes (anything below is an overlong form).
    int more = 0;
    long code = 0;
    long least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        more = 1;
        code = lead & 0x1F;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        more = 2;
        code = lead & 0x0F;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        more = 3;
        code = lead & 0x07;
        least = 0x10000;
    } else {
        return -1;
    }
    for (; more > 0; --more) {
        if (at >= text.size()) return -1;
        const auto next = static_cast<unsigned char>(text[at]);
        if ((next & 0xC0) != 0x80) return -1;
        code = (code << 6) | (next & 0x3F);
        ++at;
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return -1;
    return code;
}

// Small letters of the capitals in 0x80-0xFF: the Latin-1 capitals
// U+00C0-U+00DE and the Greek ones U+0391-U+03A9 lie 0x20 below theirs.
std::array<std::uint8_t, 128> MakeLowerHigh() {
    std::array<std::uint8_t, 128> lower{};
    for (int i = 0; i < 128; ++i) {
        lower[i] = static_cast<std::uint8_t>(0x80 + i);
        const char32_t u = kHigh[i].unicode;
        const bool capital = (u >= 0xC0 && u <= 0xDE && u != 0xD7) || (u >= 0x391 && u <= 0x3A9 && u != 0x3A2);
        if (!capital) continue;
        for (int j = 0; j < 128; ++j)
            if (kHigh[j].unicode == u + 0x20) lower[i] = static_cast<std::uint8_t>(0x80 + j);
    }
    return lower;
}

const std::array<std::uint8_t, 128> kLowerHigh = MakeLowerHigh();

}  // namespace

char32_t Unicode(std::uint8_t byte) { return Lookup(byte).unicode; }

char AcsKey(std::uint8_t byte) { return Lookup(byte).acs; }

char Ascii(std::uint8_t byte) { return Lookup(byte).ascii; }

int FromUnicode(char32_t codePoint) {
    if (codePoint < 0x80) return static_cast<int>(codePoint);
    for (int i = 0; i < 128; ++i)
        if (kHigh[i].unicode == codePoint) return 0x80 + i;
    for (int i = 1; i < 32; ++i)
        if (kLow[i].unicode == codePoint) return i;
    if (codePoint == kDel.unicode) return 0x7F;
    return -1;
}

std::uint8_t Lower(std::uint8_t byte) {
    if (byte >= 'A' && byte <= 'Z') return static_cast<std::uint8_t>(byte - 'A' + 'a');
    if (byte < 0x80) return byte;
    return kLowerHigh[byte - 0x80];
}

std::string ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<std::uint8_t>(c);
        if (byte >= 0x20 && byte < 0x7F)
            out += c;
        else
            AppendUtf8(Unicode(byte), out);
    }
    return out;
}

bool FromUtf8(std::string_view text, std::string& bytes) {
    bytes.clear();
    bytes.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const long code = NextCodePoint(text, at);
        if (code < 0) return false;
        if (code >= 0x20 && code < 0x7F) {
            bytes += static_cast<char>(code);
            continue;
        }
        // Control characters have no glyph of their own: the code page's
        // symbols stand in their bytes.
        const int byte = code < 0x80 ? -1 : FromUnicode(static_cast<char32_t>(code));
        if (byte <= 0) return false;
        bytes += static_cast<char>(byte);
    }
    return true;
}

bool IsUtf8(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size())
        if (NextCodePoint(text, at) < 0) return false;
    return true;
}

}  // namespace Cp437
