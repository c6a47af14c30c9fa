// Label sheets: gLabels' templates read into their geometry (small fixture
// templates and the installed ones), and Output by Label printed onto a
// sheet, read back from the PDF with poppler's pdftotext -bbox: each label's
// words inside its own cell, a started sheet, a sheet that fills up, the
// first-label question and the errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "EntryMaker.h"
#include "OutputScenario.h"
#include "ReportRun.h"
#include "Scenario.h"
#include "TempDir.h"
#include "output/OutputCommand.h"
#include "output/criteria.h"
#include "output/printout.h"
#include "output/report.h"
#include "platform/LabelSheet.h"
#include "platform/LabelTemplate.h"

namespace {

using LabelTemplate::Template;
using Scenario::AtWait;
using Scenario::Keys;
using Scenario::Script;

constexpr double kMm = 72.0 / 25.4;
constexpr const char* kInstalled = "/usr/share/libglabels-3.0/templates";

const std::string kFixture = R"(<?xml version="1.0"?>
<Glabels-templates>
  <!-- every unit once -->
  <Template brand="Test" part="MM" size="A4" _description="Millimetres">
    <Label-rectangle id="0" width="50mm" height="6pc" round="2mm" waste="3pt">
      <Markup-margin size="0.5cm"/>
      <Layout nx="2" ny="3" x0="10mm" y0="20mm" dx="60mm" dy="1.25in"/>
    </Label-rectangle>
  </Template>
  <Template brand="Test" part="MM-E" equiv="MM"/>
  <Template brand="Test" part="MM-EE" equiv="MM-E"/>
  <!-- the same part under another brand -->
  <Template brand="Other" part="MM" size="Other" width="100mm" height="4in" description="Round">
    <Label-round id="0" radius="6mm" waste="1">
      <Layout nx="1" ny="1" x0="5" y0="5" dx="0" dy="0"/>
    </Label-round>
  </Template>
  <!-- two layouts: numbered by rows over both -->
  <Template brand="Test" part="TWO" size="US-Letter" _description="Two layouts">
    <Label-rectangle id="0" width="150" height="80" x_waste="2" y_waste="4">
      <Markup-margin size="4"/>
      <Layout nx="2" ny="1" x0="20" y0="200" dx="300" dy="0"/>
      <Layout nx="1" ny="2" x0="200" y0="100" dx="0" dy="200"/>
    </Label-rectangle>
  </Template>
</Glabels-templates>
)";

// The words of each page of a PDF, as pdftotext -bbox places them.
struct Word {
    double x0, y0, x1, y1;
    std::string text;
};
struct Page {
    double width = 0, height = 0;
    std::vector<Word> words;
};

bool HavePdfToText() { return std::system("pdftotext -v >/dev/null 2>&1") == 0; }

std::vector<Page> ReadPdf(const std::string& path) {
    std::vector<Page> pages;
    FILE* p = popen(("pdftotext -bbox '" + path + "' - 2>/dev/null").c_str(), "r");
    if (p == nullptr) return pages;
    std::string out;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
    pclose(p);
    const std::regex page(R"re(<page width="([\d.]+)" height="([\d.]+)">)re");
    const std::regex word(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    std::size_t at = 0;
    for (;;) {
        const std::size_t start = out.find("<page ", at);
        if (start == std::string::npos) break;
        const std::size_t end = out.find("</page>", start);
        const std::string body = out.substr(start, end - start);
        Page pg;
        std::smatch m;
        if (std::regex_search(body, m, page)) {
            pg.width = std::stod(m[1]);
            pg.height = std::stod(m[2]);
        }
        for (auto it = std::sregex_iterator(body.begin(), body.end(), word); it != std::sregex_iterator(); ++it)
            pg.words.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4]),
                                (*it)[5]});
        pages.push_back(std::move(pg));
        at = end;
    }
    return pages;
}

// Inside the box, with the half point pdftotext's rounding may add.
bool Inside(const Word& w, const LabelSheet::Box& b) {
    const double e = 0.5;
    return w.x0 >= b.x - e && w.y0 >= b.y - e && w.x1 <= b.x + b.width + e && w.y1 <= b.y + b.height + e;
}

