// Names between the program (code page 437) and Linux (UTF-8): what is
// typed reaches the disk in UTF-8, what the disk holds comes back in code
// page 437, and names the code page cannot spell still list and open.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/Cp437.h"
#include "platform/Files.h"
#include "platform/dosio.h"

namespace {

using dosio::IoResult;

class FileNamesTest : public ::testing::Test {
protected:
    void SetUp() override { dosio::Reset(); }
    void TearDown() override { dosio::Reset(); }
    TempDir dir;
};

std::string ReadAll(const std::string& name) {
    dosio::FileHandle h = 0;
    if (dosio::Open(h, name, 0) != IoResult::ok) return "(not opened)";
    std::string text;
    char buffer[256];
    std::uint16_t got = 0;
    while (dosio::ReadBytes(h, buffer, sizeof buffer, got) == IoResult::ok && got > 0) text.append(buffer, got);
    dosio::Close(h);
    return text;
}

IoResult CreateWith(const std::string& name, const std::string& bytes) {
    dosio::FileHandle h = 0;
    IoResult r = dosio::Create(h, name, true);
    if (r != IoResult::ok) return r;
    r = dosio::WriteString(h, bytes);
    dosio::Close(h);
    return r;
}

std::set<std::string> Listed(const std::string& pattern) {
    std::set<std::string> names;
    dosio::FindFiles(pattern, [&](std::string_view n) {
        names.emplace(n);
        return true;
    });
    return names;
}

std::string CurrentDirectory() {
    char buffer[PATH_MAX];
    return getcwd(buffer, sizeof buffer) != nullptr ? buffer : "";
}

// Linux names and the names the program lists them as.
const struct {
    std::string onDisk;
    std::string shown;
} kNames[] = {
    {"PLAIN", "PLAIN"},
    {"Bäder", "B\x84" "der"},
    {"¢£ ╔═╗", "\x9B\x9C \xC9\xCD\xBB"},
    {"日本", "日本"},            // characters the code page lacks: its own bytes
    {"\xff\xfeX", "\xff\xfeX"},  // not UTF-8: its own bytes
    {"tab\x01", "tab\x01"},      // a control character: its own bytes
};

TEST(FileNamesCp437, TextToUtf8AndBack) {
    const struct {
        const char* cp437;
        const char* utf8;
    } cases[] = {
        {"roll 87-133.DAT", "roll 87-133.DAT"},
        {"B\x84" "der", "Bäder"},
        {"\x8E\x99\x9A\xE1", "ÄÖÜß"},
        {"\x01\x15\x7F", "☺§⌂"},  // the code page's symbols, not control characters
        {"\xB0\xDB\xFF", "░█\u00A0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Cp437::ToUtf8(c.cp437), c.utf8) << c.cp437;
        std::string back;
        EXPECT_TRUE(Cp437::FromUtf8(c.utf8, back)) << c.utf8;
        EXPECT_EQ(back, c.cp437) << c.utf8;
    }
    const char* refused[] = {
        "日本",          // no such glyphs
        "\u20AC",        // nor the euro sign
        "a\x01",         // control characters stand for nothing
        "\xff\xfe",      // not UTF-8
        "\xc3",          // cut short
        "\xc0\xaf",      // overlong slash
        "\xed\xa0\x80",  // surrogate
    };
    for (const char* text : refused) {
        std::string bytes;
        EXPECT_FALSE(Cp437::FromUtf8(text, bytes)) << text;
    }
    EXPECT_TRUE(Cp437::IsUtf8("日本 a"));
    EXPECT_FALSE(Cp437::IsUtf8("\xff"));
    EXPECT_FALSE(Cp437::IsUtf8("\xf4\x90\x80\x80"));  // above U+10FFFF
}

TEST(FileNamesCp437, SmallLettersOfCapitals) {
    const struct {
        std::uint8_t byte, lower;
    } cases[] = {
        {'A', 'a'},   {'Z', 'z'},   {'a', 'a'},   {'@', '@'},   {0x80, 0x87}, {0x8E, 0x84},
        {0x8F, 0x86}, {0x90, 0x82}, {0x92, 0x91}, {0x99, 0x94}, {0x9A, 0x81}, {0xA5, 0xA4},
        {0xE4, 0xE5}, {0xE8, 0xED}, {0x84, 0x84}, {0x83, 0x83}, {0xE2, 0xE2}, {0xC4, 0xC4},
    };
    for (const auto& c : cases) EXPECT_EQ(Cp437::Lower(c.byte), c.lower) << int(c.byte);
}

TEST_F(FileNamesTest, EveryLinuxNameIsListedAndOpensUnderItsName) {
    std::set<std::string> expected;
    for (const auto& n : kNames) {
        TempDir::write(n.onDisk + ".DAT", n.onDisk);
        expected.insert(n.shown + ".DAT");
    }
    EXPECT_EQ(Listed("*.DAT"), expected);
    for (const auto& n : kNames) EXPECT_EQ(ReadAll(n.shown + ".DAT"), n.onDisk) << n.onDisk;
}

TEST_F(FileNamesTest, DirectoriesComeBackUnderTheNamesTheyAreChangedTo) {
    const std::string top = dir.path();
    std::string shownTop = "\\" + top.substr(1);
    for (char& c : shownTop)
        if (c == '/') c = '\\';
    for (const auto& n : kNames) {
        ASSERT_EQ(mkdir(n.onDisk.c_str(), 0755), 0) << n.onDisk;
        TempDir::write(n.onDisk + "/inside.DAT", n.onDisk);
        EXPECT_EQ(Listed(n.shown + "\\*.DAT"), std::set<std::string>{n.shown + "\\inside.DAT"}) << n.onDisk;
        EXPECT_EQ(ReadAll(n.shown + "\\inside.DAT"), n.onDisk) << n.onDisk;

        ASSERT_EQ(dosio::ChangeDirectory(n.shown), IoResult::ok) << n.onDisk;
        EXPECT_EQ(CurrentDirectory(), top + "/" + n.onDisk);
        char shown[dosio::kPathCapacity];
        ASSERT_EQ(dosio::GetDirectory(shown), IoResult::ok);
        EXPECT_EQ(std::string(shown), shownTop + "\\" + n.shown);
        // The directory as given back is a path to it.
        ASSERT_EQ(dosio::ChangeDirectory("\\"), IoResult::ok);
        EXPECT_EQ(dosio::ChangeDirectory(shown), IoResult::ok);
        EXPECT_EQ(CurrentDirectory(), top + "/" + n.onDisk);
        dir.enter();
    }
}

TEST_F(FileNamesTest, TypedNamesReachTheDiskInUtf8) {
    const struct {
        std::string typed;
        std::string onDisk;
    } cases[] = {
        {"B\x84" "der", "Bäder"},
        {"\x9B\x9C \xC9\xCD\xBB", "¢£ ╔═╗"},
        {"\x01", "☺"},  // no name DOS allows, but one on the disk gets its .NEW
        {"日本", "日本"},  // a Linux name from outside, such as the command line
    };
    for (const auto& c : cases) {
        TempDir::write(c.onDisk + ".DAT", "old");
        ASSERT_EQ(CreateWith(c.typed + ".NEW", "new"), IoResult::ok) << c.onDisk;
        EXPECT_TRUE(TempDir::exists(c.onDisk + ".NEW")) << c.onDisk;
        EXPECT_EQ(Listed(c.typed + ".NEW"), std::set<std::string>{c.typed + ".NEW"}) << c.onDisk;

        EXPECT_EQ(dosio::ReplaceFile(c.typed + ".NEW", c.typed + ".DAT", c.typed + ".BAK"), IoResult::ok);
        EXPECT_EQ(TempDir::read(c.onDisk + ".DAT"), "new") << c.onDisk;
        EXPECT_EQ(TempDir::read(c.onDisk + ".BAK"), "old") << c.onDisk;

        EXPECT_EQ(dosio::Rename(c.typed + ".DAT", c.typed + ".OLD"), IoResult::ok);
        EXPECT_EQ(TempDir::read(c.onDisk + ".OLD"), "new") << c.onDisk;
        EXPECT_EQ(dosio::Delete(c.typed + ".OLD"), IoResult::ok);
        EXPECT_EQ(dosio::Delete(c.typed + ".BAK"), IoResult::ok);
        EXPECT_EQ(Listed("*.*"), std::set<std::string>{}) << c.onDisk;
    }
    // Created, then found again under the same name: it is not made twice.
    dosio::FileHandle h = 0;
    ASSERT_EQ(CreateWith("\xff\xfe.DAT", "x"), IoResult::ok);
    EXPECT_EQ(dosio::Create(h, "\xff\xfe.DAT", false), IoResult::exists);
    EXPECT_EQ(Listed("*.DAT"), std::set<std::string>{"\xff\xfe.DAT"});
}

TEST_F(FileNamesTest, AccentedLettersInEitherCase) {
    TempDir::write("Bäder.DAT", "baths");
    TempDir::write("Öl.txt", "oil");
    EXPECT_EQ(ReadAll("B\x8E" "DER.DAT"), "baths");  // BÄDER
    EXPECT_EQ(ReadAll("\x94L.TXT"), "oil");          // öL
    EXPECT_EQ(Listed("b?der.*"), std::set<std::string>{"B\x84" "der.DAT"});
    EXPECT_EQ(Listed("\x99*"), std::set<std::string>{"\x99l.txt"});
    EXPECT_EQ(Listed("B\x83*"), std::set<std::string>{});  // â is not a

    // A change of letter case only takes the new name as typed.
    EXPECT_EQ(dosio::Rename("b\x84" "der.dat", "B\x8E" "DER.DAT"), IoResult::ok);
    EXPECT_EQ(TempDir::read("BÄDER.DAT"), "baths");
    EXPECT_FALSE(TempDir::exists("Bäder.DAT"));
}

TEST_F(FileNamesTest, TheCutAt79CountsCharacters) {
    ASSERT_EQ(CreateWith(std::string(100, '\x84'), "x"), IoResult::ok);
    std::string expected;
    for (int i = 0; i < 79; ++i) expected += "ä";
    EXPECT_EQ(TempDir::read(expected), "x");
    EXPECT_EQ(Listed("*"), std::set<std::string>{std::string(79, '\x84')});
}

TEST_F(FileNamesTest, WithoutUtf8NamesPassUnchanged) {
    Files::SetUtf8Names(false);
    TempDir::write("Bäder.DAT", "utf8");
    ASSERT_EQ(CreateWith("B\x84" "der.DAT", "cp437"), IoResult::ok);
    EXPECT_EQ(TempDir::read("B\x84" "der.DAT"), "cp437");
    EXPECT_EQ(Listed("*.DAT"), (std::set<std::string>{"Bäder.DAT", "B\x84" "der.DAT"}));
    EXPECT_EQ(Files::NameFromLinux("Bäder"), "Bäder");
}

TEST(FileNamesPaths, LinuxPathsPartByPart) {
    Files::Reset();
    const struct {
        const char* onDisk;
        const char* shown;
    } cases[] = {
        {"Bäder", "B\x84" "der"},
        {"photos/Bäder/日本", "photos/B\x84" "der/日本"},
        {"/home/\xff/Öl", "/home/\xff/\x99l"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Files::NameFromLinux(c.onDisk), c.shown) << c.onDisk;
}

}  // namespace
