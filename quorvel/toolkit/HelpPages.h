// The texts of the program's help pages: 21 pages of ten lines each, every
// line at most 65 characters; an empty line is not drawn.
#pragma once

#include <string_view>

namespace HelpPages {

constexpr int kPages = 21;       // pages 0 to 20
constexpr int kPagedPages = 20;  // paging cycles through pages 0 to 19
constexpr int kLines = 10;
constexpr int kLineWidth = 65;

// Line (0 to 9) of page (0 to 20); empty outside those ranges.
std::string_view Line(int page, int line);

}  // namespace HelpPages
