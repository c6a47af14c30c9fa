// Comparing File #s and Sections in the three styles ("S" Standard, "M"
// Method, "A" ASCII), and the three entry orders of the sort.
#pragma once

#include <string_view>

#include "ordering/transfl.h"
#include "store/param.h"

namespace pattern {

// -1, 0 or 1: a before, equal to, after b. The style is "S", "M" or "A"
// (anything else is taken as ASCII). Under "M" a File # beginning with "*"
// is a date bound (such as *5 for May): only the month-days are compared.
int CompareFileNo(char style, std::string_view a, std::string_view b);
int CompareSection(char style, std::string_view a, std::string_view b);

// A File # or a Section (a field of up to kCapacity characters) made ready
// to be compared many times under one style, so that its key is built once
// rather than for every comparison. Comparing two prepared fields of the
// same style gives what CompareFileNo or CompareSection gives for the two
// texts.
struct PreparedFileNo {
    char style = 0;
    bool dateBound = false;             // Method: the File # begins with "*"
    transfl::Key key;                   // Standard: the Standard key; ASCII: the text
    transfl::MethodKeyFields method;    // Method
};
PreparedFileNo PrepareFileNo(char style, std::string_view fileNo);
int CompareFileNo(const PreparedFileNo& a, const PreparedFileNo& b);
// A prepared File # against the text of another, in a's style.
int CompareFileNo(const PreparedFileNo& a, std::string_view b);

// Standard and Method: the Section key; ASCII: the text.
transfl::Key PrepareSection(char style, std::string_view section);
int CompareSection(const transfl::Key& a, const transfl::Key& b);

// True when a belongs strictly before b. Standard and Method order by File
// #, then put Desc. #s 0 to 4 before the others, then by Section key,
// Desc. # and Description; ASCII by File #, Section, Desc. # and
// Description as plain text.
bool StandardBefore(const param::Entry& a, const param::Entry& b);
bool MethodBefore(const param::Entry& a, const param::Entry& b);
bool AsciiBefore(const param::Entry& a, const param::Entry& b);

using Before = bool (*)(const param::Entry& a, const param::Entry& b);

// The order procedure of a style letter (ASCII for any other letter).
Before OrderOf(char style);

}  // namespace pattern
