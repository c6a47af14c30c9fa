// The entry record: one description line of a catalogued item. The same 62
// bytes are the record of the data file and the columns of a text transfer
// line. Each field holds its text left-aligned and blank-padded to its
// width, without a terminator.
#pragma once

#include <cstddef>

namespace param {

constexpr std::size_t kFileNoWidth = 12;
constexpr std::size_t kSectionWidth = 14;
constexpr std::size_t kDescriptionWidth = 35;
constexpr std::size_t kEntrySize = 62;

struct Entry {
    char fileNo[kFileNoWidth];            // the item: roll or recording number
    char section[kSectionWidth];          // frames, ranges, or blank for the whole item
    char description[kDescriptionWidth];  // the description text
    char descNo;                          // description number: a digit or a space
};

static_assert(sizeof(Entry) == kEntrySize, "an entry is the 62 bytes of its record");

// Every field of the entry becomes blanks.
void BlankEntry(Entry& entry);

}  // namespace param