// The cell (0-based) whose text box holds the word; -1 when none does.
int CellOf(const Word& w, const Template& t) {
    const std::vector<LabelTemplate::Cell> cells = t.Cells();
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (Inside(w, LabelSheet::TextBox(t, cells[i]))) return static_cast<int>(i);
    return -1;
}

class LabelTemplateTest : public ::testing::Test {
protected:
    TempDir dir;
    void SetUp() override {
        TempDir::write("test-templates.xml", kFixture);
        TempDir::write("broken-templates.xml", "<Glabels-templates><Template brand=\"B\"");
        LabelTemplate::SetDirectories({dir.path()});
    }
    void TearDown() override { LabelTemplate::SetDirectories({}); }
    static Template Found(const std::string& name) {
        Template t;
        std::string error;
        EXPECT_TRUE(LabelTemplate::Find(name, t, error)) << name << ": " << error;
        return t;
    }
};

TEST(LabelLength, UnitsAsGlabelsReadsThem) {
    const struct {
        const char* text;
        double points;
    } cases[] = {{"72", 72}, {"72pt", 72}, {"1in", 72}, {"25.4mm", 72}, {"2.54cm", 72},
                 {"6pc", 72}, {"0.5 in", 36}, {"-3mm", -3 * kMm}, {"1e1", 10}};
    for (const auto& c : cases) {
        double points = 0;
        EXPECT_TRUE(LabelTemplate::ParseLength(c.text, points)) << c.text;
        EXPECT_NEAR(points, c.points, 1e-9) << c.text;
    }
    // No number, or none that is finite (also once its unit is applied).
    for (const char* text : {"mm", "", "nan", "inf", "-infmm", "1e308in"}) {
        double points = 0;
        EXPECT_FALSE(LabelTemplate::ParseLength(text, points)) << text;
    }
}

// One template in a document of its own, read from memory on the built-in
// paper sizes.
std::string OneTemplate(const std::string& label, const std::string& page = "size=\"A4\"") {
    return "<Glabels-templates><Template brand=\"T\" part=\"1\" " + page + ">" + label +
           "</Template></Glabels-templates>";
}

