#include "platform/LabelTemplate.h"

#include <dirent.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cctype>
#include <cmath>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <pugixml.hpp>

namespace LabelTemplate {
namespace {

constexpr const char* kSystemDirectory = "/usr/share/libglabels-3.0/templates";
constexpr const char* kPaperFile = "paper-sizes.xml";
constexpr double kPointsPerMm = 72.0 / 25.4;

struct State {
    std::vector<std::string> directories;  // empty: the standard ones
};
State state;

std::vector<std::string> Directories() {
    if (!state.directories.empty()) return state.directories;
    std::vector<std::string> dirs{kSystemDirectory};
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    if (config != nullptr && config[0] == '/')
        dirs.push_back(std::string(config) + "/libglabels-3.0/templates");
    else if (home != nullptr && home[0] != '\0')
        dirs.push_back(std::string(home) + "/.config/libglabels-3.0/templates");
    return dirs;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Blanks around and runs of blanks inside count as one blank.
std::string Folded(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

std::string Key(std::string_view brand, std::string_view part) {
    return Folded(std::string(brand) + " " + std::string(part));
}

// The length attribute, or fallback when the element has none. A value that
// is no length is 0, as gLabels reads it.
double Length(const pugi::xml_node& node, const char* name, double fallback = 0) {
    const pugi::xml_attribute a = node.attribute(name);
    if (!a) return fallback;
    double points = 0;
    return ParseLength(a.value(), points) ? points : 0;
}

// A whole number attribute, or fallback when the element has none; one
// beyond what a long holds is its largest (or smallest).
long Int(const pugi::xml_node& node, const char* name, long fallback) {
    const pugi::xml_attribute a = node.attribute(name);
    if (!a) return fallback;
    return std::strtol(a.value(), nullptr, 0);
}

// A translatable attribute: "_description" in the installed files.
std::string I18n(const pugi::xml_node& node, const char* name) {
    const std::string underscored = std::string("_") + name;
    if (const pugi::xml_attribute a = node.attribute(underscored.c_str())) return a.value();
    return node.attribute(name).value();
}

// The whole content of a file; false when it cannot be read.
bool ReadBytes(const std::string& path, std::string& bytes, int* cause = nullptr) {
    errno = 0;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        if (cause != nullptr) *cause = errno;
        return false;
    }
    bytes.clear();
    char buffer[65536];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, n);
    const bool failed = std::ferror(f) != 0;
    if (cause != nullptr) *cause = errno;
    std::fclose(f);
    return !failed;
}

// An XML document held in memory, parsed whole; false with the cause in
// words (name is what the message calls it).
bool Parse(std::string_view xml, std::string_view name, pugi::xml_document& doc, std::string& error) {
    const pugi::xml_parse_result r = doc.load_buffer(xml.data(), xml.size());
    if (r) return true;
    if (r.status == pugi::status_out_of_memory)
        error = "Cannot read the label template " + std::string(name) + ".";
    else
        error = "The label template " + std::string(name) + " is not XML (at byte " + std::to_string(r.offset) +
                ": " + r.description() + ").";
    return false;
}

std::vector<Paper> Papers() {
    std::vector<std::string> places = Directories();
    places.push_back(kSystemDirectory);
    for (const std::string& dir : places) {
        std::string bytes;
        if (!ReadBytes(dir + "/" + kPaperFile, bytes)) continue;
        std::vector<Paper> papers = ReadPapers(bytes);
        if (!papers.empty()) return papers;
    }
    return BuiltInPapers();
}

// The label element of a template: its shape, size, margin and layouts.
// False when the template has none; too many labels is the cause in words.
bool ReadFrame(const pugi::xml_node& tmpl, Template& t, std::string& refusal) {
    for (const pugi::xml_node& node : tmpl.children()) {
        const std::string_view kind = node.name();
        if (kind == "Label-rectangle") {
            t.shape = Shape::Rectangle;
            t.width = Length(node, "width");
            t.height = Length(node, "height");
            t.round = Length(node, "round");
            if (node.attribute("waste")) {
                t.xWaste = t.yWaste = Length(node, "waste");
            } else {
                t.xWaste = Length(node, "x_waste");
                t.yWaste = Length(node, "y_waste");
            }
        } else if (kind == "Label-round") {
            t.shape = Shape::Round;
            t.width = t.height = 2 * Length(node, "radius");
            t.xWaste = t.yWaste = Length(node, "waste");
        } else if (kind == "Label-ellipse") {
            t.shape = Shape::Ellipse;
            t.width = Length(node, "width");
            t.height = Length(node, "height");
            t.xWaste = t.yWaste = Length(node, "waste");
        } else if (kind == "Label-cd") {
            t.shape = Shape::Cd;
            const double r = Length(node, "radius");
            t.width = Length(node, "width");
            t.height = Length(node, "height");
            if (t.width == 0) t.width = 2 * r;
            if (t.height == 0) t.height = 2 * r;
            t.xWaste = t.yWaste = Length(node, "waste");
        } else {
            continue;
        }
        t.layouts.clear();
        long count = 0;
        for (const pugi::xml_node& layout : node.children("Layout")) {
            const long nx = Int(layout, "nx", 1), ny = Int(layout, "ny", 1);
            if (nx <= 0 || ny <= 0) continue;
            // Counted so that no product overflows: each factor is at most
            // kMaxLabels when the product is.
            if (nx > kMaxLabels || ny > kMaxLabels || nx * ny > kMaxLabels - count) {
                refusal = "The label sheet " + t.Name() + " has more than " + std::to_string(kMaxLabels) +
                          " labels.";
                return false;
            }
            count += nx * ny;
            Layout l;
            l.nx = static_cast<int>(nx);
            l.ny = static_cast<int>(ny);
            l.x0 = Length(layout, "x0");
            l.y0 = Length(layout, "y0");
            l.dx = Length(layout, "dx");
            l.dy = Length(layout, "dy");
            t.layouts.push_back(l);
        }
        // A label without a layout is one label at the sheet's corner.
        if (t.layouts.empty()) t.layouts.push_back(Layout{});
        if (const pugi::xml_node m = node.child("Markup-margin")) t.margin = Length(m, "size");
        return true;  // gLabels uses the first label element only
    }
    refusal = "The label sheet " + t.Name() + " describes no label.";
    return false;
}

// Why a template read whole cannot be printed on (empty when it can): a
// size that is not positive, or a label that lies outside the page.
std::string Refusal(const Template& t) {
    if (!(t.pageWidth > 0 && t.pageHeight > 0)) return "The label sheet " + t.Name() + " gives its page no size.";
    if (!(t.width > 0 && t.height > 0)) return "The label sheet " + t.Name() + " gives its labels no size.";
    for (const Layout& l : t.layouts) {
        // A layout's cells span a rectangle: its corners are the first and
        // the last cell each way (dx or dy may be negative).
        const double xs[2] = {l.x0, l.x0 + (l.nx - 1) * l.dx}, ys[2] = {l.y0, l.y0 + (l.ny - 1) * l.dy};
        for (const double x : xs)
            for (const double y : ys)
                if (!(x >= -kOverhang && y >= -kOverhang && x + t.width <= t.pageWidth + kOverhang &&
                      y + t.height <= t.pageHeight + kOverhang))
                    return "A label of the label sheet " + t.Name() + " lies outside its page.";
    }
    return "";
}

// The templates of one file, as far as they can be read without their
// equivalents; those that name one are in equivs (brand, part, the part
// they are the same as).
struct Equiv {
    std::string brand, part, of;
};

// What one document holds: its templates read whole, the equivalents, the
// templates that cannot be printed on with the reason (by Key), and the
// key of its first template.
struct Document {
    std::vector<Template> templates;
    std::vector<Equiv> equivs;
    std::map<std::string, std::string> refused;
    std::string first;
};

bool ReadDocument(std::string_view xml, std::string_view name, const std::vector<Paper>& papers, Document& out,
                  std::string& error) {
    pugi::xml_document doc;
    if (!Parse(xml, name, doc, error)) return false;
    const pugi::xml_node root = doc.child("Glabels-templates");
    if (!root) {
        error = "The file " + std::string(name) + " holds no gLabels templates.";
        return false;
    }
    for (const pugi::xml_node& node : root.children("Template")) {
        std::string brand = node.attribute("brand").value();
        std::string part = node.attribute("part").value();
        if (brand.empty() || part.empty()) {
            // The old form: name="BRAND PART".
            const std::string name = node.attribute("name").value();
            // A name without a part (one word, or only blanks after the
            // brand) names no sheet.
            const std::size_t blank = name.find(' ');
            const std::size_t start = name.find_first_not_of(' ', blank);
            if (start == std::string::npos) continue;
            brand = name.substr(0, blank);
            part = name.substr(start);
        }
        const std::string key = Key(brand, part);
        if (out.first.empty()) out.first = key;
        if (const char* of = node.attribute("equiv").value(); of[0] != '\0') {
            out.equivs.push_back({brand, part, of});
            continue;
        }
        Template t;
        t.brand = brand;
        t.part = part;
        t.description = I18n(node, "description");
        t.paper = node.attribute("size").value();
        if (t.paper == "Other" || t.paper.empty()) {
            t.paper = "Other";
            t.pageWidth = Length(node, "width");
            t.pageHeight = Length(node, "height");
        } else {
            auto paper = std::find_if(papers.begin(), papers.end(), [&](const Paper& p) { return p.id == t.paper; });
            if (paper == papers.end())
                paper = std::find_if(papers.begin(), papers.end(), [&](const Paper& p) { return p.name == t.paper; });
            if (paper == papers.end()) {  // a paper nobody knows: no sheet to print on
                out.refused.emplace(key, "The label sheet " + t.Name() + " is on paper \"" + t.paper +
                                             "\", which is not known.");
                continue;
            }
            t.paper = paper->id;
            t.pageWidth = paper->width;
            t.pageHeight = paper->height;
        }
        std::string refusal;
        if (ReadFrame(node, t, refusal)) refusal = Refusal(t);
        if (!refusal.empty()) {
            out.refused.emplace(key, std::move(refusal));
            continue;
        }
        out.templates.push_back(std::move(t));
    }
    return true;
}

// The template files of a directory, in name order.
std::vector<std::string> FilesIn(const std::string& dir) {
    std::vector<std::string> files;
    DIR* d = opendir(dir.c_str());
    if (d == nullptr) return files;
    while (const dirent* e = readdir(d)) {
        const std::string_view name = e->d_name;
        const auto ends = [&](std::string_view tail) {
            return name.size() > tail.size() && name.substr(name.size() - tail.size()) == tail;
        };
        if ((ends("-templates.xml") || ends(".template")) || (ends(".xml") && name != kPaperFile &&
                                                              name != "categories.xml" && name != "vendors.xml"))
            files.push_back(dir + "/" + std::string(name));
    }
    closedir(d);
    std::sort(files.begin(), files.end());
    return files;
}

// Every template: each file in turn, the first of a brand and part
// counting; then the equivalents, each a copy of the template of the same
// brand with the part it names.
struct Catalogue {
    std::vector<Template> templates;
    std::map<std::string, std::size_t> index;     // Key(brand, part) -> templates
    std::map<std::string, std::string> refused;  // Key(brand, part) -> why it cannot be printed on

