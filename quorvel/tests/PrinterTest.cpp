#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "TempDir.h"
#include "conformance/ConformanceTable.h"
#include "platform/Keyboard.h"
#include "platform/MemoryHost.h"
#include "platform/PdfPages.h"
#include "platform/Printer.h"
#include "platform/dosio.h"

namespace {

using dosio::IoResult;

class PrinterTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* path = std::getenv("PATH");
        savedPath_ = path != nullptr ? path : "";
        dosio::Reset();
    }
    void TearDown() override {
        dosio::Reset();
        unsetenv("QUORVEL_PRINTER");
        setenv("PATH", savedPath_.c_str(), 1);
    }
    static void Destination(const std::string& value) { setenv("QUORVEL_PRINTER", value.c_str(), 1); }

    TempDir dir;
    std::string savedPath_;
};

// The destination forms, as both programs read them.
std::string KindOf(const Printer::Destination& d) {
    if (d.standard) return "default";
    std::string kind = d.command ? "command" : "file";
    if (d.text) return "text-" + kind;
    if (d.pdf) return "pdf-" + kind;
    return kind;
}

TEST(PrinterConformance, TheDestinationForms) {
    const conformance::Table table = conformance::Load("printer_destinations.tsv");
    ASSERT_TRUE(table.error.empty()) << table.error;
    ASSERT_FALSE(table.rows.empty());
    for (const conformance::Row& row : table.rows) {
        SCOPED_TRACE(row.Where());
        const std::string& value = row.For("value", "quorvel");
        const Printer::Destination d = Printer::Parse(row["set"] == "yes" ? value.c_str() : nullptr);
        EXPECT_EQ(KindOf(d), row.For("kind", "quorvel"));
        if (!d.standard) {
            EXPECT_EQ(d.target, row.For("target", "quorvel"));
        }
    }
    // The default printer gets the PDF pages through lp.
    EXPECT_EQ(Printer::Parse(nullptr).target, "lp -o document-format=application/pdf -o print-scaling=none");
}

// A job's text conversion, and what its PDF pages show of it: the same
// characters, control bytes in neither.
TEST(PrinterConformance, TextAndPdfPagesShowTheSameCharacters) {
    const conformance::Table table = conformance::Load("printer_text.tsv");
    ASSERT_TRUE(table.error.empty()) << table.error;
    ASSERT_FALSE(table.rows.empty());
    for (const conformance::Row& row : table.rows) {
        SCOPED_TRACE(row.Where());
        const std::string& bytes = row.For("bytes", "quorvel");
        Printer::TextState state;
        std::string out;
        for (char b : bytes) Printer::AppendText(state, static_cast<std::uint8_t>(b), out);
        Printer::FinishText(state, out);
        EXPECT_EQ(out, row.For("text", "quorvel"));
        const std::vector<PdfPages::Page> pages = PdfPages::Layout(bytes);
        EXPECT_EQ(std::to_string(pages.size()), row.For("pages", "quorvel"));
        std::string glyphs;
        for (const PdfPages::Page& page : pages)
            for (const PdfPages::Run& run : page.runs)
                for (char c : run.text)
                    if (c != ' ') glyphs += c;
        EXPECT_EQ(glyphs, row.For("glyphs", "quorvel"));
    }
}

TEST(PrinterText, AnEscapeTakesTheFirstByteOfTheNextRun) {
    Printer::TextState state;
    std::string out;
    Printer::AppendText(state, 0x1B, out);
    Printer::AppendText(state, '0', out);
    Printer::AppendText(state, 'A', out);
    EXPECT_EQ(out, "A");
}

TEST(PrinterStatusByte, BitsReadInOrder) {
    EXPECT_EQ(dosio::MapPrinterStatus(0x90), IoResult::ok);
    EXPECT_EQ(dosio::MapPrinterStatus(0x30), IoResult::noPaper);
    EXPECT_EQ(dosio::MapPrinterStatus(0x38), IoResult::noPaper);
    EXPECT_EQ(dosio::MapPrinterStatus(0x18), IoResult::notReady);
    EXPECT_EQ(dosio::MapPrinterStatus(0x80), IoResult::notReady);
}

