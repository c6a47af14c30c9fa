#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Paper.h"
#include "TempDir.h"
#include "conformance/PdfReadBack.h"
#include "platform/Keyboard.h"
#include "platform/MemoryHost.h"
#include "platform/PaperSize.h"
#include "platform/PdfPages.h"
#include "platform/Printer.h"

namespace {

constexpr double kSixMm = 6.0 * 72.0 / 25.4;

class PdfPrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Paper::Reset();
    // No CUPS server to ask for its paper: the setting decides.
    setenv("CUPS_SERVER", "/nonexistent/cups.sock", 1);
    setenv("MEALWICK_PAPER", "letter", 1);
  }
  void TearDown() override {
    Paper::Reset();
    unsetenv("MEALWICK_PRINTER");
    unsetenv("MEALWICK_PAPER");
    unsetenv("CUPS_SERVER");
  }
  void Use(const std::string& destination) { setenv("MEALWICK_PRINTER", destination.c_str(), 1); }
  // A summary list of 60 recipes as the printer gets it: two pages, each
  // starting with a form feed and the heading.
  static void PrintList() {
    for (int page = 0; page < 2; ++page) {
      ASSERT_TRUE(Paper::Line("\f Summary List of Recipes                          Mealwick by Dorrimaxen\n"));
      ASSERT_TRUE(Paper::Line(" No.     Name\n"));
      for (int r = 0; r < (page == 0 ? 51 : 9); ++r)
        ASSERT_TRUE(Paper::Line(" " + std::to_string(r + 1) + "     Cr\x8A" "me br\x96l\x82" "e \xC4\xC4 \xAB cup"));
    }
  }
  TempDir dir;
};

TEST(PaperSizeName, TheSettingThenTheSystemsPaperThenA4) {
  setenv("CUPS_SERVER", "/nonexistent/cups.sock", 1);
  const std::string conf = (std::filesystem::temp_directory_path() / "mealwick-papersize").string();
  {
    TempDir dir;
    dir.Write("papersize", "legal # the office's\n");
    setenv("PAPERCONF", (dir.Path() + "/papersize").c_str(), 1);
    PaperSize::Size size;
    std::string error;
    setenv("MEALWICK_PAPER", "210x99mm", 1);
    ASSERT_TRUE(PaperSize::Resolve(size, error));
    EXPECT_NEAR(size.height, 99 * 72 / 25.4, 0.01);
    unsetenv("MEALWICK_PAPER");
    ASSERT_TRUE(PaperSize::Resolve(size, error));
    EXPECT_EQ(size.name, "Legal");
    setenv("PAPERCONF", "/nonexistent/papersize", 1);
    ASSERT_TRUE(PaperSize::Resolve(size, error));
    EXPECT_EQ(size.name, "A4");
    setenv("MEALWICK_PAPER", "foolscap", 1);
    EXPECT_FALSE(PaperSize::Resolve(size, error));
    EXPECT_NE(error.find("MEALWICK_PAPER"), std::string::npos) << error;
  }
  unsetenv("MEALWICK_PAPER");
  unsetenv("PAPERCONF");
  unsetenv("CUPS_SERVER");
}

TEST_F(PdfPrinterTest, APrintedListIsOnePdfPagePerPageWrittenWhole) {
  if (!conformance::PopplerPresent()) GTEST_SKIP() << "poppler-utils are not installed";
  const std::string path = dir.Path() + "/list.pdf";
  dir.Write("list.pdf", "the old document");
  Use("pdf:" + path);
  PrintList();
  ASSERT_TRUE(Paper::EndJob()) << Printer::LastError();
  const std::string pdf = dir.Read("list.pdf");
  const conformance::PdfRead read = conformance::ReadPdf(pdf);
  ASSERT_TRUE(read.error.empty()) << read.error;
  ASSERT_EQ(read.pages.size(), 2u);
  for (const conformance::PdfPage& page : read.pages) {
    EXPECT_NEAR(page.width, 612, 0.5);
    EXPECT_NEAR(page.height, 792, 0.5);
    for (const auto& w : page.words) {
      EXPECT_GE(w.xMin, kSixMm) << w.text;
      EXPECT_GE(w.yMin, kSixMm) << w.text;
      EXPECT_LE(w.xMax, page.width - kSixMm) << w.text;
      EXPECT_LE(w.yMax, page.height - kSixMm) << w.text;
    }
  }
  EXPECT_NE(read.text.find("Crème brûlée ── ½ cup"), std::string::npos) << read.text;
  // Only the document is left: no temporary file beside it.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) files += entry.is_regular_file();
  EXPECT_EQ(files, 1);
}

