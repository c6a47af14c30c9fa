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

// A length as gLabels writes it: a number and a unit (pt, in, mm, cm, pc),
// a bare number being points; false when it is no number.
bool ParseLength(std::string_view text, double& points);

// The sheet QUORVEL_LABEL_SHEET names (empty when it is not set).
std::string SheetSetting();

// The sheet a name or a path gives; false with the cause in words.
bool Find(std::string_view nameOrPath, Template& sheet, std::string& error);

// Every sheet of the template directories, sorted by brand and part; the
// files that cannot be read or parsed are named in problems.
std::vector<Template> All(std::vector<std::string>& problems);

// One line of the list of sheets: brand and part, description, paper,
// labels per sheet and the label's size in millimetres.
std::string Describe(const Template& sheet);

// The directories templates are read from, in order (for tests; an empty
// list puts back the standard ones). The paper sizes are read from the
// first directory that has paper-sizes.xml.
void SetDirectories(std::vector<std::string> directories);

}  // namespace LabelTemplate
