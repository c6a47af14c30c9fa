#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "ListFixture.h"
#include "Paper.h"
#include "Scenario.h"
#include "TempDir.h"
#include "conformance/ConformanceTable.h"
#include "platform/Keyboard.h"
#include "platform/MemoryHost.h"
#include "platform/PdfPages.h"
#include "platform/Printer.h"

namespace {

class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override { Paper::Reset(); }
  void TearDown() override {
    Paper::Reset();
    unsetenv("MEALWICK_PRINTER");
  }
  void Use(const std::string& destination) { setenv("MEALWICK_PRINTER", destination.c_str(), 1); }
  TempDir dir;
};

// The destination forms, as both programs read them.
std::string KindOf(Printer::Kind kind) {
  switch (kind) {
    case Printer::Kind::Default: return "default";
    case Printer::Kind::File: return "file";
    case Printer::Kind::Command: return "command";
    case Printer::Kind::TextCommand: return "text-command";
    case Printer::Kind::TextFile: return "text-file";
    case Printer::Kind::PdfCommand: return "pdf-command";
    case Printer::Kind::PdfFile: return "pdf-file";
  }
  return "?";
}

TEST(PrinterConformance, TheDestinationForms) {
  const conformance::Table table = conformance::Load("printer_destinations.tsv");
  ASSERT_TRUE(table.error.empty()) << table.error;
  ASSERT_FALSE(table.rows.empty());
  for (const conformance::Row& row : table.rows) {
    SCOPED_TRACE(row.Where());
    const std::string& value = row.For("value", "mealwick");
    const Printer::Destination d = Printer::ParseDestination(row["set"] == "yes" ? value.c_str() : nullptr);
    EXPECT_EQ(KindOf(d.kind), row.For("kind", "mealwick"));
    EXPECT_EQ(d.target, row.For("target", "mealwick"));
  }
}

// A job's text conversion, and what its PDF pages show of it: the same
// characters, control bytes in neither.
TEST(PrinterConformance, TextAndPdfPagesShowTheSameCharacters) {
  const conformance::Table table = conformance::Load("printer_text.tsv");
  ASSERT_TRUE(table.error.empty()) << table.error;
  ASSERT_FALSE(table.rows.empty());
  for (const conformance::Row& row : table.rows) {
    SCOPED_TRACE(row.Where());
    const std::string& bytes = row.For("bytes", "mealwick");
    Printer::TextConverter converter;
    std::string text = converter.Convert(bytes);
    text += converter.Finish();
    EXPECT_EQ(text, row.For("text", "mealwick"));
    const std::vector<PdfPages::Page> pages = PdfPages::Layout(bytes);
    EXPECT_EQ(std::to_string(pages.size()), row.For("pages", "mealwick"));
    std::string glyphs;
    for (const PdfPages::Page& page : pages)
      for (const PdfPages::Run& run : page.runs)
        for (char c : run.text)
          if (c != ' ') glyphs += c;
    EXPECT_EQ(glyphs, row.For("glyphs", "mealwick"));
  }
}

TEST(PrinterText, CodePage437BecomesUtf8AndControlCodesAreLeftOut) {
  const struct {
    std::string job;
    std::string text;
  } cases[] = {
      {"Caf\x82 \xC4\xC4 \x9C" "5\r\n", "Caf\xC3\xA9 \xE2\x94\x80\xE2\x94\x80 \xC2\xA3" "5\n"},
      {"\x0FSmall\x12 big\x1B" "Ebold\f\nmore", "Small bigbold\f\nmore"},
      {std::string("a\0b\x07\tc", 6), "ab\tc"},
      // A job starts and ends on a fresh sheet: no form feed before its
      // first printed character or after its last; those between stay.
      {"\f  MEAL\r\n\fpage 2\r\n\f", "  MEAL\n\fpage 2\n"},
      {"\r\n\f\fA\f\fB\f \f", "\nA\f\fB "},
      {"\f\r\n\f", "\n"},
  };
  for (const auto& c : cases) {
    Printer::TextConverter converter;
    std::string text = converter.Convert(c.job);
    text += converter.Finish();
    EXPECT_EQ(text, c.text);
  }
  // ESC at the end of one piece drops the first byte of the next; a form
  // feed waits to see whether more text follows.
  Printer::TextConverter converter;
  EXPECT_EQ(converter.Convert("x\x1B"), "x");
  EXPECT_EQ(converter.Convert("4y\r\n\f"), "y");
  EXPECT_EQ(converter.Convert("z"), "\n\fz");
  EXPECT_EQ(converter.Finish(), "");
}

