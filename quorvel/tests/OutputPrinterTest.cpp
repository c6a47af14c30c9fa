// Reports and labels on the printer: the options, the pages with their top
// lines and numbers, single sheets, the keys that pause or cancel printing,
// paper running out, and the small print codes. The printer is a file named
// by QUORVEL_PRINTER, so every byte of a job can be compared.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "EntryMaker.h"
#include "ReportRun.h"
#include "Scenario.h"
#include "TempDir.h"
#include "output/printout.h"
#include "output/report.h"
#include "platform/Printer.h"

namespace {

using Scenario::AtWait;
using Scenario::Keys;
using Scenario::Text;

const std::string kTop = "\r\n\r\n\r\n\r\n";

std::string Printed(const param::Entry& e) {
    return "        " + std::string(e.fileNo, 12) + " " + std::string(e.section, 14) + " " +
           std::string(e.description, 35) + " " + e.descNo + "\r\n";
}

std::string NewLines(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "\r\n";
    return s;
}

std::string PageNumber(const char* number) { return "\r\n" + std::string(39, ' ') + number + "\f"; }

std::string Trim(std::string text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string Bar() { return Trim(Text(7, 23, 66)); }
std::string Message() { return Trim(Text(0, 24, 53)); }

std::vector<param::Entry> Roll(const std::string& fileNo, int n) {
    std::vector<param::Entry> entries;
    for (int i = 0; i < n; ++i) entries.push_back(MakeEntry(fileNo, std::to_string(i + 1), "frame", '1'));
    return entries;
}

class PrinterReportTest : public Scenario::Test {
protected:
    TempDir dir;
    std::string out;

    void SetUp() override {
        Scenario::Test::SetUp();
        report::Reset();
        dir.enter();
        out = dir.path() + "/printer.out";
        setenv("QUORVEL_PRINTER", out.c_str(), 1);
        Sounds::SetStyle(Sounds::Style::Full);
    }
    void TearDown() override {
        dosio::Reset();
        unsetenv("QUORVEL_PRINTER");
    }

    // Output to the printer in the mode, with the keys of its options.
    static bool Choose(char mode, const std::string& optionKeys) {
        report::SetMode(mode);
        Keys("P" + optionKeys);
        return report::OutputToMenu();
    }
    static bool Run(const std::vector<param::Entry>& entries) { return RunReport(entries); }
    std::string Bytes() const { return TempDir::read(out); }
};

TEST_F(PrinterReportTest, PagesOfFiftyFiveLinesWithTheirNumbers) {
    const std::vector<param::Entry> entries = Roll("87-1", 60);
    ASSERT_TRUE(Choose('E', "Pn"));
    ASSERT_TRUE(Run(entries));
    std::string expected = kTop;
    for (int i = 0; i < 55; ++i) expected += Printed(entries[i]);
    expected += PageNumber("  1") + kTop;
    for (int i = 55; i < 60; ++i) expected += Printed(entries[i]);
    expected += NewLines(50) + PageNumber("  2");
    EXPECT_EQ(Bytes(), expected);
    EXPECT_EQ(printout::PageNumber(), 3u);
}

TEST_F(PrinterReportTest, TheHeaderAndTheStartNumber) {
    const param::Entry e = MakeEntry("87-1", "1", "Golden Gate Bridge", '3');
    const std::string body = Printed(e) + NewLines(54);
    const struct {
        std::string keys;
        std::string bytes;
    } cases[] = {
        {"Pn", kTop + body + PageNumber("  1")},
        {"HRoll list\nPn", "\r\n        " + Padded("Roll list", 66) + "\r\n\r\n\r\n" + body + PageNumber("  1")},
        // A header of blanks only is not printed.
        {"H   \nPn", kTop + body + PageNumber("  1")},
        // 0 turns the numbers off for the command; a later number does not
        // turn them on again.
        {"N0\nN5\nPn", kTop + body + "\f"},
        {"N5\nPn", kTop + body + PageNumber("  5")},
    };
    for (const auto& c : cases) {
        report::Reset();
        std::remove(out.c_str());
        ASSERT_TRUE(Choose('E', c.keys)) << c.keys;
        ASSERT_TRUE(Run({e})) << c.keys;
        EXPECT_EQ(Bytes(), c.bytes) << c.keys;
        EXPECT_EQ(MemoryHost::KeysLeft(), 0u) << c.keys;
    }
}

TEST_F(PrinterReportTest, SingleSheetsOfFiftyLinesWaitForTheSpaceBar) {
    const std::vector<param::Entry> entries = Roll("87-1", 60);
    ASSERT_TRUE(Choose('E', "Pyy"));
    EXPECT_EQ(printout::PageLength(), 50u);
    std::string asked;
    AtWait([&] { asked = Bar(); });
    Keys("x\n ");  // only the Space Bar goes on
    ASSERT_TRUE(Run(entries));
    EXPECT_EQ(asked, "Press the Space Bar to resume printing.   ESC to Cancel");
    std::string expected = kTop;
    for (int i = 0; i < 50; ++i) expected += Printed(entries[i]);
    expected += PageNumber("  1") + kTop;
    for (int i = 50; i < 60; ++i) expected += Printed(entries[i]);
    expected += NewLines(40) + PageNumber("  2");
    EXPECT_EQ(Bytes(), expected);
    EXPECT_EQ(Scenario::Beeps(), 0);
}

TEST_F(PrinterReportTest, EscWaitingForTheNextSheetEndsTheReportWithoutAQuestion) {
    const std::vector<param::Entry> entries = Roll("87-1", 60);
    ASSERT_TRUE(Choose('E', "Pyn"));
    EXPECT_EQ(printout::PageLength(), 55u);
    Keys("\x1b");
    EXPECT_FALSE(Run(entries));
    std::string expected = kTop;
    for (int i = 0; i < 55; ++i) expected += Printed(entries[i]);
    EXPECT_EQ(Bytes(), expected + PageNumber("  1"));
    EXPECT_EQ(MemoryHost::KeysLeft(), 0u);
}

TEST_F(PrinterReportTest, EachFileNoBeginsANewPageWithoutAnEmptyPage) {
    std::vector<param::Entry> entries = Roll("87-1", 3);
    for (const param::Entry& e : Roll("87-2", 55)) entries.push_back(e);
    for (const param::Entry& e : Roll("87-3", 1)) entries.push_back(e);
    ASSERT_TRUE(Choose('F', "Pn"));
    ASSERT_TRUE(Run(entries));
    std::string expected = kTop;
    for (int i = 0; i < 3; ++i) expected += Printed(entries[i]);
    expected += NewLines(52) + PageNumber("  1") + kTop;
    for (int i = 3; i < 58; ++i) expected += Printed(entries[i]);
    // 87-3 begins right after the page boundary: no empty page.
    expected += PageNumber("  2") + kTop + Printed(entries[58]) + NewLines(54) + PageNumber("  3");
    EXPECT_EQ(Bytes(), expected);
}

TEST_F(PrinterReportTest, ByEntryAGroupChangeIsOneEmptyLine) {
    const std::vector<param::Entry> entries = {MakeEntry("87-1"), MakeEntry("87-2")};
    ASSERT_TRUE(Choose('E', "Pn"));
    ASSERT_TRUE(Run(entries));
    EXPECT_EQ(Bytes(), kTop + Printed(entries[0]) + "\r\n" + Printed(entries[1]) + NewLines(52) + PageNumber("  1"));
}

TEST_F(PrinterReportTest, KeysWhilePrinting) {
    const std::vector<param::Entry> entries = Roll("87-1", 3);
    std::string all = kTop;
    for (const param::Entry& e : entries) all += Printed(e);
    all += NewLines(52) + PageNumber("  1");

    // A letter beeps and printing goes on.
    ASSERT_TRUE(Choose('E', "Pn"));
    MemoryHost::TypeAhead("x");
    ASSERT_TRUE(Run(entries));
    EXPECT_EQ(Bytes(), all);
    EXPECT_EQ(Scenario::Beeps(), 1);

    // The Space Bar pauses; a letter then beeps and the pause goes on until
    // ENTER.
    report::Reset();
    std::remove(out.c_str());
    ASSERT_TRUE(Choose('E', "Pn"));
    MemoryHost::TypeAhead(" ");
    std::vector<std::string> bars;
    AtWait([&] { bars.push_back(Bar()); });
    Keys("a");
    AtWait([&] { bars.push_back(Bar()); });
    Keys("\n");
    ASSERT_TRUE(Run(entries));
    EXPECT_EQ(bars, (std::vector<std::string>{"Press ENTER to continue.    ESC to Exit",
                                              "Press ENTER to continue.    ESC to Exit"}));
    EXPECT_EQ(Bytes(), all);
    EXPECT_EQ(Scenario::Beeps(), 2);

    // ESC asks; no goes on.
    report::Reset();
    std::remove(out.c_str());
    ASSERT_TRUE(Choose('E', "Pn"));
    MemoryHost::TypeAhead("\x1b");
    std::string asked;
    AtWait([&] { asked = Bar(); });
    Keys("n");
    ASSERT_TRUE(Run(entries));
    EXPECT_EQ(asked, "Cancel this report (y/n)?");
    EXPECT_EQ(Bytes(), all);
}

TEST_F(PrinterReportTest, OutOfPaperAsksAndGoesOnOrEnds) {
    const std::vector<param::Entry> entries = Roll("87-1", 4);
    const std::string l1 = Printed(entries[0]), l2 = Printed(entries[1]);
    const std::size_t paper = kTop.size() + l1.size() + l2.size() + 10;

    ASSERT_TRUE(Choose('E', "Pn"));
    Printer::SetPaperLeft(static_cast<long>(paper));
    std::string asked;
    AtWait([&] {
        asked = Bar();
        Printer::SetPaperLeft(-1);
    });
    Keys("y");
    ASSERT_TRUE(Run(entries));
    EXPECT_EQ(asked, "Printer Off-Line or Out-of-Paper.  Continue (y/n)?");
    // The third line is cut where the paper ran out; the line end after the
    // answer ends it.
    EXPECT_EQ(Bytes(), kTop + l1 + l2 + Printed(entries[2]).substr(0, 10) + "\r\n" + Printed(entries[3]) +
                           NewLines(51) + PageNumber("  1"));
    EXPECT_EQ(Scenario::Beeps(), 1);

    // No ends the report, and it says so.
    report::Reset();
    std::remove(out.c_str());
    ASSERT_TRUE(Choose('E', "Pn"));
    Printer::SetPaperLeft(static_cast<long>(paper));
    Keys("n");
    std::string shown;
    AtWait([&] { shown = Message(); });
    Keys(" ");
    EXPECT_FALSE(Run(entries));
    Printer::SetPaperLeft(-1);
    EXPECT_EQ(shown, "Printer out of paper: the report is incomplete.");
    EXPECT_EQ(Bytes(), kTop + l1 + l2 + Printed(entries[2]).substr(0, 10));
}

TEST_F(PrinterReportTest, APrinterThatCannotBeReachedEndsTheCommand) {
    setenv("QUORVEL_PRINTER", (dir.path() + "/no/such/dir/printer").c_str(), 1);
    report::SetMode('E');
    std::string hint;
    Keys("PPn");
    AtWait([&] { hint = Trim(Text(10, 23, 60)); });
    Keys(" ");
    EXPECT_FALSE(report::OutputToMenu());
    EXPECT_EQ(hint, "Unable to access printer.");
}

TEST_F(PrinterReportTest, AJobThePrinterCouldNotTakeIsReported) {
    setenv("QUORVEL_PRINTER", "|cat >/dev/null; exit 1", 1);
    ASSERT_TRUE(Choose('E', "Pn"));
    std::string shown;
    AtWait([&] { shown = Message(); });
    Keys(" ");
    ASSERT_TRUE(Run(Roll("87-1", 2)));
    EXPECT_EQ(shown, "The printer command ended with status 1.");
}

// What the command says first on its error output (lp refusing a job) is
// the reason shown.
TEST_F(PrinterReportTest, ARefusedJobIsReportedInTheCommandsWords) {
    setenv("QUORVEL_PRINTER",
           "|cat >/dev/null; echo 'lp: Error - no default destination available.' >&2; echo more >&2; exit 1", 1);
    ASSERT_TRUE(Choose('E', "Pn"));
    std::string shown;
    AtWait([&] { shown = Message(); });
    Keys(" ");
    ASSERT_TRUE(Run(Roll("87-1", 2)));
    EXPECT_EQ(shown, "lp: Error - no default destination available.");
}

TEST_F(PrinterReportTest, APrinterThatFailsWhilePrintingEndsTheReportAndSaysSo) {
    // The command takes nothing: once the pipe is full a write fails.
    setenv("QUORVEL_PRINTER", "|exit 3", 1);
    ASSERT_TRUE(Choose('E', "Pn"));
    std::string shown;
    AtWait([&] { shown = Message(); });
    Keys(" ");
    EXPECT_FALSE(Run(Roll("87-1", 950)));
    EXPECT_EQ(shown, "Printer off-line: the report is incomplete.");
}

// Labels to a printer that fails part-way end there and say so, as a
// report does; a Ctrl-Break question answered no while the message waits
// for its key leaves the message on the screen.
TEST_F(PrinterReportTest, LabelsToAPrinterThatFailsSayTheyAreIncomplete) {
    setenv("QUORVEL_PRINTER", "|exit 3", 1);
    Keyboard::SetBreakHook(Quorvel::BreakHandler);
    ASSERT_TRUE(Choose('L', "P"));
    std::string shown, afterBreak, question;
    AtWait([&] { shown = Message(); });
    MemoryHost::Break();
    AtWait([&] { question = Message(); });
    Keys("n");
    AtWait([&] { afterBreak = Message(); });
    Keys(" ");
    EXPECT_FALSE(Run(Roll("87-1", 950)));
    EXPECT_EQ(shown, "Printer off-line: the report is incomplete.");
    EXPECT_EQ(question, "Ctrl-Break pressed!  Exit the program (y/n)?");
    EXPECT_EQ(afterBreak, shown);
}

TEST_F(PrinterReportTest, TheLabelOptions) {
    report::SetMode('L');
    Keys("PL0\nP");
    ASSERT_TRUE(report::OutputToMenu());
    EXPECT_EQ(printout::LinesPerLabel(), 1u);
    EXPECT_FALSE(printout::PageNumbersOn());

    report::Reset();
    std::string note;
    report::SetMode('L');
    Keys("PS");
    AtWait([&] { note = Trim(Text(5, 17, 50)); });
    Keys("L5\nP");
    ASSERT_TRUE(report::OutputToMenu());
    EXPECT_EQ(note, "Set to 8 lines per inch & compressed print.");
    EXPECT_TRUE(printout::SmallPrint());
    EXPECT_EQ(printout::LinesPerLabel(), 5u);
    report::CloseCancelledReport();
}

TEST_F(PrinterReportTest, ALineBeyondTheLabelHeightBeepsAndIsLeftOut) {
    report::SetIncludeFileNoAndSection(true);
    ASSERT_TRUE(Choose('L', "P"));
    ASSERT_TRUE(Run({MakeEntry("87-1", "3", "one"), MakeEntry("87-1", "3", "two"), MakeEntry("87-1", "3", "three"),
                     MakeEntry("87-2", "", "four")}));
    EXPECT_EQ(Bytes(), "87-1        -" + Padded("3", 14) + "\r\n" + Padded("one", 35) + "\r\n" + Padded("two", 35) +
                           "\r\n" + "\r\n" + "87-2        -" + Padded("", 14) + "\r\n" + Padded("four", 35) +
                           "\r\n" + "\r\n" + "\r\n");
    EXPECT_EQ(Scenario::Beeps(), 1);
}

TEST_F(PrinterReportTest, SmallPrintCodesBeginAndEndTheJobAlsoWhenCancelled) {
    const std::vector<param::Entry> entries = {MakeEntry("87-1", "3", "one")};
    ASSERT_TRUE(Choose('L', "SP"));
    ASSERT_TRUE(Run(entries));
    EXPECT_EQ(Bytes(), "\x0F\x1B" "0" + Padded("one", 35) + "\r\n\r\n\r\n\r\n" + "\x12\x1B" "2");

    report::Reset();
    std::remove(out.c_str());
    ASSERT_TRUE(Choose('L', "SP"));
    MemoryHost::TypeAhead("\x1b");
    Keys("y");
    EXPECT_FALSE(Run(entries));
    EXPECT_EQ(Bytes(), "\x0F\x1B" "0\x12\x1B" "2");

    // The printer's text conversion leaves the codes out.
    report::Reset();
    const std::string text = dir.path() + "/text.out";
    setenv("QUORVEL_PRINTER", ("text:" + text).c_str(), 1);
    ASSERT_TRUE(Choose('L', "SP"));
    ASSERT_TRUE(Run(entries));
    EXPECT_EQ(TempDir::read(text), Padded("one", 35) + "\n\n\n\n");
}

TEST_F(PrinterReportTest, OneJobPerReport) {
    const std::string jobs = dir.path() + "/jobs";
    setenv("QUORVEL_PRINTER", ("|cat >/dev/null; echo job >> '" + jobs + "'").c_str(), 1);
    ASSERT_TRUE(Choose('L', "SP"));
    ASSERT_TRUE(Run({MakeEntry("87-1", "3", "one")}));
    dosio::PrintDone();  // would deliver a job begun after the report's
    EXPECT_EQ(TempDir::read(jobs), "job\n");
}

}  // namespace
