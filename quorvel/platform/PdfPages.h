// A print job laid out as PDF pages, the way a dot-matrix printer on fanfold
// paper printed it: a page of 11 by 8 inches, 66 lines of 80 columns (10
// characters per inch at 6 lines per inch), small print (0x0F) at 17
// characters per inch, 136 columns, and ESC 0 / ESC 2 setting 8 or 6 lines
// per inch. A form feed, or a line past the foot of the fanfold page, starts
// the next page; a character past the right edge goes on the next line.
// Code page 437 becomes its glyphs in DejaVu Sans Mono (through pango and
// fontconfig); printer control bytes never show as characters. Each page is
// scaled to fit the sheet's printable area, inside margins of at least 6 mm,
// and never enlarged.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Paper.h"

namespace PdfPages {

constexpr const char* kFont = "DejaVu Sans Mono";

// A run of characters of one pitch on one line of a page: where it starts
// (inches from the top left corner of the fanfold page, y the top of its
// line) and its text in UTF-8.
struct Run {
    double x = 0;
    double y = 0;
    double height = 0;  // the line's height: 1/6 or 1/8 inch
    bool condensed = false;
    std::string text;
    std::string bytes;  // the same characters in code page 437
};

struct Page {
    std::vector<Run> runs;
};

// The pages of a job: what the printer would have put on each sheet. A
// page counts once a character has been printed on it; an empty page
// between two printed ones is a blank sheet, but form feeds before the
// first printed page and after the last feed no sheet.
std::vector<Page> Layout(std::string_view job);

// The job as a PDF document on the paper. False, with the cause in words
// in `error`, when the font is not there or the document cannot be made.
// A job without pages gives an empty `pdf` (nothing to print).
bool Render(std::string_view job, const Paper::Size& paper, std::string& pdf, std::string& error,
            const char* family = kFont);

}  // namespace PdfPages