TEST_F(PrinterTest, AFileGetsEveryJobAppendedUnchanged) {
  Use(dir.Path() + "/printer.out");
  dir.Write("printer.out", "old\r\n");
  ASSERT_TRUE(Printer::Write("\fCaf\x82\r\n"));
  EXPECT_TRUE(Printer::InJob());
  ASSERT_TRUE(Printer::EndJob());
  EXPECT_FALSE(Printer::InJob());
  ASSERT_TRUE(Printer::Write("second\r\n"));
  ASSERT_TRUE(Printer::EndJob());
  EXPECT_EQ(dir.Read("printer.out"), "old\r\n\fCaf\x82\r\nsecond\r\n");
}

TEST_F(PrinterTest, ACommandGetsEachJobOnItsInput) {
  Use("|cat >> '" + dir.Path() + "/piped.bin'");
  ASSERT_TRUE(Printer::Write("\x1B" "E\xC4\r\n"));
  ASSERT_TRUE(Printer::EndJob());
  EXPECT_EQ(dir.Read("piped.bin"), "\x1B" "E\xC4\r\n");

  Use("text:|cat > '" + dir.Path() + "/text.txt'");
  ASSERT_TRUE(Printer::Write("\x1B" "E\xC4\r\n\f"));
  ASSERT_TRUE(Printer::EndJob());
  EXPECT_EQ(dir.Read("text.txt"), "\xE2\x94\x80\n");
}

// mealwick ignores SIGPIPE and SIGXFSZ for its own writes; a printer command
// starts with the default of both, as any program started from a shell.
TEST_F(PrinterTest, ACommandStartsWithTheSignalsMealwickIgnoresAtTheirDefault) {
  const sighandler_t old = signal(SIGXFSZ, SIG_IGN);
  Use("|cat > /dev/null; grep '^SigIgn:' /proc/self/status > '" + dir.Path() + "/ignored.txt'");
  ASSERT_TRUE(Printer::Write("page\r\n"));
  ASSERT_TRUE(Printer::EndJob()) << Printer::LastError();
  signal(SIGXFSZ, old);
  const std::string line = dir.Read("ignored.txt");
  ASSERT_EQ(line.rfind("SigIgn:", 0), 0u) << line;
  const unsigned long long ignored = std::strtoull(line.c_str() + 7, nullptr, 16);
  EXPECT_EQ(ignored & (1ull << (SIGXFSZ - 1)), 0u) << line;
  EXPECT_EQ(ignored & (1ull << (SIGPIPE - 1)), 0u) << line;
}

TEST_F(PrinterTest, ACommandThatFailsIsReportedWithWhatItSaid) {
  Use("|cat > /dev/null; echo 'printer on fire' >&2; exit 3");
  ASSERT_TRUE(Printer::Write("page\r\n"));
  EXPECT_FALSE(Printer::EndJob());
  EXPECT_EQ(Printer::LastError().rfind("The printer is off-line. ", 0), 0u) << Printer::LastError();
  EXPECT_NE(Printer::LastError().find("ended with status 3: printer on fire"), std::string::npos)
      << Printer::LastError();

  Use("|no-such-printer-command-here");
  Printer::Write("page\r\n");
  EXPECT_FALSE(Printer::EndJob());
  EXPECT_NE(Printer::LastError().find("status 127"), std::string::npos) << Printer::LastError();
}

