#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "conformance/PdfReadBack.h"
#include "platform/Paper.h"
#include "platform/PdfPages.h"

namespace {

constexpr double kSixMm = 6.0 * 72.0 / 25.4;

std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// A report page as the printer output makes it: four top lines, 55
// entries, the page number after an empty line, a form feed.
std::string ReportPage(int number) {
    std::string page = "\r\n        Holiday slides\r\n\r\n\r\n";
    for (int i = 0; i < 55; ++i)
        page += "        87-133      3,5,8-15       Golden Gate at dusk, entry " + std::to_string(100 + i) +
                "       6\r\n";
    page += "\r\n" + std::string(39, ' ') + "  " + std::to_string(number) + "\f";
    return page;
}

Paper::Size PaperNamed(const char* name) {
    Paper::Size size;
    EXPECT_TRUE(Paper::Parse(name, size)) << name;
    return size;
}

conformance::PdfRead Rendered(const std::string& job, const Paper::Size& paper) {
    std::string pdf, error;
    EXPECT_TRUE(PdfPages::Render(job, paper, pdf, error)) << error;
    return conformance::ReadPdf(pdf);
}

void ExpectInsideMargins(const conformance::PdfRead& read, const Paper::Size& paper) {
    for (std::size_t p = 0; p < read.pages.size(); ++p) {
        const conformance::PdfPage& page = read.pages[p];
        EXPECT_NEAR(page.width, paper.width, 0.5);
        EXPECT_NEAR(page.height, paper.height, 0.5);
        for (const auto& w : page.words) {
            EXPECT_GE(w.xMin, kSixMm) << paper.name << " page " << p + 1 << ": " << w.text;
            EXPECT_GE(w.yMin, kSixMm) << paper.name << " page " << p + 1 << ": " << w.text;
            EXPECT_LE(w.xMax, page.width - kSixMm) << paper.name << " page " << p + 1 << ": " << w.text;
            EXPECT_LE(w.yMax, page.height - kSixMm) << paper.name << " page " << p + 1 << ": " << w.text;
        }
    }
}

TEST(PaperName, NamesAndSizes) {
    const struct {
        const char* text;
        bool ok;
        double width, height;  // points
        const char* name;
    } cases[] = {
        {"a4", true, 595.28, 841.89, "A4"},
        {"Letter", true, 612, 792, "Letter"},
        {"LEGAL", true, 612, 1008, "Legal"},
        {"210x99mm", true, 595.28, 280.63, "210x99mm"},
        {"8.5x14in", true, 612, 1008, "8.5x14in"},
        {"iso_a4_210x297mm", true, 595.28, 841.89, "A4"},
        {"na_letter_8.5x11in", true, 612, 792, "Letter"},
        {" a4\n", true, 595.28, 841.89, "A4"},
        {"", false, 0, 0, ""},
        {"a4x", false, 0, 0, ""},
        {"210mm", false, 0, 0, ""},
        {"0x297mm", false, 0, 0, ""},
        {"9999x9999mm", false, 0, 0, ""},
    };
    for (const auto& c : cases) {
        Paper::Size size;
        EXPECT_EQ(Paper::Parse(c.text, size), c.ok) << c.text;
        if (!c.ok) continue;
        EXPECT_NEAR(size.width, c.width, 0.1) << c.text;
        EXPECT_NEAR(size.height, c.height, 0.1) << c.text;
        EXPECT_EQ(size.name, c.name) << c.text;
    }
}

// The setting first, then (no CUPS server to ask here) the system's paper,
// then A4; a setting that names no paper is an error in words.
TEST(PaperName, ResolvedInOrder) {
    setenv("CUPS_SERVER", "/nonexistent/cups.sock", 1);
    const std::string conf = (std::filesystem::temp_directory_path() / "papersize-test").string();
    std::ofstream(conf) << "# the system's paper\nletter\n";
    setenv("PAPERCONF", conf.c_str(), 1);
    Paper::Size size;
    std::string error;
    setenv("QUORVEL_PAPER", "legal", 1);
    ASSERT_TRUE(Paper::Resolve(size, error));
    EXPECT_EQ(size.name, "Legal");
    unsetenv("QUORVEL_PAPER");
    ASSERT_TRUE(Paper::Resolve(size, error));
    EXPECT_EQ(size.name, "Letter");
    setenv("PAPERCONF", "/nonexistent/papersize", 1);
    ASSERT_TRUE(Paper::Resolve(size, error));
    EXPECT_EQ(size.name, "A4");
    setenv("QUORVEL_PAPER", "napkin", 1);
    EXPECT_FALSE(Paper::Resolve(size, error));
    EXPECT_NE(error.find("QUORVEL_PAPER"), std::string::npos) << error;
    unsetenv("QUORVEL_PAPER");
    unsetenv("PAPERCONF");
    unsetenv("CUPS_SERVER");
    std::remove(conf.c_str());
}

TEST(PdfLayout, PagesAsTheFanfoldPrinterMadeThem) {
    const struct {
        std::string job;
        std::size_t pages;
    } cases[] = {
        {"", 0},
        {"\x0F\x1B" "0\x12\x1B" "2", 0},        // codes only: nothing printed
        {"\f\fTitle\r\n\f", 1},               // no sheet before or after
        {"one\fone\f\ftwo", 4},               // an empty page between two feeds
        {"one\f\f\f", 1},                     // but none after the last
        {Repeat("x\r\n", 66), 1},             // a whole fanfold page
        {Repeat("x\r\n", 66) + "y", 2},       // the 67th line on the next
        {Repeat("x\r\n", 66) + "\f", 1},      // the feed at the foot adds none
        {"\x0F\x1B" "0" + Repeat("x\r\n", 88), 1},  // 8 lines per inch
        {"\x0F\x1B" "0" + Repeat("x\r\n", 89), 2},
    };
    for (const auto& c : cases) EXPECT_EQ(PdfPages::Layout(c.job).size(), c.pages) << c.job.size();
}

TEST(PdfLayout, ColumnsPitchAndControlBytes) {
    // 80 columns at 10 per inch; the 81st goes on the next line.
    auto pages = PdfPages::Layout(std::string(81, 'a'));
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_EQ(pages[0].runs.size(), 2u);
    EXPECT_EQ(pages[0].runs[0].text.size(), 80u);
    EXPECT_DOUBLE_EQ(pages[0].runs[1].y, 1.0 / 6);
    // Small print: 136 columns, lines 1/8 inch apart.
    pages = PdfPages::Layout("\x0F\x1B" "0" + std::string(137, 'b'));
    ASSERT_EQ(pages[0].runs.size(), 2u);
    EXPECT_EQ(pages[0].runs[0].text.size(), 136u);
    EXPECT_TRUE(pages[0].runs[0].condensed);
    EXPECT_DOUBLE_EQ(pages[0].runs[1].y, 1.0 / 8);
    // Control bytes print nothing and take no column; a tab goes to the
    // next stop of eight.
    pages = PdfPages::Layout("A\x07" "B\x01" "C\x7F" "D\x1B" "@\tE\r\n");
    ASSERT_EQ(pages[0].runs.size(), 2u);
    EXPECT_EQ(pages[0].runs[0].text, "ABCD");
    EXPECT_DOUBLE_EQ(pages[0].runs[1].x, 0.8);
    // Code page 437 becomes its glyphs.
    pages = PdfPages::Layout("Caf\x82 \xAB \xC4\xB3\xDA");
    EXPECT_EQ(pages[0].runs[0].text, "Caf\u00E9 \u00BD \u2500\u2502\u250C");
}

class PdfRead : public ::testing::Test {
protected:
    void SetUp() override {
        if (!conformance::PopplerPresent()) GTEST_SKIP() << "poppler-utils are not installed";
    }
};

TEST_F(PdfRead, AThreePageReportIsThreePagesOnEachPaper) {
    const std::string job = ReportPage(1) + std::string(80, 'W') + "\r\n" + ReportPage(2) + ReportPage(3);
    for (const char* name : {"a4", "letter", "legal"}) {
        const Paper::Size paper = PaperNamed(name);
        const conformance::PdfRead read = Rendered(job, paper);
        ASSERT_TRUE(read.error.empty()) << read.error;
        ASSERT_EQ(read.pages.size(), 3u) << name;
        ExpectInsideMargins(read, paper);
        // The page number is the lowest word of its page.
        for (std::size_t p = 0; p < 3; ++p) {
            const auto& words = read.pages[p].words;
            const auto lowest = std::max_element(words.begin(), words.end(),
                                                 [](const auto& a, const auto& b) { return a.yMax < b.yMax; });
            ASSERT_NE(lowest, words.end());
            EXPECT_EQ(lowest->text, std::to_string(p + 1)) << name;
        }
    }
}

TEST_F(PdfRead, SmallPrintHoldsItsColumnsAndTheGlyphsComeBack) {
    const std::string wide = Repeat("0123456789", 13) + "ABCDEF";  // 136 columns
    const std::string job = "\x0F\x1B" "0" + wide + "\r\nCaf\x82 \xAB \xC4\xC4\xC4 \xDA\xBF A\x07" "B\x01" "C\x7F" "D" +
                            "\r\n\x12\x1B" "2";
    const Paper::Size paper = PaperNamed("letter");
    const conformance::PdfRead read = Rendered(job, paper);
    ASSERT_EQ(read.pages.size(), 1u);
    ExpectInsideMargins(read, paper);
    ASSERT_FALSE(read.pages[0].words.empty());
    EXPECT_EQ(read.pages[0].words[0].text, wide);
    for (const char* text : {"Caf\u00E9", "\u00BD", "\u2500\u2500\u2500", "\u250C\u2510", "ABCD"})
        EXPECT_NE(read.text.find(text), std::string::npos) << text << " in:\n" << read.text;
}

TEST(PdfRender, AMissingFontIsAnErrorInWords) {
    std::string pdf, error;
    EXPECT_FALSE(PdfPages::Render("text", Paper::A4(), pdf, error, "No Such Font Mono"));
    EXPECT_TRUE(pdf.empty());
    EXPECT_NE(error.find("No Such Font Mono"), std::string::npos) << error;
    // A job without pages is no document, and no error.
    error.clear();
    EXPECT_TRUE(PdfPages::Render("\f\f", Paper::A4(), pdf, error));
    EXPECT_TRUE(pdf.empty());
    EXPECT_TRUE(error.empty());
}

}  // namespace
