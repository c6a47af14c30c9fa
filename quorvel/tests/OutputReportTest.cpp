// The report writer: the Output to menu, reports written to a text file and
// to the screen, file-name headings, and the label layouts on the screen
// and in a file. The entries are handed to the writer as a run would.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "EntryMaker.h"
#include "ReportRun.h"
#include "Scenario.h"
#include "OwnMounts.h"
#include "TempDir.h"
#include "output/printout.h"
#include "output/report.h"
#include "platform/FileFaults.h"
#include "store/TextFile.h"

namespace {

using Scenario::AtWait;
using Scenario::Keys;
using Scenario::Text;
using Scenario::Trimmed;

// One entry line of a text file.
std::string Line(std::string_view fileNo, std::string_view section = "", std::string_view description = "",
                 char descNo = ' ') {
    return Padded(fileNo, 12) + " " + Padded(section, 14) + " " + Padded(description, 35) + " " + descNo + "\r\n";
}

std::string Message() {
    const std::string text = Text(0, 24, 53);
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string::npos ? "" : text.substr(0, end + 1);
}

std::string Hint() {
    const std::string text = Text(10, 23, 60);
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string::npos ? "" : text.substr(0, end + 1);
}

// A report of entries with File #s that all differ, as the file holds it:
// a first line, then an empty line and a line for each further entry, cut
// after a whole line (an empty one, or one of an entry), then the end byte.
void ExpectWholeLinesAndTheEndByte(const std::string& bytes) {
    ASSERT_GE(bytes.size(), 1u);
    EXPECT_EQ(bytes.back(), '\x1A');
    const std::size_t text = bytes.size() - 1;
    EXPECT_TRUE(text == 0 || (text >= 67 && (text - 67) % 69 == 0) || (text >= 69 && (text - 69) % 69 == 0))
        << text << " bytes before the end byte";
    if (text >= 2) {
        EXPECT_EQ(bytes.substr(text - 2, 2), "\r\n");
    }
}

class ReportTest : public Scenario::Test {
protected:
    TempDir dir;

    void SetUp() override {
        Scenario::Test::SetUp();
        report::Reset();
        dir.enter();
    }

    static bool Run(const std::vector<param::Entry>& entries) { return RunReport(entries); }

