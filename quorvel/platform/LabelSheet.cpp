#include "platform/LabelSheet.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fcntl.h>
#include <pango/pangocairo.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/Cp437.h"

namespace LabelSheet {
namespace {

constexpr const char* kFont = "DejaVu Sans Mono";
// The size the font is measured at; its metrics scale with the size.
constexpr double kMeasureSize = 100;

struct Document {
    int fd = -1;               // the temporary file the PDF is written to
    bool writeFailed = false;
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    PangoLayout* layout = nullptr;
    LabelTemplate::Template sheet;
    std::vector<LabelTemplate::Cell> cells;
    int lines = 1;             // lines per label
    double size = 10;          // the font size
    double lineHeight = 12;    // points from one line to the next
    int cell = -1;             // the current label's cell; -1 before the first
    int line = 0;              // lines on the current label
    bool clipped = false;      // the current label's clip is in force
    bool pageUsed = false;     // something is drawn on the current page
    long labels = 0;
    void* map = nullptr;       // the finished document, mapped
    std::size_t mapSize = 0;
};
Document doc;

cairo_status_t WriteOut(void* closure, const unsigned char* data, unsigned int length) {
    Document& d = *static_cast<Document*>(closure);
    while (length > 0) {
        const ssize_t n = write(d.fd, data, length);
        if (n < 0) {
            if (errno == EINTR) continue;
            d.writeFailed = true;
            return CAIRO_STATUS_WRITE_ERROR;
        }
        data += n;
        length -= static_cast<unsigned int>(n);
    }
    return CAIRO_STATUS_SUCCESS;
}

// An unnamed file in the temporary directory: it goes when it is closed.
int TemporaryFile() {
    const char* tmp = std::getenv("TMPDIR");
    const std::string dir = tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp";
    int fd = open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
    std::string name = dir + "/quorvel-labels-XXXXXX";
    fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0) unlink(name.c_str());
    return fd;
}

void Unmap() {
    if (doc.map != nullptr) munmap(doc.map, doc.mapSize);
    doc.map = nullptr;
    doc.mapSize = 0;
}

void Destroy() {
    if (doc.layout != nullptr) g_object_unref(doc.layout);
    if (doc.cr != nullptr) cairo_destroy(doc.cr);
    if (doc.surface != nullptr) cairo_surface_destroy(doc.surface);
    doc.layout = nullptr;
    doc.cr = nullptr;
    doc.surface = nullptr;
}

// The document's surface, its drawing context and a layout in the label
// font (metrics unhinted and positions unrounded, so that they scale
// exactly with the size).
bool Open(const LabelTemplate::Template& sheet, std::string& error) {
    Release();
    doc = Document{};
    doc.fd = TemporaryFile();
    if (doc.fd < 0) {
        error = std::string("Cannot make the label document: ") + std::strerror(errno) + ".";
        return false;
    }
    doc.sheet = sheet;
    doc.cells = sheet.Cells();
    doc.surface = cairo_pdf_surface_create_for_stream(WriteOut, &doc, sheet.pageWidth, sheet.pageHeight);
    cairo_pdf_surface_set_metadata(doc.surface, CAIRO_PDF_METADATA_CREATOR, "quorvel");
    doc.cr = cairo_create(doc.surface);
    if (cairo_status(doc.cr) != CAIRO_STATUS_SUCCESS) {
        error = std::string("Cannot make the label document: ") + cairo_status_to_string(cairo_status(doc.cr)) + ".";
        Release();
        return false;
    }
    doc.layout = pango_cairo_create_layout(doc.cr);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    PangoContext* context = pango_layout_get_context(doc.layout);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    // Glyphs where the font puts them, not rounded to whole points: the
    // columns are sized to the font's own advance.
    pango_context_set_round_glyph_positions(context, FALSE);
    pango_layout_context_changed(doc.layout);
    return true;
}

// Sets the font at a size; false when no font of that family is there (a
// fallback monospace would not keep the columns the labels are sized for).
bool SetFont(double size, std::string& error) {
    PangoFontDescription* font = pango_font_description_from_string(kFont);
    pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
    pango_layout_set_font_description(doc.layout, font);
    PangoFont* loaded = pango_context_load_font(pango_layout_get_context(doc.layout), font);
    bool ok = loaded != nullptr;
    if (ok) {
        PangoFontDescription* got = pango_font_describe(loaded);
        ok = g_ascii_strcasecmp(pango_font_description_get_family(got), kFont) == 0;
        pango_font_description_free(got);
        g_object_unref(loaded);
    }
    pango_font_description_free(font);
    if (!ok) error = std::string("The font ") + kFont + " is missing (Debian: fonts-dejavu-core).";
    return ok;
}

// The width of a line of kColumns characters and the height of one line,
// in points, at the measuring size.
void Measure(double& width, double& height) {
    const std::string probe(kColumns, 'M');
    pango_layout_set_text(doc.layout, probe.c_str(), -1);
    PangoRectangle ink, logical;
    pango_layout_get_extents(doc.layout, &ink, &logical);
    width = std::max(ink.x + ink.width, logical.x + logical.width) / double(PANGO_SCALE);
    height = logical.height / double(PANGO_SCALE);
}

void EndLabel() {
    if (doc.clipped) cairo_restore(doc.cr);
    doc.clipped = false;
}

void EndPage() {
    EndLabel();
    if (doc.pageUsed) cairo_show_page(doc.cr);
    doc.pageUsed = false;
}

void Outline(const LabelTemplate::Template& t, const LabelTemplate::Cell& c) {
    using LabelTemplate::Shape;
    cairo_new_path(doc.cr);
    if (t.shape == Shape::Rectangle) {
        const double r = std::min({t.round, t.width / 2, t.height / 2});
        if (r <= 0) {
            cairo_rectangle(doc.cr, c.x, c.y, t.width, t.height);
        } else {
            const double x = c.x, y = c.y, w = t.width, h = t.height;
            cairo_arc(doc.cr, x + w - r, y + r, r, -M_PI / 2, 0);
            cairo_arc(doc.cr, x + w - r, y + h - r, r, 0, M_PI / 2);
            cairo_arc(doc.cr, x + r, y + h - r, r, M_PI / 2, M_PI);
            cairo_arc(doc.cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
            cairo_close_path(doc.cr);
        }
    } else {
        cairo_save(doc.cr);
        cairo_translate(doc.cr, c.x + t.width / 2, c.y + t.height / 2);
        cairo_scale(doc.cr, t.width / 2, t.height / 2);
        cairo_arc(doc.cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(doc.cr);
    }
}

// The finished document mapped from its file.
bool Close(std::string_view& pdf, std::string& error) {
    cairo_surface_finish(doc.surface);
    const cairo_status_t status = cairo_surface_status(doc.surface);
    Destroy();
    if (status != CAIRO_STATUS_SUCCESS || doc.writeFailed) {
        error = doc.writeFailed ? std::string("Cannot write the label document: disk full or write error.")
                                : std::string("Cannot make the label document: ") + cairo_status_to_string(status) + ".";
        Release();
        return false;
    }
    struct stat st {};
    if (fstat(doc.fd, &st) != 0 || st.st_size <= 0) {
        error = "Cannot make the label document: it is empty.";
        Release();
        return false;
    }
    doc.mapSize = static_cast<std::size_t>(st.st_size);
    doc.map = mmap(nullptr, doc.mapSize, PROT_READ, MAP_SHARED, doc.fd, 0);
    if (doc.map == MAP_FAILED) {
        doc.map = nullptr;
        error = std::string("Cannot read back the label document: ") + std::strerror(errno) + ".";
        Release();
        return false;
    }
    pdf = std::string_view(static_cast<const char*>(doc.map), doc.mapSize);
    return true;
}

}  // namespace

Box TextBox(const LabelTemplate::Template& t, const LabelTemplate::Cell& c) {
    Box b{c.x, c.y, t.width, t.height};
    if (t.shape != LabelTemplate::Shape::Rectangle) {
        // The largest rectangle of the label's proportions inside the oval.
        b.width = t.width / std::sqrt(2.0);
        b.height = t.height / std::sqrt(2.0);
        b.x = c.x + (t.width - b.width) / 2;
        b.y = c.y + (t.height - b.height) / 2;
    }
    const double m = std::min({std::max(t.margin, 0.0), b.width / 4, b.height / 4});
    b.x += m;
    b.y += m;
    b.width -= 2 * m;
    b.height -= 2 * m;
    return b;
}

bool Begin(const LabelTemplate::Template& sheet, int linesPerLabel, int first, std::string& error) {
    if (sheet.Count() <= 0) {
        error = "The label sheet " + sheet.Name() + " has no labels.";
        return false;
    }
    if (!Open(sheet, error)) return false;
    doc.lines = std::max(linesPerLabel, 1);
    if (!SetFont(kMeasureSize, error)) {
        Release();
        return false;
    }
    double width = 0, height = 0;
    Measure(width, height);
    const Box box = TextBox(sheet, doc.cells.front());
    // The largest size at which the lines and the columns fit the box.
    const double scale = std::min(box.width / width, box.height / (doc.lines * height));
    doc.size = kMeasureSize * scale;
    doc.lineHeight = height * scale;
    if (!SetFont(doc.size, error)) {
        Release();
        return false;
    }
    cairo_set_source_rgb(doc.cr, 0, 0, 0);
    doc.cell = std::clamp(first, 0, sheet.Count() - 1) - 1;
    return true;
}

void NewLabel() {
    if (doc.cr == nullptr) return;
    EndLabel();
    if (++doc.cell >= static_cast<int>(doc.cells.size())) {
        EndPage();
        doc.cell = 0;
    }
    doc.line = 0;
    ++doc.labels;
    // Whatever a font draws, nothing leaves the cell.
    const LabelTemplate::Cell& c = doc.cells[static_cast<std::size_t>(doc.cell)];
    cairo_save(doc.cr);
    cairo_rectangle(doc.cr, c.x, c.y, doc.sheet.width, doc.sheet.height);
    cairo_clip(doc.cr);
    doc.clipped = true;
    doc.pageUsed = true;
}

void AddLine(std::string_view cp437) {
    if (doc.cr == nullptr) return;
    if (doc.cell < 0) NewLabel();
    if (doc.line >= doc.lines) return;
    const Box box = TextBox(doc.sheet, doc.cells[static_cast<std::size_t>(doc.cell)]);
    const double y = box.y + doc.line * doc.lineHeight;
    ++doc.line;
    // Blanks at the end draw nothing.
    while (!cp437.empty() && (cp437.back() == ' ' || cp437.back() == '\0')) cp437.remove_suffix(1);
    if (cp437.empty()) return;
    const std::string text = Cp437::ToUtf8(cp437.substr(0, kColumns));
    pango_layout_set_text(doc.layout, text.c_str(), static_cast<int>(text.size()));
    cairo_move_to(doc.cr, box.x, y);
    pango_cairo_show_layout(doc.cr, doc.layout);
}

long Labels() { return doc.labels; }

bool Finish(std::string_view& pdf, std::string& error) {
    if (doc.cr == nullptr) {
        error = "No label document is being made.";
        return false;
    }
    EndPage();
    return Close(pdf, error);
}

void Release() {
    Destroy();
    Unmap();
    if (doc.fd >= 0) close(doc.fd);
    doc.fd = -1;
    doc.labels = 0;
    doc.cell = -1;
}

bool TestSheet(const LabelTemplate::Template& sheet, std::string_view& pdf, std::string& error) {
    if (sheet.Count() <= 0) {
        error = "The label sheet " + sheet.Name() + " has no labels.";
        return false;
    }
    if (!Open(sheet, error)) return false;
    const double numberSize = std::min(sheet.height * 0.4, sheet.width * 0.25);
    if (!SetFont(numberSize, error)) {
        Release();
        return false;
    }
    cairo_set_source_rgb(doc.cr, 0, 0, 0);
    cairo_set_line_width(doc.cr, 0.5);
    int number = 0;
    for (const LabelTemplate::Cell& c : doc.cells) {
        ++number;
        Outline(sheet, c);
        cairo_stroke(doc.cr);
        // The margin, dashed.
        const Box box = TextBox(sheet, c);
        if (sheet.margin > 0) {
            const double dash = 2;
            cairo_set_dash(doc.cr, &dash, 1, 0);
            cairo_rectangle(doc.cr, box.x, box.y, box.width, box.height);
            cairo_stroke(doc.cr);
            cairo_set_dash(doc.cr, nullptr, 0, 0);
        }
        const std::string text = std::to_string(number);
        pango_layout_set_text(doc.layout, text.c_str(), -1);
        PangoRectangle logical;
        pango_layout_get_extents(doc.layout, nullptr, &logical);
        const double w = logical.width / double(PANGO_SCALE), h = logical.height / double(PANGO_SCALE);
        cairo_move_to(doc.cr, c.x + (sheet.width - w) / 2, c.y + (sheet.height - h) / 2);
        pango_cairo_show_layout(doc.cr, doc.layout);
    }
    doc.pageUsed = true;
    EndPage();
    return Close(pdf, error);
}

}  // namespace LabelSheet

// fontconfig, under pango, keeps its configuration and caches for the life
// of the process and never frees them: the leak checker of a sanitizer
// build is told so, or every program that drew text would end with a leak
// report and a failed status; and says nothing of it at the end. (Hooks the
// sanitizer runtime looks for; nothing else calls them.)
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
extern "C" const char* __lsan_default_options();
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

// Tests start each case from the program's first state.
#include "platform/Resets.h"
namespace {
const bool kReset = Resets::Register("LabelSheet", Resets::Level::Platform, LabelSheet::Release);
}  // namespace
