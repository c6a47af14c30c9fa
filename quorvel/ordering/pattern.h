// Comparing File #s and Sections in the three styles ("S" Standard, "M"
// Method, "A" ASCII), and the three entry orders of the sort.
#pragma once

#include <string_view>

#include "store/param.h"

namespace pattern {

// -1, 0 or 1: a before, equal to, after b. The style is "S", "M" or "A"
// (anything else is taken as ASCII). Under "M" a File # beginning with "*"
// is a date bound (such as *5 for May): only the month-days are compared.
int CompareFileNo(char style, std::string_view a, std::string_view b);
int CompareSection(char style, std::string_view a, std::string_view b);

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