    void Add(Template t) {
        const std::string key = Key(t.brand, t.part);
        if (index.count(key) != 0) return;
        index[key] = templates.size();
        templates.push_back(std::move(t));
    }
    void Resolve(std::vector<Equiv>& equivs) {
        // An equivalent may name another equivalent: repeat while any resolves.
        for (bool progress = true; progress && !equivs.empty();) {
            progress = false;
            for (auto e = equivs.begin(); e != equivs.end();) {
                const auto found = index.find(Key(e->brand, e->of));
                if (found == index.end()) {
                    ++e;
                    continue;
                }
                Template t = templates[found->second];
                t.part = e->part;
                Add(std::move(t));
                e = equivs.erase(e);
                progress = true;
            }
        }
        // The equivalent of a template that cannot be printed on cannot
        // be either, for the same reason.
        for (bool progress = true; progress;) {
            progress = false;
            for (const Equiv& e : equivs) {
                const auto of = refused.find(Key(e.brand, e.of));
                if (of != refused.end() && refused.emplace(Key(e.brand, e.part), of->second).second) progress = true;
            }
        }
    }
    void Take(Document& d) {
        for (Template& t : d.templates) Add(std::move(t));
        refused.merge(d.refused);
    }
    // The sheet of a key; false with the cause in words (or with none).
    bool Sheet(const std::string& key, Template& sheet, std::string& error) const {
        if (const auto it = index.find(key); it != index.end()) {
            sheet = templates[it->second];
            return true;
        }
        if (const auto it = refused.find(key); it != refused.end()) error = it->second;
        return false;
    }
};

Catalogue Everything(std::vector<std::string>& problems) {
    Catalogue all;
    std::vector<Equiv> equivs;
    const std::vector<Paper> papers = Papers();
    for (const std::string& dir : Directories()) {
        for (const std::string& file : FilesIn(dir)) {
            std::string bytes, error;
            Document d;
            if (!ReadBytes(file, bytes)) {
                problems.push_back("Cannot read the label template " + file + ".");
                continue;
            }
            if (!ReadDocument(bytes, file, papers, d, error)) {
                problems.push_back(error);
                continue;
            }
            all.Take(d);
            equivs.insert(equivs.end(), d.equivs.begin(), d.equivs.end());
        }
    }
    all.Resolve(equivs);
    return all;
}

// A path where it has a directory or ends as template files end (".xml",
// and gLabels' own ".template" of the user's templates): a file of the
// current directory is named without "./".
bool IsPath(std::string_view text) {
    const auto endsWith = [&](std::string_view tail) {
        return text.size() > tail.size() && Lower(text.substr(text.size() - tail.size())) == tail;
    };
    return text.find('/') != std::string_view::npos || endsWith(".xml") || endsWith(".template");
}

std::string Millimetres(double points) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", points / kPointsPerMm);
    std::string s = text;
    if (s.size() > 2 && s.substr(s.size() - 2) == ".0") s.resize(s.size() - 2);
    return s;
}

// The sheet a template document gives: its first template, an equivalent
// resolved within the document and, when that is not enough and
// directories is set, with the templates of the directories.
bool SheetOf(std::string_view xml, std::string_view name, const std::vector<Paper>& papers, bool directories,
             Template& sheet, std::string& error) {
    Document d;
    if (!ReadDocument(xml, name, papers, d, error)) return false;
    // The file's own templates first; an equivalent it names may also be
    // one of the directories'.
    Catalogue file;
    file.Take(d);
    file.Resolve(d.equivs);
    if (directories && !d.equivs.empty()) {
        std::vector<std::string> ignored;
        Catalogue all = Everything(ignored);
        for (Template& t : all.templates) file.Add(std::move(t));
        file.refused.merge(all.refused);
        file.Resolve(d.equivs);
    }
    error.clear();
    if (!d.first.empty() && file.Sheet(d.first, sheet, error)) return true;
    if (error.empty()) error = "The label template " + std::string(name) + " describes no label sheet.";
    return false;
}

}  // namespace

