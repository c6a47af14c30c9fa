// The program's main routine with the memory host in a scratch directory:
// start-up, the command line, the open loop, the main menu, the Complete
// menu's four ways out, Ctrl-Break and the terminate signals.
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>

#include "Scenario.h"
#include "TempDir.h"
#include "app/Quorvel.h"
#include "platform/FileFaults.h"
#include "store/DataFile.h"
#include "store/FilePrompt.h"
#include "store/file.h"
#include "store/folder.h"

namespace {

using namespace Scenario;

std::string Record(std::string_view fileNo) {
    std::string r(62, ' ');
    r.replace(0, std::min<std::size_t>(fileNo.size(), 12), fileNo.substr(0, 12));
    return r;
}

std::string DataFile(std::initializer_list<std::string_view> fileNos) {
    std::string bytes;
    for (std::string_view f : fileNos) bytes += Record(f);
    return bytes + "\x1a";
}

// The message line without its trailing blanks (the file name stands behind it).
std::string Message() {
    std::string text = MemoryHost::Text(0, 24, 53);
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::string Cwd() {
    char buffer[PATH_MAX];
    return getcwd(buffer, sizeof buffer) != nullptr ? buffer : "";
}

// What the test's Add entries command appends: as the entry form does, at
// the end, changed set and in-order cleared.
void AddOne() {
    file::EntryTable& t = file::TableForTests();
    std::memcpy(&t.entries[t.count], Record(t.count % 2 ? "A-" + std::to_string(t.count) : "Z-" + std::to_string(t.count)).data(), 62);
    ++t.count;
    t.changed = true;
    t.inOrder = false;
}

// The end of the program at once (Ctrl-Break, a signal) unwinds to the test.
struct Ended {
    int status;
};
void EndForTest(int status) { throw Ended{status}; }

// Runs the program to its end at once (a signal, a stop); the status it
// ended with, -1 when it returned instead.
int EndStatus() {
    try {
        Quorvel::Run();
    } catch (const Ended& e) {
        return e.status;
    }
    return -1;
}

class QuorvelTest : public Scenario::Test {
protected:
    void SetUp() override {
        Scenario::Test::SetUp();
        folder::Reset();
        file::ResetPrompt();
        file::ResetDataFile();
        Quorvel::Reset();
        Quorvel::SetEndHook(EndForTest);
        Quorvel::CurrentCommands().addEntries = AddOne;
        start = Cwd();
    }
    TempDir dir;
    std::string start;

    // The main menu is on the screen.
    static void AtMainMenu() {
        AtWait([] { EXPECT_EQ(Text(10, 0, 5), "Input") << ScreenText(); });
    }
    static std::string ScreenText() { return MemoryHost::ScreenText(); }
    // Back at the main menu with count entries and their changes still
    // unsaved; then No update exit, which asks before dropping them.
    void KeptAtTheMainMenuThenLeftUnsaved(int count) {
        AtMainMenu();
        AtWait([count] {
            EXPECT_EQ(file::EntryCount(), count);
            EXPECT_TRUE(file::Table().changed);
        });
        Complete('N');
        AtWait([] { EXPECT_EQ(Message(), "Exit without updating (y/n)?"); });
        Keys("y");
    }

    void CommandLine(std::string_view text) {
        Keyboard::Prefill(std::string(text) + static_cast<char>(Keyboard::kEnter));
    }
    // Input, Add entries: one entry more.
    void AddEntry() { Keys("IA"); }
    // Complete, then its item.
    void Complete(char item) {
        Esc();
        Keys(std::string(1, item));
    }
};

TEST_F(QuorvelTest, StartUpShowsTheBannerAndBaseScreenThenTheEmptyPrompt) {
    AtWait([] {
        EXPECT_EQ(Text(8, 0, 7), "Quorvel");
        EXPECT_EQ(Row(22).substr(0, 40), std::string(40, '\xc4'));
        EXPECT_EQ(Text(4, 19, 25), "Data filename to access: ");
        EXPECT_EQ(Text(29, 19, 5), "     ");
    });
    Esc();
    AtWait([] { EXPECT_EQ(Message(), "Exit the program (y/n)?"); });
    Keys("y");
    EXPECT_EQ(Quorvel::Run(), 0);
    EXPECT_EQ(Cwd(), start);
    EXPECT_EQ(MemoryHost::ScreenText().find_first_not_of(" \n"), std::string::npos);
    EXPECT_TRUE(CursorShown());
}

TEST_F(QuorvelTest, NoToExitTheProgramAsksForADataFileAgain) {
    TempDir::write("CAT.DAT", DataFile({"87-133"}));
    Esc();
    Keys("n");
    AtWait([] { EXPECT_EQ(Text(4, 19, 25), "Data filename to access: "); });
    Keys("cat\n");
    AtMainMenu();
    Complete('N');
    EXPECT_EQ(Quorvel::Run(), 0);
}

TEST_F(QuorvelTest, TheCommandLineOpensTheFileWithoutTyping) {
    TempDir::write("CAT.DAT", DataFile({"87-133", "87-134"}));
    CommandLine("CAT");
    AtWait([] {
        EXPECT_EQ(Text(10, 0, 5), "Input");
        EXPECT_EQ(Text(55, 24, 25), std::string(18, ' ') + "CAT.DAT");
        EXPECT_EQ(Text(75, 23, 3), "  2");
    });
    Complete('N');
    EXPECT_EQ(Quorvel::Run(), 0);
    EXPECT_EQ(MemoryHost::Waits(), 2u);  // the main menu and the Complete menu
}

// A name on the command line with letters beyond ASCII reaches the prompt
// as the code page's letters (the shell's UTF-8 turned into them, as the
// file names on the disk are) and opens the file it names; the keyboard
// still types only what the field takes.
TEST_F(QuorvelTest, TheCommandLineBringsTheCodePagesLetters) {
    TempDir::write("Bäder.DAT", DataFile({"87-133", "87-134"}));
    CommandLine("B\x84" "der");  // Bäder
    AtWait([] {
        EXPECT_EQ(Text(10, 0, 5), "Input");
        EXPECT_EQ(Text(55, 24, 25), std::string(16, ' ') + "B\x84" "der.DAT");
        EXPECT_EQ(Text(75, 23, 3), "  2");
    });
    Complete('N');
    EXPECT_EQ(Quorvel::Run(), 0);

    ResetAll();
    Quorvel::Reset();
    Quorvel::SetEndHook(EndForTest);
    Keys("B\x84" "der\n");
    AtWait([] {
        EXPECT_EQ(Message(), "File not found.  Start new one with that name (y/n)?");
        EXPECT_EQ(Text(29, 19, 5), "Bder ");
    });
    Keys("n");
    Esc();
    Keys("y");
    EXPECT_EQ(Quorvel::Run(), 0);
}

// The first prompt goes from the screen once the data file is open: a new
// one named on the command line, typed, or opened with Open another, as an
// existing one (its text may stay in the cells, hidden as black on black).
TEST_F(QuorvelTest, ThePromptGoesOnceANewDataFileIsStarted) {
    const auto promptGone = [] {
        EXPECT_EQ(Text(10, 0, 5), "Input");
        EXPECT_TRUE(AttrRun(0, 19, 80, 0x00)) << Row(19);
        EXPECT_EQ(Text(0, 24, 22), "New data file started.");
    };
    for (const bool typed : {false, true}) {
        ResetAll();
        Quorvel::Reset();
        Quorvel::SetEndHook(EndForTest);
        const std::string name = typed ? "P2" : "P1";
        if (typed)
            Keys(name + "\n");
        else
            CommandLine(name);
        Keys("y");
        AtWait(promptGone);
        Complete('O');
        Keys("yn");  // another file; the empty one stays
        Keys(name + "B\ny");
        AtWait(promptGone);
        Complete('N');
        Keys("n");  // the empty file stays
        EXPECT_EQ(Quorvel::Run(), 0);
    }
}

TEST_F(QuorvelTest, HelpAndF1AtTheMainMenuShowPageTwo) {
    CommandLine("NEW");
    Keys("y");
    Keys("H");
    AtWait([] { EXPECT_EQ(Message(), " 3 of 20"); });
    Keys(" ");
    Key(keyspec::F1);
    AtWait([] { EXPECT_EQ(Message(), " 3 of 20"); });
    Keys(" ");
    AtWait([] { EXPECT_EQ(Text(54, 0, 4), "Help"); });
    Complete('N');
    Keys("n");  // the empty file is not removed
    EXPECT_EQ(Quorvel::Run(), 0);
    EXPECT_TRUE(TempDir::exists("NEW.DAT"));
}

// Help from the Input menu is page 7, from the Complete menu page 19; both
// by F1 and by their " -=*=- " item, and both go back to the main menu.
TEST_F(QuorvelTest, HelpAtTheInputAndCompleteMenus) {
    CommandLine("NEW");
    Keys("y");
    const struct {
        char menu;
        bool f1;
        const char* counter;
    } cases[] = {
        {'I', true, " 8 of 20"}, {'I', false, " 8 of 20"}, {'C', true, "20 of 20"}, {'C', false, "20 of 20"},
    };
    for (const auto& c : cases) {
        Keys(std::string(1, c.menu));
        if (c.f1)
            Key(keyspec::F1);
        else
            Keys("-");
        AtWait([&] { EXPECT_EQ(Message(), c.counter) << c.menu << c.f1; });
        Keys(" ");
        AtMainMenu();
    }
    Keys("I");
    Esc();  // leaves the Input menu
    AtMainMenu();
    Complete('N');
    Keys("n");
    EXPECT_EQ(Quorvel::Run(), 0);
}

// Open another on an empty table offers to remove the empty file first.
TEST_F(QuorvelTest, OpenAnotherOnAnEmptyTableOffersToRemoveIt) {
    TempDir::write("TWO.DAT", DataFile({"2"}));
    CommandLine("NEW");
    Keys("y");
    Complete('O');
    Keys("y");
    AtWait([] { EXPECT_EQ(Message(), "This file is empty, remove it (y/n)?"); });
    Keys("y");
    AtWait([] { EXPECT_EQ(Text(4, 19, 25), "Data filename to access: "); });
    Esc();
    AtWait([] { EXPECT_EQ(Message(), "Exit the program (y/n)?"); });
    Keys("n");
    AtWait([] { EXPECT_EQ(Text(4, 19, 25), "Data filename to access: "); });
    Keys("two\n");
    AtWait([] { EXPECT_EQ(Text(75, 23, 3), "  1"); });
    Complete('N');
    EXPECT_EQ(Quorvel::Run(), 0);
    EXPECT_FALSE(TempDir::exists("NEW.DAT"));
}

// What the screen holds when a command of the main or Input menu starts:
// Input's commands and Output find the base screen with the file name,
// Review a cleared screen, Setup the main menu as it was.
struct CommandStart {
    const char* command = "";
    bool menuBar = false;   // "Input" still on row 0
    bool baseLine = false;  // the separator line on row 22
    bool fileName = false;  // the data file's name in its field
    bool inputMenu = false; // the Input menu's first item on row 1
};
CommandStart seen;
void Look(const char* command) {
    seen.command = command;
    seen.menuBar = MemoryHost::Text(10, 0, 5) == "Input";
    seen.baseLine = MemoryHost::Text(0, 22, 80) == std::string(80, '\xc4');
    seen.fileName = MemoryHost::Text(55, 24, 25) == std::string(18, ' ') + "CAT.DAT";
    seen.inputMenu = MemoryHost::Text(9, 1, 11) == "Add entries";
}

TEST_F(QuorvelTest, TheMainMenuDispatchesEachCommandOnItsScreen) {
    const struct {
        const char* keys;
        const char* command;
        bool menuBar, baseLine, fileName;
    } cases[] = {
        {"IA", "add", false, true, true},   {"IR", "read", false, true, true}, {"R", "review", false, false, false},
        {"O", "output", true, true, true},  {"S", "setup", true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        ResetAll();
        Quorvel::SetEndHook(EndForTest);
        Quorvel::Commands& commands = Quorvel::CurrentCommands();
        commands.addEntries = [] { Look("add"); };
        commands.readTextFile = [] { Look("read"); };
        commands.review = [] { Look("review"); };
        commands.output = [] { Look("output"); };
        commands.setup = [] { Look("setup"); };
        seen = CommandStart{};
        TempDir::write("CAT.DAT", DataFile({"87-133"}));
        CommandLine("CAT");
        Keys(c.keys);
        AtMainMenu();
        Complete('N');
        EXPECT_EQ(Quorvel::Run(), 0);
        EXPECT_STREQ(seen.command, c.command);
        EXPECT_EQ(seen.menuBar, c.menuBar);
        EXPECT_EQ(seen.baseLine, c.baseLine);
        EXPECT_EQ(seen.fileName, c.fileName);
        EXPECT_FALSE(seen.inputMenu);
    }
}

TEST_F(QuorvelTest, ArrangeSortsTheTable) {
    TempDir::write("CAT.DAT", DataFile({"B", "A"}));
    CommandLine("CAT");
    Keys("AA");  // Arrange, ASCII sort
    AtMainMenu();
    Complete('E');
    EXPECT_EQ(Quorvel::Run(), 0);
    EXPECT_EQ(TempDir::read("CAT.DAT"), DataFile({"A", "B"}));
    EXPECT_EQ(TempDir::read("CAT.BAK"), DataFile({"B", "A"}));
}

// Exit & update whose save fails, then ESC at the retry: the changes are
// rescued as name.SAV, the way out says so, and the status is 1.
TEST_F(QuorvelTest, ExitAndUpdateWhoseSaveIsGivenUpRescuesTheChanges) {
    TempDir::write("CAT.DAT", DataFile({"A"}));
    CommandLine("CAT");
    AddEntry();
    Complete('E');
    Keys("A");  // the Sort menu first: ASCII
    Keys("x");  // "Unable to write file, try another disk."
    AtWait([] { EXPECT_EQ(Message(), "Check disk drive door or change disks."); });
    Esc();
    FileFaults::Fail(FileFaults::Call::Write, 1, ENOSPC);
    EXPECT_EQ(Quorvel::Run(), 1);
    EXPECT_EQ(TempDir::read("CAT.DAT"), DataFile({"A"}));
    EXPECT_EQ(TempDir::read("CAT.SAV"), DataFile({"A", "A-1"}));
    EXPECT_NE(Quorvel::ExitMessage().find("CAT.SAV"), std::string::npos) << Quorvel::ExitMessage();

    // Where not even the rescue copy can be written, the program does not
    // end: it says so and goes back to the main menu with the changes, so
    // that they can still be saved or written to a report file elsewhere.
    ResetAll();
    Quorvel::SetEndHook(EndForTest);
    Quorvel::CurrentCommands().addEntries = AddOne;
    std::filesystem::remove("CAT.SAV");
    CommandLine("CAT");
    AddEntry();
    Complete('E');
    Keys("A");
    Keys("x");
    Esc();
    FileFaults::Fail(FileFaults::Call::Write, 1, ENOSPC, true);
    AtWait([] { EXPECT_EQ(Message(), "The changes could not be saved: the file stays open."); });
    Keys("x");
    KeptAtTheMainMenuThenLeftUnsaved(2);
    EXPECT_EQ(Quorvel::Run(), 0);
    EXPECT_FALSE(TempDir::exists("CAT.SAV"));
    EXPECT_EQ(TempDir::read("CAT.DAT"), DataFile({"A"}));
    EXPECT_EQ(Quorvel::ExitMessage(), "");
}

TEST_F(QuorvelTest, TheMainMenuRemembersTheLastCommandButNotF1) {
    CommandLine("NEW");
    Keys("y");
    const std::uint8_t reverse = Wstring::ReverseAttr(Wstring::ColourRole::Menus);
    AtWait([=] { EXPECT_EQ(Attr(10, 0), reverse); });
    Keys("A");
    Esc();  // leaves the Sort menu
    AtWait([=] { EXPECT_EQ(Attr(27, 0), reverse); });
    Key(keyspec::F1);
    Keys(" ");
    AtWait([=] {
        EXPECT_EQ(Attr(27, 0), reverse);
        EXPECT_NE(Attr(54, 0), reverse);
    });
    Complete('N');
    Keys("n");
    EXPECT_EQ(Quorvel::Run(), 0);
}

TEST_F(QuorvelTest, EscapeOpensTheCompleteMenuAndEscapeThereGoesBack) {
    CommandLine("NEW");
    Keys("y");
    Esc();
    AtWait([] {
        EXPECT_EQ(Text(59, 1, 14), "Update  & stay");
        EXPECT_EQ(Attr(59, 1), Wstring::ReverseAttr(Wstring::ColourRole::Menus));
        EXPECT_EQ(Attr(59, 2), Wstring::RegularAttr(Wstring::ColourRole::Menus));
    });
    Esc();
    AtMainMenu();
    Complete('N');
    Keys("y");
    EXPECT_EQ(Quorvel::Run(), 0);
    EXPECT_FALSE(TempDir::exists("NEW.DAT"));
}

TEST_F(QuorvelTest, UpdateAndStaySavesAChangedTableAndStays) {
    TempDir::write("CAT.DAT", DataFile({"87-133"}));
    CommandLine("CAT");
    AddEntry();
    Complete('U');
    AtWait([&] {
        EXPECT_EQ(Text(10, 0, 5), "Input");
        EXPECT_EQ(TempDir::read("CAT.BAK"), DataFile({"87-133"}));
        EXPECT_EQ(TempDir::read("CAT.DAT").size(), 2 * 62 + 1u);
    });
    Complete('N');  // nothing changed since: no question
    EXPECT_EQ(Quorvel::Run(), 0);
}

TEST_F(QuorvelTest, UpdateAndStayOnAnEmptyTableWritesAndAsksNothing) {
    CommandLine("NEW");
    Keys("y");
    Complete('U');
    AtMainMenu();
    Complete('N');
    Keys("n");
    EXPECT_EQ(Quorvel::Run(), 0);
    EXPECT_EQ(TempDir::read("NEW.DAT"), "\x1a");
    EXPECT_FALSE(TempDir::exists("NEW.BAK"));
}

TEST_F(QuorvelTest, ExitAndUpdateSortsAnUnsortedTableFirst) {
    TempDir::write("CAT.DAT", DataFile({"M"}));
    CommandLine("CAT");
    AddEntry();  // "A-1" at the end
    AddEntry();  // "Z-2" at the end
    Esc();
    Keys("E");
    AtWait([] {
        EXPECT_EQ(Text(10, 23, 33), "Choose how to sort before saving.");
        EXPECT_EQ(Text(25, 1, 13), "Standard sort");
    });
    Keys("A");
    EXPECT_EQ(Quorvel::Run(), 0);
    EXPECT_EQ(TempDir::read("CAT.DAT"), DataFile({"A-1", "M", "Z-2"}));
    EXPECT_FALSE(TempDir::exists("CAT.NEW"));
}

TEST_F(QuorvelTest, ExitAndUpdateWritesASortedTableAtOnce) {
    TempDir::write("CAT.DAT", DataFile({"B", "A"}));
    CommandLine("CAT");
    Keys("AA");
    Complete('E');
    Scenario::NoWait();  // no question: the table was sorted
    EXPECT_EQ(Quorvel::Run(), 0);
    EXPECT_EQ(TempDir::read("CAT.DAT"), DataFile({"A", "B"}));
    EXPECT_EQ(MemoryHost::KeysLeft(), 0u);
}

TEST_F(QuorvelTest, NoUpdateExitAsksOnlyWhenSomethingChanged) {
    TempDir::write("CAT.DAT", DataFile({"87-133"}));
    CommandLine("CAT");
    AddEntry();
    Complete('N');
    AtWait([] { EXPECT_EQ(Message(), "Exit without updating (y/n)?"); });
    Keys("n");
    AtWait([] { EXPECT_EQ(Text(59, 3, 14), "No update exit"); });
    Keys("N");
    Keys("y");
    EXPECT_EQ(Quorvel::Run(), 0);
    EXPECT_EQ(TempDir::read("CAT.DAT"), DataFile({"87-133"}));
    EXPECT_FALSE(TempDir::exists("CAT.BAK"));
}

TEST_F(QuorvelTest, OpenAnotherWithoutSavingDiscardsTheChangesAndOpensTheOther) {
    TempDir::write("ONE.DAT", DataFile({"1"}));
    TempDir::write("TWO.DAT", DataFile({"2", "2"}));
    CommandLine("ONE");
    AddEntry();
    Complete('O');
    AtWait([] { EXPECT_EQ(Message(), "Access another file and close current one (y/n)?"); });
    Keys("y");
    AtWait([] { EXPECT_EQ(Message(), "Sort & save the current file (y/n)?"); });
    Keys("n");
    AtWait([] { EXPECT_EQ(Text(4, 19, 25), "Data filename to access: "); });
    Keys("two\n");
    AtWait([] {
        EXPECT_EQ(Text(55, 24, 25), std::string(18, ' ') + "two.DAT");
        EXPECT_EQ(Text(75, 23, 3), "  2");
    });
    Complete('N');
    EXPECT_EQ(Quorvel::Run(), 0);
    EXPECT_EQ(TempDir::read("ONE.DAT"), DataFile({"1"}));
}

TEST_F(QuorvelTest, OpenAnotherWithSavingSortsAndSavesFirst) {
    TempDir::write("ONE.DAT", DataFile({"M"}));
    CommandLine("ONE");
    AddEntry();  // "A-1"
    AddEntry();  // "Z-2"
    Complete('O');
    Keys("y");
    Keys("y");
    Keys("A");  // the Sort menu, without the line asking to sort first
    AtWait([] { EXPECT_EQ(Text(4, 19, 25), "Data filename to access: "); });
    Esc();
    AtWait([] { EXPECT_EQ(Message(), "Exit the program (y/n)?"); });
    Keys("y");
    EXPECT_EQ(Quorvel::Run(), 0);
    EXPECT_EQ(TempDir::read("ONE.DAT"), DataFile({"A-1", "M", "Z-2"}));
}

// Open another whose save fails and is given up at the retry: the file stays
// open with its changes, back at the main menu; nothing is emptied unsaved.
TEST_F(QuorvelTest, OpenAnotherWhoseSaveIsGivenUpKeepsTheChanges) {
    TempDir::write("ONE.DAT", DataFile({"M"}));
    CommandLine("ONE");
    AddEntry();  // "A-1"
    Complete('O');
    Keys("y");
    Keys("y");
    Keys("A");  // the Sort menu
    Keys("x");  // "Unable to write file, try another disk."
    AtWait([] { EXPECT_EQ(Message(), "Check disk drive door or change disks."); });
    Esc();
    FileFaults::Fail(FileFaults::Call::Write, 1, ENOSPC);
    KeptAtTheMainMenuThenLeftUnsaved(2);
    EXPECT_EQ(Quorvel::Run(), 0);
    EXPECT_EQ(TempDir::read("ONE.DAT"), DataFile({"M"}));
}

TEST_F(QuorvelTest, CtrlBreakAnsweredYesEndsAtOnceWithoutWriting) {
    TempDir::write("CAT.DAT", DataFile({"87-133"}));
    CommandLine("CAT");
    AddEntry();
    MemoryHost::Break();
    AtWait([] { EXPECT_EQ(Message(), "Ctrl-Break pressed!  Exit the program (y/n)?"); });
    Keys("y");
    std::filesystem::create_directory("data");
    const int status = EndStatus();
    EXPECT_EQ(status, 0);
    EXPECT_EQ(TempDir::read("CAT.DAT"), DataFile({"87-133"}));
    EXPECT_FALSE(TempDir::exists("CAT.BAK"));
    EXPECT_FALSE(TempDir::exists("CAT.NEW"));
    EXPECT_FALSE(TempDir::exists("CAT.SAV"));
    EXPECT_EQ(Text(1, 1, 2), "^C");
}

TEST_F(QuorvelTest, CtrlBreakAnsweredNoGoesOnWhereItWas) {
    CommandLine("NEW");
    Keys("y");
    MemoryHost::Break();
    Keys("x");  // not an answer: beeps, the question waits
    Keys("n");
    AtWait([] {
        EXPECT_EQ(Message().find("Ctrl-Break"), std::string::npos);
        EXPECT_EQ(Text(10, 0, 5), "Input");
    });
    Complete('N');
    Keys("n");
    EXPECT_EQ(Quorvel::Run(), 0);
}

TEST_F(QuorvelTest, TerminateWithUnsavedChangesWritesTheRescueCopy) {
    TempDir::write("CAT.DAT", DataFile({"87-133"}));
    CommandLine("CAT");
    AddEntry();
    MemoryHost::Signal(SIGTERM);
    const int status = EndStatus();
    EXPECT_EQ(status, 128 + SIGTERM);
    EXPECT_EQ(TempDir::read("CAT.DAT"), DataFile({"87-133"}));
    EXPECT_EQ(TempDir::read("CAT.SAV").size(), 2 * 62 + 1u);
    EXPECT_EQ(TempDir::read("CAT.SAV").substr(0, 62), Record("87-133"));
}

// A rescue copy that cannot be written ends with a status of its own and
// says so in words, not as a rescue that worked.
TEST_F(QuorvelTest, TerminateWhenTheRescueCopyCannotBeWrittenHasItsOwnStatus) {
    TempDir::write("CAT.DAT", DataFile({"87-133"}));
    CommandLine("CAT");
    AddEntry();
    AtWait([] { FileFaults::Fail(FileFaults::Call::Write, 1, ENOSPC, true); });
    MemoryHost::Signal(SIGTERM);
    const int status = EndStatus();
    EXPECT_EQ(status, Quorvel::kRescueFailedStatus);
    EXPECT_NE(status, 128 + SIGTERM);
    EXPECT_EQ(Quorvel::ExitMessage(),
              "quorvel: stopped by a signal; the changes to CAT.DAT could not be written to CAT.SAV and are lost.\n");
    EXPECT_FALSE(TempDir::exists("CAT.SAV"));
    EXPECT_FALSE(TempDir::exists("CAT.NEW"));
    EXPECT_EQ(TempDir::read("CAT.DAT"), DataFile({"87-133"}));
}

TEST_F(QuorvelTest, HangupWithNothingChangedWritesNothing) {
    TempDir::write("CAT.DAT", DataFile({"87-133"}));
    CommandLine("CAT");
    MemoryHost::Signal(SIGHUP);
    const int status = EndStatus();
    EXPECT_EQ(status, 128 + SIGHUP);
    EXPECT_FALSE(TempDir::exists("CAT.SAV"));
}

}  // namespace