TEST(LabelTemplateInMemory, ReadsAsTheFileDoes) {
    Template t;
    std::string error;
    ASSERT_TRUE(LabelTemplate::ReadSheet(kFixture, "fixture", LabelTemplate::BuiltInPapers(), t, error)) << error;
    EXPECT_EQ(t.Name(), "Test MM");
    EXPECT_EQ(t.Count(), 6);
    std::vector<Template> all;
    ASSERT_TRUE(LabelTemplate::ReadTemplates(kFixture, "fixture", LabelTemplate::BuiltInPapers(), all, error));
    std::vector<std::string> names;
    for (const Template& one : all) names.push_back(one.Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Test MM", "Other MM", "Test TWO", "Test MM-E", "Test MM-EE"}));
    // Paper sizes of the document's own.
    const std::vector<LabelTemplate::Paper> papers = LabelTemplate::ReadPapers(
        R"(<Glabels-paper-sizes><Paper-size id="Slide" _name="Slide sheet" width="90mm" height="5in"/>)"
        "</Glabels-paper-sizes>");
    ASSERT_EQ(papers.size(), 1u);
    EXPECT_EQ(papers[0].name, "Slide sheet");
    EXPECT_NEAR(papers[0].height, 360, 1e-9);
    ASSERT_TRUE(LabelTemplate::ReadSheet(
        OneTemplate(R"(<Label-rectangle width="80mm" height="1in"><Layout nx="1" ny="4" x0="5mm" y0="5mm" dy="80"/>)"
                    "</Label-rectangle>",
                    R"(size="Slide sheet")"),
        "slides", papers, t, error))
        << error;
    EXPECT_EQ(t.paper, "Slide");
    EXPECT_TRUE(LabelTemplate::ReadPapers("<nothing").empty());
}

// What cannot be printed on is refused, and said: lengths that are no
// finite number, more labels than a sheet has (whose count would overflow),
// labels off the page. A label within a millimetre of the edge, as real
// sheets measured in another unit than their paper are, is taken.
TEST(LabelTemplateInMemory, SheetsThatCannotBePrintedOnAreRefusedInWords) {
    const struct {
        std::string xml;
        const char* error;  // empty: the sheet is taken
    } cases[] = {
        {OneTemplate(R"(<Label-rectangle width="nan" height="10"/>)"), "The label sheet T 1 gives its labels no size."},
        {OneTemplate(R"(<Label-rectangle width="10" height="10"/>)", R"(size="Other" width="inf" height="100")"),
         "The label sheet T 1 gives its page no size."},
        {OneTemplate(R"(<Label-rectangle width="1" height="1"><Layout nx="65536" ny="65536"/></Label-rectangle>)"),
         "The label sheet T 1 has more than 10000 labels."},
        {OneTemplate(R"(<Label-rectangle width="1" height="1"><Layout nx="100" ny="100"/>)"
                     R"(<Layout nx="1" ny="1"/></Label-rectangle>)"),
         "The label sheet T 1 has more than 10000 labels."},
        {OneTemplate(R"(<Label-rectangle width="1" height="1"><Layout nx="0x7fffffffffffffff" ny="2"/></Label-rectangle>)"),
         "The label sheet T 1 has more than 10000 labels."},
        {OneTemplate(R"(<Label-rectangle width="100mm" height="10mm"><Layout nx="3" dx="100mm"/></Label-rectangle>)"),
         "A label of the label sheet T 1 lies outside its page."},
        {OneTemplate(R"(<Label-rectangle width="10mm" height="10mm"><Layout nx="2" x0="20mm" dx="-30mm"/></Label-rectangle>)"),
         "A label of the label sheet T 1 lies outside its page."},
        {OneTemplate(R"(<Label-rectangle width="10mm" height="10mm"><Layout y0="1e300" dy="1e300" ny="2"/></Label-rectangle>)"),
         "A label of the label sheet T 1 lies outside its page."},
        {OneTemplate(R"(<Label-rectangle width="10mm" height="10mm"/>)", R"(size="B9")"),
         "The label sheet T 1 is on paper \"B9\", which is not known."},
        {OneTemplate(R"(<Meta category="label"/>)"), "The label sheet T 1 describes no label."},
        // The old form of a name: brand and part in one; without a part it
        // names no sheet.
        {R"(<Glabels-templates><Template name="Old  12" size="A4"><Label-rectangle width="1" height="1"/>)"
         "</Template></Glabels-templates>",
         ""},
        {R"(<Glabels-templates><Template name="Old " size="A4"><Label-rectangle width="1" height="1"/>)"
         "</Template></Glabels-templates>",
         "The label template input describes no label sheet."},
        {OneTemplate(R"(<Label-rectangle width="105mm" height="297.5mm"><Layout nx="2" x0="-0.5mm" dx="105.4mm"/>)"
                     "</Label-rectangle>"),
         ""},
    };
    for (const auto& c : cases) {
        Template t;
        std::string error;
        const bool taken = LabelTemplate::ReadSheet(c.xml, "input", LabelTemplate::BuiltInPapers(), t, error);
        EXPECT_EQ(taken, c.error[0] == '\0') << c.xml;
        EXPECT_EQ(taken ? "" : error, c.error) << c.xml;
    }
}

TEST_F(LabelTemplateTest, TheGeometryInPoints) {
    const Template t = Found("Test MM");
    EXPECT_EQ(t.description, "Millimetres");
    EXPECT_EQ(t.paper, "A4");
    EXPECT_NEAR(t.pageWidth, 210 * kMm, 1e-6);
    EXPECT_NEAR(t.pageHeight, 297 * kMm, 1e-6);
    EXPECT_NEAR(t.width, 50 * kMm, 1e-9);
    EXPECT_NEAR(t.height, 72, 1e-9);
    EXPECT_NEAR(t.round, 2 * kMm, 1e-9);
    EXPECT_NEAR(t.xWaste, 3, 1e-9);
    EXPECT_NEAR(t.yWaste, 3, 1e-9);
    EXPECT_NEAR(t.margin, 5 * kMm, 1e-9);
    ASSERT_EQ(t.Count(), 6);
    const std::vector<LabelTemplate::Cell> cells = t.Cells();
    EXPECT_NEAR(cells[1].x, 70 * kMm, 1e-9);
    EXPECT_NEAR(cells[1].y, 20 * kMm, 1e-9);
    EXPECT_NEAR(cells[2].x, 10 * kMm, 1e-9);
    EXPECT_NEAR(cells[2].y, 20 * kMm + 90, 1e-9);
}

TEST_F(LabelTemplateTest, EquivalentsBrandsAndLetterCase) {
    // An equivalent is the same sheet under its own part, also two steps on.
    for (const char* name : {"Test MM-E", "test mm-ee", "  TEST   MM-E "}) {
        const Template e = Found(name);
        EXPECT_EQ(e.brand, "Test") << name;
        EXPECT_NE(e.part, "MM") << name;
        EXPECT_EQ(e.Count(), 6) << name;
        EXPECT_NEAR(e.margin, 5 * kMm, 1e-9) << name;
    }
    // Brand and part together: "MM" of the other brand is another sheet.
    const Template other = Found("Other MM");
    EXPECT_EQ(other.shape, LabelTemplate::Shape::Round);
    EXPECT_EQ(other.paper, "Other");
    EXPECT_NEAR(other.pageWidth, 100 * kMm, 1e-9);
    EXPECT_NEAR(other.pageHeight, 288, 1e-9);
    EXPECT_NEAR(other.width, 12 * kMm, 1e-9);
    EXPECT_EQ(other.Count(), 1);
}

TEST_F(LabelTemplateTest, TwoLayoutsAreNumberedByRowsOverBoth) {
    const Template t = Found("Test TWO");
    EXPECT_EQ(t.paper, "US-Letter");
    EXPECT_NEAR(t.pageWidth, 612, 1e-9);
    EXPECT_NEAR(t.xWaste, 2, 1e-9);
    EXPECT_NEAR(t.yWaste, 4, 1e-9);
    const std::vector<LabelTemplate::Cell> cells = t.Cells();
    ASSERT_EQ(cells.size(), 4u);
    const double expected[4][2] = {{200, 100}, {20, 200}, {320, 200}, {200, 300}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(cells[i].x, expected[i][0]) << i;
        EXPECT_EQ(cells[i].y, expected[i][1]) << i;
    }
}

TEST_F(LabelTemplateTest, AFileByItsPathAndTheErrorsInWords) {
    EXPECT_EQ(Found(dir.path() + "/test-templates.xml").Name(), "Test MM");
    TempDir::write("mine.template", TempDir::read(dir.path() + "/test-templates.xml"));
    EXPECT_EQ(Found("mine.template").Name(), "Test MM");
    const struct {
        std::string name;
        std::string error;
    } cases[] = {
        {"Nobody 1", "No label sheet \"Nobody 1\" is known."},
        {"Test", "No label sheet \"Test\" is known."},
        {dir.path() + "/missing.xml",
         "Cannot read the label template " + dir.path() + "/missing.xml: No such file or directory."},
        {dir.path(), "Cannot read the label template " + dir.path() + ": Is a directory."},
        // A file of the current directory, as gLabels names its own.
        {"missing.template", "Cannot read the label template missing.template: No such file or directory."},
        {dir.path() + "/broken-templates.xml", "The label template " + dir.path() + "/broken-templates.xml is not XML"},
    };
    for (const auto& c : cases) {
        Template t;
        std::string error;
        EXPECT_FALSE(LabelTemplate::Find(c.name, t, error)) << c.name;
        EXPECT_EQ(error.substr(0, c.error.size()), c.error) << c.name;
    }
    // The list has every sheet in order, and names the file it could not read.
    std::vector<std::string> problems;
    std::vector<std::string> names;
    for (const Template& t : LabelTemplate::All(problems)) names.push_back(t.Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Other MM", "Test MM", "Test MM-E", "Test MM-EE", "Test TWO"}));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("broken-templates.xml"), std::string::npos);
    EXPECT_EQ(LabelTemplate::Describe(Found("Test MM")), "Test MM: Millimetres; A4; 6 labels of 50 x 25.4 mm");
    EXPECT_EQ(LabelTemplate::Describe(Found("Other MM")), "Other MM: Round; 100 x 101.6 mm; 1 labels of 12 mm round");
}

TEST_F(LabelTemplateTest, ARefusedSheetAndItsEquivalentSayWhyByNameAndByPath) {
    TempDir::write("off-templates.xml", R"(<Glabels-templates><Template brand="T" part="1" size="A4">)"
                                        R"(<Label-rectangle width="1in" height="1in"><Layout x0="9in"/></Label-rectangle>)"
                                        R"(</Template><Template brand="T" part="1-E" equiv="1"/></Glabels-templates>)");
    const std::string why = "A label of the label sheet T 1 lies outside its page.";
    for (const std::string& name : {std::string("T 1"), dir.path() + "/off-templates.xml"}) {
        Template t;
        std::string error;
        EXPECT_FALSE(LabelTemplate::Find(name, t, error)) << name;
        EXPECT_EQ(error, why) << name;
    }
    Template t;
    std::string error;
    EXPECT_FALSE(LabelTemplate::Find("T 1-E", t, error));
    EXPECT_EQ(error, why);
    // The list leaves both out, and says why once.
    std::vector<std::string> problems;
    for (const Template& listed : LabelTemplate::All(problems)) EXPECT_NE(listed.brand, "T") << listed.Name();
    EXPECT_EQ(std::count(problems.begin(), problems.end(), why), 1) << ::testing::PrintToString(problems);
}

TEST(InstalledLabelTemplates, SheetsPeopleBuy) {
    if (access((std::string(kInstalled) + "/avery-iso-templates.xml").c_str(), R_OK) != 0)
        GTEST_SKIP() << "glabels-data is not installed";
    const struct {
        const char* name;
        const char* paper;
        int count;
        double width, height;  // mm
    } cases[] = {{"Avery L7160", "A4", 21, 64.0, 38.1},
                 {"Avery 5160", "US-Letter", 30, 66.675, 25.4},
                 {"Avery L7651", "A4", 65, 38.1, 21.2}};
    for (const auto& c : cases) {
        Template t;
        std::string error;
        ASSERT_TRUE(LabelTemplate::Find(c.name, t, error)) << error;
        EXPECT_EQ(t.paper, c.paper) << c.name;
        EXPECT_EQ(t.Count(), c.count) << c.name;
        EXPECT_NEAR(t.width / kMm, c.width, 0.05) << c.name;
        EXPECT_NEAR(t.height / kMm, c.height, 0.05) << c.name;
        // Every label on the sheet.
        for (const LabelTemplate::Cell& cell : t.Cells()) {
            EXPECT_GE(cell.x, 0) << c.name;
            EXPECT_LE(cell.y + t.height, t.pageHeight + 0.01) << c.name;
        }
    }
}

TEST_F(LabelTemplateTest, TheTestSheetOutlinesAndNumbersEveryCell) {
    if (!HavePdfToText()) GTEST_SKIP() << "poppler-utils (pdftotext) is not installed";
    const Template t = Found("Test TWO");
    std::string_view pdf;
    std::string error;
    ASSERT_TRUE(LabelSheet::TestSheet(t, pdf, error)) << error;
    TempDir::write("test.pdf", std::string(pdf));
    LabelSheet::Release();
    const std::vector<Page> pages = ReadPdf(dir.path() + "/test.pdf");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NEAR(pages[0].width, 612, 0.01);
    EXPECT_NEAR(pages[0].height, 792, 0.01);
    std::vector<std::pair<int, std::string>> numbers;
    for (const Word& w : pages[0].words) numbers.push_back({CellOf(w, t), w.text});
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(numbers, (std::vector<std::pair<int, std::string>>{{0, "1"}, {1, "2"}, {2, "3"}, {3, "4"}}));
}

// Output by Label to the printer with a sheet set: the PDF the printer got.
class SheetPrintTest : public OutputScenario {
protected:
    std::string out;

    void SetUp() override {
        OutputScenario::SetUp();
        if (!HavePdfToText()) GTEST_SKIP() << "poppler-utils (pdftotext) is not installed";
        out = dir.path() + "/printer.pdf";
        setenv("QUORVEL_PRINTER", out.c_str(), 1);
        TempDir::write("test-templates.xml", kFixture);
        Sounds::SetStyle(Sounds::Style::Full);
    }
    void TearDown() override {
        dosio::Reset();
        unsetenv("QUORVEL_PRINTER");
        unsetenv("QUORVEL_LABEL_SHEET");
    }
    void Sheet(const std::string& name) { setenv("QUORVEL_LABEL_SHEET", name.c_str(), 1); }
    static Template Load(const std::string& name) {
        Template t;
        std::string error;
        EXPECT_TRUE(LabelTemplate::Find(name, t, error)) << error;
        return t;
    }
    // Output, Select all, by Label with the header and frames, to the
    // printer with the label options' keys and the first label's.
    static void OutputFrames(const std::string& labelKeys) {
        Keys("S");
        Script("P");
        Keys("Lyy");
        Keys("P");
        Script(labelKeys);
        OutputCommand::OutputCommand();
        EXPECT_EQ(MemoryHost::KeysLeft(), 0u) << MemoryHost::ScreenText();
    }
};

// The frame number of each label on a page, by the cell it stands in: the
// header "87-1        - 7" gives the word 7, with two digits the word -12
// (pdftotext gives a page's words in its own reading order).
std::vector<std::pair<int, int>> FramesByCell(const Page& page, const Template& t) {
    std::vector<std::pair<int, int>> found;
    for (const Word& w : page.words) {
        std::string digits = w.text[0] == '-' ? w.text.substr(1) : w.text;
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) continue;
        found.push_back({CellOf(w, t), std::stoi(digits)});
    }
    std::sort(found.begin(), found.end());
    return found;
}

TEST_F(SheetPrintTest, ThirtySixFramesOnL7160MakeTwoSheetsEachLabelInItsCell) {
    if (access((std::string(kInstalled) + "/avery-iso-templates.xml").c_str(), R_OK) != 0)
        GTEST_SKIP() << "glabels-data is not installed";
    Sheet("Avery L7160");
    const std::string longest(35, 'W');
    Entries({MakeEntry("87-1", "1-36", longest), MakeEntry("87-1", "", "Roll box")});
    OutputFrames("P\n");
    const Template t = Load("Avery L7160");
    const std::vector<Page> pages = ReadPdf(out);
    ASSERT_EQ(pages.size(), 2u);
    int frame = 0;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        EXPECT_NEAR(pages[p].width, t.pageWidth, 0.01);
        EXPECT_NEAR(pages[p].height, t.pageHeight, 0.01);
        // No word outside the label it belongs to.
        for (const Word& w : pages[p].words) EXPECT_GE(CellOf(w, t), 0) << "page " << p + 1 << ": " << w.text;
        const auto labels = FramesByCell(pages[p], t);
        ASSERT_EQ(labels.size(), p == 0 ? 21u : 15u);
        for (std::size_t k = 0; k < labels.size(); ++k) {
            EXPECT_EQ(labels[k].first, static_cast<int>(k)) << "page " << p + 1;
            EXPECT_EQ(labels[k].second, ++frame);
        }
    }
    // The longest Description is there whole, in the label's box.
    std::size_t whole = 0;
    for (const Word& w : pages[0].words) whole += w.text == longest;
    EXPECT_EQ(whole, 21u);
}