TEST_F(PrinterTest, ACommandThatStopsReadingFailsTheJobWithoutEndingTheProgram) {
  // More than a pipe holds, to a command that reads nothing: the write meets
  // a closed pipe, which must be a failed job and not a SIGPIPE. The
  // command's own end is the reason given, whenever the write fails.
  Use("|exit 4");
  const std::string page(1 << 20, 'x');
  bool written = true;
  for (int i = 0; i < 4 && written; ++i) written = Printer::Write(page);
  EXPECT_FALSE(written);
  EXPECT_FALSE(Printer::EndJob());
  EXPECT_NE(Printer::LastError().find("\"exit 4\" ended with status 4."), std::string::npos) << Printer::LastError();
}

// A command that never reads and never ends. It says its process id through
// a FIFO, so that the test can end it, by that id, once it is running.
struct StuckCommand {
  std::string fifo;
  explicit StuckCommand(const TempDir& dir) : fifo(dir.Path() + "/pid") {
    unlink(fifo.c_str());
    if (mkfifo(fifo.c_str(), 0600) != 0) ADD_FAILURE() << "no FIFO";
  }
  std::string Destination() const { return "|echo $$ > '" + fifo + "'; exec sleep 1000"; }
  // The command's process id; waits until the command has said it.
  pid_t Pid() const {
    pid_t pid = -1;
    std::ifstream(fifo) >> pid;
    return pid;
  }
  // The command was left running; it is ended here.
  static void ExpectLeftRunningAndEnd(pid_t pid) {
    ASSERT_GT(pid, 0);
    EXPECT_EQ(kill(pid, 0), 0) << "the command was not left running";
    kill(pid, SIGKILL);
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, 0), pid);
  }
};

// A printer whose destination stops taking bytes (a command that never
// reads, a FIFO whose reader has stopped) or whose command never ends: a
// quit signal that arrives while the printer waits gives the printout up at
// once, mealwick is then ending, and the stuck command is left running with
// its input closed, not waited for.
TEST_F(PrinterTest, AQuitSignalEndsTheWaitForAPrinterThatTakesNothing) {
  const struct {
    const char* name;
    bool fifo;     // else a command that never reads and never ends
    long bytes;    // written before the job ends
    int status;    // of the quit signal
  } cases[] = {
      {"a command that never reads, a write waiting", false, 1L << 20, 143},
      {"a FIFO whose reader never reads, a write waiting", true, 1L << 20, 129},
      {"a command that never ends, its end waited for", false, 100, 143},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryHost::Reset();
    Keyboard::Reset();
    StuckCommand command(dir);
    int reader = -1;
    if (c.fifo) {
      const std::string fifo = dir.Path() + "/lp";
      unlink(fifo.c_str());
      ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
      reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
      ASSERT_GE(reader, 0);
      Use(fifo);
    } else {
      Use(command.Destination());
    }
    alarm(20);  // a printer that waits for good fails the test instead of hanging it
    ASSERT_TRUE(Printer::Write("first line\r\n"));
    MemoryHost::QuitArrives(c.status);
    const std::string page(static_cast<std::size_t>(c.bytes), 'x');
    bool written = true;
    for (int i = 0; i < 4 && written; ++i) written = Printer::Write(page);
    EXPECT_FALSE(Printer::EndJob());
    EXPECT_EQ(written, c.bytes < 1000);
    EXPECT_TRUE(Keyboard::Quitting());
    EXPECT_EQ(Host::QuitStatus(), c.status);
    EXPECT_FALSE(Printer::InJob());
    if (c.fifo) {
      // Its end of the FIFO is closed: the reader sees the end of it.
      char buffer[4096];
      ssize_t n;
      while ((n = read(reader, buffer, sizeof buffer)) > 0) {
      }
      EXPECT_EQ(n, 0);
      close(reader);
    } else {
      StuckCommand::ExpectLeftRunningAndEnd(command.Pid());
    }
    alarm(0);
  }
}

