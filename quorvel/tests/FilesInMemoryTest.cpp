// A file held in memory in place of the disk: what a reader sees through it,
// and what still goes to the disk.
#include <gtest/gtest.h>

#include <string>

#include "TempDir.h"
#include "platform/Files.h"
#include "platform/Resets.h"

namespace {

std::string ReadAll(Files::Handle h) {
    std::string all;
    char buffer[7];
    std::uint16_t got = 0;
    while (Files::Read(h, buffer, sizeof buffer, got).Ok() && got > 0) all.append(buffer, got);
    return all;
}

TEST(FilesInMemory, AReaderGetsTheBytesWhateverThePathAndLetterCase) {
    TempDir dir;
    Files::MountInMemory("FUZZ.DAT", std::string("ab\0cdefghijklmnop", 18));
    for (const char* name : {"FUZZ.DAT", "fuzz.dat", "C:\\no\\such\\dir\\Fuzz.Dat", "/elsewhere/FUZZ.DAT"}) {
        SCOPED_TRACE(name);
        Files::Handle h = 0;
        ASSERT_TRUE(Files::Open(name, 0, h).Ok());
        EXPECT_EQ(ReadAll(h), std::string("ab\0cdefghijklmnop", 18));
        std::uint32_t at = 0;
        ASSERT_TRUE(Files::Seek(h, 3, 0, at).Ok());
        char c = 0;
        std::uint16_t got = 0;
        EXPECT_TRUE(Files::Read(h, &c, 1, got).Ok());
        EXPECT_EQ(c, 'c');
        EXPECT_TRUE(Files::Seek(h, -1, 2, at).Ok());
        EXPECT_EQ(at, 17u);
        EXPECT_TRUE(Files::Seek(h, 100, 0, at).Ok());  // beyond the end reads nothing
        EXPECT_TRUE(Files::Read(h, &c, 1, got).Ok());
        EXPECT_EQ(got, 0);
        EXPECT_EQ(Files::Seek(h, -200, 1, at).error, Files::Error::InvalidFunction);
        EXPECT_EQ(Files::Write(h, "x", 1, got).error, Files::Error::AccessDenied);
        EXPECT_TRUE(Files::Close(h).Ok());
    }
    EXPECT_FALSE(dir.exists("FUZZ.DAT"));
}

TEST(FilesInMemory, WritingNamesTheDiskAndResetUnmounts) {
    TempDir dir;
    Files::MountInMemory("IN.TXT", "first");
    Files::MountInMemory("IN.TXT", "second");
    Files::Handle h = 0;
    ASSERT_TRUE(Files::Open("IN.TXT", 0, h).Ok());
    EXPECT_EQ(ReadAll(h), "second");
    Files::Close(h);
    // The same name in another letter case is the same file: its bytes are replaced.
    Files::MountInMemory("in.txt", "third");
    ASSERT_TRUE(Files::Open("IN.TXT", 0, h).Ok());
    EXPECT_EQ(ReadAll(h), "third");
    Files::Close(h);
    // Opening to write looks at the disk, where there is no such file.
    EXPECT_EQ(Files::Open("IN.TXT", 1, h).error, Files::Error::FileNotFound);
    Resets::RunAll();
    EXPECT_EQ(Files::Open("IN.TXT", 0, h).error, Files::Error::FileNotFound);
}

}  // namespace
