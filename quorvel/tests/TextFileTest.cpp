// Reading text transfer files: the Read a file command and the reader of
// the fixed columns, over real files in a temporary directory.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "EntryMaker.h"
#include "Scenario.h"
#include "TempDir.h"
#include "store/DataFile.h"
#include "store/TextFile.h"
#include "store/file.h"

namespace {

using Scenario::AtWait;
using Scenario::Keys;
using Scenario::Text;
using Scenario::Trimmed;

// One entry line as Output to File writes it.
std::string Line(std::string_view fileNo, std::string_view section, std::string_view description, char descNo) {
    return Padded(fileNo, 12) + " " + Padded(section, 14) + " " + Padded(description, 35) + " " + descNo + "\r\n";
}

std::string Record(const param::Entry& e) { return std::string(e.fileNo, param::kEntrySize); }

std::string Record(std::string_view fileNo, std::string_view section, std::string_view description, char descNo) {
    return Padded(fileNo, 12) + Padded(section, 14) + Padded(description, 35) + descNo;
}

class TextFileTest : public Scenario::Test {
protected:
    TempDir dir;

    void SetUp() override {
        Scenario::Test::SetUp();
        dir.enter();
    }
    static void Fill(int n) {
        file::EntryTable& t = file::TableForTests();
        for (int i = 0; i < n; ++i) t.entries[i] = MakeEntry("old-" + std::to_string(i + 1));
        t.count = n;
        t.inOrder = true;
        t.changed = false;
    }
    static int Count() { return file::Table().count; }
    static std::string Message() {
        const std::string text = Text(0, 24, 53);
        const std::size_t end = text.find_last_not_of(' ');
        return end == std::string::npos ? "" : text.substr(0, end + 1);
    }
    // Runs Read a file on name (typed at the prompt, answered yes), and
    // returns the messages shown while it waits for a key at the end (it
    // waits only after a failed or cut-short read).
    static std::vector<std::string> Import(const std::string& name, int holds = 1) {
        std::vector<std::string> messages;
        Keys(name + "\n");
        Keys("y");
        for (int i = 0; i < holds; ++i) {
            AtWait([&messages] { messages.push_back(Message()); });
            Keys(" ");
        }
        file::ReadTextFile();
        EXPECT_EQ(MemoryHost::KeysLeft(), 0u);
        return messages;
    }
    // The reader alone on the bytes.
    static file::ImportResult Read(const std::string& bytes) {
        TempDir::write("IN.TXT", bytes);
        dosio::FileHandle handle = 0;
        EXPECT_EQ(dosio::Open(handle, "IN.TXT", 0), dosio::IoResult::ok);
        return file::ReadTextEntries(handle);
    }
};

TEST_F(TextFileTest, AFileWrittenForTransferReadsBackUnchanged) {
    TempDir::write("CAT.TXT", "\r\n" + Line("87-133", "11-24", "Polarizing Filter", '2') +
                                  Line("87-133", "3,5,8-15", "Golden Gate Bridge", '6') + "\r\n" +
                                  Line("3LX0115", "", std::string(35, 'x'), ' ') + "\x1a");
    // From the state after opening a data file (an empty one): in order.
    TempDir::write("CAT.DAT", "\x1a");
    Keys("cat\n");
    ASSERT_TRUE(file::OpenDataFile());
    ASSERT_TRUE(file::Table().inOrder);
    ASSERT_FALSE(file::Table().changed);
    std::string hint;
    Keys("cat\n");
    AtWait([&] { hint = Message(); });
    Keys("y");  // a read that succeeds does not wait
    file::ReadTextFile();
    EXPECT_EQ(hint, "Read this file (y/n)?");
    EXPECT_EQ(Text(75, 23, 3), "  3");
    ASSERT_EQ(Count(), 3);
    EXPECT_EQ(Record(file::Table().entries[0]), Record("87-133", "11-24", "Polarizing Filter", '2'));
    EXPECT_EQ(Record(file::Table().entries[1]), Record("87-133", "3,5,8-15", "Golden Gate Bridge", '6'));
    EXPECT_EQ(Record(file::Table().entries[2]), Record("3LX0115", "", std::string(35, 'x'), ' '));
    EXPECT_TRUE(file::Table().changed);
    EXPECT_FALSE(file::Table().inOrder);
    EXPECT_EQ(Message(), "");  // the command ends with an empty message line
    EXPECT_EQ(MemoryHost::KeysLeft(), 0u);
}

TEST_F(TextFileTest, TheReaderFollowsTheFixedColumns) {
    const struct {
        const char* what;
        std::string bytes;
        std::vector<std::string> records;
    } cases[] = {
        {"indented with spaces and TABs",
         "   " + Line("87-1", "1", "one", '1') + "\t \t" + Line("87-2", "2", "two", '2'),
         {Record("87-1", "1", "one", '1'), Record("87-2", "2", "two", '2')}},
        {"no end byte: read to the physical end", Line("87-1", "1", "one", '1'), {Record("87-1", "1", "one", '1')}},
        {"bare LF line ends and a final empty line",
         Padded("87-1", 12) + " " + Padded("1", 14) + " " + Padded("one", 35) + " 1\n\n\x1a",
         {Record("87-1", "1", "one", '1')}},
        {"control bytes and bytes above ~ between lines are skipped",
         std::string("\x01\x7f\xe9") + Line("87-1", "1", "one", '1'),
         {Record("87-1", "1", "one", '1')}},
        {"the separators are skipped whatever they are",
         Padded("87-1", 12) + "|" + Padded("1", 14) + "|" + Padded("one", 35) + "|1\r\n",
         {Record("87-1", "1", "one", '1')}},
        {"the Desc. # of the last entry cannot be read: the entries before stay",
         Line("87-1", "1", "one", '1') + Padded("87-2", 12) + " " + Padded("2", 14) + " " + Padded("two", 35) + " ",
         {Record("87-1", "1", "one", '1')}},
    };
    for (const auto& c : cases) {
        file::ResetTable();
        const file::ImportResult result = Read(c.bytes);
        EXPECT_TRUE(result.good) << c.what;
        std::vector<std::string> records;
        for (int i = 0; i < Count(); ++i) records.push_back(Record(file::Table().entries[i]));
        EXPECT_EQ(records, c.records) << c.what;
        EXPECT_EQ(result.added, static_cast<int>(c.records.size())) << c.what;
        EXPECT_EQ(Message(), "  " + std::to_string(c.records.size()) + " entries added.") << c.what;
    }
}

TEST_F(TextFileTest, ABlankFileNoStartsTheRecordAtTheSection) {
    Read(Line("", "1-5", "frames", '3') + Line("87-2", "2", "two", '2'));
    ASSERT_GE(Count(), 1);
    EXPECT_EQ(FileNoOf(file::Table().entries[0]), Padded("1-5", 12));
}

TEST_F(TextFileTest, ATabInsideALineShiftsTheFields) {
    Read("87-1\t" + Padded("", 7) + " " + Padded("1", 14) + " " + Padded("one", 35) + " 1\r\n");
    ASSERT_GE(Count(), 1);
    EXPECT_EQ(std::string(file::Table().entries[0].fileNo, 12), "87-1\t" + std::string(7, ' '));
    EXPECT_EQ(std::string(file::Table().entries[0].section, 14), Padded("1", 14));
}

// Lines must not carry trailing blanks: the blanks after a Desc. # begin a
// new entry, which here ends before its 12 File # characters.
TEST_F(TextFileTest, BlanksAfterTheDescNumberStartANewEntry) {
    std::string first = Line("87-1", "1", "one", '1');
    first.insert(first.size() - 2, "  ");
    const file::ImportResult result = Read(first);
    EXPECT_FALSE(result.good);
    EXPECT_EQ(Message(), "Unable to read file.");
    EXPECT_EQ(Count(), 0);
}

TEST_F(TextFileTest, AShortFileNoLineDropsTheWholeImport) {
    Fill(2);
    TempDir::write("BAD.TXT", Line("87-1", "1", "one", '1') + "87-2\r\n");
    Keys("y");
    const std::vector<std::string> messages = Import("bad");
    EXPECT_EQ(messages, std::vector<std::string>{"Unable to read file."});
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(FileNoOf(file::Table().entries[1]), Padded("old-2", 12));
}

TEST_F(TextFileTest, AReadFaultKeepsNothingOfTheFile) {
    Fill(2);
    TempDir::write("IN.TXT", Line("87-1", "1", "one", '1'));
    dosio::FileHandle handle = 0;
    ASSERT_EQ(dosio::Open(handle, "IN.TXT", 1), dosio::IoResult::ok);  // write only: every read fails
    const file::ImportResult result = file::ReadTextEntries(handle);
    EXPECT_FALSE(result.good);
    EXPECT_EQ(Message(), "Unable to read file.");
    EXPECT_EQ(Count(), 2);
}

TEST_F(TextFileTest, ImportStopsAt950Entries) {
    Fill(940);
    std::string bytes;
    for (int i = 1; i <= 20; ++i) bytes += Line("87-" + std::to_string(i), "", "new", '1');
    TempDir::write("MANY.TXT", bytes + "\x1a");
    Keys("y");  // add to the data already there
    const std::vector<std::string> messages = Import("many");
    EXPECT_EQ(messages, (std::vector<std::string>{"This is the maximum number of entries for one file."}));
    EXPECT_EQ(Count(), 950);
    EXPECT_EQ(FileNoOf(file::Table().entries[949]), Padded("87-10", 12));
}

TEST_F(TextFileTest, AFullTableTakesNothingMore) {
    Fill(950);
    TempDir::write("ONE.TXT", Line("87-1", "", "new", '1'));
    Keys("y");
    const std::vector<std::string> messages = Import("one");
    EXPECT_EQ(messages, (std::vector<std::string>{"This is the maximum number of entries for one file."}));
    EXPECT_EQ(Count(), 950);
    EXPECT_EQ(FileNoOf(file::Table().entries[949]), Padded("old-950", 12));
}

TEST_F(TextFileTest, AddingToEntriesAsksFirst) {
    Fill(3);
    TempDir::write("CAT.TXT", Line("87-1", "", "new", '1'));
    std::string question, hint;
    AtWait([&] {
        question = Message();
        hint = Trimmed(23);
    });
    Keys("n");
    file::ReadTextFile();
    EXPECT_EQ(question, "Add to the data already in this file (y/n)?");
    EXPECT_EQ(hint.substr(10, 22), "Read from a text file.");
    EXPECT_EQ(Count(), 3);
    EXPECT_FALSE(file::Table().changed);
    EXPECT_EQ(MemoryHost::KeysLeft(), 0u);

    Keys("y");
    Import("cat", 0);
    EXPECT_EQ(Count(), 4);
    EXPECT_EQ(FileNoOf(file::Table().entries[3]), Padded("87-1", 12));
}

TEST_F(TextFileTest, AMissingFileIsReported) {
    const std::vector<std::string> messages = Import("nothere");
    EXPECT_EQ(messages, std::vector<std::string>{"File not located."});
    EXPECT_EQ(Count(), 0);
    EXPECT_FALSE(file::Table().changed);
}

TEST_F(TextFileTest, AFifoIsNotLocated) {
    ASSERT_EQ(mkfifo("PIPE.TXT", 0644), 0);
    alarm(20);
    const std::vector<std::string> messages = Import("pipe");
    alarm(0);
    EXPECT_EQ(messages, std::vector<std::string>{"File not located."});
    EXPECT_EQ(Count(), 0);
}

TEST_F(TextFileTest, ANameWithNothingBeforeItsDotIsNotLocated) {
    // The hidden Linux file ".TXT" is no transfer file of the catalogue.
    TempDir::write(".TXT", Line("87-1", "", "hidden", '1'));
    const std::vector<std::string> messages = Import(".txt");
    EXPECT_EQ(messages, std::vector<std::string>{"File not located."});
    EXPECT_EQ(Count(), 0);
}

TEST_F(TextFileTest, NoToReadThisFileReadsNothing) {
    TempDir::write("CAT.TXT", Line("87-1", "", "new", '1'));
    Keys("cat\n");
    Keys("n");
    file::ReadTextFile();
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(MemoryHost::KeysLeft(), 0u);
    EXPECT_EQ(Message(), "");
}

TEST_F(TextFileTest, EscAtTheNameEndsTheCommand) {
    Scenario::Esc();
    file::ReadTextFile();
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(MemoryHost::KeysLeft(), 0u);
}

}  // namespace
