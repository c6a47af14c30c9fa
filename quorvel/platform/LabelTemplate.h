// Label sheets as gLabels describes them: its template files (the ones
// Debian's glabels-data installs, and the user's own), read with their
// paper sizes into the geometry of one sheet: the page, the label's size,
// margin and corners, and where each label sits. Lengths are in points
// (1/72 inch) and positions from the sheet's top left corner.
//
// A sheet is named as "BRAND PART" ("Avery L7160"; brand and part are
// matched together, without regard to letter case) or as the path of a
// template file (its first template). Templates are looked up in
// /usr/share/libglabels-3.0/templates and then in the user's
// ~/.config/libglabels-3.0/templates ($XDG_CONFIG_HOME when set); when the
// same brand and part is in both, the first one found counts, as in gLabels.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace LabelTemplate {

// nx labels across and ny down, the first one's top left corner at (x0,
// y0), each next one dx to the right or dy down.
struct Layout {
    int nx = 1;
    int ny = 1;
    double x0 = 0, y0 = 0, dx = 0, dy = 0;
};

enum class Shape { Rectangle, Round, Ellipse, Cd };

struct Cell {
    double x = 0, y = 0;  // the label's top left corner on the sheet
};

struct Template {
    std::string brand, part, description;
    std::string paper;  // the paper-size id ("A4", "US-Letter"), or "Other"
    double pageWidth = 0, pageHeight = 0;
    Shape shape = Shape::Rectangle;
    double width = 0, height = 0;  // the label (a round one: its diameter)
    double round = 0;              // the corners' radius (rectangles)
    double xWaste = 0, yWaste = 0; // how far printing may run over the edge
    double margin = 0;             // Markup-margin: what the text keeps off the edge
    std::vector<Layout> layouts;

    std::string Name() const { return brand + " " + part; }
    // The labels on one sheet, over all layouts together.
    int Count() const;
    // Where each label is, numbered as gLabels numbers them: by rows from
    // the top, left to right in a row, whatever layout each belongs to.
    std::vector<Cell> Cells() const;
};

// How far a label may run over the paper's edge: the rounding of sheets
// measured in another unit than their paper (a few real ones reach the
// edge to within a fraction of a millimetre). A label further out would be
// printed where no paper is, and its template is refused.
constexpr double kOverhang = 72.0 / 25.4;  // 1 mm

// More labels on one sheet than any label sheet has: a template with more is
// refused (the largest gLabels knows has a few hundred).
constexpr int kMaxLabels = 10000;

// A paper size of paper-sizes.xml: its id ("A4"), its name and its size.
struct Paper {
    std::string id, name;
    double width = 0, height = 0;
};

// The paper sizes every gLabels installation has, for a template directory
// without paper-sizes.xml.
const std::vector<Paper>& BuiltInPapers();

// The paper sizes of a paper-sizes.xml document held in memory; empty when
// it is not one or holds none.
std::vector<Paper> ReadPapers(std::string_view xml);

// The templates a template document held in memory describes, in its
// order, on the given paper sizes, its equivalents of its own templates
// among them; those it does not describe whole are left out. name is what
// the messages call the document. False with the cause in words when it is
// no XML or holds no gLabels templates.
bool ReadTemplates(std::string_view xml, std::string_view name, const std::vector<Paper>& papers,
                   std::vector<Template>& templates, std::string& error);

// The sheet a template document held in memory gives: its first template
// (an equivalent resolved within the document). False with the cause in
// words, also when that template cannot be printed on.
bool ReadSheet(std::string_view xml, std::string_view name, const std::vector<Paper>& papers, Template& sheet,
               std::string& error);

// A length as gLabels writes it: a number and a unit (pt, in, mm, cm, pc),
// a bare number being points; false when it is no number (or none that is
// finite).
bool ParseLength(std::string_view text, double& points);

// The sheet QUORVEL_LABEL_SHEET names (empty when it is not set).
std::string SheetSetting();

// The sheet a name or a path gives; false with the cause in words.
bool Find(std::string_view nameOrPath, Template& sheet, std::string& error);

// Every sheet of the template directories, sorted by brand and part; the
// files that cannot be read or parsed, and why each sheet that cannot be
// printed on is left out, are in problems.
std::vector<Template> All(std::vector<std::string>& problems);

// One line of the list of sheets: brand and part, description, paper,
// labels per sheet and the label's size in millimetres.
std::string Describe(const Template& sheet);

// The directories templates are read from, in order (for tests; an empty
// list puts back the standard ones). The paper sizes are read from the
// first directory that has paper-sizes.xml.
void SetDirectories(std::vector<std::string> directories);

}  // namespace LabelTemplate