const std::vector<Paper>& BuiltInPapers() {
    static const std::vector<Paper> papers = {
        {"A4", "A4", 210 * kPointsPerMm, 297 * kPointsPerMm},
        {"A5", "A5", 148 * kPointsPerMm, 210 * kPointsPerMm},
        {"A6", "A6", 105 * kPointsPerMm, 148 * kPointsPerMm},
        {"US-Letter", "US Letter", 8.5 * 72, 11 * 72},
        {"US-Legal", "US Legal", 8.5 * 72, 14 * 72},
    };
    return papers;
}

std::vector<Paper> ReadPapers(std::string_view xml) {
    std::vector<Paper> papers;
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.data(), xml.size())) return papers;
    for (const pugi::xml_node& p : doc.child("Glabels-paper-sizes").children("Paper-size")) {
        Paper paper;
        paper.id = p.attribute("id").value();
        paper.name = I18n(p, "name");
        paper.width = Length(p, "width");
        paper.height = Length(p, "height");
        papers.push_back(std::move(paper));
    }
    return papers;
}

bool ReadTemplates(std::string_view xml, std::string_view name, const std::vector<Paper>& papers,
                   std::vector<Template>& templates, std::string& error) {
    Document d;
    if (!ReadDocument(xml, name, papers, d, error)) return false;
    Catalogue file;
    file.Take(d);
    file.Resolve(d.equivs);
    templates = std::move(file.templates);
    return true;
}

