// The label-sheet template reader on any bytes in memory, read as a
// template document on the paper sizes it holds itself (or the built-in
// ones): whatever it takes has positive sizes and at least one label, every
// label lies on the page, and the labels are numbered 1..N once each, by
// rows from the top and left to right; what it refuses, it refuses in words.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzScratch.h"
#include "platform/LabelSheet.h"
#include "platform/LabelTemplate.h"

namespace {

using FuzzScratch::Require;
using LabelTemplate::Cell;
using LabelTemplate::Template;

bool Finite(double v) { return std::isfinite(v); }

bool ByRows(const Cell& a, const Cell& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; }

void CheckSheet(const Template& t) {
    Require(Finite(t.pageWidth) && Finite(t.pageHeight) && t.pageWidth > 0 && t.pageHeight > 0,
            "a sheet has a page of positive size");
    Require(Finite(t.width) && Finite(t.height) && t.width > 0 && t.height > 0, "a label has a positive size");
    Require(Finite(t.round) && Finite(t.xWaste) && Finite(t.yWaste) && Finite(t.margin), "every length is finite");
    const int count = t.Count();
    Require(count >= 1 && count <= LabelTemplate::kMaxLabels, "a sheet has at least one label, and not too many");

    // The cells as the layouts give them, each once.
    std::vector<Cell> expected;
    for (const LabelTemplate::Layout& l : t.layouts) {
        Require(l.nx >= 1 && l.ny >= 1, "a layout has labels both ways");
        for (int iy = 0; iy < l.ny; ++iy)
            for (int ix = 0; ix < l.nx; ++ix) expected.push_back({l.x0 + ix * l.dx, l.y0 + iy * l.dy});
    }
    const std::vector<Cell> cells = t.Cells();
    Require(cells.size() == static_cast<std::size_t>(count), "labels 1..N: one cell for each number");
    Require(std::is_sorted(cells.begin(), cells.end(), ByRows), "numbered by rows, left to right");
    std::vector<Cell> sorted = cells;
    std::sort(sorted.begin(), sorted.end(), ByRows);
    std::sort(expected.begin(), expected.end(), ByRows);
    Require(sorted.size() == expected.size() &&
                std::equal(sorted.begin(), sorted.end(), expected.begin(),
                           [](const Cell& a, const Cell& b) { return a.x == b.x && a.y == b.y; }),
            "every layout's label has its number once");

    const double e = LabelTemplate::kOverhang;
    for (const Cell& c : cells) {
        Require(c.x >= -e && c.y >= -e && c.x + t.width <= t.pageWidth + e && c.y + t.height <= t.pageHeight + e,
                "every label lies on the page");
        const LabelSheet::Box b = LabelSheet::TextBox(t, c);
        Require(b.width > 0 && b.height > 0, "a label has room for text");
        // Within the rounding of the sums that place the box.
        const double rx = 1e-9 * (std::fabs(c.x) + t.width), ry = 1e-9 * (std::fabs(c.y) + t.height);
        Require(b.x >= c.x - rx && b.y >= c.y - ry && b.x + b.width <= c.x + t.width + rx &&
                    b.y + b.height <= c.y + t.height + ry,
                "a label's text stays inside its cell");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<LabelTemplate::Paper> papers = LabelTemplate::ReadPapers(bytes);
    for (const LabelTemplate::Paper& p : papers) Require(Finite(p.width) && Finite(p.height), "paper sizes are finite");
    if (papers.empty()) papers = LabelTemplate::BuiltInPapers();

    std::vector<Template> templates;
    std::string error;
    if (LabelTemplate::ReadTemplates(bytes, "input", papers, templates, error)) {
        for (const Template& t : templates) CheckSheet(t);
    } else {
        Require(!error.empty(), "a document refused is refused in words");
        Require(templates.empty(), "a document refused gives no sheets");
    }

    Template sheet;
    error.clear();
    if (LabelTemplate::ReadSheet(bytes, "input", papers, sheet, error))
        CheckSheet(sheet);
    else
        Require(!error.empty(), "a sheet refused is refused in words");
    return 0;
}
