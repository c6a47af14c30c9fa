// The texts of the program's help pages: 21 pages of ten lines each, every
// line at most 65 characters; an empty line is not drawn.
#pragma once

#include <string_view>

namespace HelpPages {

constexpr int kPages = 21;       // pages 0 to 20
constexpr int kPagedPages = 20;  // paging cycles through pages 0 to 19
constexpr int kLines = 10;
constexpr int kLineWidth = 65;

// The pages by their topics: the number every screen shows help with.
enum Page : int {
    Directory = 0,   // the directory and the path
    DataFiles,       // data files and text files
    Help,            // help, menus, yes/no questions
    Introduction,    // the page shown first
    SampleRoll,
    FileNumbers,
    Descriptions,    // descriptions and frame numbers
    AddEntries,      // the Input menu: add entries, read a file
    AddingEntries,   // the entry form
    Customize,
    Review,
    Browsing,        // browsing and modifying in review
    Arranging,       // sorting
    Output,
    OutputSome,      // the criteria
    ReportTo,        // the destination and the output file
    Printing,
    OutputBy,        // grouping and labels
    Setup,
    Exit,            // the Complete menu and every leave or write-first question
    Problems,        // a save that failed
};
static_assert(Problems + 1 == kPages, "every page has its topic");

// Line (0 to 9) of page (0 to 20); empty outside those ranges.
std::string_view Line(int page, int line);

}  // namespace HelpPages