bool ReadSheet(std::string_view xml, std::string_view name, const std::vector<Paper>& papers, Template& sheet,
               std::string& error) {
    return SheetOf(xml, name, papers, false, sheet, error);
}

int Template::Count() const {
    int n = 0;
    for (const Layout& l : layouts) n += l.nx * l.ny;
    return n;
}

std::vector<Cell> Template::Cells() const {
    std::vector<Cell> cells;
    cells.reserve(static_cast<std::size_t>(Count()));
    for (const Layout& l : layouts)
        for (int iy = 0; iy < l.ny; ++iy)
            for (int ix = 0; ix < l.nx; ++ix) cells.push_back({l.x0 + ix * l.dx, l.y0 + iy * l.dy});
    std::stable_sort(cells.begin(), cells.end(),
                     [](const Cell& a, const Cell& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    return cells;
}

bool ParseLength(std::string_view text, double& points) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || !std::isfinite(value)) return false;
    std::string_view unit(end, static_cast<std::size_t>(text.data() + text.size() - end));
    while (!unit.empty() && std::isspace(static_cast<unsigned char>(unit.front()))) unit.remove_prefix(1);
    while (!unit.empty() && std::isspace(static_cast<unsigned char>(unit.back()))) unit.remove_suffix(1);
    const std::string u = Lower(unit);
    if (u == "in")
        value *= 72;
    else if (u == "mm")
        value *= kPointsPerMm;
    else if (u == "cm")
        value *= 10 * kPointsPerMm;
    else if (u == "pc")
        value *= 12;
    // "pt", nothing, and (as gLabels does) a unit it does not know: points.
    if (!std::isfinite(value)) return false;
    points = value;
    return true;
}