    // A report to the file name.TXT, answered yes at every question.
    static bool ToFile(char mode, const std::vector<param::Entry>& entries, const std::string& name = "REPORT") {
        report::SetMode(mode);
        report::SetDestination('F');
        Keys(name + "\ny");
        if (!report::AskOutputFile()) return false;
        return Run(entries);
    }
};

TEST_F(ReportTest, FileLinesWithAnEmptyLineBeforeEachNewGroup) {
    const std::vector<param::Entry> entries = {
        MakeEntry("87-1", "1", "Golden Gate Bridge", '3'),
        MakeEntry("87-1", "2", "Bay Bridge", '3'),
        MakeEntry("87-2", "1", "Alcatraz", '4'),
    };
    const struct {
        char mode;
        std::string bytes;
    } cases[] = {
        // The worked example: two lines, an empty line, a third, the end byte.
        {'E', Line("87-1", "1", "Golden Gate Bridge", '3') + Line("87-1", "2", "Bay Bridge", '3') + "\r\n" +
                  Line("87-2", "1", "Alcatraz", '4') + "\x1A"},
        {'F', Line("87-1", "1", "Golden Gate Bridge", '3') + Line("87-1", "2", "Bay Bridge", '3') + "\r\n" +
                  Line("87-2", "1", "Alcatraz", '4') + "\x1A"},
        // By Section a new Section is a new group too.
        {'S', Line("87-1", "1", "Golden Gate Bridge", '3') + "\r\n" + Line("87-1", "2", "Bay Bridge", '3') + "\r\n" +
                  Line("87-2", "1", "Alcatraz", '4') + "\x1A"},
    };
    for (const auto& c : cases) {
        report::Reset();
        const std::string name = std::string("BY") + c.mode;
        ASSERT_TRUE(ToFile(c.mode, entries, name)) << c.mode;
        EXPECT_EQ(TempDir::read(name + ".TXT"), c.bytes) << c.mode;
        EXPECT_EQ(Message(), "");
    }
}

TEST_F(ReportTest, AnEmptyReportIsTheEndByteAlone) {
    ASSERT_TRUE(ToFile('E', {}));
    EXPECT_EQ(TempDir::read("REPORT.TXT"), "\x1A");
}

TEST_F(ReportTest, AReportFileReadsBackAsTheSameEntries) {
    std::vector<param::Entry> entries;
    for (int i = 0; i < 40; ++i)
        entries.push_back(MakeEntry("87-" + std::to_string(i / 3 + 1), std::to_string(i % 3 + 1) + ",5-9",
                                    "Frame " + std::to_string(i) + " of the roll", static_cast<char>('0' + i % 10)));
    entries.push_back(MakeEntry("3LX0115", "", "Whole item", ' '));
    ASSERT_TRUE(ToFile('S', entries));

    file::ResetTable();
    dosio::FileHandle handle = 0;
    ASSERT_EQ(dosio::Open(handle, "REPORT.TXT", 0), dosio::IoResult::ok);
    const file::ImportResult result = file::ReadTextEntries(handle);
    EXPECT_TRUE(result.good);
    ASSERT_EQ(file::Table().count, static_cast<int>(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i)
        EXPECT_EQ(std::string(file::Table().entries[i].fileNo, param::kEntrySize),
                  std::string(entries[i].fileNo, param::kEntrySize))
            << i;
}

TEST_F(ReportTest, AnExistingFileIsOverwrittenOnlyWhenTheUserSaysSo) {
    TempDir::write("OLD.TXT", "kept");
    report::SetDestination('F');
    std::string asked;
    Keys("old\ny");
    AtWait([&] { asked = Message(); });
    Keys("n");
    EXPECT_FALSE(report::AskOutputFile());
    EXPECT_EQ(asked, "This file already exists.  Overwrite it (y/n)?");
    EXPECT_EQ(TempDir::read("OLD.TXT"), "kept");

    Keys("old\nyy");
    report::SetMode('E');
    ASSERT_TRUE(report::AskOutputFile());
    ASSERT_TRUE(Run({MakeEntry("87-1")}));
    EXPECT_EQ(TempDir::read("OLD.TXT"), Line("87-1") + "\x1A");
}

TEST_F(ReportTest, NoFileIsWrittenWhenTheNameOrTheWriteIsRefused) {
    report::SetDestination('F');
    std::string question;
    Keys("new\n");
    AtWait([&] { question = Message(); });
    Keys("n");
    EXPECT_FALSE(report::AskOutputFile());
    EXPECT_EQ(question, "Write this file  (y/n)?");
    EXPECT_FALSE(TempDir::exists("new.TXT"));

    Scenario::Esc();
    EXPECT_FALSE(report::AskOutputFile());
    // The cancelled command closes nothing it did not open.
    report::CloseCancelledReport();
    EXPECT_EQ(MemoryHost::KeysLeft(), 0u);
}

TEST_F(ReportTest, AFileThatCannotBeCreatedSaysWhy) {
    report::SetDestination('F');
    std::string shown;
    Keys("nodir/x\ny");
    AtWait([&] { shown = Message(); });
    Keys(" ");
    EXPECT_FALSE(report::AskOutputFile());
    EXPECT_EQ(shown, "Path not found: the file cannot be written.");

    // The create refused by the system, for each kind of cause; the
    // results that say nothing about writing a file are a write error.
    const struct {
        int err;
        const char* message;
    } cases[] = {
        {EACCES, "Access denied: the file cannot be written."},
        {EROFS, "Disk write-protected: the file cannot be written."},
        {EMFILE, "Too many files open: the file cannot be written."},
        {EIO, "Disk failure: the file cannot be written."},
        {ENOMEDIUM, "Drive not ready: the file cannot be written."},
        {ENOENT, "Write error: the file cannot be written."},
        {EBADF, "Write error: the file cannot be written."},
        {ENOMEM, "Write error: the file cannot be written."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.err);
        shown.clear();
        Keys("made\n");
        // The next file call to open is the create.
        AtWait([err = c.err] { FileFaults::Fail(FileFaults::Call::Open, 1, err); });
        Keys("y");
        AtWait([&] { shown = Message(); });
        Keys(" ");
        EXPECT_FALSE(report::AskOutputFile());
        EXPECT_EQ(shown, c.message);
        EXPECT_FALSE(TempDir::exists("made.TXT"));
        FileFaults::Reset();
    }
}

TEST_F(ReportTest, AFullDiskEndsTheReportWithAMessageAndKeepsWhatWasWritten) {
    OwnMounts::InOwnMountNamespace([&] {
        ASSERT_TRUE(dir.mountTmpfs("small", "size=16k"));
        std::vector<param::Entry> entries;
        for (int i = 0; i < 950; ++i) entries.push_back(MakeEntry("87-" + std::to_string(i), "", "Entry", '1'));
        report::SetDestination('F');
        Keys("small/full\ny");
        ASSERT_TRUE(report::AskOutputFile());
        std::string shown;
        AtWait([&] { shown = Message(); });
        Keys(" ");
        EXPECT_FALSE(Run(entries));
        EXPECT_EQ(shown, "Disk full: the report file is incomplete.");
        const std::string bytes = TempDir::read("small/full.TXT");
        EXPECT_GE(bytes.size(), 4096u);
        EXPECT_LT(bytes.size(), entries.size() * 67);
        EXPECT_EQ(bytes.substr(0, 67), Line("87-0", "", "Entry", '1'));
        ExpectWholeLinesAndTheEndByte(bytes);
        EXPECT_EQ(MemoryHost::KeysLeft(), 0u);
    });
}

// The same without a small disk: the fault seam fills the disk at the
// report's second write. A sync or a close of the report file that fails
// says so too; the file keeps what was written and its end byte.
TEST_F(ReportTest, AReportFileThatFailsAtItsWriteSyncOrCloseSaysSoAndKeepsItsEnd) {
    std::vector<param::Entry> entries;
    for (int i = 0; i < 950; ++i) entries.push_back(MakeEntry("87-" + std::to_string(i), "", "Entry", '1'));
    const struct {
        const char* what;
        FileFaults::Call call;
        int err;
        const char* shown;
        bool whole;  // every entry reached the file
    } cases[] = {
        {"disk full", FileFaults::Call::Write, ENOSPC, "Disk full: the report file is incomplete.", false},
        {"sync", FileFaults::Call::FileSync, EIO, "Write fault: the report file is incomplete.", true},
        {"close", FileFaults::Call::Close, EIO, "Write fault: the report file is incomplete.", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Scenario::ResetAll();
        report::SetDestination('F');
        report::SetMode('E');
        std::filesystem::remove("seam.TXT");
        Keys("seam\ny");
        ASSERT_TRUE(report::AskOutputFile());
        FileFaults::Fail(c.call, c.call == FileFaults::Call::Write ? 2 : 1, c.err);
        std::string shown;
        AtWait([&] { shown = Message(); });
        Keys(" ");
        Run(entries);
        EXPECT_EQ(shown, c.shown);
        const std::string bytes = TempDir::read("seam.TXT");
        ExpectWholeLinesAndTheEndByte(bytes);
        if (c.whole) {
            EXPECT_EQ(bytes.size(), 67u + 949u * 69u + 1u);
        } else {
            EXPECT_LT(bytes.size(), 67u + 949u * 69u + 1u);
        }
    }
}

TEST_F(ReportTest, MultiHeadingsNameEachFileBeforeItsEntries) {
    report::SetIncludeFileNames(true);
    report::SetMode('E');
    report::SetDestination('F');
    Keys("multi\ny");
    ASSERT_TRUE(report::AskOutputFile());
    report::StartReport();
    ASSERT_TRUE(report::WriteFileHeading("C.DAT"));
    ASSERT_TRUE(report::WriteReportEntry(MakeEntry("87-1", "", "one")));
    ASSERT_TRUE(report::WriteFileHeading("A.DAT"));
    ASSERT_TRUE(report::WriteReportEntry(MakeEntry("87-1", "", "two")));
    report::EndReport();
    EXPECT_EQ(TempDir::read("multi.TXT"), Line("C.DAT") + Line("") + Line("87-1", "", "one") + "\r\n" +
                                              Line("A.DAT") + Line("") + Line("87-1", "", "two") + "\x1A");
}

// The screen: the rows of the report at each pause.
class ScreenReportTest : public ReportTest {
protected:
    std::vector<std::vector<std::string>> pages;  // the non-empty rows 0-21 at each pause
    std::vector<std::string> hints;

    void PauseThenGoOn(char key = ' ') {
        AtWait([this] {
            std::vector<std::string> rows;
            for (int r = 0; r < 22; ++r) rows.push_back(Trimmed(r));
            pages.push_back(rows);
            hints.push_back(Hint());
        });
        Keys(std::string(1, key));
    }
    static std::vector<param::Entry> Roll(const std::string& fileNo, int n) {
        std::vector<param::Entry> entries;
        for (int i = 0; i < n; ++i) entries.push_back(MakeEntry(fileNo, std::to_string(i + 1), "frame", '1'));
        return entries;
    }
    static std::string ScreenLine(const std::string& fileNo, int frame) {
        return "    " + Padded(fileNo, 12) + "   " + Padded(std::to_string(frame), 14) + "   " + Padded("frame", 35) +
               "   1";
    }
};

TEST_F(ScreenReportTest, ByEntryPausesEveryTwentyTwoLinesWithOneEmptyLineBetweenGroups) {
    std::vector<param::Entry> entries = Roll("87-1", 20);
    for (const param::Entry& e : Roll("87-2", 5)) entries.push_back(e);
    report::SetMode('E');
    report::SetDestination('S');
    PauseThenGoOn();  // the full screen
    PauseThenGoOn();  // the end of the report
    ASSERT_TRUE(Run(entries));
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0][0], ScreenLine("87-1", 1));
    EXPECT_EQ(pages[0][19], ScreenLine("87-1", 20));
    EXPECT_EQ(pages[0][20], "");
    EXPECT_EQ(pages[0][21], ScreenLine("87-2", 1));
    EXPECT_EQ(hints[0], "Press ENTER or the Space Bar to continue.   ESC to Exit");
    EXPECT_EQ(pages[1][0], ScreenLine("87-2", 2));
    EXPECT_EQ(pages[1][3], ScreenLine("87-2", 5));
    EXPECT_EQ(pages[1][4], "");
    EXPECT_EQ(Trimmed(0), "");  // the screen is cleared at the end
}

TEST_F(ScreenReportTest, ByFileNoEachGroupBeginsOnAFreshScreen) {
    std::vector<param::Entry> entries = Roll("87-1", 3);
    for (const param::Entry& e : Roll("87-2", 24)) entries.push_back(e);
    report::SetMode('F');
    report::SetDestination('S');
    std::string atEnd;
    PauseThenGoOn('\n');
    PauseThenGoOn();
    AtWait([&] { atEnd = Message(); });
    PauseThenGoOn();
    ASSERT_TRUE(Run(entries));
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0][2], ScreenLine("87-1", 3));
    EXPECT_EQ(pages[0][3], "");
    EXPECT_EQ(pages[1][0], ScreenLine("87-2", 1));
    EXPECT_EQ(pages[1][21], ScreenLine("87-2", 22));
    EXPECT_EQ(pages[2][0], ScreenLine("87-2", 23));
    EXPECT_EQ(atEnd, "End of report.");
}