TEST_F(PrinterTest, AFileDestinationGetsTheBytesAppended) {
    const std::string out = dir.path() + "/printer.out";
    TempDir::write(out, "before|");
    Destination(out);
    EXPECT_EQ(dosio::PrinterStatus(), IoResult::ok);
    ASSERT_TRUE(dosio::PrinterReady());
    EXPECT_EQ(dosio::PrintChar('\x0F'), IoResult::ok);
    EXPECT_EQ(dosio::PrintString("Roll 87"), IoResult::ok);
    EXPECT_EQ(dosio::PrintNewLine(), IoResult::ok);
    EXPECT_EQ(dosio::PrintFormFeed(), IoResult::ok);
    dosio::PrintDone();
    EXPECT_FALSE(dosio::PrintJobFailed());
    EXPECT_EQ(TempDir::read(out), "before|\x0FRoll 87\r\n\f");
}

TEST_F(PrinterTest, ADestinationThatCannotBeOpenedIsOffLine) {
    Destination(dir.path() + "/no/such/dir/printer.out");
    EXPECT_EQ(dosio::PrinterStatus(), IoResult::notReady);
    EXPECT_FALSE(dosio::PrinterReady());
    EXPECT_EQ(dosio::PrintChar('x'), IoResult::notReady);
    EXPECT_EQ(dosio::PrintString("abc"), IoResult::notReady);
    mkdir("adir", 0755);
    Destination(dir.path() + "/adir");
    EXPECT_EQ(dosio::PrinterStatus(), IoResult::notReady);
}

TEST_F(PrinterTest, ACommandGetsEachJob) {
    const std::string out = dir.path() + "/piped.out";
    Destination("|cat >> '" + out + "'");
    ASSERT_TRUE(dosio::PrinterReady());
    dosio::PrintString("one");
    dosio::PrintNewLine();
    dosio::PrintDone();
    EXPECT_FALSE(dosio::PrintJobFailed());
    EXPECT_EQ(TempDir::read(out), "one\r\n");
    ASSERT_TRUE(dosio::PrinterReady());
    dosio::PrintString("\x1B" "0two");
    dosio::PrintDone();
    EXPECT_EQ(TempDir::read(out), "one\r\n\x1B" "0two");
}

// A command that takes the job more slowly than the program sends it: the
// pipe fills again and again, the printer waits each time, and every byte
// arrives in order.
TEST_F(PrinterTest, ACommandSlowerThanTheProgramGetsEveryByte) {
    const std::string out = dir.path() + "/slow.out";
    Destination("|cat > '" + out + "'");
    std::string job;
    for (int i = 0; job.size() < (1u << 20); ++i) job += std::to_string(i) + "\r\n";
    ASSERT_TRUE(dosio::PrinterReady());
    for (char c : job) ASSERT_EQ(dosio::PrintChar(c), IoResult::ok);
    dosio::PrintDone();
    EXPECT_FALSE(dosio::PrintJobFailed());
    EXPECT_TRUE(TempDir::read(out) == job);
}

// A FIFO whose reader holds it open and reads no more: a key typed while
// the printer waits for it ends the wait (the program's own point acts on
// the key), and no more than about a page is queued ahead of the reader.
// Once the reader reads again, every byte arrives in order; a discard drops
// what it does not take at once.
TEST_F(PrinterTest, AStuckFifoLetsAKeyThroughAndHoldsLittle) {
    MemoryHost::Reset();
    Keyboard::Reset();
    const std::string fifo = dir.path() + "/lp.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    Destination(fifo);
    std::string job;
    for (int i = 0; job.size() < 65536; ++i) job += std::to_string(i) + "\r\n";
    ASSERT_TRUE(dosio::PrinterReady());
    MemoryHost::TypeAhead(" ");
    for (char c : job) ASSERT_EQ(dosio::PrintChar(c), IoResult::ok);
    EXPECT_FALSE(dosio::PrintTaken());
    int held = 0;
    ASSERT_EQ(ioctl(reader, FIONREAD, &held), 0);
    EXPECT_GT(held, 0);
    EXPECT_LE(held, 8192);
    ASSERT_TRUE(Keyboard::Waiting(0));
    EXPECT_EQ(Keyboard::Read(), Keyboard::Ordinary(' '));

    // The reader reads again, to the end of the job.
    std::string got;
    std::thread drain([&] {
        fcntl(reader, F_SETFL, 0);
        char buffer[4096];
        for (ssize_t n; (n = read(reader, buffer, sizeof buffer)) > 0;) got.append(buffer, static_cast<std::size_t>(n));
    });
    EXPECT_TRUE(dosio::PrintTaken());
    dosio::PrintDone();
    drain.join();
    EXPECT_TRUE(got == job) << got.size() << " of " << job.size() << " bytes";
    EXPECT_FALSE(dosio::PrintJobFailed());

    // Stuck again: the discard keeps nothing waiting, and the job ends at once.
    fcntl(reader, F_SETFL, O_NONBLOCK);
    ASSERT_TRUE(dosio::PrinterReady());
    MemoryHost::TypeAhead("x");
    for (char c : job) dosio::PrintChar(c);
    EXPECT_FALSE(dosio::PrintTaken());
    dosio::PrintDiscard();
    EXPECT_TRUE(dosio::PrintTaken());
    dosio::PrintDone();
    EXPECT_FALSE(dosio::PrintJobFailed());
    close(reader);
    Keyboard::Reset();
    MemoryHost::Reset();
}

