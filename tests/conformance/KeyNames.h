// The names the key table (keys.tsv) gives PC keys, so that each program's
// suite can write the keys it read the way the table does.
#pragma once

#include <cstdio>
#include <sstream>
#include <string>
#include <string_view>

namespace conformance {

// An extended key by its PC scan code: F1-F12, the cursor and editing keys;
// another scan code as xNN.
inline std::string ScanName(int scan) {
    struct Name {
        int scan;
        const char* name;
    };
    static constexpr Name kNames[] = {
        {0x3B, "F1"},   {0x3C, "F2"},   {0x3D, "F3"},    {0x3E, "F4"},   {0x3F, "F5"},  {0x40, "F6"},
        {0x41, "F7"},   {0x42, "F8"},   {0x43, "F9"},    {0x44, "F10"},  {0x85, "F11"}, {0x86, "F12"},
        {0x47, "Home"}, {0x48, "Up"},   {0x49, "PgUp"},  {0x4B, "Left"}, {0x4D, "Right"},
        {0x4F, "End"},  {0x50, "Down"}, {0x51, "PgDn"},  {0x52, "Ins"},  {0x53, "Del"},
    };
    for (const Name& n : kNames)
        if (n.scan == scan) return n.name;
    char text[8];
    std::snprintf(text, sizeof text, "x%02X", scan & 0xFF);
    return text;
}

// An ordinary key by its character; enter is the program's code for ENTER.
inline std::string CharacterName(int ch, int enter) {
    if (ch == enter) return "Enter";
    switch (ch) {
        case 27: return "Esc";
        case 8: return "Backspace";
        case 9: return "Tab";
    }
    if (ch > 0x20 && ch < 0x7F) return std::string("'") + static_cast<char>(ch) + "'";
    return "#" + std::to_string(ch);
}

// The table's cell as the list it is: names separated by single blanks;
// "none" stands for no key.
inline std::string Keys(std::string_view cell) {
    std::istringstream in{std::string(cell)};
    std::string word, out;
    while (in >> word) {
        if (word == "none") continue;
        if (!out.empty()) out += ' ';
        out += word;
    }
    return out;
}

}  // namespace conformance
