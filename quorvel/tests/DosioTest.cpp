#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "FileSizeLimit.h"
#include "OwnMounts.h"
#include "TempDir.h"
#include "platform/FileFaults.h"
#include "platform/Files.h"
#include "platform/dosio.h"

namespace {

using dosio::IoResult;

class DosioTest : public ::testing::Test {
protected:
    void SetUp() override { dosio::Reset(); }
    void TearDown() override { dosio::Reset(); }
    TempDir dir;
};

IoResult CreateWith(const std::string& name, const std::string& bytes) {
    dosio::FileHandle h = 0;
    IoResult r = dosio::Create(h, name, true);
    if (r != IoResult::ok) return r;
    r = dosio::WriteString(h, bytes);
    dosio::Close(h);
    return r;
}

TEST(DosioMapping, DosErrorNumbers) {
    const struct {
        std::uint16_t error;
        IoResult expected;
    } cases[] = {
        {0, IoResult::ok},           {1, IoResult::failed},        {2, IoResult::notFound},
        {3, IoResult::noPath},       {4, IoResult::tooManyFiles},  {5, IoResult::accessDenied},
        {6, IoResult::badHandle},    {7, IoResult::failed},        {8, IoResult::noMemory},
        {9, IoResult::failed},       {10, IoResult::failed},       {11, IoResult::failed},
        {12, IoResult::failed},      {13, IoResult::dataError},    {15, IoResult::badDrive},
        {18, IoResult::notFound},    {14, IoResult::failed},       {17, IoResult::failed},
        {32, IoResult::failed},
    };
    for (const auto& c : cases) EXPECT_EQ(dosio::MapDosError(c.error), c.expected) << c.error;
}

TEST(DosioMapping, CriticalErrorCodes) {
    const IoResult expected[] = {
        IoResult::writeProtected, IoResult::badDrive,       IoResult::notReady, IoResult::failed,
        IoResult::dataError,      IoResult::failed,         IoResult::generalFailure,
        IoResult::notReady,       IoResult::dataError,      IoResult::noPaper,  IoResult::dataError,
        IoResult::dataError,      IoResult::generalFailure, IoResult::failed,
    };
    for (int code = 0; code <= 13; ++code) EXPECT_EQ(dosio::MapCriticalError(code), expected[code]) << code;
}

// Linux errors reach the caller through DOS error numbers and critical
// errors, then through the two tables.
TEST(DosioMapping, LinuxErrors) {
    using Files::Doing;
    const struct {
        int err;
        Doing doing;
        IoResult expected;
    } cases[] = {
        {ENOENT, Doing::Naming, IoResult::notFound},     {ENOTDIR, Doing::Naming, IoResult::noPath},
        {EACCES, Doing::Naming, IoResult::accessDenied}, {EPERM, Doing::Naming, IoResult::accessDenied},
        {EISDIR, Doing::Naming, IoResult::accessDenied}, {EMFILE, Doing::Naming, IoResult::tooManyFiles},
        {EBADF, Doing::Reading, IoResult::badHandle},    {ENOMEM, Doing::Naming, IoResult::noMemory},
        {EROFS, Doing::Writing, IoResult::writeProtected}, {EIO, Doing::Reading, IoResult::dataError},
        {EIO, Doing::Writing, IoResult::dataError},      {EIO, Doing::Naming, IoResult::generalFailure},
        {ENOMEDIUM, Doing::Reading, IoResult::notReady}, {ENXIO, Doing::Naming, IoResult::notReady},
        {ENOSPC, Doing::Naming, IoResult::accessDenied}, {EPROTO, Doing::Naming, IoResult::failed},
        {EXDEV, Doing::Naming, IoResult::failed},
    };
    for (const auto& c : cases) {
        const Files::Outcome o = Files::FromErrno(c.err, c.doing);
        const IoResult r = o.critical >= 0 ? dosio::MapCriticalError(o.critical) : dosio::MapDosError(o.error);
        EXPECT_EQ(r, c.expected) << "errno " << c.err;
    }
}

TEST_F(DosioTest, ReadCharTurnsCrLfIntoLf) {
    TempDir::write("t.txt", "AB\r\nC");
    dosio::FileHandle h = 0;
    ASSERT_EQ(dosio::Open(h, "t.txt", 0), IoResult::ok);
    std::string got;
    char ch = 0;
    while (dosio::ReadChar(h, ch) == IoResult::ok) got += ch;
    EXPECT_EQ(got, "AB\nC");
    EXPECT_EQ(ch, 'C');
    EXPECT_EQ(dosio::Close(h), IoResult::ok);
}

TEST_F(DosioTest, ReadCharOnALoneFinalCr) {
    TempDir::write("t.txt", "X\r");
    dosio::FileHandle h = 0;
    ASSERT_EQ(dosio::Open(h, "t.txt", 0), IoResult::ok);
    char ch = 0;
    EXPECT_EQ(dosio::ReadChar(h, ch), IoResult::ok);
    EXPECT_EQ(ch, 'X');
    EXPECT_EQ(dosio::ReadChar(h, ch), IoResult::endOfFile);
    EXPECT_EQ(ch, '\r');
    ch = 'z';
    EXPECT_EQ(dosio::ReadChar(h, ch), IoResult::endOfFile);
    EXPECT_EQ(ch, 'z');
    dosio::Close(h);
}

TEST_F(DosioTest, WriteCharWritesLineEndsAsCrLf) {
    dosio::FileHandle h = 0;
    ASSERT_EQ(dosio::Create(h, "w.txt", true), IoResult::ok);
    EXPECT_EQ(dosio::WriteChar(h, 'a'), IoResult::ok);
    EXPECT_EQ(dosio::WriteChar(h, '\n'), IoResult::ok);
    EXPECT_EQ(dosio::WriteChar(h, dosio::kEndOfLine), IoResult::ok);
    EXPECT_EQ(dosio::WriteChar(h, 26), IoResult::ok);
    const char block[4] = {'x', 0, 'y', 0};
    EXPECT_EQ(dosio::WriteBlock(h, block), IoResult::ok);
    EXPECT_EQ(dosio::WriteString(h, block), IoResult::ok);
    dosio::Close(h);
    EXPECT_EQ(TempDir::read("w.txt"), std::string("a\r\n\r\n\x1Ax\0y\0x", 11));
}

TEST_F(DosioTest, PositionsAndShortReads) {
    EXPECT_EQ(dosio::MakePosition(949, 62).high, 0);
    EXPECT_EQ(dosio::MakePosition(949, 62).low, 58838);
    EXPECT_EQ(dosio::MakePosition(0xFFFF, 0xFFFF).Value(), 0xFFFE0001u);

    TempDir::write("p.dat", "0123456789");
    dosio::FileHandle h = 0;
    ASSERT_EQ(dosio::Open(h, "p.dat", 0), IoResult::ok);
    ASSERT_EQ(dosio::SetPosition(h, dosio::MakePosition(2, 3)), IoResult::ok);
    char buffer[8] = {};
    std::uint16_t actual = 0;
    EXPECT_EQ(dosio::ReadBytes(h, buffer, 8, actual), IoResult::ok);
    EXPECT_EQ(actual, 4);
    EXPECT_EQ(std::string(buffer, 4), "6789");
    dosio::FilePosition at;
    EXPECT_EQ(dosio::GetPosition(h, at), IoResult::ok);
    EXPECT_EQ(at.Value(), 10u);
    dosio::Close(h);
}

TEST_F(DosioTest, CreateWithAndWithoutReplacing) {
    TempDir::write("old.dat", "contents");
    dosio::FileHandle h = 0;
    EXPECT_EQ(dosio::Create(h, "old.dat", false), IoResult::exists);
    EXPECT_EQ(TempDir::read("old.dat"), "contents");
    EXPECT_EQ(dosio::Create(h, "OLD.DAT", false), IoResult::exists);

    ASSERT_EQ(dosio::Create(h, "new.dat", false), IoResult::ok);
    dosio::Close(h);
    EXPECT_TRUE(TempDir::exists("new.dat"));

    ASSERT_EQ(dosio::Create(h, "old.dat", true), IoResult::ok);
    dosio::Close(h);
    EXPECT_EQ(TempDir::read("old.dat"), "");
}

TEST_F(DosioTest, NamesAreCutAt79Characters) {
    const std::string longName(100, 'n');
    ASSERT_EQ(CreateWith(longName, "x"), IoResult::ok);
    EXPECT_TRUE(TempDir::exists(std::string(79, 'n')));
    dosio::FileHandle h = 0;
    EXPECT_EQ(dosio::Open(h, std::string(79, 'n') + "zzz", 0), IoResult::ok);
    dosio::Close(h);
    // A fixed array without a NUL is read to its capacity only.
    char name[6] = {'a', 'b', 'c', '.', 't', 'x'};
    ASSERT_EQ(CreateWith(std::string(name, 6), "y"), IoResult::ok);
    EXPECT_EQ(dosio::Open(h, name, 0), IoResult::ok);
    dosio::Close(h);
}

TEST_F(DosioTest, NamesUseEitherSlashAndAnyLetterCase) {
    mkdir("Photos", 0755);
    TempDir::write("Photos/Roll87.DAT", "r");
    dosio::FileHandle h = 0;
    for (std::string_view name : {"photos\\roll87.dat", "PHOTOS/ROLL87.DAT", "C:photos\\Roll87.dat"}) {
        EXPECT_EQ(dosio::Open(h, name, 0), IoResult::ok) << name;
        dosio::Close(h);
    }
    const std::string absolute = "c:" + dir.path() + "/PHOTOS\\roll87.dat";
    EXPECT_EQ(dosio::Open(h, absolute, 0), IoResult::ok);
    dosio::Close(h);

    // A new file gets its name as typed, in the directory found.
    ASSERT_EQ(CreateWith("PHOTOS\\New.Txt", "n"), IoResult::ok);
    EXPECT_TRUE(TempDir::exists("Photos/New.Txt"));
    // An existing one is replaced under its own name.
    ASSERT_EQ(CreateWith("photos\\ROLL87.dat", "again"), IoResult::ok);
    EXPECT_EQ(TempDir::read("Photos/Roll87.DAT"), "again");
    EXPECT_FALSE(TempDir::exists("Photos/ROLL87.dat"));

    EXPECT_EQ(dosio::Rename("photos\\roll87.dat", "photos\\Roll87.BAK"), IoResult::ok);
    EXPECT_TRUE(TempDir::exists("Photos/Roll87.BAK"));
    EXPECT_EQ(dosio::Rename("photos\\new.txt", "photos\\roll87.bak"), IoResult::accessDenied);
    EXPECT_EQ(dosio::Delete("PHOTOS\\ROLL87.BAK"), IoResult::ok);
    EXPECT_FALSE(TempDir::exists("Photos/Roll87.BAK"));
}

TEST_F(DosioTest, MissingFilesPathsAndDrives) {
    dosio::FileHandle h = 0;
    EXPECT_EQ(dosio::Open(h, "missing.dat", 0), IoResult::notFound);
    EXPECT_EQ(dosio::Open(h, "nodir\\x.dat", 0), IoResult::noPath);
    EXPECT_EQ(dosio::Create(h, "nodir\\x.dat", true), IoResult::noPath);
    EXPECT_EQ(dosio::Create(h, "nodir\\x.dat", false), IoResult::noPath);
    EXPECT_EQ(dosio::Delete("missing.dat"), IoResult::notFound);
    EXPECT_EQ(dosio::Rename("missing.dat", "other.dat"), IoResult::notFound);
    EXPECT_EQ(dosio::ChangeDirectory("nodir"), IoResult::noPath);
    EXPECT_EQ(dosio::Open(h, "A:\\x.dat", 0), IoResult::badDrive);
    EXPECT_EQ(dosio::Close(77), IoResult::badHandle);
    mkdir("adir", 0755);
    EXPECT_EQ(dosio::Open(h, "adir", 0), IoResult::accessDenied);
    // A file where a directory should be: the path is not found.
    TempDir::write("roll", "r");
    EXPECT_EQ(dosio::Open(h, "roll\\x.dat", 0), IoResult::noPath);
    EXPECT_EQ(dosio::Delete("roll\\x.dat"), IoResult::noPath);
    EXPECT_EQ(dosio::Create(h, "roll\\x.dat", false), IoResult::noPath);
    EXPECT_EQ(dosio::ChangeDirectory("roll"), IoResult::noPath);
    EXPECT_EQ(dosio::CriticalMarker(), -1);
}

TEST_F(DosioTest, WriteToAFileOpenedForReadingIsDenied) {
    TempDir::write("r.dat", "abc");
    dosio::FileHandle h = 0;
    ASSERT_EQ(dosio::Open(h, "r.dat", 0), IoResult::ok);
    EXPECT_EQ(dosio::WriteChar(h, 'x'), IoResult::accessDenied);
    dosio::Close(h);
    EXPECT_EQ(TempDir::read("r.dat"), "abc");
}

TEST_F(DosioTest, FullDiskIsIncomplete) {
    OwnMounts::InOwnMountNamespace([&] {
        ASSERT_TRUE(dir.mountTmpfs("small", "size=64k"));
        dosio::FileHandle h = 0;
        ASSERT_EQ(dosio::Create(h, "small\\big.dat", true), IoResult::ok);
        const std::vector<char> block(4096, 'x');
        IoResult r = IoResult::ok;
        for (int i = 0; i < 64 && r == IoResult::ok; ++i) r = dosio::WriteBytes(h, block.data(), 4096);
        EXPECT_EQ(r, IoResult::incomplete);
        EXPECT_EQ(dosio::WriteChar(h, 'y'), IoResult::incomplete);
        dosio::Close(h);
        EXPECT_EQ(dosio::CriticalMarker(), -1);
    });
}

// A file that may grow no further (a limit to the size of files) is a full
// disk too: the write is cut short.
TEST_F(DosioTest, AFileThatCannotGrowIsIncomplete) {
    dosio::FileHandle h = 0;
    ASSERT_EQ(dosio::Create(h, "capped.dat", true), IoResult::ok);
    {
        FileSizeLimit limit(4);
        EXPECT_EQ(dosio::WriteString(h, "entries"), IoResult::incomplete);
        EXPECT_EQ(dosio::WriteChar(h, '\n'), IoResult::incomplete);
    }
    dosio::Close(h);
    EXPECT_EQ(TempDir::read("capped.dat"), "entr");
}

TEST_F(DosioTest, ReadOnlyFileSystemIsWriteProtected) {
    OwnMounts::InOwnMountNamespace([&] {
        ASSERT_TRUE(dir.mountTmpfs("ro", "size=64k"));
        TempDir::write("ro/kept.dat", "kept");
        ASSERT_TRUE(dir.remountReadOnly());
        dosio::FileHandle h = 0;
        EXPECT_EQ(dosio::Create(h, "ro\\new.dat", true), IoResult::writeProtected);
        EXPECT_EQ(dosio::CriticalMarker(), 0);
        EXPECT_EQ(dosio::Open(h, "ro\\kept.dat", 1), IoResult::writeProtected);
        EXPECT_EQ(dosio::Delete("ro\\kept.dat"), IoResult::writeProtected);
        ASSERT_EQ(dosio::Open(h, "ro\\kept.dat", 0), IoResult::ok);
        EXPECT_EQ(dosio::CriticalMarker(), -1);
        dosio::Close(h);
    });
}

TEST_F(DosioTest, ReadOnlyFileIsAccessDenied) {
    TempDir::write("locked.dat", "kept");
    chmod("locked.dat", 0444);
    // Root may write any file, so root looks at it as an ordinary user.
    const bool root = geteuid() == 0;
    if (root) {
        chmod(dir.path().c_str(), 0777);
        if (seteuid(65534) != 0) GTEST_SKIP() << "cannot run here: root cannot take an ordinary user's identity";
    }
    dosio::FileHandle h = 0;
    const IoResult open = dosio::Open(h, "locked.dat", 1);
    const IoResult create = dosio::Create(h, "locked.dat", true);
    if (root && seteuid(0) != 0) std::abort();
    EXPECT_EQ(open, IoResult::accessDenied);
    EXPECT_EQ(create, IoResult::accessDenied);
    EXPECT_EQ(TempDir::read("locked.dat"), "kept");
}

// A FIFO, a device, a socket or a directory under a file's name is no file:
// every open and create is refused at once, as DOS refuses a device name,
// instead of waiting for good for a writer (a FIFO) or reading a device.
TEST_F(DosioTest, FifosDevicesSocketsAndDirectoriesAreAccessDenied) {
    ASSERT_EQ(mkfifo("fifo.dat", 0644), 0);
    ASSERT_EQ(symlink("/dev/null", "null.dat"), 0);
    ASSERT_EQ(mkdir("dir.dat", 0755), 0);
    const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, "sock.dat");
    ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    alarm(20);  // a refusal that waits after all fails the test instead of hanging it
    for (const std::string name : {"fifo.dat", "FIFO.DAT", "null.dat", "sock.dat", "dir.dat"}) {
        SCOPED_TRACE(name);
        dosio::FileHandle h = 0;
        EXPECT_EQ(dosio::Open(h, name, 0), IoResult::accessDenied);
        EXPECT_EQ(dosio::Open(h, name, 1), IoResult::accessDenied);
        EXPECT_EQ(dosio::Create(h, name, true), IoResult::accessDenied);
        EXPECT_NE(dosio::Create(h, name, false), IoResult::ok);
    }
    alarm(0);
    close(sock);
    struct stat st;
    ASSERT_EQ(lstat("fifo.dat", &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    // A regular file behind a link still opens.
    TempDir::write("real.dat", "abc");
    ASSERT_EQ(symlink("real.dat", "link.dat"), 0);
    dosio::FileHandle h = 0;
    ASSERT_EQ(dosio::Open(h, "link.dat", 0), IoResult::ok);
    dosio::Close(h);
}

// Names with characters DOS allows in no name make no file ("path not
// found", DOS's answer); a file of such a name that is on the disk all the
// same opens, and its companions (a save's .NEW) can be made beside it.
TEST_F(DosioTest, NamesDosRefusesMakeNoFile) {
    dosio::FileHandle h = 0;
    for (const std::string name : {"C?T.DAT", "*.DAT", "A<B.DAT", "A>B.TXT", "A|B", "A\"B.DAT", "A\x01" "B.DAT",
                                   "A\tB.DAT", "sub\\*.DAT"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(dosio::Create(h, name, true), IoResult::noPath);
        EXPECT_EQ(dosio::Create(h, name, false), IoResult::noPath);
        EXPECT_EQ(dosio::Open(h, name, 0), IoResult::noPath);
    }
    EXPECT_TRUE(std::filesystem::is_empty("."));

    TempDir::write("A?B.DAT", "entries");
    ASSERT_EQ(dosio::Open(h, "a?b.dat", 0), IoResult::ok);
    dosio::Close(h);
    EXPECT_EQ(dosio::Open(h, "A?B.NEW", 0), IoResult::notFound);
    ASSERT_EQ(dosio::Create(h, "A?B.NEW", true), IoResult::ok);
    dosio::Close(h);
    EXPECT_TRUE(TempDir::exists("A?B.NEW"));
    EXPECT_EQ(dosio::Create(h, "A?C.DAT", true), IoResult::noPath);
    // Wildcards in a name to open are taken as they are, never as a search.
    EXPECT_EQ(dosio::Open(h, "A*.DAT", 0), IoResult::noPath);
}

TEST_F(DosioTest, DrivesAndDirectories) {
    char letter = 0;
    EXPECT_EQ(dosio::GetDrive(letter), IoResult::ok);
    EXPECT_EQ(letter, 'C');
    EXPECT_EQ(dosio::SetDrive('a'), IoResult::ok);
    EXPECT_EQ(dosio::GetDrive(letter), IoResult::ok);
    EXPECT_EQ(letter, 'C');

    mkdir("Data", 0755);
    ASSERT_EQ(dosio::ChangeDirectory("DATA"), IoResult::ok);
    char path[256];
    ASSERT_EQ(dosio::GetDirectory(path), IoResult::ok);
    std::string expected = dir.path() + "/Data";
    for (char& c : expected)
        if (c == '/') c = '\\';
    EXPECT_EQ(std::string(path), expected);

    ASSERT_EQ(dosio::ChangeDirectory("C:\\"), IoResult::ok);
    ASSERT_EQ(dosio::GetDirectory(path), IoResult::ok);
    EXPECT_EQ(std::string(path), "\\");
    char tiny[4];
    ASSERT_EQ(dosio::ChangeDirectory("c:" + expected), IoResult::ok);
    EXPECT_EQ(dosio::GetDirectory(tiny), IoResult::failed);
    EXPECT_EQ(dosio::ChangeDirectory(".."), IoResult::ok);
    ASSERT_EQ(dosio::GetDirectory(path), IoResult::ok);
    EXPECT_EQ(std::string(path), expected.substr(0, expected.size() - 5));
}

TEST_F(DosioTest, FindFilesListsNormalMatchingFiles) {
    for (const char* name : {"b.dat", "A.DAT", "c.txt", ".hidden.dat", "d.data"}) TempDir::write(name, "");
    mkdir("dir.dat", 0755);
    mkdir("Sub", 0755);
    TempDir::write("Sub/x.Dat", "");
    symlink("b.dat", "link.dat");

    std::set<std::string> found;
    EXPECT_EQ(dosio::FindFiles("*.DAT", [&](std::string_view n) {
                  found.emplace(n);
                  return true;
              }),
              IoResult::ok);
    EXPECT_EQ(found, (std::set<std::string>{"A.DAT", "b.dat", "link.dat"}));

    found.clear();
    EXPECT_EQ(dosio::FindFiles("sub\\*.dat", [&](std::string_view n) {
                  found.emplace(n);
                  return true;
              }),
              IoResult::ok);
    EXPECT_EQ(found, (std::set<std::string>{"sub\\x.Dat"}));

    int visits = 0;
    EXPECT_EQ(dosio::FindFiles("*.*", [&](std::string_view) { return ++visits < 2; }), IoResult::ok);
    EXPECT_EQ(visits, 2);

    EXPECT_EQ(dosio::FindFiles("*.zip", [](std::string_view) { return true; }), IoResult::notFound);
    EXPECT_EQ(dosio::FindFiles("nodir\\*.dat", [](std::string_view) { return true; }), IoResult::noPath);
}

TEST(FilesMatching, WildcardsIgnoreLetterCase) {
    const struct {
        const char* pattern;
        const char* name;
        bool matches;
    } cases[] = {
        {"*.DAT", "roll.dat", true},  {"*.DAT", "roll.data", false}, {"*.DAT", "a.b.DAT", true},
        {"*.*", "README", true},      {"R?LL.*", "roll.txt", true}, {"r?ll.*", "rll.txt", false},
        {"*", "x", true},             {"a*b*c", "aXXbYYc", true},   {"a*b*c", "aXXbYY", false},
        {"*.TXT", "notes.txt~", false},
    };
    for (const auto& c : cases) EXPECT_EQ(Files::Matches(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
}

// Reads are served from one read of the file; positions, short reads, the
// end of the file and writes after reads on the same handle come out as
// they would with a system call for each.
TEST_F(DosioTest, ReadsAreBufferedWithTheSameResults) {
    std::string bytes;
    for (int i = 0; i < 70000; ++i) bytes += static_cast<char>('a' + i % 26);
    TempDir::write("big.dat", bytes);
    dosio::FileHandle h = 0;
    ASSERT_EQ(dosio::Open(h, "big.dat", 0), IoResult::ok);
    char buffer[64] = {};
    std::uint16_t actual = 0;
    dosio::FilePosition at;
    for (std::uint32_t record = 0; record < 900; ++record) {
        ASSERT_EQ(dosio::SetPosition(h, dosio::MakePosition(static_cast<std::uint16_t>(record), 62)), IoResult::ok);
        char ch = 0;
        ASSERT_EQ(dosio::ReadChar(h, ch), IoResult::ok);
        ASSERT_EQ(ch, bytes[record * 62]);
        ASSERT_EQ(dosio::SetPosition(h, dosio::MakePosition(static_cast<std::uint16_t>(record), 62)), IoResult::ok);
        ASSERT_EQ(dosio::ReadBytes(h, buffer, 62, actual), IoResult::ok);
        ASSERT_EQ(std::string(buffer, actual), bytes.substr(record * 62, 62));
    }
    EXPECT_LE(FileFaults::Count(FileFaults::Call::Read), 1) << "900 records of 62 bytes in one read";
    // Across the end of the buffer, then past the end of the file.
    ASSERT_EQ(dosio::SetPosition(h, dosio::FilePosition{0, 65530}), IoResult::ok);
    ASSERT_EQ(dosio::ReadBytes(h, buffer, 12, actual), IoResult::ok);
    EXPECT_EQ(std::string(buffer, actual), bytes.substr(65530, 12));
    ASSERT_EQ(dosio::GetPosition(h, at), IoResult::ok);
    EXPECT_EQ(at.Value(), 65542u);
    ASSERT_EQ(dosio::SetPosition(h, dosio::FilePosition{1, 4460}), IoResult::ok);  // 69996
    ASSERT_EQ(dosio::ReadBytes(h, buffer, 10, actual), IoResult::ok);
    EXPECT_EQ(std::string(buffer, actual), bytes.substr(69996));
    char ch = '?';
    EXPECT_EQ(dosio::ReadChar(h, ch), IoResult::endOfFile);
    EXPECT_EQ(ch, '?');
    ASSERT_EQ(dosio::GetPosition(h, at), IoResult::ok);
    EXPECT_EQ(at.Value(), 70000u);
    // Back to the start: the buffer does not hide a seek.
    ASSERT_EQ(dosio::SetPosition(h, dosio::FilePosition{0, 3}), IoResult::ok);
    ASSERT_EQ(dosio::ReadChar(h, ch), IoResult::ok);
    EXPECT_EQ(ch, 'd');
    dosio::Close(h);

    // A handle for reading and writing: a write lands where the reads
    // stopped, and a read after it sees what was written.
    ASSERT_EQ(dosio::Create(h, "rw.dat", true), IoResult::ok);
    ASSERT_EQ(dosio::WriteString(h, "0123456789"), IoResult::ok);
    ASSERT_EQ(dosio::SetPosition(h, dosio::FilePosition{0, 0}), IoResult::ok);
    ASSERT_EQ(dosio::ReadBytes(h, buffer, 3, actual), IoResult::ok);
    EXPECT_EQ(std::string(buffer, actual), "012");
    ASSERT_EQ(dosio::WriteString(h, "xy"), IoResult::ok);
    ASSERT_EQ(dosio::ReadBytes(h, buffer, 2, actual), IoResult::ok);
    EXPECT_EQ(std::string(buffer, actual), "56");
    ASSERT_EQ(dosio::SetPosition(h, dosio::FilePosition{0, 0}), IoResult::ok);
    ASSERT_EQ(dosio::ReadBytes(h, buffer, 20, actual), IoResult::ok);
    EXPECT_EQ(std::string(buffer, actual), "012xy56789");
    dosio::Close(h);
    EXPECT_EQ(TempDir::read("rw.dat"), "012xy56789");

    // A read that fails reports the system's error as before.
    TempDir::write("w.dat", "abc");
    ASSERT_EQ(dosio::Open(h, "w.dat", 0), IoResult::ok);
    FileFaults::Fail(FileFaults::Call::Read, 1, EIO);
    EXPECT_EQ(dosio::ReadChar(h, ch), IoResult::dataError);
    EXPECT_EQ(dosio::ReadChar(h, ch), IoResult::ok);
    EXPECT_EQ(ch, 'a');
    dosio::Close(h);
}

TEST_F(DosioTest, ReplaceFileNeverLeavesTheTargetMissing) {
    TempDir::write("cat.DAT", "old");
    TempDir::write("cat.NEW", "new");
    TempDir::write("cat.BAK", "older");
    EXPECT_EQ(dosio::ReplaceFile("CAT.NEW", "CAT.DAT", "CAT.BAK"), IoResult::ok);
    EXPECT_EQ(TempDir::read("cat.DAT"), "new");
    EXPECT_EQ(TempDir::read("cat.BAK"), "old");
    EXPECT_FALSE(TempDir::exists("cat.NEW"));
    EXPECT_FALSE(TempDir::exists("CAT.DAT"));

    // The first save of a new file has nothing to back up.
    TempDir::write("one.NEW", "x");
    EXPECT_EQ(dosio::ReplaceFile("one.NEW", "one.DAT", "one.BAK"), IoResult::ok);
    EXPECT_EQ(TempDir::read("one.DAT"), "x");
    EXPECT_FALSE(TempDir::exists("one.BAK"));
    EXPECT_EQ(dosio::ReplaceFile("none.NEW", "one.DAT", "one.BAK"), IoResult::notFound);
    EXPECT_EQ(TempDir::read("one.DAT"), "x");
}

}  // namespace