TEST_F(SheetPrintTest, AStartedSheetLeavesItsUsedLabelsEmptyOnlyOnTheFirstSheet) {
    Sheet(dir.path() + "/test-templates.xml");
    const Template t = Load(dir.path() + "/test-templates.xml");  // 6 labels
    Entries({MakeEntry("87-1", "1-8", "Frame")});
    // 99 is beyond the sheet's 6 (one digit only: the 9 beeps), 0 too.
    std::string question;
    Keys("S");
    Script("P");
    Keys("LyyPP");
    AtWait([&] { question = Scenario::Text(0, 24, 40); });
    Script("{BS}99\n{BS}0\n{BS}5\n");
    OutputCommand::OutputCommand();
    EXPECT_EQ(question.substr(0, 34), "First label on the sheet (1-6): 1 ");
    EXPECT_EQ(Scenario::Beeps(), 3);
    EXPECT_EQ(printout::FirstLabel(), 5u);
    const std::vector<Page> pages = ReadPdf(out);
    ASSERT_EQ(pages.size(), 2u);
    const std::vector<std::pair<int, int>> expected[2] = {{{4, 1}, {5, 2}},
                                                          {{0, 3}, {1, 4}, {2, 5}, {3, 6}, {4, 7}, {5, 8}}};
    for (int p = 0; p < 2; ++p) {
        std::string all;
        for (const Word& w : pages[p].words) all += w.text + " ";
        EXPECT_EQ(FramesByCell(pages[p], t), expected[p]) << "page " << p + 1 << ": " << all;
    }
}

