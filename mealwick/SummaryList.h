// Menu key 8: the summary list (number and name) of the recipes of one class
// and sub-class, or of all recipes, to the screen or the printer. A screen
// page holds 21 recipes and ends with "Hit <CR> to Continue -"; a printed page
// holds 51, each page starting with a form feed and the heading.
#pragma once

#include <string_view>

namespace SummaryList {

// The heading's two lines: a form feed and the title, a line feed; the
// column heading, a line feed. Each is written with a line end.
constexpr std::string_view Title =
    "\f Summary List of Recipes                          Mealwick by Dorrimaxen\n";
constexpr std::string_view ColumnHeading = " No.     Name\n";

constexpr int PrinterPage = 51;
constexpr int ScreenPage = 21;

void ListSummary();

}  // namespace SummaryList
