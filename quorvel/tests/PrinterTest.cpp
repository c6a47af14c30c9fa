#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "TempDir.h"
#include "platform/Keyboard.h"
#include "platform/MemoryHost.h"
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

TEST(PrinterDestination, TheVariableNamesFileCommandOrText) {
    constexpr const char* kLp = "lp -o document-format=application/pdf -o print-scaling=none";
    const struct {
        const char* value;
        bool command;
        bool text;
        bool pdf;
        const char* target;
    } cases[] = {
        {nullptr, true, false, true, kLp},
        {"", true, false, true, kLp},
        {"/tmp/printer.out", false, false, false, "/tmp/printer.out"},
        {"|lp -o raw -d dotmatrix", true, false, false, "lp -o raw -d dotmatrix"},
        {"text:|lpr -P office", true, true, false, "lpr -P office"},
        {"text:out.txt", false, true, false, "out.txt"},
        {"pdf:|lp -d laser", true, false, true, "lp -d laser"},
        {"pdf:out.pdf", false, false, true, "out.pdf"},
    };
    for (const auto& c : cases) {
        const Printer::Destination d = Printer::Parse(c.value);
        EXPECT_EQ(d.command, c.command) << (c.value ? c.value : "(unset)");
        EXPECT_EQ(d.text, c.text) << (c.value ? c.value : "(unset)");
        EXPECT_EQ(d.pdf, c.pdf) << (c.value ? c.value : "(unset)");
        EXPECT_EQ(d.target, c.target);
        EXPECT_EQ(d.standard, c.value == nullptr || *c.value == '\0');
    }
}

TEST(PrinterText, ControlCodesGoAndCodePage437BecomesUtf8) {
    const struct {
        std::string bytes;
        std::string text;
    } cases[] = {
        {"\x0F\x1B" "0Small\r\n", "Small\n"},
        {"\x12\x1B" "2", ""},
        {"a\x0C" "b", "a\fb"},
        {"\xC4\xC4", "\u2500\u2500"},
        {"\x81" "ber", "\u00FCber"},
        // Other control bytes drive the printer: nothing shows.
        {"A\x07" "B\x01" "C\x7F" "D\x1A", "ABCD"},
        {"x\x1B", "x"},
        {std::string("\t|\0|", 4), "\t||"},
        // A job starts and ends on a fresh sheet: no form feed before the
        // first printed character or after the last; those between stay.
        {"\f\fTitle\r\n\f", "Title\n"},
        {"\r\n \fp1\r\n\f\fp2 \r\n\f \r\n", "\n p1\n\f\fp2 \n \n"},
        {"\f\f", ""},
    };
    for (const auto& c : cases) {
        Printer::TextState state;
        std::string out;
        for (char b : c.bytes) Printer::AppendText(state, static_cast<std::uint8_t>(b), out);
        Printer::FinishText(state, out);
        EXPECT_EQ(out, c.text);
    }
    // An ESC at the end of one byte run takes the first byte of the next.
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