TEST_F(SheetPrintTest, TwoLayoutsALineTooManyAndNoHeader) {
    // Labels of 2 lines without the header: the third Description of a label
    // beeps and is left out, as on the label printer.
    Sheet("Test TWO");
    LabelTemplate::SetDirectories({dir.path()});
    const Template t = Load("Test TWO");
    TestJob().mode = 'L';
    Keys("PL2\nP\n");
    ASSERT_TRUE(report::OutputToMenu(TestJob()));
    EXPECT_TRUE(printout::OnSheet());
    std::vector<param::Entry> entries;
    for (int label = 1; label <= 5; ++label)
        for (const char* d : {"one", "two", "three"})
            entries.push_back(MakeEntry("87-" + std::to_string(label), "", d + std::to_string(label)));
    EXPECT_TRUE(RunReport(entries));
    LabelTemplate::SetDirectories({});
    EXPECT_EQ(Scenario::Beeps(), 5);
    const std::vector<Page> pages = ReadPdf(out);
    ASSERT_EQ(pages.size(), 2u);
    std::vector<std::string> words[2];
    for (int p = 0; p < 2; ++p) {
        EXPECT_NEAR(pages[p].height, 792, 0.01);
        for (const Word& w : pages[p].words) {
            words[p].push_back(w.text);
            // Label k is in cell k of the sheet's own numbering.
            const int label = w.text.back() - '0';
            EXPECT_EQ(CellOf(w, t), (label - 1) % 4) << w.text;
        }
    }
    for (auto& w : words) std::sort(w.begin(), w.end());
    EXPECT_EQ(words[0], (std::vector<std::string>{"one1", "one2", "one3", "one4", "two1", "two2", "two3", "two4"}));
    EXPECT_EQ(words[1], (std::vector<std::string>{"one5", "two5"}));
}