TEST_F(ScreenReportTest, EscAtAPauseEndsTheReport) {
    report::SetMode('E');
    report::SetDestination('S');
    PauseThenGoOn(27);
    EXPECT_FALSE(Run(Roll("87-1", 30)));
    // What was shown stays.
    EXPECT_EQ(Trimmed(21), ScreenLine("87-1", 22));
}

TEST_F(ScreenReportTest, MultiHeadingsOnTheScreen) {
    report::SetMode('E');
    report::SetDestination('S');
    report::SetIncludeFileNames(true);
    report::StartReport();
    ASSERT_TRUE(report::WriteFileHeading("CATALOG1.DAT"));
    ASSERT_TRUE(report::WriteReportEntry(MakeEntry("87-1", "1", "frame", '1')));
    EXPECT_EQ(Trimmed(0), "    CATALOG1.DAT");
    EXPECT_EQ(Trimmed(1), "");
    // After the first heading the File # is followed by " - ".
    EXPECT_EQ(Trimmed(2), "    " + Padded("87-1", 12) + " - " + Padded("1", 14) + "   " + Padded("frame", 35) + "   1");
    EXPECT_EQ(Text(55, 24, 25), Padded("", 13) + "CATALOG1.DAT");
}

// Labels on the screen and in a file.
TEST_F(ReportTest, LabelsInAFileBeginWithAnEmptyLineAndTheirHeader) {
    report::SetIncludeFileNoAndSection(true);
    const std::vector<param::Entry> entries = {
        MakeEntry("!!Standard", "", "prompts"),
        MakeEntry("87-1", "3", "Golden Gate"),
        MakeEntry("87-1", "3", "Fog"),
        MakeEntry("8!", "1", "never written"),
        MakeEntry("87-1", "4", "Bay"),
    };
    ASSERT_TRUE(ToFile('L', entries));
    EXPECT_EQ(TempDir::read("REPORT.TXT"), "\r\n" + Padded("87-1", 12) + "-" + Padded("3", 14) + "\r\n" +
                                               Padded("Golden Gate", 35) + "\r\n" + Padded("Fog", 35) + "\r\n" +
                                               "\r\n" + Padded("87-1", 12) + "-" + Padded("4", 14) + "\r\n" +
                                               Padded("Bay", 35) + "\r\n\x1A");
}

