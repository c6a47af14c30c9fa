#include "platform/PdfPages.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>
#include <strings.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "platform/Cp437.h"

#if defined(__SANITIZE_ADDRESS__)
// fontconfig keeps its configuration and font list for the whole process
// and never frees them; the leak checker of a sanitizer build is told so,
// so that it still reports every leak of the program's own.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif

namespace PdfPages {
namespace {

constexpr double kPageWidth = 8.0;    // inches: 80 columns at 10 per inch
constexpr double kPageHeight = 11.0;  // inches: 66 lines at 6 per inch
constexpr double kPica = 10.0;        // characters per inch
constexpr double kCondensed = 17.0;   // 136 columns on the same line
constexpr double kSixth = 1.0 / 6.0;
constexpr double kEighth = 1.0 / 8.0;
constexpr double kEpsilon = 1e-9;
constexpr int kTabStop = 8;           // the printer's tab stops, in columns
// The margin kept free on every side of the sheet: more than the 6 mm most
// printers cannot print on, with room for the glyphs that reach above or
// below their line.
constexpr double kMarginPt = 7.0 * 72.0 / 25.4;
// Where the baseline lies in a line's height, from its top.
constexpr double kBaseline = 0.78;

// The printer and its paper while a job is laid out.
struct Fanfold {
  std::vector<Page> pages;
  Page page;
  bool marked = false;  // a character was printed on the page
  int blank = 0;        // empty pages fed since the last printed one
  bool condensed = false;
  double spacing = kSixth;
  double x = 0;
  double y = 0;
  bool afterEscape = false;
  Run run;

  double Pitch() const { return condensed ? kCondensed : kPica; }

  void EndRun() {
    if (!run.text.empty()) page.runs.push_back(std::move(run));
    run = Run{};
  }
  // A page ends. An empty one between printed pages is a blank sheet;
  // before the first and after the last it feeds none.
  void EndPage() {
    EndRun();
    if (marked) {
      pages.insert(pages.end(), blank, Page{});
      blank = 0;
      pages.push_back(std::move(page));
    } else if (!pages.empty()) {
      ++blank;
    }
    page = Page{};
    marked = false;
    x = 0;
    y = 0;
  }
  void LineFeed() {
    EndRun();
    x = 0;
    y += spacing;
    // Fanfold paper goes on to the next page at the perforation.
    if (y + spacing > kPageHeight + kEpsilon) EndPage();
  }
  void Print(std::uint8_t byte) {
    if (x + 1.0 / Pitch() > kPageWidth + kEpsilon) LineFeed();
    if (run.text.empty()) {
      run.x = x;
      run.y = y;
      run.height = spacing;
      run.condensed = condensed;
    }
    Cp437::AppendUtf8(run.text, Cp437::ToUnicode(byte));
    run.bytes += static_cast<char>(byte);
    x += 1.0 / Pitch();
    if (byte != ' ') marked = true;
  }
  void Take(std::uint8_t byte) {
    if (afterEscape) {
      afterEscape = false;
      if (byte == '0') spacing = kEighth;
      if (byte == '2') spacing = kSixth;
      return;
    }
    switch (byte) {
      case 0x1B: afterEscape = true; return;
      case 0x0F: EndRun(); condensed = true; return;
      case 0x12: EndRun(); condensed = false; return;
      case 0x0D: EndRun(); x = 0; return;
      case 0x0A: LineFeed(); return;
      case 0x0C: EndPage(); return;
      case 0x09: {
        EndRun();
        const double column = std::floor(x * Pitch() + kEpsilon);
        x = (std::floor(column / kTabStop) + 1) * kTabStop / Pitch();
        if (x > kPageWidth + kEpsilon) LineFeed();
        return;
      }
      case 0x08: EndRun(); x = std::max(0.0, x - 1.0 / Pitch()); return;
      default:
        // Other control bytes drive the printer and print nothing.
        if (byte < 0x20 || byte == 0x7F) return;
        Print(byte);
    }
  }
};

// The font at one pitch: for pango, and the glyph of each code page 437
// byte for drawing straight into its column (a monospace font needs no
// shaping, and each character lands exactly in its cell).
struct Text {
  PangoFontDescription* font = nullptr;
  PangoFont* loaded = nullptr;
  cairo_scaled_font_t* scaled = nullptr;  // owned by `loaded`
  double baseline = 0;  // of a one-line layout, from its top, in points
  double cell = 0;      // a column's width, in points
  std::array<unsigned long, 256> glyph{};
  std::array<bool, 256> hasGlyph{};
  std::array<std::string, 256> utf8;