std::string SheetSetting() {
    const char* value = std::getenv("QUORVEL_LABEL_SHEET");
    std::string name = value != nullptr ? value : "";
    const std::size_t first = name.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return name.substr(first, name.find_last_not_of(" \t") - first + 1);
}

bool Find(std::string_view nameOrPath, Template& sheet, std::string& error) {
    const std::string wanted(nameOrPath);
    if (IsPath(wanted)) {
        std::string bytes;
        int cause = 0;
        if (!ReadBytes(wanted, bytes, &cause)) {
            error = "Cannot read the label template " + wanted +
                    (cause != 0 ? ": " + std::string(std::strerror(cause)) : std::string()) + ".";
            return false;
        }
        return SheetOf(bytes, wanted, Papers(), true, sheet, error);
    }
    std::vector<std::string> problems;
    const Catalogue all = Everything(problems);
    error.clear();
    if (all.Sheet(Folded(wanted), sheet, error)) return true;
    if (error.empty()) error = "No label sheet \"" + wanted + "\" is known.";
    return false;
}

std::vector<Template> All(std::vector<std::string>& problems) {
    Catalogue all = Everything(problems);
    // The sheets that are left out of the list, each once with why (an
    // equivalent part shares its sheet's reason).
    std::vector<std::string> why;
    for (const auto& [key, reason] : all.refused) why.push_back(reason);
    std::sort(why.begin(), why.end());
    why.erase(std::unique(why.begin(), why.end()), why.end());
    problems.insert(problems.end(), why.begin(), why.end());
    std::vector<Template> list = std::move(all.templates);
    std::sort(list.begin(), list.end(), [](const Template& a, const Template& b) {
        const std::string ka = Key(a.brand, a.part), kb = Key(b.brand, b.part);
        return ka != kb ? ka < kb : a.Name() < b.Name();
    });
    return list;
}

std::string Describe(const Template& t) {
    const std::string paper = t.paper == "Other" ? Millimetres(t.pageWidth) + " x " + Millimetres(t.pageHeight) + " mm"
                                                 : t.paper;
    const std::string size = t.shape == Shape::Round || (t.shape == Shape::Cd && t.width == t.height)
                                 ? Millimetres(t.width) + " mm round"
                                 : Millimetres(t.width) + " x " + Millimetres(t.height) + " mm";
    return t.Name() + ": " + (t.description.empty() ? "" : t.description + "; ") + paper + "; " +
           std::to_string(t.Count()) + " labels of " + size;
}

void SetDirectories(std::vector<std::string> directories) { state.directories = std::move(directories); }

}  // namespace LabelTemplate

// Tests start each case from the program's first state.
#include "platform/Resets.h"
namespace {
const bool kReset = Resets::Register("LabelTemplate", Resets::Level::Platform, [] { LabelTemplate::SetDirectories({}); });
}  // namespace