// The same through the main menu: a SIGTERM while a long list goes to a
// printer command that never reads ends mealwick as SIGTERM does anywhere.
TEST(PrinterStuck, ASigtermWhileAListIsPrintedEndsMealwick) {
  Scenario s;
  std::vector<Fixture::Recipe> recipes = ListFixture::Many(99);
  for (Fixture::Recipe& r : recipes) {
    r.instructions.assign(5, std::string(70, 'i'));
    for (int k = 0; k < 20; ++k) {
      r.quantities.push_back("1");
      r.measures.push_back("cup");
      r.ingredients.push_back("ingredient " + std::to_string(k));
    }
  }
  Fixture::Write(s.dir, ListFixture::Classes, ListFixture::SubClasses, recipes);
  StuckCommand command(s.dir);
  setenv("MEALWICK_PRINTER", command.Destination().c_str(), 1);
  s.Type(" 9ALL\n");  // past the title screen, the detail list of every class
  s.Check([] { MemoryHost::QuitArrives(143); });
  s.Type("P");  // to the printer
  alarm(20);
  EXPECT_EQ(s.Run(), 143);
  StuckCommand::ExpectLeftRunningAndEnd(command.Pid());
  alarm(0);
}

TEST_F(PrinterTest, AFileThatCannotBeOpenedIsAPrinterOffLine) {
  Use(dir.Path() + "/missing/printer.out");
  EXPECT_FALSE(Printer::Write("a"));
  EXPECT_FALSE(Printer::Write("b"));  // the job has failed; nothing more is tried
  EXPECT_FALSE(Printer::EndJob());
  EXPECT_NE(Printer::LastError().find("cannot be opened: No such file or directory"), std::string::npos);
  // The next job starts afresh.
  Use(dir.Path() + "/printer.out");
  EXPECT_TRUE(Printer::Write("c"));
  EXPECT_TRUE(Printer::EndJob());
  EXPECT_EQ(dir.Read("printer.out"), "c");
}

TEST_F(PrinterTest, PaperSetsTextInColumns) {
  Use(dir.Path() + "/printer.out");
  ASSERT_TRUE(Paper::Text("\nQTY"));  // the line feed takes no column
  EXPECT_EQ(Paper::Column(), 4);
  ASSERT_TRUE(Paper::ToColumn(10));
  ASSERT_TRUE(Paper::Text("MEAS"));
  ASSERT_TRUE(Paper::ToColumn(14));  // already there: nothing
  ASSERT_TRUE(Paper::Text("much too long"));
  ASSERT_TRUE(Paper::ToColumn(20));  // passed column 19: a new line first
  ASSERT_TRUE(Paper::Line("x"));
  ASSERT_TRUE(Paper::Text("\f"));
  EXPECT_EQ(Paper::Column(), 1);
  ASSERT_TRUE(Paper::Number(7));
  ASSERT_TRUE(Paper::EndJob());
  EXPECT_EQ(dir.Read("printer.out"),
            "\nQTY      MEASmuch too long\r\n" + std::string(19, ' ') + "x\r\n\f 7 ");
}

}  // namespace

namespace {

TEST(PrinterDefault, WithoutLpTheMessageSaysSo) {
  // An empty search path: lp cannot be found, so nothing is ever printed here.
  Paper::Reset();
  TempDir dir;
  const char* oldPath = std::getenv("PATH");
  const std::string saved = oldPath ? oldPath : "";
  unsetenv("MEALWICK_PRINTER");
  setenv("PATH", dir.Path().c_str(), 1);
  const bool written = Printer::Write("page\r\n");
  const bool ended = Printer::EndJob();
  setenv("PATH", saved.c_str(), 1);
  EXPECT_FALSE(written);
  EXPECT_FALSE(ended);
  EXPECT_NE(Printer::LastError().find("\"lp\" cannot be started: No such file or directory"), std::string::npos)
      << Printer::LastError();
  Paper::Reset();
}

}  // namespace