  Text() = default;
  Text(const Text&) = delete;
  Text& operator=(const Text&) = delete;
  ~Text() {
    if (loaded != nullptr) g_object_unref(loaded);
    if (font != nullptr) pango_font_description_free(font);
  }
};

cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// The size at which the font's characters are `cell` points wide.
double SizeFor(PangoLayout* layout, const char* family, double cell) {
  PangoFontDescription* probe = pango_font_description_new();
  pango_font_description_set_family(probe, family);
  pango_font_description_set_absolute_size(probe, 10.0 * PANGO_SCALE);
  pango_layout_set_font_description(layout, probe);
  const std::string sample(100, 'M');
  pango_layout_set_text(layout, sample.c_str(), -1);
  int width = 0, height = 0;
  pango_layout_get_size(layout, &width, &height);
  pango_font_description_free(probe);
  const double advance = static_cast<double>(width) / PANGO_SCALE / 100.0;
  return advance > 0 ? 10.0 * cell / advance : 10.0;
}

void MakeText(Text& text, PangoLayout* layout, const char* family, double pitch) {
  text.cell = 72.0 / pitch;
  text.font = pango_font_description_new();
  pango_font_description_set_family(text.font, family);
  pango_font_description_set_absolute_size(text.font, SizeFor(layout, family, text.cell) * PANGO_SCALE);
  pango_layout_set_font_description(layout, text.font);
  pango_layout_set_text(layout, "M", -1);
  text.baseline = static_cast<double>(pango_layout_get_baseline(layout)) / PANGO_SCALE;
  text.loaded = pango_context_load_font(pango_layout_get_context(layout), text.font);
  if (text.loaded != nullptr && PANGO_IS_CAIRO_FONT(text.loaded))
    text.scaled = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(text.loaded));
  for (int b = 0x20; b <= 0xFF; ++b) {
    Cp437::AppendUtf8(text.utf8[b], Cp437::ToUnicode(static_cast<unsigned char>(b)));
    if (text.scaled == nullptr || b == 0x7F) continue;
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    const cairo_status_t status =
      cairo_scaled_font_text_to_glyphs(text.scaled, 0, 0, text.utf8[b].data(), static_cast<int>(text.utf8[b].size()),
                      &glyphs, &count, nullptr, nullptr, nullptr);
    // Glyph 0 is the font's "missing" box: such a character goes
    // through pango, which finds it in another font.
    if (status == CAIRO_STATUS_SUCCESS && count == 1 && glyphs[0].index != 0) {
      text.glyph[b] = glyphs[0].index;
      text.hasGlyph[b] = true;
    }
    cairo_glyph_free(glyphs);
  }
}

// One run: its characters' glyphs, each at its column, with the text they
// stand for (so that the PDF's text can be searched and copied); a
// character the font lacks is set by pango in its cell.
void DrawRun(cairo_t* cr, PangoLayout* layout, const Text& text, const Run& run) {
  const double baseline = (run.y + run.height * kBaseline) * 72;
  std::vector<cairo_glyph_t> glyphs;
  std::vector<cairo_text_cluster_t> clusters;
  std::string utf8;
  std::vector<std::size_t> others;
  glyphs.reserve(run.bytes.size());
  clusters.reserve(run.bytes.size());
  for (std::size_t i = 0; i < run.bytes.size(); ++i) {
    const auto b = static_cast<std::uint8_t>(run.bytes[i]);
    if (b == ' ') continue;
    if (!text.hasGlyph[b]) {
      others.push_back(i);
      continue;
    }
    glyphs.push_back(cairo_glyph_t{text.glyph[b], run.x * 72 + static_cast<double>(i) * text.cell, baseline});
    clusters.push_back(cairo_text_cluster_t{static_cast<int>(text.utf8[b].size()), 1});
    utf8 += text.utf8[b];
  }
  if (!glyphs.empty()) {
    cairo_set_scaled_font(cr, text.scaled);
    cairo_show_text_glyphs(cr, utf8.data(), static_cast<int>(utf8.size()), glyphs.data(),
               static_cast<int>(glyphs.size()), clusters.data(), static_cast<int>(clusters.size()),
               static_cast<cairo_text_cluster_flags_t>(0));
  }
  for (std::size_t i : others) {
    const std::string& character = text.utf8[static_cast<std::uint8_t>(run.bytes[i])];
    pango_layout_set_font_description(layout, text.font);
    pango_layout_set_text(layout, character.data(), static_cast<int>(character.size()));
    cairo_move_to(cr, run.x * 72 + static_cast<double>(i) * text.cell, baseline - text.baseline);
    pango_cairo_show_layout(cr, layout);
  }
}

// Whether fontconfig has the family itself, not a stand-in for it.
bool HasFamily(PangoContext* context, const char* family) {
  PangoFontDescription* wanted = pango_font_description_from_string(family);
  PangoFont* font = pango_context_load_font(context, wanted);
  pango_font_description_free(wanted);
  if (font == nullptr) return false;
  PangoFontDescription* got = pango_font_describe(font);
  const char* name = pango_font_description_get_family(got);
  const bool same = name != nullptr && strcasecmp(name, family) == 0;
  pango_font_description_free(got);
  g_object_unref(font);
  return same;
}

}  // namespace