// A PDF without the time it was made: two documents made of the same job a
// second apart differ only there.
std::string WithoutCreationDate(std::string pdf) {
  const std::size_t at = pdf.find("/CreationDate (");
  if (at != std::string::npos) pdf.erase(at, pdf.find(')', at) + 1 - at);
  return pdf;
}

TEST_F(PdfPrinterTest, ACommandGetsTheDocumentAndTheDefaultPrinterGetsItThroughLp) {
  Use("pdf:|cat > '" + dir.Path() + "/piped.pdf'");
  PrintList();
  ASSERT_TRUE(Paper::EndJob()) << Printer::LastError();
  EXPECT_EQ(dir.Read("piped.pdf").substr(0, 5), "%PDF-");

  // A stand-in lp records its arguments and what it was given.
  mkdir((dir.Path() + "/bin").c_str(), 0755);
  dir.Write("bin/lp", "#!/bin/sh\necho \"$@\" > '" + dir.Path() + "/lp.args'\n/bin/cat > '" + dir.Path() +
                          "/lp.in'\n");
  chmod((dir.Path() + "/bin/lp").c_str(), 0755);
  const char* oldPath = std::getenv("PATH");
  const std::string saved = oldPath ? oldPath : "";
  setenv("PATH", (dir.Path() + "/bin:" + saved).c_str(), 1);
  unsetenv("MEALWICK_PRINTER");
  PrintList();
  const bool ended = Paper::EndJob();
  setenv("PATH", saved.c_str(), 1);
  ASSERT_TRUE(ended) << Printer::LastError();
  EXPECT_EQ(dir.Read("lp.args"), "-o document-format=application/pdf -o print-scaling=none\n");
  // The same document, but for the second it was made in.
  EXPECT_EQ(WithoutCreationDate(dir.Read("lp.in")), WithoutCreationDate(dir.Read("piped.pdf")));
}

TEST_F(PdfPrinterTest, AFailureIsReportedInWordsAndLeavesTheOldDocument) {
  // A document that cannot be put in place (a directory holds its name):
  // the failure in words, nothing left behind.
  mkdir((dir.Path() + "/list.pdf").c_str(), 0755);
  dir.Write("list.pdf/kept", "kept");
  Use("pdf:" + dir.Path() + "/list.pdf");
  PrintList();
  EXPECT_FALSE(Paper::EndJob());
  EXPECT_NE(Printer::LastError().find("cannot be written"), std::string::npos) << Printer::LastError();
  EXPECT_EQ(dir.Read("list.pdf/kept"), "kept");
  int entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) entries += entry.exists();
  EXPECT_EQ(entries, 1);
  std::filesystem::remove_all(dir.Path() + "/list.pdf");
  // A paper that is none: no document, and the setting named.
  setenv("MEALWICK_PAPER", "napkin", 1);
  Use("pdf:" + dir.Path() + "/list.pdf");
  PrintList();
  EXPECT_FALSE(Paper::EndJob());
  EXPECT_NE(Printer::LastError().find("MEALWICK_PAPER"), std::string::npos) << Printer::LastError();
  EXPECT_FALSE(std::filesystem::exists(dir.Path() + "/list.pdf"));
}

// mealwick told to quit in the middle of a printout: what was printed so
// far still becomes a whole document for the destination.
TEST_F(PdfPrinterTest, AQuitMidPrintoutStillDeliversAWholeDocument) {
  MemoryHost::Reset();
  Keyboard::Reset();
  Use("pdf:" + dir.Path() + "/quit.pdf");
  ASSERT_TRUE(Printer::Write("first page\r\n\f"));
  MemoryHost::QuitArrives(143);
  ASSERT_TRUE(Keyboard::CheckQuit());
  ASSERT_TRUE(Printer::Write("second page\r\n"));
  Printer::EndJob();
  EXPECT_FALSE(Printer::InJob());
  const std::string pdf = dir.Read("quit.pdf");
  EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
  EXPECT_NE(pdf.find("/Count 2"), std::string::npos);
  MemoryHost::Reset();
  Keyboard::Reset();
}

TEST(PdfRenderMealwick, AMissingFontIsAnErrorInWords) {
  std::string pdf, error;
  EXPECT_FALSE(PdfPages::Render("text", PaperSize::A4(), pdf, error, "No Such Font Mono"));
  EXPECT_TRUE(pdf.empty());
  EXPECT_NE(error.find("No Such Font Mono"), std::string::npos) << error;
}

}  // namespace