// The program ends with a job still running (a Ctrl-C answered yes during a
// report): a destination that works still gets the rest of the job.
TEST_F(PrinterTest, TheProgramsEndGivesAWorkingDestinationTheRestOfTheJob) {
    const std::string out = dir.path() + "/ended.out";
    Destination("|cat > '" + out + "'");
    const std::string job(10000, 'x');
    ASSERT_TRUE(dosio::PrinterReady());
    dosio::PrintString(job);
    Printer::EndAtExit();
    EXPECT_TRUE(TempDir::read(out) == job);
}

TEST_F(PrinterTest, ACommandThatFailsTurnsThePrinterOffLine) {
    Destination("|exit 3");
    ASSERT_TRUE(dosio::PrinterReady());
    IoResult r = IoResult::ok;
    // Once the command is gone a write fails; the pipe holds at most 64 KB.
    for (int i = 0; i < (1 << 20) && r == IoResult::ok; ++i) r = dosio::PrintChar('x');
    EXPECT_EQ(r, IoResult::notReady);
    EXPECT_EQ(dosio::PrinterStatus(), IoResult::notReady);
    EXPECT_EQ(dosio::PrintNewLine(), IoResult::notReady);
    dosio::PrintDone();
    EXPECT_TRUE(dosio::PrintJobFailed());
    // The next job starts afresh.
    EXPECT_EQ(dosio::PrinterStatus(), IoResult::ok);

    Destination("|cat >/dev/null; exit 1");
    ASSERT_TRUE(dosio::PrinterReady());
    EXPECT_EQ(dosio::PrintString("short"), IoResult::ok);
    dosio::PrintDone();
    EXPECT_TRUE(dosio::PrintJobFailed());
}

TEST_F(PrinterTest, WithoutTheVariableJobsGoToLpAsPdf) {
    unsetenv("QUORVEL_PRINTER");
    // No lp on the path: no printer to reach.
    mkdir("bin", 0755);
    setenv("PATH", (dir.path() + "/bin").c_str(), 1);
    EXPECT_EQ(dosio::PrinterStatus(), IoResult::notReady);
    EXPECT_FALSE(dosio::PrinterReady());

    // A stand-in lp records its arguments and what it was given.
    TempDir::write("bin/lp", "#!/bin/sh\necho \"$@\" > '" + dir.path() + "/lp.args'\n/bin/cat > '" + dir.path() +
                                 "/lp.in'\n");
    chmod("bin/lp", 0755);
    ASSERT_TRUE(dosio::PrinterReady());
    dosio::PrintString("\x0F\x1B" "0");
    dosio::PrintString("87-133 \xC4 Golden Gate");
    dosio::PrintNewLine();
    dosio::PrintFormFeed();
    dosio::PrintDone();
    dosio::PrintString("\x12\x1B" "2");  // the reset after a job sends nothing printable
    dosio::PrintDone();
    EXPECT_FALSE(dosio::PrintJobFailed());
    EXPECT_EQ(TempDir::read("lp.args"), "-o document-format=application/pdf -o print-scaling=none\n");
    // One page; the job after it has none and sends nothing.
    const std::string pdf = TempDir::read("lp.in");
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    EXPECT_NE(pdf.find("/Count 1"), std::string::npos);
}

