// Comparable keys of File # and Section, and the text comparison every key
// and field is compared with.
//
// Standard key: the groups after "-" and "." right-justified to four places,
// so that 87-9 sorts before 87-10. Section key: single-digit frame numbers
// get a leading zero and a lone negative frame turns into "%" and its ten's
// complement, so frames compare by value. Method key: a File # such as
// 3LX0115 split into roll, letter code, month-day (months in calendar order
// as 1-9, A, B, C), suffix number and suffix text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace transfl {

// Compares two texts character by character, each ending at its first NUL
// or at its end. Characters compare as signed 8-bit numbers, so codes 128 to
// 255 come before all others; a text that begins the other comes first.
// Returns -1, 0 or 1.
int CompareText(std::string_view a, std::string_view b);
// The same comparison for texts that hold no NUL (built keys, the
// sub-fields of a Method key), which need no search for one.
int CompareKeys(std::string_view a, std::string_view b);

// A built key. A Standard key of a File # made of many one-character groups
// grows past 25 characters (up to 30); nothing is cut.
struct Key {
    static constexpr std::size_t kCapacity = 32;
    char text[kCapacity] = {};
    std::uint8_t length = 0;
    std::string_view view() const { return std::string_view(text, length); }
};

// fileNo: the 12 characters of a File #; section: the 14 of a Section. A
// NUL ends the field early.
Key StandardKey(std::string_view fileNo);
// CompareKeys(key, StandardKey(fileNo)), building no more of the second key
// than the comparison reads.
int CompareStandardKey(const Key& key, std::string_view fileNo);
Key SectionKey(std::string_view section);

// The five sub-fields of a Method key in 15 characters; an empty position
// holds NUL, and a sub-field's text ends at its first NUL.
struct MethodKeyFields {
    char text[15] = {};
    std::string_view Roll() const { return Part(0, 3); }
    std::string_view Letters() const { return Part(3, 4); }
    std::string_view MonthDay() const { return Part(7, 3); }
    std::string_view SuffixNumber() const { return Part(10, 2); }
    std::string_view SuffixText() const { return Part(12, 3); }

private:
    std::string_view Part(std::size_t at, std::size_t width) const {
        const std::string_view v(text + at, width);
        const std::size_t nul = v.find('\0');
        return nul == std::string_view::npos ? v : v.substr(0, nul);
    }
};

MethodKeyFields MethodKey(std::string_view fileNo);

}  // namespace transfl
