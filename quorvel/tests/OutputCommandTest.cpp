// The Output command driven as a user does, on small catalogues in a
// scratch directory: the source menu, the criteria dialog, Output by and
// Output to, and the report it writes to a text file (read back byte for
// byte). Also a Multi report over several data files, which leaves the open
// data file's table exactly as it was.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "EntryMaker.h"
#include "OutputScenario.h"
#include "TempDir.h"
#include "output/OutputCommand.h"
#include "output/criteria.h"
#include "output/report.h"
#include "output/selection.h"
#include "platform/FileFaults.h"

namespace {

using namespace Scenario;


// A label line: a Description, or the header of a label.
std::string Description(std::string_view description) { return Padded(description, 35) + "\r\n"; }
std::string Header(std::string_view fileNo, std::string_view label) { return Padded(fileNo, 12) + "-" + std::string(label) + "\r\n"; }

std::string Records(std::initializer_list<param::Entry> entries) {
    std::string bytes;
    for (const param::Entry& e : entries) bytes.append(reinterpret_cast<const char*>(&e), sizeof e);
    return bytes + "\x1a";
}

// A data file of 30 entries C-0 ... C-29: more than a screen of report.
void ThirtyEntries(const std::string& name) {
    std::string bytes;
    for (int i = 0; i < 30; ++i) {
        const param::Entry e = MakeEntry("C-" + std::to_string(i));
        bytes.append(reinterpret_cast<const char*>(&e), sizeof e);
    }
    TempDir::write(name, bytes + "\x1a");
}

// The end of the program at once (a signal) unwinds to the test.
struct Ended {
    int status;
};
void EndForTest(int status) { throw Ended{status}; }

class OutputCommandTest : public OutputScenario {
protected:
    // Output to File, the name REP, "Write this file  (y/n)?" yes.
    static void ToFile() { Keys("FREP\ny"); }
    // Runs the command; the report file's bytes.
    static std::string Report() {
        OutputCommand::OutputCommand();
        EXPECT_EQ(MemoryHost::KeysLeft(), 0u) << MemoryHost::ScreenText();
        return TempDir::read("REP.TXT");
    }
    // The names *.DAT in the order the directory lists them.
    static std::vector<std::string> Listed() {
        std::vector<std::string> names;
        DIR* d = opendir(".");
        while (dirent* e = readdir(d)) {
            const std::string n = e->d_name;
            if (n.size() > 4 && n.substr(n.size() - 4) == ".DAT") names.push_back(n);
        }
        closedir(d);
        return names;
    }
    // Multi: the files picked in this order, then Space.
    static void Pick(std::initializer_list<std::string> order) {
        const std::vector<std::string> listed = Listed();
        const int n = static_cast<int>(listed.size());
        int at = 0;
        for (const std::string& name : order) {
            const int target = static_cast<int>(std::find(listed.begin(), listed.end(), name) - listed.begin());
            for (int k = 0; k < (target - at + n) % n; ++k) Key(keyspec::Down);
            Enter();
            at = (target + 1) % n;
        }
        Keys(" ");
    }
};

TEST_F(OutputCommandTest, SomeReportsTheEntriesOfTheCriteria) {
    const param::Entry filter = MakeEntry("87-133", "11-24", "Polarizing Filter", '2');
    const param::Entry golden = MakeEntry("87-133", "3,5,8-15", "Golden Gate Bridge", '6');
    const param::Entry boats = MakeEntry("87-9", "2-25", "Boats on the Bay", '6');
    const param::Entry later = MakeEntry("88-1", "", "Sunset", '1');
    const struct {
        const char* what;
        const char* keys;  // after the source menu's S, up to Proceed
        std::string report;
    } cases[] = {
        {"Proceed with no set in use: Select all", "P",
         ReportLine("87-9", "2-25", "Boats on the Bay", '6') + "\r\n" + ReportLine("87-133", "11-24", "Polarizing Filter", '2') +
             ReportLine("87-133", "3,5,8-15", "Golden Gate Bridge", '6') + "\r\n" + ReportLine("88-1", "", "Sunset", '1')},
        // From and To both the entry's File #: inclusive bounds.
        {"inclusive bounds", "F87-133{F4}T87-133{F4}PS",
         ReportLine("87-133", "11-24", "Polarizing Filter", '2') + ReportLine("87-133", "3,5,8-15", "Golden Gate Bridge", '6')},
        // A From File # that begins with a blank takes no part: only the
        // Desc. # bound counts.
        {"From beginning with a blank", "F 88\n\n\n6{F4}PS",
         ReportLine("87-9", "2-25", "Boats on the Bay", '6') + "\r\n" + ReportLine("87-133", "3,5,8-15", "Golden Gate Bridge", '6')},
        // gate in lower case, answered not case sensitive.
        {"lower-case Match, not case sensitive", "M\n\ngate{F4}nP",
         ReportLine("87-133", "3,5,8-15", "Golden Gate Bridge", '6')},
        {"lower-case Match, case sensitive", "M\n\ngate{F4}yP", ""},
        {"Match and Or", "M\n\nbridge{F4}nO88{F4}P",
         ReportLine("87-133", "3,5,8-15", "Golden Gate Bridge", '6') + "\r\n" + ReportLine("88-1", "", "Sunset", '1')},
        {"Match and And", "M87{F4}A\n\n\n6{F4}P",
         ReportLine("87-9", "2-25", "Boats on the Bay", '6') + "\r\n" + ReportLine("87-133", "3,5,8-15", "Golden Gate Bridge", '6')},
        // And before Match: the message, nothing in use.
        {"And before Match", "AP",
         ReportLine("87-9", "2-25", "Boats on the Bay", '6') + "\r\n" + ReportLine("87-133", "11-24", "Polarizing Filter", '2') +
             ReportLine("87-133", "3,5,8-15", "Golden Gate Bridge", '6') + "\r\n" + ReportLine("88-1", "", "Sunset", '1')},
    };
    for (const auto& c : cases) {
        ResetAll();
        SetUp();
        Entries({boats, filter, golden, later});
        Keys("S");
        Script(c.keys);
        Keys("E");
        ToFile();
        EXPECT_EQ(Report(), c.report + "\x1a") << c.what;
        std::remove("REP.TXT");
    }
}

TEST_F(OutputCommandTest, TheCriteriaDisplayAndTheStoredMatchValues) {
    Entries({MakeEntry("87-1", "", "Golden Gate Bridge")});
    std::string rows[4], message;
    std::uint8_t from = 0, match = 0, info = 0;
    Keys("S");
    Keys("A");
    // The bar comes back with the highlight moved to Match.
    AtWait([&] {
        message = Text(0, 24, 29);
        from = Attr(10, 5);
        match = Attr(22, 5);
        info = Attr(57, 5);
    });
    Script("M\n\ngate{F4}n");
    Script("O87{F4}");
    AtWait([&] {
        for (int r = 0; r < 4; ++r) rows[r] = Trimmed(r);
    });
    Esc();
    EXPECT_FALSE(OutputCommand::OutputCommand());
    EXPECT_EQ(message, "Enter the Match values first.");
    EXPECT_NE(match, from);
    EXPECT_EQ(info, from);
    EXPECT_EQ(rows[0], "From   :");
    EXPECT_EQ(rows[2], "Match  :" + std::string(31, ' ') + "GATE");
    EXPECT_EQ(rows[3], "Or     : 87");
    EXPECT_FALSE(selection::CaseSensitive(1));
}

TEST_F(OutputCommandTest, FileNumberGroupsAreWrittenWhole) {
    // One line of 87-1 supplies the range (Desc. # 5), the other the Match.
    Entries({MakeEntry("87-1", "", "Boats on the Bay", '5'), MakeEntry("87-1", "", "Golden Gate Bridge", '2'),
             MakeEntry("87-2", "", "Golden sands", '2')});
    Keys("S");
    Script("F\n\n\n5{F4}M\n\nGOLDEN{F4}PS");
    Keys("F");
    ToFile();
    // The range test still applies to each line written.
    EXPECT_EQ(Report(), ReportLine("87-1", "", "Boats on the Bay", '5') + "\x1a");
}

TEST_F(OutputCommandTest, UnsortedEntriesFormTwoGroups) {
    Entries({MakeEntry("87-1", "", "Boats"), MakeEntry("87-2", "", "Sands"), MakeEntry("87-1", "", "Bridge")});
    file::TableForTests().inOrder = false;
    Keys("S");
    Script("M\n\nBRIDGE{F4}P");
    Keys("FF");
    Keys("n");  // "Sort the current entries first (y/n)?"
    Keys("REP\ny");
    EXPECT_EQ(Report(), ReportLine("87-1", "", "Bridge") + "\x1a");
}

TEST_F(OutputCommandTest, LabelsPerFrame) {
    const struct {
        const char* what;
        std::initializer_list<param::Entry> entries;
        const char* criteria;  // after S, up to Proceed
        std::string report;
    } cases[] = {
        // Sections all blank or naming no frame: one label numbered 0, with
        // the blank-Section entries only.
        {"a group naming no frame", {MakeEntry("87-1", "", "Roll box"), MakeEntry("87-1", "sky", "Clouds")}, "P",
         "\r\n" + Header("87-1", " 0") + Description("Roll box")},
        {"only frame 50", {MakeEntry("87-1", "50", "Last frame")}, "P",
         "\r\n" + Header("87-1", "50") + Description("Last frame")},
        // Select all labels every frame from the lowest to the highest; a
        // frame no Section names holds the blank-Section entries.
        {"Select all", {MakeEntry("87-1", "", "Roll box"), MakeEntry("87-1", "2", "Two"), MakeEntry("87-1", "4", "Four")},
         "P",
         "\r\n" + Header("87-1", " 2") + Description("Roll box") + Description("Two") + "\r\n" + Header("87-1", " 3") +
             Description("Roll box") + "\r\n" + Header("87-1", " 4") + Description("Roll box") + Description("Four")},
        // From Section 3 and To Section 5 narrow a group of 2 to 8... and a
        // From below the group's lowest frame widens it.
        {"From Section 3, To Section 5", {MakeEntry("87-1", "", "Box"), MakeEntry("87-1", "4-8", "Street")},
         "F\n3{F4}T\n5{F4}PS",
         "\r\n" + Header("87-1", " 3") + Description("Box") + "\r\n" + Header("87-1", " 4") + Description("Box") +
             Description("Street") + "\r\n" + Header("87-1", " 5") + Description("Box") + Description("Street")},
        // 8-15,20-25 names 12 by its first range, 22 not at all.
        {"the first range only", {MakeEntry("87-1", "8-15,20-25", "Bay")}, "M\n22{F4}P", ""},
        {"the first range names 12", {MakeEntry("87-1", "8-15,20-25", "Bay")}, "M\n12{F4}P",
         "\r\n" + Header("87-1", "12") + Description("Bay")},
        // A one-digit Match Section labels that frame alone.
        {"Match Section 3", {MakeEntry("87-1", "", "Box"), MakeEntry("87-1", "1-6", "Street")}, "M\n3{F4}P",
         "\r\n" + Header("87-1", " 3") + Description("Box") + Description("Street")},
        // Customisation entries are never written on labels.
        {"'!' entries", {MakeEntry("!!S", "", "Standard"), MakeEntry("8!", "", "Odd"), MakeEntry("87-1", "", "Box")}, "P",
         "\r\n" + Header("87-1", " 0") + Description("Box")},
    };
    for (const auto& c : cases) {
        ResetAll();
        SetUp();
        Entries(c.entries);
        Keys("S");
        Script(c.criteria);
        Keys("Lyy");  // Label, with File # & Section, frames -5 to 50
        ToFile();
        EXPECT_EQ(Report(), c.report + "\x1a") << c.what;
        std::remove("REP.TXT");
    }
}

TEST_F(OutputCommandTest, SectionLabelsLeaveOutCustomisationEntries) {
    Entries({MakeEntry("!!S", "", "Standard"), MakeEntry("87-1", "3", "Box"), MakeEntry("87-1", "4", "Bay")});
    Keys("A");
    Keys("Lyn");
    ToFile();
    EXPECT_EQ(Report(), "\r\n" + Padded("87-1", 12) + "-" + Padded("3", 14) + "\r\n" + Description("Box") + "\r\n" +
                            Padded("87-1", 12) + "-" + Padded("4", 14) + "\r\n" + Description("Bay") + "\x1a");
}

TEST_F(OutputCommandTest, MultiReportsInPickOrderAndKeepsTheTable) {
    TempDir::write("A.DAT", Records({MakeEntry("A-1", "", "from A")}));
    TempDir::write("B.DAT", Records({MakeEntry("B-1", "", "from B")}));
    TempDir::write("C.DAT", Records({MakeEntry("C-1", "", "from C"), MakeEntry("C-2", "", "also C")}));
    TempDir::write("OPEN.DAT", Records({MakeEntry("O-1", "", "on disk")}));
    // The open file's table holds unsaved changes and its own prompts.
    Entries({MakeEntry("O-1", "", "on disk"), MakeEntry("N-1", "", "not saved")});
    file::EntryTable& t = file::TableForTests();
    t.changed = true;
    t.inOrder = false;
    t.sortChoice = 'M';
    t.undeleted = MakeEntry("U-1");
    t.undeleteHeld = true;
    t.reviewLine = 1;
    file::PromptSet prompts = file::DefaultPrompts();
    std::memcpy(prompts.labels[0], "Roll #     ", file::kLabelWidth);
    file::SetPrompts(prompts);
    const file::EntryTable before = t;

    Keys("M");
    Pick({"C.DAT", "A.DAT", "B.DAT"});
    Keys("n");  // no file names
    Keys("P");
    Keys("EF");
    Keys("n");  // "Sort the current entries first (y/n)?"
    Keys("REP\ny");
    EXPECT_EQ(Report(), ReportLine("C-1", "", "from C") + "\r\n" + ReportLine("C-2", "", "also C") + "\r\n" +
                            ReportLine("A-1", "", "from A") + "\r\n" + ReportLine("B-1", "", "from B") + "\x1a");
    EXPECT_EQ(t.count, before.count);
    EXPECT_EQ(std::memcmp(t.entries, before.entries, sizeof(param::Entry) * 2), 0);
    EXPECT_EQ(t.changed, true);
    EXPECT_EQ(t.inOrder, false);
    EXPECT_EQ(t.sortChoice, 'M');
    EXPECT_STREQ(t.name, "OPEN");
    EXPECT_EQ(FileNoOf(t.undeleted), Padded("U-1", 12));
    EXPECT_TRUE(t.undeleteHeld);
    EXPECT_EQ(t.reviewLine, 1);
    EXPECT_FALSE(file::TableAside());
    EXPECT_EQ(std::string(file::CurrentPrompts().labels[0], 5), "Roll ");
    EXPECT_EQ(TempDir::read("OPEN.DAT"), Records({MakeEntry("O-1", "", "on disk")}));
}

TEST_F(OutputCommandTest, MultiReadsThePickedFilesFromTheDirectoryTheyWerePickedIn) {
    // Another directory holds a file of the same name: changing there after
    // the pick, for the report file or by the save before the report, must
    // not put that file in the report.
    TempDir::write("A.DAT", Records({MakeEntry("A-1", "", "picked")}));
    mkdir("sub", 0755);
    TempDir::write("sub/A.DAT", Records({MakeEntry("A-1", "", "same name elsewhere")}));
    const std::string sub = dir.path() + "/sub";
    const struct {
        const char* what;
        bool openedInSub;  // the open data file lives in sub and has changes
        const char* keys;  // after Output to File
    } cases[] = {
        {"the report file's prompt changes to sub", false, "\\\nsub\nREP\ny"},
        {"the save before the report goes to sub", true, "yREP\ny"},
    };
    for (const auto& c : cases) {
        ResetAll();
        SetUp();
        dir.enter();
        std::remove("REP.TXT");
        std::remove("sub/REP.TXT");
        Entries({MakeEntry("O-1")});
        file::EntryTable& t = file::TableForTests();
        if (c.openedInSub) {
            ASSERT_EQ(chdir(sub.c_str()), 0);
            t.changed = true;
        }
        dosio::GetDrive(t.drive);
        dosio::GetDirectory(t.directory);
        const std::string opened = std::filesystem::current_path().string();
        dir.enter();
        Keys("M");
        Pick({"A.DAT"});
        Keys("nPEF");
        Script(c.keys);
        OutputCommand::OutputCommand();
        EXPECT_EQ(MemoryHost::KeysLeft(), 0u) << MemoryHost::ScreenText();
        EXPECT_EQ(TempDir::read(sub + "/REP.TXT"), ReportLine("A-1", "", "picked") + "\x1a") << c.what;
        // The open data file's directory is current again after the run.
        EXPECT_EQ(std::filesystem::current_path().string(), opened) << c.what;
    }
}

TEST_F(OutputCommandTest, MultiWithAnUnreadableFileKeepsTheTable) {
    TempDir::write("A.DAT", Records({MakeEntry("A-1", "", "from A")}));
    TempDir::write("B.DAT", Records({MakeEntry("B-1", "", "from B")}));
    Entries({MakeEntry("N-1", "", "not saved")});
    file::TableForTests().changed = true;
    Keys("M");
    Pick({"A.DAT", "B.DAT"});
    Keys("n");
    Keys("P");
    Keys("EF");
    Keys("n");  // "Write the current entries to disk first (y/n)?"
    Keys("REP\n");
    // B.DAT goes away after it was picked.
    AtWait([] { std::remove("B.DAT"); });
    Keys("y");
    std::string hint;
    AtWait([&] { hint = Trimmed(23); });
    Keys(" ");  // the key after the message
    EXPECT_FALSE(OutputCommand::OutputCommand());
    EXPECT_NE(hint.find("Unable to read B.DAT."), std::string::npos) << hint;
    EXPECT_EQ(TempDir::read("REP.TXT"), ReportLine("A-1", "", "from A") + "\x1a");
    EXPECT_EQ(file::Table().count, 1);
    EXPECT_EQ(FileNoOf(file::Table().entries[0]), Padded("N-1", 12));
    EXPECT_TRUE(file::Table().changed);
}

TEST_F(OutputCommandTest, TerminateDuringMultiRescuesTheOpenFilesTable) {
    // C holds more than a screen: the report pauses after 22 lines, and the
    // signal arrives there.
    ThirtyEntries("C.DAT");
    TempDir::write("OPEN.DAT", Records({MakeEntry("O-1")}));
    Entries({MakeEntry("O-1"), MakeEntry("N-1")});
    file::TableForTests().changed = true;
    Keyboard::SetTerminateHook(Quorvel::TerminateHandler);
    Quorvel::SetEndHook(EndForTest);
    Keys("M");
    Pick({"C.DAT"});
    Keys("n");
    Keys("P");
    Keys("E");
    Keys("S");  // to the screen
    Keys("n");  // "Write the current entries to disk first (y/n)?"
    MemoryHost::Signal(SIGTERM);
    int status = -1;
    try {
        OutputCommand::OutputCommand();
    } catch (const Ended& e) {
        status = e.status;
    }
    EXPECT_EQ(status, 128 + SIGTERM);
    EXPECT_EQ(TempDir::read("OPEN.SAV"), Records({MakeEntry("O-1"), MakeEntry("N-1")}));
    EXPECT_EQ(TempDir::read("OPEN.DAT"), Records({MakeEntry("O-1")}));
}

TEST_F(OutputCommandTest, TerminateWhileWritingAReportRescuesTheTableAtOnce) {
    // The signal arrives once the report file is made, when nothing waits for
    // a key any more: the writing itself hears it, before the second line.
    Entries({MakeEntry("O-1"), MakeEntry("O-2"), MakeEntry("O-3")});
    file::TableForTests().changed = true;
    Keyboard::SetTerminateHook(Quorvel::TerminateHandler);
    Quorvel::SetEndHook(EndForTest);
    // Once per run of the case (the suite may run it again in one process).
    static bool sent;
    sent = false;
    FileFaults::SetCallHook([](FileFaults::Call call, int) {
        if (call == FileFaults::Call::Open && !sent) {
            sent = true;
            MemoryHost::SignalPending(SIGTERM);
        }
    });
    Keys("AEF");
    Keys("n");  // "Write the current entries to disk first (y/n)?"
    Keys("REP\ny");
    int status = -1;
    try {
        OutputCommand::OutputCommand();
    } catch (const Ended& e) {
        status = e.status;
    }
    FileFaults::Reset();
    EXPECT_EQ(status, 128 + SIGTERM);
    EXPECT_EQ(TempDir::read("OPEN.SAV"), Records({MakeEntry("O-1"), MakeEntry("O-2"), MakeEntry("O-3")}));
    EXPECT_EQ(TempDir::read("REP.TXT").find("O-2"), std::string::npos);
}

TEST_F(OutputCommandTest, CtrlBreakAnsweredNoDuringMultiThenEscapeKeepsTheTable) {
    ThirtyEntries("C.DAT");
    Entries({MakeEntry("O-1"), MakeEntry("N-1")});
    file::TableForTests().changed = true;
    file::TableForTests().inOrder = false;
    Keyboard::SetBreakHook(Quorvel::BreakHandler);
    Keys("M");
    Pick({"C.DAT"});
    Keys("nPESn");  // no file names, Proceed, by Entry, to the screen, not sorted
    // At the first full screen: Ctrl-Break, answered no; then ESC ends the
    // report.
    MemoryHost::Break();
    std::string question;
    AtWait([&] { question = Text(0, 24, 44); });
    Keys("n");
    std::string shown;
    AtWait([&] { shown = MemoryHost::ScreenText(); });
    Esc();
    EXPECT_FALSE(OutputCommand::OutputCommand());
    // Each File # is a group of its own: 11 entries and their empty lines.
    EXPECT_EQ(question, "Ctrl-Break pressed!  Exit the program (y/n)?");
    EXPECT_NE(shown.find("C-10"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Press ENTER or the Space Bar to continue."), std::string::npos) << shown;
    const file::EntryTable& t = file::Table();
    EXPECT_EQ(t.count, 2);
    EXPECT_EQ(FileNoOf(t.entries[1]), Padded("N-1", 12));
    EXPECT_TRUE(t.changed);
    EXPECT_FALSE(file::TableAside());
}

TEST_F(OutputCommandTest, HelpAndEscapeInTheSourceMenuEndTheCommand) {
    Entries({MakeEntry("87-1")});
    int page = -1;
    Keys("-");
    AtWait([&] { page = info::CurrentHelpPage(); });
    Esc();
    EXPECT_FALSE(OutputCommand::OutputCommand());
    Esc();
    EXPECT_FALSE(OutputCommand::OutputCommand());
    EXPECT_EQ(MemoryHost::KeysLeft(), 0u);
}

}  // namespace