TEST_F(SheetPrintTest, EscAtTheQuestionAndASheetNobodyHas) {
    LabelTemplate::SetDirectories({dir.path()});
    Sheet("Test TWO");
    TestJob().mode = 'L';
    Keys("PP");
    Scenario::Esc();
    Keys("n");  // "Cancel this output (y/n)?" no: asked again
    Scenario::Esc();
    Keys("y");
    EXPECT_FALSE(report::OutputToMenu(TestJob()));

    ResetReport();
    Sheet("Test NONE");
    TestJob().mode = 'L';
    std::string message;
    Keys("PP");
    AtWait([&] { message = Scenario::Text(0, 24, 53); });
    Keys(" ");
    EXPECT_FALSE(report::OutputToMenu(TestJob()));
    LabelTemplate::SetDirectories({});
    EXPECT_EQ(message.substr(0, 36), "No label sheet \"Test NONE\" is known.");
    EXPECT_FALSE(std::ifstream(out).good()) << "nothing was printed";
}

TEST_F(SheetPrintTest, ADocumentThePrinterRefusesIsSaidInWords) {
    Sheet(dir.path() + "/test-templates.xml");
    setenv("QUORVEL_PRINTER", "pdf:|echo no such queue >&2; exit 1", 1);
    TestJob().mode = 'L';
    Keys("PP\n");
    ASSERT_TRUE(report::OutputToMenu(TestJob()));
    std::string message;
    AtWait([&] { message = Scenario::Text(0, 24, 53); });
    Keys(" ");
    EXPECT_TRUE(RunReport({MakeEntry("87-1", "1", "Frame")}));
    EXPECT_NE(message.find("no such queue"), std::string::npos) << message;
}

}  // namespace