TEST_F(ReportTest, FrameLabelsCarryTheFrameNumber) {
    report::SetIncludeFileNoAndSection(true);
    report::SetFrameProcessing(true);
    report::SetMode('L');
    report::SetDestination('F');
    Keys("frames\ny");
    ASSERT_TRUE(report::AskOutputFile());
    report::StartReport();
    for (int n : {-5, 7, 12}) {
        report::StartLabel(n);
        ASSERT_TRUE(report::WriteReportEntry(MakeEntry("87-1", "-5-12", "roll")));
    }
    report::EndReport();
    std::string expected;
    for (const char* frame : {"-5", " 7", "12"})
        expected += "\r\n" + Padded("87-1", 12) + "-" + frame + "\r\n" + Padded("roll", 35) + "\r\n";
    EXPECT_EQ(TempDir::read("frames.TXT"), expected + "\x1A");
}

TEST_F(ScreenReportTest, LabelsOnTheScreenEachBeginOnAFreshScreen) {
    report::SetIncludeFileNoAndSection(true);
    report::SetMode('L');
    report::SetDestination('S');
    PauseThenGoOn();
    PauseThenGoOn();
    ASSERT_TRUE(Run({MakeEntry("87-1", "3", "Golden Gate"), MakeEntry("87-1", "3", "Fog"),
                     MakeEntry("87-2", "", "Bay")}));
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0][3], "");
    EXPECT_EQ(pages[0][4], "          87-1        - 3");
    EXPECT_EQ(pages[0][5], "          Golden Gate");
    EXPECT_EQ(pages[0][6], "          Fog");
    EXPECT_EQ(pages[1][4], "          87-2        -");
    EXPECT_EQ(pages[1][5], "          Bay");
}

TEST_F(ReportTest, TheDestinationMenu) {
    const struct {
        std::string keys;
        bool result;
        char destination;
    } cases[] = {
        {"S", true, 'S'},
        {"f", true, 'F'},
        {"C", false, 'S'},
        {"\x1bn\x1by", false, 'S'},  // ESC asks; no shows the menu again
        {"-", true, 'F'},            // help page 15, then the menu again
    };
    for (const auto& c : cases) {
        report::Reset();
        Keys(c.keys);
        if (c.keys == "-") Keys(" F");
        EXPECT_EQ(report::OutputToMenu(), c.result) << c.keys;
        EXPECT_EQ(report::Destination(), c.destination) << c.keys;
        EXPECT_EQ(MemoryHost::KeysLeft(), 0u) << c.keys;
    }
}

}  // namespace