TEST_F(PrinterTest, TextIntoAnotherCommand) {
    const std::string out = dir.path() + "/text.out";
    Destination("text:|cat > '" + out + "'");
    ASSERT_TRUE(dosio::PrinterReady());
    dosio::PrintString("\x0F\x1B" "0Caf\x82");
    dosio::PrintNewLine();
    dosio::PrintDone();
    EXPECT_EQ(TempDir::read(out), "Caf\u00E9\n");
}

}  // namespace

namespace {

class PdfDestinationTest : public PrinterTest {
protected:
    void SetUp() override {
        PrinterTest::SetUp();
        setenv("CUPS_SERVER", "/nonexistent/cups.sock", 1);
        setenv("QUORVEL_PAPER", "a4", 1);
    }
    void TearDown() override {
        unsetenv("QUORVEL_PAPER");
        unsetenv("CUPS_SERVER");
        PrinterTest::TearDown();
    }
    static int Entries(const std::string& path) {
        int n = 0;
        for (const auto& entry : std::filesystem::directory_iterator(path)) n += entry.exists();
        return n;
    }
};

// pdf:FILE: each job replaces the file whole with its document; a job that
// cannot be put in place says why and leaves nothing behind.
TEST_F(PdfDestinationTest, EachJobReplacesTheFileWhole) {
    TempDir::write("report.pdf", "the old document");
    Destination("pdf:" + dir.path() + "/report.pdf");
    ASSERT_TRUE(dosio::PrinterReady());
    dosio::PrintString("page one");
    dosio::PrintFormFeed();
    dosio::PrintString("page two");
    dosio::PrintDone();
    ASSERT_FALSE(dosio::PrintJobFailed()) << dosio::PrintJobError();
    const std::string pdf = TempDir::read("report.pdf");
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    EXPECT_NE(pdf.find("/Count 2"), std::string::npos);
    EXPECT_EQ(Entries(dir.path()), 1);

    mkdir("taken.pdf", 0755);
    TempDir::write("taken.pdf/kept", "kept");
    // A directory of that name is a printer that is not there.
    Destination("pdf:" + dir.path() + "/taken.pdf");
    EXPECT_FALSE(dosio::PrinterReady());
    EXPECT_EQ(Entries(dir.path()), 2);

    // A paper that names none: the job fails and says which setting.
    setenv("QUORVEL_PAPER", "napkin", 1);
    Destination("pdf:" + dir.path() + "/report.pdf");
    ASSERT_TRUE(dosio::PrinterReady());
    dosio::PrintString("text");
    dosio::PrintDone();
    EXPECT_TRUE(dosio::PrintJobFailed());
    EXPECT_NE(std::string(dosio::PrintJobError()).find("QUORVEL_PAPER"), std::string::npos);
    EXPECT_EQ(TempDir::read("report.pdf"), pdf);
}

// A finished document goes to each destination as one whole job.
TEST_F(PdfDestinationTest, SendDocumentDeliversTheBytesWhole) {
    const std::string pdf = "%PDF-1.5 a whole document";
    std::string error;
    Destination("pdf:" + dir.path() + "/sheet.pdf");
    EXPECT_TRUE(Printer::SendDocument(pdf, error)) << error;
    EXPECT_EQ(TempDir::read("sheet.pdf"), pdf);
    Destination("pdf:|cat > piped.pdf");
    EXPECT_TRUE(Printer::SendDocument(pdf, error)) << error;
    EXPECT_EQ(TempDir::read("piped.pdf"), pdf);
    Destination(dir.path() + "/printer.out");
    EXPECT_TRUE(Printer::SendDocument(pdf, error)) << error;
    EXPECT_TRUE(Printer::SendDocument(pdf, error)) << error;
    EXPECT_EQ(TempDir::read("printer.out"), pdf + pdf);
    Destination("|cat >/dev/null; echo 'lp: Error - no default destination available.' >&2; exit 1");
    EXPECT_FALSE(Printer::SendDocument(pdf, error));
    EXPECT_EQ(error, "lp: Error - no default destination available.");
}

}  // namespace
