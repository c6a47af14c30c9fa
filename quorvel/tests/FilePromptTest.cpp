// The file-name prompt: its hints, extension message, typed names cut at
// the first dot, help, the path field, the pick and show lists.
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>

#include "Scenario.h"
#include "TempDir.h"
#include "setup/set.h"
#include "store/FilePrompt.h"
#include "platform/dosio.h"
#include "store/folder.h"

namespace {

using namespace Scenario;

constexpr std::string_view kDataPrompt = "Data filename to access: ";

class FilePromptTest : public Scenario::Test {
protected:
    void SetUp() override {
        Scenario::Test::SetUp();
        folder::Reset();
        dosio::Reset();
        file::ResetPrompt();
    }
    TempDir dir;
    std::string name;

    bool AskData() { return file::FilePrompt(kDataPrompt, ".DAT", "*.DAT", name, file::ListMode::Pick); }

    static std::string Cwd() {
        char buffer[PATH_MAX];
        return getcwd(buffer, sizeof buffer) != nullptr ? buffer : "";
    }
};

TEST_F(FilePromptTest, ShowsHintsExtensionAndPromptAndCutsTheTypedExtension) {
    AtWait([] {
        EXPECT_EQ(Text(10, 23, 59), "ENTER - Directory, \\ ENTER - Change Dir.  F1-Help  ESC-Exit");
        EXPECT_EQ(Trimmed(24), "Extension will be .DAT (drive and path optional).");
        EXPECT_EQ(Text(4, 19, 25), "Data filename to access: ");
        EXPECT_EQ(Cursor().column, 29);
        EXPECT_EQ(Cursor().row, 19);
    });
    Keys("photos.dat\n");
    ASSERT_TRUE(AskData());
    EXPECT_EQ(name, "photos");
    EXPECT_EQ(Text(10, 23, 60), std::string(60, ' '));
    EXPECT_EQ(info::CurrentHelpPage(), 1);
}

TEST_F(FilePromptTest, TypedNamesAreCutAtTheirFirstDotAndTrailingBlanks) {
    const struct {
        std::string typed;
        std::string name;
    } cases[] = {
        {"rolls\n", "rolls"},
        {"rolls   \n", "rolls"},
        {"old.dir\\rolls\n", "old"},
        {"C:\\cat\\rolls.txt\n", "C:\\cat\\rolls"},
        {"  lead\n", "  lead"},
        {".dat\n", ""},
        {".\n", ""},
        {std::string(55, 'n') + "\n", std::string(55, 'n')},
    };
    for (const auto& c : cases) {
        ResetAll();
        Keys(c.typed);
        ASSERT_TRUE(AskData()) << c.typed;
        EXPECT_EQ(name, c.name) << c.typed;
    }
}

TEST(NamesAFileTest, ANameNeedsSomethingBeforeTheExtension) {
    const struct {
        const char* name;
        bool names;
    } cases[] = {
        {"rolls", true}, {"C:\\cat\\rolls", true}, {"c:rolls", true}, {"sub/rolls", true}, {"r", true},
        {"", false},     {"sub\\", false},            {"sub/", false},    {"c:", false},       {"C:\\", false},
    };
    for (const auto& c : cases) EXPECT_EQ(file::NamesAFile(c.name), c.names) << c.name;
}

TEST_F(FilePromptTest, EscapeGivesUpEvenWithTextTyped) {
    Esc();
    EXPECT_FALSE(AskData());
    Keys("half");
    Esc();
    EXPECT_FALSE(AskData());
}

TEST_F(FilePromptTest, HelpShowsPageOneAndThenTheSamePromptEmpty) {
    Keys("abc");
    Key(keyspec::F1);
    AtWait([] { EXPECT_EQ(Trimmed(24), " 2 of 20"); });
    Keys(" ");
    AtWait([] {
        EXPECT_EQ(Text(4, 19, 25), "Data filename to access: ");
        EXPECT_EQ(Text(29, 19, 3), "   ");
        EXPECT_EQ(Trimmed(24), "Extension will be .DAT (drive and path optional).");
    });
    Keys("next\n");
    ASSERT_TRUE(AskData());
    EXPECT_EQ(name, "next");
}

TEST_F(FilePromptTest, EmptyAnswerWithoutFilesShowsTheMessageThenAsksForAName) {
    Enter();
    AtWait([] { EXPECT_EQ(Text(10, 23, 24), "No matching files found."); });
    Keys("x");
    AtWait([] { EXPECT_EQ(Trimmed(24), "Enter a filename (y/n)?"); });
    Keys("y");
    AtWait([] { EXPECT_EQ(Text(4, 19, 25), "Data filename to access: "); });
    Keys("fresh\n");
    ASSERT_TRUE(AskData());
    EXPECT_EQ(name, "fresh");

    ResetAll();
    Enter();
    Keys("x");
    Keys("n");
    EXPECT_FALSE(AskData());
}

TEST_F(FilePromptTest, EmptyAnswerPicksFromTheMatchingFiles) {
    TempDir::write("ROLLS.DAT", "\x1a");
    TempDir::write("NOTES.TXT", "\x1a");
    Enter();
    AtWait([] {
        EXPECT_EQ(Trimmed(24), "Use Arrow Keys then Press ENTER.");
        EXPECT_EQ(Text(5, 3, 9), "ROLLS.DAT");
        EXPECT_EQ(Text(24, 3, 9), std::string(9, ' '));
    });
    Enter();
    ASSERT_TRUE(AskData());
    EXPECT_EQ(name, "ROLLS");
}

// A picked name loses only the extension the list was made for: a Linux
// name may hold more dots than that one.
TEST_F(FilePromptTest, APickedNameWithMoreDotsKeepsThemAll) {
    TempDir::write("rolls.1987.DAT", "\x1a");
    Enter();
    Enter();
    ASSERT_TRUE(AskData());
    EXPECT_EQ(name, "rolls.1987");
}

TEST_F(FilePromptTest, EscapeFromTheListAsksForATypedName) {
    TempDir::write("ROLLS.DAT", "\x1a");
    Enter();
    Esc();
    AtWait([] { EXPECT_EQ(Trimmed(24), "Enter a filename (y/n)?"); });
    Keys("n");
    EXPECT_FALSE(AskData());
}

TEST_F(FilePromptTest, ANameTooLongForThePromptIsListedButNotPicked) {
    const std::string stem(60, 'q');
    TempDir::write(stem + ".DAT", "\x1a");
    Enter();
    AtWait([&] { EXPECT_EQ(Text(5, 3, 16), stem.substr(0, 16)); });
    Enter();
    AtWait([] { EXPECT_EQ(Trimmed(24), "Enter a filename (y/n)?"); });
    Keys("n");
    EXPECT_FALSE(AskData());
}

TEST_F(FilePromptTest, ShowModeListsTheFilesAndAsksAgainWithTheListVisible) {
    TempDir::write("LETTER.TXT", "\x1a");
    Enter();
    AtWait([] {
        EXPECT_EQ(Text(5, 3, 10), "LETTER.TXT");
        EXPECT_EQ(Text(4, 19, 18), "File to write to: ");
    });
    Keys("out\n");
    ASSERT_TRUE(file::FilePrompt("File to write to: ", ".TXT", "*.TXT", name, file::ListMode::Show));
    EXPECT_EQ(name, "out");
}

TEST_F(FilePromptTest, ABackslashOpensThePathFieldAndThePromptComesBack) {
    std::filesystem::create_directory("sub");
    const std::string start = Cwd();
    Keys("\\\n");
    AtWait([] {
        EXPECT_EQ(Text(10, 23, 59), "Enter new path (drive optional),  F1 for Help,  ESC to Exit");
        EXPECT_EQ(Text(4, 19, 10), "New path: ");
        EXPECT_EQ(Text(4, 16, 14), "Current path: ");
    });
    // The new path is taken without the Setup questions.
    Keys("sub\n");
    AtWait([] { EXPECT_EQ(Text(4, 19, 25), "Data filename to access: "); });
    Keys("x\n");
    ASSERT_TRUE(AskData());
    EXPECT_EQ(Cwd(), start + "/sub");
}

TEST_F(FilePromptTest, TheShortPathFormsNameARoot) {
    for (const char* typed : {"\\\n", "c\n", "C:\n"}) {
        ResetAll();
        ASSERT_EQ(chdir(dir.path().c_str()), 0);
        Keys("\\\n");
        Keys(typed);
        Keys("x\n");
        ASSERT_TRUE(AskData()) << typed;
        EXPECT_EQ(Cwd(), "/") << typed;
        EXPECT_EQ(std::string(set::Live().dataPath), std::string(1, typed[0] == '\\' ? 'C' : typed[0]) + ":\\")
            << typed;
    }
}

TEST_F(FilePromptTest, APathThatDoesNotExistKeepsTheDirectory) {
    Sounds::SetStyle(Sounds::Style::Full);
    const std::string start = Cwd();
    Keys("\\\nnowhere\n");
    Keys("x\n");
    ASSERT_TRUE(AskData());
    EXPECT_EQ(Cwd(), start);
    EXPECT_EQ(Beeps(), 1);
}

// Only a letter and a colon is the short form of a drive's root; anything
// else of two characters is kept as typed (and fails as a path).
TEST_F(FilePromptTest, TwoCharactersWithoutALetterAreNoShortForm) {
    const std::string start = Cwd();
    Keys("\\\n1:\n");
    Keys("x\n");
    ASSERT_TRUE(AskData());
    EXPECT_EQ(Cwd(), start);
    EXPECT_EQ(std::string(set::Live().dataPath), "1:");
}

}  // namespace