std::vector<Page> Layout(std::string_view job) {
  Fanfold printer;
  for (char c : job) printer.Take(static_cast<std::uint8_t>(c));
  printer.EndPage();
  return std::move(printer.pages);
}

bool Render(std::string_view job, const PaperSize::Size& paper, std::string& pdf, std::string& error,
      const char* family) {
  pdf.clear();
  const std::vector<Page> pages = Layout(job);
  if (pages.empty()) return true;
  const double printableWidth = paper.width - 2 * kMarginPt;
  const double printableHeight = paper.height - 2 * kMarginPt;
  if (printableWidth <= 0 || printableHeight <= 0) {
    error = "The paper " + paper.name + " is too small for printed pages.";
    return false;
  }
  const double scale =
    std::min({1.0, printableWidth / (kPageWidth * 72), printableHeight / (kPageHeight * 72)});
  // The page in the middle of the printable area.
  const double left = (paper.width - kPageWidth * 72 * scale) / 2;
  const double top = (paper.height - kPageHeight * 72 * scale) / 2;

  std::string document;
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(Append, &document, paper.width, paper.height);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "mealwick");
  cairo_t* cr = cairo_create(surface);
  cairo_translate(cr, left, top);
  cairo_scale(cr, scale, scale);
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoContext* context = pango_layout_get_context(layout);
  cairo_font_options_t* options = cairo_font_options_create();
  // Unhinted metrics: every character exactly one column wide.
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  pango_cairo_context_set_font_options(context, options);
  cairo_font_options_destroy(options);
  pango_layout_context_changed(layout);

  bool ok = true;
  if (!HasFamily(context, family)) {
    error = std::string("No PDF: the font ") + family + " is not installed.";
    ok = false;
  }
  {
    Text pica, condensed;
    if (ok) {
      MakeText(pica, layout, family, kPica);
      MakeText(condensed, layout, family, kCondensed);
      if (pica.scaled == nullptr || condensed.scaled == nullptr) {
        error = std::string("No PDF: the font ") + family + " cannot be used.";
        ok = false;
      }
    }
    cairo_set_source_rgb(cr, 0, 0, 0);
    for (std::size_t p = 0; ok && p < pages.size(); ++p) {
      for (const Run& run : pages[p].runs) DrawRun(cr, layout, run.condensed ? condensed : pica, run);
      cairo_show_page(cr);
      if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) ok = false;
    }
  }
  g_object_unref(layout);
  const cairo_status_t drawn = cairo_status(cr);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  const cairo_status_t made = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (!ok && error.empty()) error = std::string("The PDF pages cannot be made: ") + cairo_status_to_string(drawn) + ".";
  if (ok && made != CAIRO_STATUS_SUCCESS) {
    error = std::string("The PDF pages cannot be made: ") + cairo_status_to_string(made) + ".";
    ok = false;
  }
  if (ok) pdf = std::move(document);
  return ok;
}

}  // namespace PdfPages
