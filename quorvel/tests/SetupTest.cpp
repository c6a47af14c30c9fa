// The Setup command with the memory host in a scratch start directory: the
// menu, the colour dialog's keys and preview, the path dialog, the sound
// and display choices, and what the question pair keeps, writes or undoes.
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <string>

#include "Scenario.h"
#include "OwnMounts.h"
#include "TempDir.h"
#include "app/Quorvel.h"
#include "setup/SetupCommand.h"
#include "setup/set.h"
#include "toolkit/HelpPages.h"

namespace {

using namespace Scenario;
using Wstring::ColourRole;

std::string Cwd() {
    char buffer[PATH_MAX];
    return getcwd(buffer, sizeof buffer) != nullptr ? buffer : "";
}

std::string DosPath(std::string path) {
    for (char& c : path)
        if (c == '/') c = '\\';
    return "C:" + path;
}

// The message line without its trailing blanks.
std::string Message() {
    std::string text = Text(0, 24, 53);
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

// A settings file: the defaults with a sound setting and a data path.
std::string IniBytes(std::uint16_t sound, const std::string& path = "") {
    set::SettingsRecord r = set::DefaultSettings();
    r.sound = sound;
    path.copy(r.dataPath, std::min(path.size(), set::kDataPathLength));
    std::string bytes;
    for (std::uint16_t w : r.colours) bytes += {static_cast<char>(w), static_cast<char>(w >> 8)};
    bytes += {static_cast<char>(r.display), '\0', static_cast<char>(r.sound), '\0'};
    bytes.append(r.dataPath, set::kDataPathLength);
    return bytes + '\x1A';
}

class SetupTest : public Scenario::Test {
protected:
    void SetUp() override {
        Scenario::Test::SetUp();
        Wstring::Reset();
        set::Reset();
        dosio::Reset();
        info::Install();  // help at the (y/n) questions
    }
    void TearDown() override { set::Reset(); }

    // The program's start: the settings of the start directory applied.
    static void Start(bool colour = true) {
        MemoryHost::SetColour(colour);
        set::LoadSettings();
    }
    // Full sound, so that error beeps are heard.
    void StartWithFullSound() {
        TempDir::write("QUORVEL.INI", IniBytes(3));
        Start();
    }
    // Runs the Setup command on the script given; every key must be used.
    static void Setup(std::string_view keys) {
        Script(keys);
        set::SetupCommand();
        EXPECT_EQ(MemoryHost::KeysLeft(), 0u);
    }
    static std::uint16_t Colour(int index) { return set::Live().colours[index]; }

    TempDir start;
};

// Colour numbers: Menus 0-3, Text 4-7, Info 8-11, Status 12-15, each regular
// foreground, background, reverse foreground, background.
TEST_F(SetupTest, TheColourKeysStepAndWrap) {
    const struct {
        const char* keys;
        int index;
        std::uint16_t before, after;
    } cases[] = {
        {"{Home}{L}", 2, 15, 0},  // reverse foreground of Menus: 15 wraps to 0
        {"{R}", 1, 7, 0},         // regular background of Menus: 7 wraps to 0
        {"{Up}{L}", 12, 10, 11},  // Up from Menus is Status
        {"{Up}{Down}{L}", 0, 0, 1},  // Down from Status is Menus
        {"{Down}{Down}{Home}{R}{R}", 11, 3, 5},  // Info reverse background
        {"{Home}{Home}{L}", 0, 0, 1},  // Home twice: the regular half again
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        ResetAll();
        set::Reset();
        Start();
        EXPECT_EQ(Colour(c.index), c.before);
        Setup(std::string("C") + c.keys + "{End}yn");
        EXPECT_EQ(Colour(c.index), c.after);
        EXPECT_EQ(set::Record().colours[c.index], c.before);
    }
}

TEST_F(SetupTest, ThePreviewShowsEachRoleInItsOwnColoursAndTheMarker) {
    Start();
    const std::uint8_t menus = 0x70, menusReverse = 0x1F;
    Script("C");
    AtWait([=] {
        EXPECT_EQ(Text(12, 4, 54), " >  Menus  - regular   0  7 Menus  - reverse  15  1   ");
        EXPECT_TRUE(AttrRun(12, 4, 3, menusReverse));
        EXPECT_TRUE(AttrRun(15, 4, 24, menus));
        EXPECT_TRUE(AttrRun(39, 4, 27, menusReverse));
        EXPECT_EQ(Text(12, 10, 54), "    Status - regular  10  5 Status - reverse  14  0   ");
        EXPECT_TRUE(AttrRun(12, 10, 27, 0x5A));
        EXPECT_TRUE(AttrRun(39, 10, 27, 0x0E));
        EXPECT_EQ(Text(14, 0, 7), "Preview");
        EXPECT_EQ(Attr(36, 0), menus);
        EXPECT_EQ(Attr(47, 0), menusReverse);
        EXPECT_EQ(Text(15, 15, 48), " Up & Down Arrow Keys change the line/category. ");
        EXPECT_TRUE(AttrRun(15, 18, 48, 0x30));
        EXPECT_EQ(Text(10, 23, 60), "\x19 \x18 Home -select, \x1b \x1a -colors,  F1-Info.  End or ESC to Exit");
        EXPECT_TRUE(AttrRun(0, 22, 80, 0x5A));
    });
    // Home moves the marker to the reverse half; Left then changes the
    // reverse foreground, shown in the new colours at once.
    Script("{Home}");
    AtWait([=] {
        EXPECT_EQ(Text(12, 4, 3), "   ");
        EXPECT_EQ(Text(63, 4, 3), " < ");
        EXPECT_TRUE(AttrRun(12, 4, 3, menus));
        EXPECT_TRUE(AttrRun(63, 4, 3, menus));
    });
    Script("{L}");
    AtWait([] {
        EXPECT_EQ(Text(57, 4, 6), "  0  1");
        EXPECT_TRUE(AttrRun(39, 4, 24, 0x10));
    });
    Setup("{End}n");
}

TEST_F(SetupTest, NoNetChangeAsksNothing) {
    Start();
    // Eight steps bring a background round to where it was; ESC and Del
    // leave as End does.
    for (const char* keys : {"C{R}{R}{R}{R}{R}{R}{R}{R}{End}", "C{Esc}", "C{Up}{Home}{Del}"}) {
        SCOPED_TRACE(keys);
        Setup(keys);
        EXPECT_EQ(Message(), "");
    }
    EXPECT_FALSE(TempDir::exists("QUORVEL.INI"));
}

TEST_F(SetupTest, NoToUseTheseValuesBringsBackTheSavedRecordAtOnce) {
    Start();
    Script("C{L}{End}");
    AtWait([] {
        EXPECT_EQ(Message(), "Use these values (y/n)?");
        EXPECT_EQ(Wstring::RegularAttr(ColourRole::Menus), 0x71);
    });
    Setup("n");
    EXPECT_EQ(Wstring::RegularAttr(ColourRole::Menus), 0x70);
    EXPECT_EQ(Colour(0), 0);

    // A change used but not written is undone too by a later no, whatever
    // that no was about.
    Setup("C{L}{End}yn");
    EXPECT_EQ(Wstring::RegularAttr(ColourRole::Menus), 0x71);
    Setup("SFn");
    EXPECT_EQ(Wstring::RegularAttr(ColourRole::Menus), 0x70);
    EXPECT_EQ(Sounds::GetStyle(), Sounds::Style::NoBeep);
}

TEST_F(SetupTest, UsedButNotWrittenLastsForTheRunOnly) {
    TempDir::write("QUORVEL.INI", IniBytes(2));
    const std::string saved = TempDir::read("QUORVEL.INI");
    Start();
    Setup("C{Down}{L}{End}yn");
    EXPECT_EQ(Wstring::RegularAttr(ColourRole::Text), 0x08);
    EXPECT_EQ(TempDir::read("QUORVEL.INI"), saved);

    // The next start has the file's colours again.
    set::Reset();
    Start();
    EXPECT_EQ(Wstring::RegularAttr(ColourRole::Text), 0x07);
}

TEST_F(SetupTest, WrittenAs103BytesInTheStartDirectoryWhateverTheDataPath) {
    mkdir("Data", 0755);
    TempDir::write("QUORVEL.INI", IniBytes(2, DosPath(start.path() + "/Data")));
    Start();
    ASSERT_EQ(Cwd(), start.path() + "/Data");
    Setup("C{L}{End}yy");
    EXPECT_EQ(Cwd(), start.path() + "/Data");
    const std::string bytes = TempDir::read(start.path() + "/QUORVEL.INI");
    ASSERT_EQ(bytes.size(), 103u);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes.back(), '\x1A');
    EXPECT_EQ(bytes.substr(36, 2), "C:");
    EXPECT_FALSE(TempDir::exists("QUORVEL.INI"));
    EXPECT_FALSE(TempDir::exists(start.path() + "/QUORVEL.TMP"));
    EXPECT_EQ(set::Record().colours[0], 1);
    EXPECT_EQ(Message(), "");

    set::Reset();
    start.enter();
    Start();
    EXPECT_EQ(Wstring::RegularAttr(ColourRole::Menus), 0x71);
}

// The new file cannot be made: the old one stays as it was, and the
// message says so; the values stay in force for the run.
TEST_F(SetupTest, AWriteThatFailsSaysSoAndKeepsTheOldFile) {
    TempDir::write("QUORVEL.INI", IniBytes(2));
    const std::string saved = TempDir::read("QUORVEL.INI");
    mkdir("QUORVEL.TMP", 0755);  // no file can take the scratch name
    Start();
    Script("C{L}{End}yy");
    AtWait([] {
        EXPECT_EQ(Message(), "Unable to write to disk.");
        EXPECT_EQ(Text(10, 23, 26), "Press any key to continue.");
    });
    Script("x");
    set::SetupCommand();
    EXPECT_EQ(TempDir::read("QUORVEL.INI"), saved);
    EXPECT_EQ(Wstring::RegularAttr(ColourRole::Menus), 0x71);
}

// Without the start directory the file is not written at all, rather than
// into the data directory.
TEST_F(SetupTest, AStartDirectoryThatIsGoneWritesNothing) {
    mkdir("Start", 0755);
    mkdir("Data", 0755);
    ASSERT_EQ(chdir("Start"), 0);
    TempDir::write("QUORVEL.INI", IniBytes(3, DosPath(start.path() + "/Data")));
    Start();
    ASSERT_EQ(Cwd(), start.path() + "/Data");
    ASSERT_EQ(rename((start.path() + "/Start").c_str(), (start.path() + "/Moved").c_str()), 0);
    EXPECT_FALSE(set::WriteSettings());
    EXPECT_EQ(Message(), "Unable to write to disk.");
    EXPECT_EQ(Beeps(), 1);
    EXPECT_EQ(Cwd(), start.path() + "/Data");
    EXPECT_FALSE(TempDir::exists("QUORVEL.INI"));
    EXPECT_FALSE(TempDir::exists("QUORVEL.TMP"));
}

TEST_F(SetupTest, AFullDiskKeepsTheOldFile) {
    OwnMounts::InOwnMountNamespace([&] {
        ASSERT_TRUE(start.mountTmpfs("small", "size=4k"));
        ASSERT_EQ(chdir("small"), 0);
        TempDir::write("QUORVEL.INI", IniBytes(2));  // fills the one page there is
        const std::string saved = TempDir::read("QUORVEL.INI");
        Start();
        set::Live().sound = 3;
        set::WriteSettings();
        EXPECT_EQ(Message(), "Unable to write to disk.");
        EXPECT_EQ(TempDir::read("QUORVEL.INI"), saved);
        EXPECT_FALSE(TempDir::exists("QUORVEL.TMP"));
    });
}

TEST_F(SetupTest, ThePathShortFormsAndAPathWithABlank) {
    mkdir("sub", 0755);
    const struct {
        const char* typed;
        std::string cwd, dataPath;
    } cases[] = {
        {"\\", "/", "C:\\"},
        {"c", "/", "c:\\"},
        {"C:", "/", "C:\\"},
        {"sub dir", start.path() + "/sub", "sub"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ResetAll();
        set::Reset();
        start.enter();
        Start();
        Script(std::string("P") + c.typed + "\n");
        AtWait([&] {
            EXPECT_EQ(Message(), "Use these values (y/n)?");
            // A shorter path leaves the tail of the old one behind it,
            // black on black.
            const std::string shown = "Current path: " + DosPath(c.cwd == "/" ? "\\" : c.cwd);
            EXPECT_EQ(Text(4, 16, static_cast<int>(shown.size())), shown);
        });
        Setup("yn");
        EXPECT_EQ(Cwd(), c.cwd);
        EXPECT_EQ(std::string(set::Live().dataPath), c.dataPath);
        EXPECT_EQ(set::Record().dataPath[0], '\0');
    }
}

TEST_F(SetupTest, ThePathFieldShowsTheDataPathAndItsHelpIsPageZero) {
    mkdir("Data", 0755);
    const std::string path = DosPath(start.path() + "/Data");
    TempDir::write("QUORVEL.INI", IniBytes(2, path));
    Start();
    Script("P");
    AtWait([&] {
        EXPECT_EQ(Text(4, 19, 10), "New path: ");
        EXPECT_EQ(Text(14, 19, static_cast<int>(path.size())), path);
        EXPECT_EQ(Trimmed(16), "    Current path: " + path);
        EXPECT_EQ(Text(10, 23, 59), "Enter new path (drive optional),  F1 for Help,  ESC to Exit");
    });
    Script("{F1}");
    AtWait([] { EXPECT_EQ(Text(8, 12, 20), std::string(HelpPages::Line(0, 0).substr(0, 20))); });
    Script(" ");
    // The field comes back as it was; ENTER keeps the path, which asks.
    AtWait([&] { EXPECT_EQ(Text(14, 19, static_cast<int>(path.size())), path); });
    Setup("\nn");
    EXPECT_EQ(Cwd(), start.path() + "/Data");
    EXPECT_EQ(info::CurrentHelpPage(), 0);
}

TEST_F(SetupTest, EscInThePathFieldChangesNothing) {
    Start();
    Setup("Psub{Esc}");
    EXPECT_EQ(Cwd(), start.path());
    EXPECT_EQ(set::Live().dataPath[0], '\0');
    EXPECT_EQ(Message(), "");
}

TEST_F(SetupTest, APathThatDoesNotExistBeepsAndKeepsTheOldDirectory) {
    StartWithFullSound();
    Script("Pnowhere\n");
    AtWait([&] {
        EXPECT_EQ(Trimmed(16), "    Current path: " + DosPath(start.path()));
        EXPECT_EQ(Message(), "Use these values (y/n)?");
    });
    Setup("yn");
    EXPECT_EQ(Beeps(), 1);
    EXPECT_EQ(Cwd(), start.path());
    EXPECT_EQ(std::string(set::Live().dataPath), "nowhere");
}

TEST_F(SetupTest, TheSoundStyleInForceAsksNothingAnotherAsks) {
    Start();  // No beep
    Script("S");
    AtWait([] {
        EXPECT_EQ(Text(18, 7, 6), "Silent");
        EXPECT_EQ(Attr(18, 8), Wstring::ReverseAttr(ColourRole::Menus));  // the style in force
    });
    Setup("N");
    EXPECT_EQ(Message(), "");

    Setup("SFn");
    EXPECT_EQ(Sounds::GetStyle(), Sounds::Style::NoBeep);
    EXPECT_EQ(set::Live().sound, 2);

    Setup("SSyn");
    EXPECT_EQ(Sounds::GetStyle(), Sounds::Style::Silent);
    EXPECT_EQ(set::Record().sound, 2);
}

TEST_F(SetupTest, ADigitBeepsAndShowsTheNumLockMessageUntilTheNextKey) {
    StartWithFullSound();
    Script("C8");
    AtWait([] { EXPECT_EQ(Message(), "Release Num Lock before making selections."); });
    Script("{Down}");
    AtWait([] { EXPECT_EQ(Message(), ""); });
    Setup("{End}");
    EXPECT_EQ(Beeps(), 1);
}

TEST_F(SetupTest, TheMonochromeAdapterChangesNothingInTheDisplayDialog) {
    Start(false);
    Script("D");
    AtWait([] { EXPECT_EQ(Message(), "The current display adapter does not support color."); });
    Setup("C");
    EXPECT_EQ(set::Live().display, 0);
    EXPECT_EQ(Wstring::GetDisplayMode(), Wstring::DisplayMode::Monochrome);

    // Colors leads to the Display dialog there.
    Script("C");
    AtWait([] { EXPECT_EQ(Text(30, 7, 5), "Color"); });
    Setup("{Esc}");
}

TEST_F(SetupTest, MonochromeOnAColourTerminal) {
    Start();
    Setup("DMyn");
    EXPECT_EQ(set::Live().display, 2);
    EXPECT_EQ(Wstring::GetDisplayMode(), Wstring::DisplayMode::Monochrome);
    // Colors is refused in the monochrome display mode: the Display dialog
    // instead, on Monochrome.
    Script("C");
    AtWait([] {
        EXPECT_EQ(Message(), "To change colors, first setup Display to Color.");
        EXPECT_EQ(Text(30, 8, 10), "Monochrome");
        EXPECT_EQ(Attr(30, 8), 0x70);
    });
    // Color and no: the record's automatic setting, colour, comes back.
    Setup("Cn");
    EXPECT_EQ(set::Live().display, 3);
    EXPECT_EQ(Wstring::GetDisplayMode(), Wstring::DisplayMode::Colour);
}

TEST_F(SetupTest, HelpFromEverySetupScreenIsPage18) {
    Start();
    const std::string first(HelpPages::Line(18, 0));
    auto page18 = [first] { EXPECT_EQ(Text(8, 12, static_cast<int>(first.size())), first) << MemoryHost::ScreenText(); };
    // The Setup menu's item and F1, the sounds and display menus, the colour
    // dialog, and the question pair.
    for (const char* keys : {"-", "{F1}", "S-", "D{F1}", "C{F1}", "C{L}{End}{F1}"}) {
        SCOPED_TRACE(keys);
        Script(keys);
        AtWait(page18);
        Script(" ");
        const std::string k = keys;
        if (k == "S-") Script("{Esc}");
        if (k == "D{F1}") Script("{Esc}");
        if (k == "C{F1}") Script("{End}");
        if (k == "C{L}{End}{F1}") Script("n");
        set::SetupCommand();
        EXPECT_EQ(MemoryHost::KeysLeft(), 0u);
    }
}

TEST_F(SetupTest, TheMainMenusSetupItemRunsIt) {
    Keyboard::Prefill(std::string("NEW") + static_cast<char>(Keyboard::kEnter));
    Keys("y");
    Keys("S");
    AtWait([] {
        EXPECT_EQ(Text(46, 1, 4), "Path");
        EXPECT_EQ(Attr(46, 1), Wstring::ReverseAttr(ColourRole::Menus));
        EXPECT_EQ(Text(46, 5, 7), " -=*=- ");
    });
    Script("SF");  // Sounds, Full sound
    AtWait([] { EXPECT_EQ(Message(), "Use these values (y/n)?"); });
    Keys("yn");
    Esc();
    Keys("N");  // Complete, No update exit
    Keys("y");
    EXPECT_EQ(Quorvel::Run(), 0);
    EXPECT_EQ(Sounds::GetStyle(), Sounds::Style::Full);
}

}  // namespace
