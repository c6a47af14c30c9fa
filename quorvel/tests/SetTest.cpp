#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <cstring>
#include <string>

#include "OwnMounts.h"
#include "Scenario.h"
#include "TempDir.h"
#include "platform/FileFaults.h"
#include "setup/set.h"
#include "platform/dosio.h"

namespace {

using Wstring::ColourRole;

std::string DosPath(std::string path) {
    for (char& c : path)
        if (c == '/') c = '\\';
    return "C:" + path;
}

std::string Cwd() {
    char buffer[PATH_MAX];
    return getcwd(buffer, sizeof buffer) != nullptr ? buffer : "";
}

// The bytes of a settings file.
std::string IniBytes(const set::SettingsRecord& r, bool endByte = true) {
    std::string bytes;
    for (std::uint16_t w : r.colours) bytes += {static_cast<char>(w & 0xFF), static_cast<char>(w >> 8)};
    bytes += {static_cast<char>(r.display & 0xFF), static_cast<char>(r.display >> 8)};
    bytes += {static_cast<char>(r.sound & 0xFF), static_cast<char>(r.sound >> 8)};
    bytes.append(r.dataPath, set::kDataPathLength);
    if (endByte) bytes += '\x1A';
    return bytes;
}

set::SettingsRecord WithPath(set::SettingsRecord r, const std::string& path) {
    std::memset(r.dataPath, 0, sizeof r.dataPath);
    path.copy(r.dataPath, std::min(path.size(), set::kDataPathLength));
    return r;
}

class SetTest : public Scenario::Test {
protected:
    void SetUp() override {
        Scenario::Test::SetUp();
        Wstring::Reset();  // Monochrome until the settings are applied
        set::Reset();
        dosio::Reset();
    }
    void TearDown() override {
        set::Reset();
        Scenario::Test::TearDown();
    }
    static void Load(bool colour) {
        MemoryHost::SetColour(colour);
        set::LoadSettings();
    }
    TempDir start;
};

TEST_F(SetTest, WithoutAFileTheDefaultsApplySilently) {
    Load(true);
    EXPECT_EQ(set::StartDirectory(), DosPath(start.path()));
    EXPECT_EQ(Wstring::RegularAttr(ColourRole::Menus), 0x70);
    EXPECT_EQ(Wstring::ReverseAttr(ColourRole::Menus), 0x1F);
    EXPECT_EQ(Wstring::RegularAttr(ColourRole::Text), 0x07);
    EXPECT_EQ(Wstring::ReverseAttr(ColourRole::Text), 0x70);
    EXPECT_EQ(Wstring::RegularAttr(ColourRole::Info), 0x30);
    EXPECT_EQ(Wstring::ReverseAttr(ColourRole::Info), 0x3E);
    EXPECT_EQ(Wstring::RegularAttr(ColourRole::Status), 0x5A);
    EXPECT_EQ(Wstring::ReverseAttr(ColourRole::Status), 0x0E);
    EXPECT_EQ(set::Record().display, 0);
    EXPECT_EQ(set::Live().display, 3);
    EXPECT_EQ(Wstring::GetDisplayMode(), Wstring::DisplayMode::Colour);
    EXPECT_EQ(Sounds::GetStyle(), Sounds::Style::NoBeep);
    EXPECT_EQ(Cwd(), start.path());
    EXPECT_EQ(Scenario::Trimmed(24), "");
    EXPECT_TRUE(Scenario::Tones().empty());

    set::Reset();
    Wstring::Reset();
    Load(false);
    EXPECT_EQ(set::Live().display, 1);
    EXPECT_EQ(Wstring::GetDisplayMode(), Wstring::DisplayMode::Monochrome);
}

TEST_F(SetTest, AFifoAsTheSettingsFileGivesTheDefaults) {
    ASSERT_EQ(mkfifo("QUORVEL.INI", 0644), 0);
    alarm(20);
    Load(true);
    alarm(0);
    EXPECT_EQ(Wstring::RegularAttr(ColourRole::Menus), 0x70);
    EXPECT_EQ(Sounds::GetStyle(), Sounds::Style::NoBeep);
    EXPECT_EQ(Cwd(), start.path());
}

TEST_F(SetTest, TheDisplaySettingFollowsTheAdapter) {
    const struct {
        std::uint16_t saved;
        bool colour;
        std::uint16_t live;
        Wstring::DisplayMode mode;
    } cases[] = {
        {3, false, 1, Wstring::DisplayMode::Monochrome}, {2, false, 1, Wstring::DisplayMode::Monochrome},
        {1, true, 3, Wstring::DisplayMode::Colour},      {2, true, 2, Wstring::DisplayMode::Monochrome},
        {3, true, 3, Wstring::DisplayMode::Colour},      {6, false, 6, Wstring::DisplayMode::Colour},
        {4, true, 4, Wstring::DisplayMode::Monochrome},  {9, true, 9, Wstring::DisplayMode::Monochrome},
    };
    for (const auto& c : cases) {
        set::SettingsRecord r = set::DefaultSettings();
        r.display = c.saved;
        TempDir::write("QUORVEL.INI", IniBytes(r));
        set::Reset();
        Wstring::Reset();
        Load(c.colour);
        EXPECT_EQ(set::Live().display, c.live) << c.saved << (c.colour ? " colour" : " mono");
        EXPECT_EQ(Wstring::GetDisplayMode(), c.mode) << c.saved;
        EXPECT_EQ(set::Record().display, c.saved);
    }
}

TEST_F(SetTest, WrittenAs103BytesInTheStartDirectoryAndReadBack) {
    mkdir("Data", 0755);
    set::SettingsRecord r = WithPath(set::DefaultSettings(), DosPath(start.path() + "/Data"));
    r.colours[0] = 14;  // Menus regular: 14 on 7
    r.sound = 3;
    TempDir::write("QUORVEL.INI", IniBytes(r));
    Load(true);
    EXPECT_EQ(Cwd(), start.path() + "/Data");
    EXPECT_EQ(Wstring::RegularAttr(ColourRole::Menus), 0x7E);
    EXPECT_EQ(Sounds::GetStyle(), Sounds::Style::Full);

    set::Live().colours[4] = 2;  // Text regular foreground
    set::Live().sound = 1;
    set::WriteSettings();
    EXPECT_EQ(Cwd(), start.path() + "/Data");
    EXPECT_FALSE(TempDir::exists("QUORVEL.INI"));  // not in the data directory
    const std::string bytes = TempDir::read(start.path() + "/QUORVEL.INI");
    ASSERT_EQ(bytes.size(), set::kFileSize);
    EXPECT_EQ(bytes.back(), '\x1A');
    EXPECT_EQ(bytes[0], 14);
    EXPECT_EQ(bytes[8], 2);
    EXPECT_EQ(bytes[34], 1);
    EXPECT_EQ(bytes.substr(36, 3), "C:\\");
    EXPECT_EQ(set::Record().sound, 1);

    start.enter();
    set::Reset();
    Load(true);
    EXPECT_EQ(set::Record().sound, 1);
    EXPECT_EQ(set::Record().colours[4], 2);
    EXPECT_EQ(Sounds::GetStyle(), Sounds::Style::Silent);
    EXPECT_EQ(Cwd(), start.path() + "/Data");
    set::RestoreStartDirectory();
    EXPECT_EQ(Cwd(), start.path());
}

TEST_F(SetTest, AnEmptyDataPathIsWrittenAsANul) {
    Load(true);
    set::WriteSettings();
    const std::string bytes = TempDir::read("QUORVEL.INI");
    ASSERT_EQ(bytes.size(), 103u);
    EXPECT_EQ(bytes.substr(0, 32), IniBytes(set::DefaultSettings()).substr(0, 32));
    EXPECT_EQ(bytes[32], 3);  // the automatic display as it was applied
    EXPECT_EQ(bytes[34], 2);
    EXPECT_EQ(bytes[36], '\0');
    EXPECT_EQ(Cwd(), start.path());
}

TEST_F(SetTest, AFileOf36BytesLeavesTheDataPathEmpty) {
    set::SettingsRecord r = set::DefaultSettings();
    r.colours[12] = 15;  // Status regular: 15 on 5
    TempDir::write("QUORVEL.INI", IniBytes(WithPath(r, "C:\\SOMEWHERE")).substr(0, 36));
    Load(true);
    EXPECT_EQ(Scenario::Trimmed(24), "");
    EXPECT_EQ(set::Live().dataPath[0], '\0');
    EXPECT_EQ(Wstring::RegularAttr(ColourRole::Status), 0x5F);
    EXPECT_EQ(Cwd(), start.path());
}

// A file cut short (an empty one too) holds only some of the words: the
// others keep their default values rather than zero, which would draw
// every role black on black.
TEST_F(SetTest, WhatAShortFileDoesNotHoldKeepsTheDefaults) {
    set::SettingsRecord r = set::DefaultSettings();
    r.colours[0] = 14;  // Menus regular: 14 on 7
    r.sound = 3;
    const struct {
        std::size_t bytes;
        std::uint8_t menus, status;
        std::uint16_t sound;
    } cases[] = {
        {0, 0x70, 0x5A, 2},
        {4, 0x7E, 0x5A, 2},  // Menus regular foreground and background
        {34, 0x7E, 0x5A, 2},  // every word but the sound setting
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        set::Reset();
        Wstring::Reset();
        TempDir::write("QUORVEL.INI", IniBytes(r).substr(0, c.bytes));
        Load(true);
        EXPECT_EQ(Wstring::RegularAttr(ColourRole::Menus), c.menus);
        EXPECT_EQ(Wstring::RegularAttr(ColourRole::Status), c.status);
        EXPECT_EQ(Wstring::ReverseAttr(ColourRole::Info), 0x3E);
        EXPECT_EQ(set::Record().sound, c.sound);
        EXPECT_EQ(Sounds::GetStyle(), Sounds::Style::NoBeep);
        EXPECT_EQ(Wstring::GetDisplayMode(), Wstring::DisplayMode::Colour);
        EXPECT_EQ(set::Live().dataPath[0], '\0');
        EXPECT_EQ(Scenario::Trimmed(24), "");  // no message: a short file is no failure
    }
}

TEST_F(SetTest, ColourNumbersOutOfRangeAreTakenModulo) {
    set::SettingsRecord r = set::DefaultSettings();
    r.colours[0] = 17;  // Menus regular foreground: 1
    r.colours[1] = 12;  // Menus regular background: 4
    r.colours[3] = 0x0109;
    TempDir::write("QUORVEL.INI", IniBytes(r));
    Load(true);
    EXPECT_EQ(Wstring::RegularAttr(ColourRole::Menus), 0x41);
    EXPECT_EQ(Wstring::ReverseAttr(ColourRole::Menus), 0x1F);
    EXPECT_EQ(set::Live().colours[0], 1);
    EXPECT_EQ(set::Record().colours[0], 17);
}

TEST_F(SetTest, ADataPathThatNoLongerExists) {
    set::SettingsRecord r = WithPath(set::DefaultSettings(), DosPath(start.path() + "/gone"));
    r.sound = 3;  // Full sound, so the beep is heard
    TempDir::write("QUORVEL.INI", IniBytes(r));
    Load(true);
    EXPECT_EQ(Cwd(), start.path());
    EXPECT_EQ(Scenario::Beeps(), 1);
    EXPECT_EQ(std::string(set::Live().dataPath), DosPath(start.path() + "/gone"));
    EXPECT_EQ(set::CurrentPath(), DosPath(start.path()));

    set::WriteSettings();
    EXPECT_EQ(TempDir::read("QUORVEL.INI").substr(36, 2), "C:");
    EXPECT_EQ(Cwd(), start.path());

    // A path on a drive that is not there fails the same way.
    std::strcpy(set::Live().dataPath, "A:\\PHOTOS");
    EXPECT_FALSE(set::GoToDirectory(set::Which::DataPath));
    EXPECT_EQ(Cwd(), start.path());
}

TEST_F(SetTest, DataPathsInEitherFormAndCase) {
    mkdir("Photos", 0755);
    mkdir("Photos/1987", 0755);
    Load(true);
    for (const std::string& path : {DosPath(start.path()) + "\\PHOTOS\\1987", start.path() + "/photos/1987", std::string("photos\\1987")}) {
        start.enter();
        std::memset(set::Live().dataPath, 0, set::kDataPathLength);
        path.copy(set::Live().dataPath, std::min(path.size(), set::kDataPathLength));
        EXPECT_TRUE(set::GoToDirectory(set::Which::DataPath)) << path;
        EXPECT_EQ(Cwd(), start.path() + "/Photos/1987") << path;
    }
    EXPECT_EQ(set::CurrentPath(), DosPath(start.path() + "/Photos/1987"));
}

// A relative data path names a directory under the start directory every
// time it is made current: going back to the saved settings (a "no" to
// "Use these values (y/n)?") or writing them never moves one level deeper,
// even where that deeper directory exists.
TEST_F(SetTest, ARelativeDataPathIsTakenFromTheStartDirectory) {
    mkdir("data", 0755);
    mkdir("data/data", 0755);
    mkdir("data/data/data", 0755);
    for (const std::string path : {"data", "C:data", "c:data"}) {
        start.enter();
        set::Reset();
        TempDir::write("QUORVEL.INI", IniBytes(WithPath(set::DefaultSettings(), path)));
        Load(true);
        EXPECT_EQ(Cwd(), start.path() + "/data") << path;
        set::UseSavedSettings();
        EXPECT_EQ(Cwd(), start.path() + "/data") << path;
        set::WriteSettings();
        EXPECT_EQ(Cwd(), start.path() + "/data") << path;
        EXPECT_TRUE(set::GoToDirectory(set::Which::DataPath)) << path;
        EXPECT_EQ(Cwd(), start.path() + "/data") << path;
        EXPECT_EQ(std::string(set::Live().dataPath), path);
    }
}

// QUORVEL.INI written with each of its file calls failing in turn: the
// message, the old file as it was, and no QUORVEL.TMP left behind. Once the
// new file has the name and only the directory's sync fails, the message
// says so, and the new file is the settings file.
TEST_F(SetTest, EachFailingFileCallOfAWriteLeavesTheOldFile) {
    using FileFaults::Call;
    set::SettingsRecord old = set::DefaultSettings();
    old.sound = 1;
    const struct {
        const char* what;
        Call call;
        int nth;
        int err;
        bool replaced;
    } cases[] = {
        {"no write access to QUORVEL.INI", Call::Open, 1, EACCES, false},
        {"create of QUORVEL.TMP", Call::Open, 2, EIO, false},
        {"write (disk full)", Call::Write, 1, ENOSPC, false},
        {"sync", Call::FileSync, 1, EIO, false},
        {"close", Call::Close, 2, EIO, false},  // the first closes the look for write access
        {"look at QUORVEL.INI", Call::Stat, 1, EIO, false},
        {"rename", Call::Rename, 1, EIO, false},
        {"open of the directory for its sync", Call::DirectoryOpen, 1, EMFILE, true},
        {"sync of the directory", Call::DirectorySync, 1, EIO, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Scenario::ResetAll();
        set::Reset();
        start.enter();
        TempDir::write("QUORVEL.INI", IniBytes(old));
        Load(true);
        set::Live().sound = 3;
        FileFaults::Fail(c.call, c.nth, c.err);
        EXPECT_FALSE(set::WriteSettings());
        EXPECT_FALSE(TempDir::exists("QUORVEL.TMP"));
        set::SettingsRecord now = old;
        now.sound = 3;
        now.display = 3;  // automatic, as it was applied on a colour adapter
        if (c.replaced) {
            EXPECT_EQ(Scenario::Trimmed(24), "QUORVEL.INI is written, but may not be on disk.");
            EXPECT_EQ(TempDir::read("QUORVEL.INI"), IniBytes(now));
        } else {
            EXPECT_EQ(Scenario::Trimmed(24), "Unable to write to disk.");
            EXPECT_EQ(TempDir::read("QUORVEL.INI"), IniBytes(old));
        }
        EXPECT_GE(FileFaults::Count(c.call), c.nth);
    }
}

// A settings file that is a symbolic link is written through it: the link
// stays, the file it leads to gets the new values and keeps its mode.
TEST_F(SetTest, ASettingsFileThatIsALinkIsWrittenThroughItAndKeepsItsMode) {
    mkdir("conf", 0755);
    TempDir::write("conf/quorvel.ini", IniBytes(set::DefaultSettings()));
    chmod("conf/quorvel.ini", 0640);
    ASSERT_EQ(symlink("conf/quorvel.ini", "QUORVEL.INI"), 0);
    Load(true);
    set::Live().sound = 3;
    EXPECT_TRUE(set::WriteSettings());
    struct stat st {};
    ASSERT_EQ(lstat("QUORVEL.INI", &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(TempDir::read("conf/quorvel.ini")[34], 3);
    ASSERT_EQ(stat("conf/quorvel.ini", &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_FALSE(TempDir::exists("QUORVEL.TMP"));
    EXPECT_FALSE(TempDir::exists("conf/quorvel.TMP"));
}

// A read-only settings file is not the user's to change: an ordinary user
// is refused, and the file stays as it was, read-only.
TEST_F(SetTest, AReadOnlySettingsFileIsNotReplacedForAnOrdinaryUser) {
    TempDir::write("QUORVEL.INI", IniBytes(set::DefaultSettings()));
    chmod("QUORVEL.INI", 0444);
    chmod(start.path().c_str(), 0777);
    Load(true);
    set::Live().sound = 3;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Run by root, the child becomes an ordinary user (root may write
        // any file); an ordinary user runs it as it is.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        const bool written = set::WriteSettings();
        const bool said = Scenario::Trimmed(24) == "Unable to write to disk.";
        _exit(!written && said ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(TempDir::read("QUORVEL.INI"), IniBytes(set::DefaultSettings()));
    struct stat st {};
    ASSERT_EQ(stat("QUORVEL.INI", &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
    EXPECT_FALSE(TempDir::exists("QUORVEL.TMP"));
}

// A read that fails says so, and the message waits for a key typed, so
// that the screen drawn next does not wipe it; a name from the command line
// is still there for the first prompt.
TEST_F(SetTest, AFailedReadOfTheSettingsFileIsShownUntilAKey) {
    TempDir::write("QUORVEL.INI", IniBytes(set::DefaultSettings()));
    FileFaults::Fail(FileFaults::Call::Read, 1, EIO);
    Keyboard::Prefill("P1");
    Scenario::AtWait([] { EXPECT_EQ(Scenario::Trimmed(24), "Unable to read QUORVEL.INI file."); });
    Scenario::Keys("x");
    Load(true);
    EXPECT_EQ(Keyboard::Read().ch, 'P');
    EXPECT_EQ(Keyboard::Read().ch, '1');
}

TEST_F(SetTest, AStartDirectoryThatCannotBeWrittenTo) {
    OwnMounts::InOwnMountNamespace([&] {
        ASSERT_TRUE(start.mountTmpfs("ro", "size=64k"));
        ASSERT_TRUE(start.remountReadOnly());
        ASSERT_EQ(chdir("ro"), 0);
        Load(true);
        set::WriteSettings();
        EXPECT_EQ(Scenario::Trimmed(24).substr(0, 24), "Unable to write to disk.");
        EXPECT_EQ(set::Record().sound, 2);  // still in force in memory
    });
}

}  // namespace
