// Reports made as a user makes them: the program started on a catalogue,
// Output chosen at the main menu, and the report read from the screen, the
// text file or the printer file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>

#include "EntryMaker.h"
#include "Scenario.h"
#include "TempDir.h"
#include "store/TextFile.h"

namespace {

using namespace Scenario;

std::string DataFile(std::initializer_list<param::Entry> entries) {
    std::string bytes;
    for (const param::Entry& e : entries) bytes.append(reinterpret_cast<const char*>(&e), sizeof e);
    return bytes + "\x1a";
}

std::string Line(const param::Entry& e) {
    return std::string(e.fileNo, 12) + " " + std::string(e.section, 14) + " " + std::string(e.description, 35) + " " +
           e.descNo + "\r\n";
}

std::string Printed(const param::Entry& e) { return "        " + Line(e); }

class OutputReportRunTest : public Scenario::Test {
protected:
    TempDir dir;
    const param::Entry a = MakeEntry("87-1", "1", "Golden Gate Bridge", '3');
    const param::Entry b = MakeEntry("87-1", "2", "Bay Bridge", '3');
    const param::Entry c = MakeEntry("87-2", "", "Alcatraz", '4');

    void SetUp() override {
        Scenario::Test::SetUp();
        dir.enter();
        TempDir::write("CAT.DAT", DataFile({a, b, c}));
        Keyboard::Prefill(std::string("CAT") + static_cast<char>(Keyboard::kEnter));
    }
    void TearDown() override { unsetenv("QUORVEL_PRINTER"); }

    // Output, All, grouped by the letter, then the destination keys; then
    // Complete, No update exit.
    static void Output(char by, const std::string& destination) {
        Keys(std::string("OA") + by + destination);
        Esc();
        Keys("N");
    }
};

TEST_F(OutputReportRunTest, AllByEntryToAFileReadsBack) {
    Output('E', "FREP\ny");
    EXPECT_EQ(Quorvel::Run(), 0);
    EXPECT_EQ(MemoryHost::KeysLeft(), 0u);
    EXPECT_EQ(TempDir::read("REP.TXT"), Line(a) + Line(b) + "\r\n" + Line(c) + "\x1a");

    // Read into an empty catalogue, the report gives back the same entries.
    file::ResetTable();
    dosio::FileHandle handle = 0;
    ASSERT_EQ(dosio::Open(handle, "REP.TXT", 0), dosio::IoResult::ok);
    file::ReadTextEntries(handle);
    ASSERT_EQ(file::Table().count, 3);
    EXPECT_EQ(DataFile({file::Table().entries[0], file::Table().entries[1], file::Table().entries[2]}),
              TempDir::read("CAT.DAT"));
}

TEST_F(OutputReportRunTest, AllByEntryOnTheScreen) {
    std::string lines, end;
    Keys("OAES");
    AtWait([&] {
        lines = Trimmed(0) + "|" + Trimmed(1) + "|" + Trimmed(2) + "|" + Trimmed(3);
        end = MemoryHost::Text(0, 24, 14);
    });
    Keys(" ");
    Esc();
    Keys("N");
    EXPECT_EQ(Quorvel::Run(), 0);
    auto shown = [](const param::Entry& e) {
        return "    " + std::string(e.fileNo, 12) + "   " + std::string(e.section, 14) + "   " +
               std::string(e.description, 35) + "   " + e.descNo;
    };
    EXPECT_EQ(lines, shown(a) + "|" + shown(b) + "||" + shown(c));
    EXPECT_EQ(end, "End of report.");
}

TEST_F(OutputReportRunTest, AllByFileNoToThePrinter) {
    const std::string out = dir.path() + "/printer.out";
    setenv("QUORVEL_PRINTER", out.c_str(), 1);
    Output('F', "PPn");
    EXPECT_EQ(Quorvel::Run(), 0);
    EXPECT_EQ(MemoryHost::KeysLeft(), 0u);
    const std::string top = "\r\n\r\n\r\n\r\n";
    std::string fill;
    for (int i = 0; i < 53; ++i) fill += "\r\n";
    const std::string number = "\r\n" + std::string(39, ' ');
    EXPECT_EQ(TempDir::read(out), top + Printed(a) + Printed(b) + fill + number + "  1\f" + top + Printed(c) +
                                      fill + "\r\n" + number + "  2\f");
}

}  // namespace
