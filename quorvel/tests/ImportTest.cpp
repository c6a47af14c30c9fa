// Import of CSV and JSON rows into a data file: which rows are taken and
// why the others are not, the header's columns, a spreadsheet's CSV, all or
// nothing, --append, the lock, a failed save, and the round trip through
// the export, byte for byte.
#include <sys/file.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "EntryMaker.h"
#include "Scenario.h"
#include "TempDir.h"
#include "platform/FileFaults.h"
#include "store/Export.h"
#include "store/Import.h"
#include "store/file.h"

namespace {

const std::string kHeader = "file_no,section,description,desc_no\r\n";

std::string Bytes(const param::Entry& e) { return std::string(reinterpret_cast<const char*>(&e), sizeof e); }

std::string DataFileOf(const std::vector<param::Entry>& entries) {
    std::string bytes;
    for (const param::Entry& e : entries) bytes += Bytes(e);
    return bytes + '\x1a';
}

Import::Rows ReadCsv(const std::string& text) {
    Import::Rows rows;
    Import::Read(text, Import::Format::Csv, rows);
    return rows;
}

std::string Problems(const Import::Rows& rows) {
    std::string all;
    for (const Import::Problem& p : rows.problems) all += std::to_string(p.row) + ": " + p.reason + "\n";
    return all;
}

TEST(ImportRows, EachRowIsTakenWholeOrRejectedWithItsReason) {
    struct Case {
        const char* row;
        const char* reason;  // nullptr: taken
        std::string entry = "";  // its bytes when taken
    };
    const std::string full35(35, 'D');
    const Case cases[] = {
        {"87-133,\"3,5,8-15\",Golden Gate,6", nullptr, Bytes(MakeEntry("87-133", "3,5,8-15", "Golden Gate", '6'))},
        {" 3LX0115,,Pier,", nullptr, Bytes(MakeEntry(" 3LX0115", "", "Pier", ' '))},
        {"123456789012,12345678901234,DDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDD,9", nullptr,
         Bytes(MakeEntry("123456789012", "12345678901234", full35, '9'))},
        // Accents and the code page's symbols; trailing blanks are padding.
        {"87-1,,Caf\xC3\xA9 \xE2\x95\x94 \xC3\x9C  ,1", nullptr, Bytes(MakeEntry("87-1", "", "Caf\x82 \xC9 \x9A", '1'))},
        {"87-1,,\"She said \"\"no\"\"\",", nullptr, Bytes(MakeEntry("87-1", "", "She said \"no\"", ' '))},
        {"1234567890123,,x,1", "file_no: 13 characters, the field holds 12"},
        {"87-1,123456789012345,x,1", "section: 15 characters, the field holds 14"},
        {"87-1,,DDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDD,1", "description: 36 characters, the field holds 35"},
        {"87-1,,Caf\xE2\x82\xAC,1", "description: '\xE2\x82\xAC' has no code page 437 form"},
        {"87-1,,a\tb,1", "description: a control character has no code page 437 form"},
        {"87-1,,x,12", "desc_no: 2 characters, the field holds 1"},
        {"87-1,\"3\n5\",x,1", "section: a line break (a field is one line)"},
        {"87-1,,\xFF,1", "description: not UTF-8 (save the file as UTF-8)"},
        {"87-1,,x", "3 fields where the header has 4"},
        {"87-1,,\"x\"y,1", "text after the closing quote of a field"},
        {"87-1,,\"x,1", "a quoted field is not closed"},
    };
    for (const Case& c : cases) {
        const Import::Rows rows = ReadCsv(kHeader + c.row + "\r\n");
        if (c.reason == nullptr) {
            ASSERT_EQ(rows.entries.size(), 1u) << c.row << "\n" << Problems(rows);
            EXPECT_EQ(Bytes(rows.entries[0]), c.entry) << c.row;
            EXPECT_EQ(rows.rowOf[0], 2);
        } else {
            EXPECT_TRUE(rows.entries.empty()) << c.row;
            ASSERT_EQ(rows.problems.size(), 1u) << c.row;
            EXPECT_EQ(rows.problems[0].row, 2);
            EXPECT_EQ(rows.problems[0].reason, c.reason) << c.row;
        }
    }
}

TEST(ImportRows, TheHeaderNamesTheColumnsInAnyOrderAndCase) {
    // The form's labels in another order, a missing column, the data_file
    // column of a search passed over.
    Import::Rows rows = ReadCsv("DESCRIPTION, file # ,data_file\nPier,87-1,OLD.DAT\n");
    ASSERT_EQ(rows.entries.size(), 1u) << Problems(rows);
    EXPECT_EQ(Bytes(rows.entries[0]), Bytes(MakeEntry("87-1", "", "Pier", ' ')));

    rows = ReadCsv("file_no,frames,description\n87-1,3,Pier\n");
    ASSERT_EQ(rows.problems.size(), 1u);
    EXPECT_EQ(rows.problems[0].row, 1);
    EXPECT_NE(rows.problems[0].reason.find("unknown column 'frames'"), std::string::npos);
    EXPECT_TRUE(rows.entries.empty());

    rows = ReadCsv("section,Section\n1,2\n");
    ASSERT_EQ(rows.problems.size(), 1u);
    EXPECT_EQ(rows.problems[0].reason, "column 'Section' given twice");

    rows = ReadCsv("");
    ASSERT_EQ(rows.problems.size(), 1u);
    EXPECT_EQ(rows.problems[0].row, 0);
}

TEST(ImportRows, ASpreadsheetsCsv) {
    // As LibreOffice saves it: a byte-order mark, every text quoted, CR LF,
    // columns in its own order, an empty line at the end; row numbers are
    // the lines the rows begin on.
    const std::string text =
        "\xEF\xBB\xBF\"Desc. #\",\"Description\",\"File #\",\"Section\"\r\n"
        "\"6\",\"Golden Gate, from the \"\"Fort\"\"\",\"87-133\",\"3,5,8-15\"\r\n"
        "\r\n"
        "\"\",\"Harbour\",\"87-200\",\"\"\r\n"
        "\"x\",\"Too long for the description field here\",\"87-201\",\"\"\r\n";
    const Import::Rows rows = ReadCsv(text);
    ASSERT_EQ(rows.entries.size(), 2u) << Problems(rows);
    EXPECT_EQ(Bytes(rows.entries[0]), Bytes(MakeEntry("87-133", "3,5,8-15", "Golden Gate, from the \"Fort\"", '6')));
    EXPECT_EQ(Bytes(rows.entries[1]), Bytes(MakeEntry("87-200", "", "Harbour", ' ')));
    EXPECT_EQ(rows.rowOf[1], 4);
    ASSERT_EQ(rows.problems.size(), 1u);
    EXPECT_EQ(rows.problems[0].row, 5);
}

TEST(ImportRows, JsonObjects) {
    struct Case {
        const char* json;
        int entries;
        const char* reason;  // of the first problem, or nullptr
    };
    const Case cases[] = {
        {R"([{"file_no":"87-1","section":"3","description":"Caf\u00e9","desc_no":"1"}])", 1, nullptr},
        {"\xEF\xBB\xBF[{\"File #\":\"87-1\",\"desc_no\":4,\"section\":null}]", 1, nullptr},
        {"[]", 0, nullptr},
        {R"([{"file_no":"87-1"},{"file_no":"1234567890123"}])", 1, "file_no: 13 characters, the field holds 12"},
        {R"([{"file_no":"87-1","frames":"3"}])", 0, "unknown column 'frames'"},
        {R"([{"desc_no":true}])", 0, "desc_no: not a string"},
        {R"([{"desc_no":-1}])", 0, "desc_no: not a string"},
        {R"([["87-1"]])", 0, "not an object"},
        {R"([{"file_no":"87-1","file_no":"87-2"}])", 0, "key 'file_no' given twice"},
        {R"([{"file_no":"87-1"},"x",{"section":"1","section":"2"}])", 1, "not an object"},
        {R"({"file_no":"87-1"})", 0, "not an array of objects"},
        {R"([{"file_no":"87-1"})", 0, "not JSON: "},
    };
    for (const Case& c : cases) {
        Import::Rows rows;
        Import::Read(c.json, Import::Format::Json, rows);
        EXPECT_EQ(static_cast<int>(rows.entries.size()), c.entries) << c.json;
        if (c.reason == nullptr) {
            EXPECT_TRUE(rows.problems.empty()) << c.json << "\n" << Problems(rows);
        } else {
            ASSERT_FALSE(rows.problems.empty()) << c.json;
            EXPECT_EQ(rows.problems[0].reason.find(c.reason), 0u) << rows.problems[0].reason;
        }
    }
    // Rows are the objects' places in the array, whatever stands between.
    Import::Rows rows;
    Import::Read(R"([{"file_no":"87-1"},"x",{"section":"1","section":"2"}])", Import::Format::Json, rows);
    EXPECT_EQ(Problems(rows), "2: not an object\n3: key 'section' given twice\n");
    Import::Read(R"([{"file_no":"87-1","section":"3","description":"Caf\u00e9","desc_no":"1"}])",
                 Import::Format::Json, rows);
    EXPECT_EQ(Bytes(rows.entries[0]), Bytes(MakeEntry("87-1", "3", "Caf\x82", '1')));
}

class ImportTest : public Scenario::Test {
protected:
    TempDir dir;
    std::string messages;

    bool Run(const std::string& bytes, const std::string& name, bool append = false,
             Import::Format format = Import::Format::Csv) {
        messages.clear();
        return Import::IntoDataFile("in.csv", bytes, format, name, append, messages);
    }
    static std::string Csv(int rows, const char* prefix = "R") {
        std::string text = kHeader;
        for (int i = 1; i <= rows; ++i) text += prefix + std::to_string(i) + ",,Frame,1\r\n";
        return text;
    }
};

TEST_F(ImportTest, MakesTheDataFileThroughTheSave) {
    ASSERT_TRUE(Run(Csv(2), "photos.old")) << messages;
    EXPECT_EQ(messages, "");
    // A new file gets the name as typed, cut at its first dot.
    EXPECT_EQ(TempDir::read("photos.DAT"),
              DataFileOf({MakeEntry("R1", "", "Frame", '1'), MakeEntry("R2", "", "Frame", '1')}));
    // Started as the program starts a data file; the save kept that as the backup.
    EXPECT_EQ(TempDir::read("photos.BAK"), "\x1a");
    EXPECT_FALSE(TempDir::exists("photos.NEW"));
    // No rows: an empty data file.
    ASSERT_TRUE(Run(kHeader, "EMPTY")) << messages;
    EXPECT_EQ(TempDir::read("EMPTY.DAT"), "\x1a");
}

TEST_F(ImportTest, OneRejectedRowAndNothingIsWritten) {
    const std::string text = kHeader + "87-1,,ok,1\r\n87-2,,bad,12\r\n87-3,,\"x\ny\",1\r\n87-4,,ok,1\r\n";
    EXPECT_FALSE(Run(text, "PHOTOS"));
    EXPECT_EQ(messages,
              "in.csv:3: desc_no: 2 characters, the field holds 1\n"
              "in.csv:4: description: a line break (a field is one line)\n");
    EXPECT_FALSE(TempDir::exists("PHOTOS.DAT"));

    // Row 951 of a new file.
    EXPECT_FALSE(Run(Csv(952), "PHOTOS"));
    EXPECT_EQ(messages, "in.csv:952: entry 951 of PHOTOS.DAT: a data file holds at most 950 entries (2 rows too many)\n");
    EXPECT_FALSE(TempDir::exists("PHOTOS.DAT"));
    EXPECT_TRUE(Run(Csv(950), "PHOTOS")) << messages;
}

TEST_F(ImportTest, AnExistingFileOnlyWithAppend) {
    const std::string before = DataFileOf({MakeEntry("OLD")});
    TempDir::write("PHOTOS.DAT", before);
    EXPECT_FALSE(Run(Csv(1), "photos"));
    EXPECT_EQ(messages, "quorvel: PHOTOS.DAT exists already (--append adds the rows after its entries)\n");
    EXPECT_EQ(TempDir::read("PHOTOS.DAT"), before);

    ASSERT_TRUE(Run(Csv(2), "PHOTOS", true)) << messages;
    EXPECT_EQ(TempDir::read("PHOTOS.DAT"), DataFileOf({MakeEntry("OLD"), MakeEntry("R1", "", "Frame", '1'),
                                                       MakeEntry("R2", "", "Frame", '1')}));
    EXPECT_EQ(TempDir::read("PHOTOS.BAK"), before);

    // 3 entries now: 948 more fit, 949 do not.
    const std::string now = TempDir::read("PHOTOS.DAT");
    EXPECT_FALSE(Run(Csv(948 + 1), "PHOTOS", true));
    EXPECT_NE(messages.find("in.csv:949: entry 951"), std::string::npos) << messages;
    EXPECT_EQ(TempDir::read("PHOTOS.DAT"), now);

    // A file that its load does not take whole is not added to.
    TempDir::write("TORN.DAT", Bytes(MakeEntry("A")) + "87-");
    EXPECT_FALSE(Run(Csv(1), "TORN", true));
    EXPECT_NE(messages.find("torn last record of 3 bytes"), std::string::npos) << messages;
    EXPECT_EQ(TempDir::read("TORN.DAT"), Bytes(MakeEntry("A")) + "87-");
}

TEST_F(ImportTest, NotWhileAnotherProgramHoldsTheLock) {
    const std::string before = DataFileOf({MakeEntry("OLD")});
    TempDir::write("PHOTOS.DAT", before);
    const int fd = open("PHOTOS.DAT", O_RDONLY);
    ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    EXPECT_FALSE(Run(Csv(1), "PHOTOS", true));
    EXPECT_EQ(messages, "quorvel: PHOTOS.DAT is in use by another program\n");
    EXPECT_EQ(TempDir::read("PHOTOS.DAT"), before);
    close(fd);
    EXPECT_TRUE(Run(Csv(1), "PHOTOS", true)) << messages;
}

TEST_F(ImportTest, ASaveThatFailsLeavesTheFilesAsTheyWere) {
    const std::string before = DataFileOf({MakeEntry("OLD")});
    TempDir::write("PHOTOS.DAT", before);
    FileFaults::Fail(FileFaults::Call::FileSync, 1, EIO, true);
    EXPECT_FALSE(Run(Csv(1), "PHOTOS", true));
    EXPECT_NE(messages.find("PHOTOS.DAT cannot be written; it is as it was"), std::string::npos) << messages;
    EXPECT_EQ(TempDir::read("PHOTOS.DAT"), before);
    // A new file is not left behind half made.
    EXPECT_FALSE(Run(Csv(1), "FRESH"));
    EXPECT_FALSE(TempDir::exists("FRESH.DAT"));
    EXPECT_FALSE(TempDir::exists("FRESH.NEW"));
    FileFaults::Reset();
}

// A new data file that cannot be started says why, and leaves nothing.
TEST_F(ImportTest, ANewFileThatCannotBeStartedSaysWhy) {
    const struct {
        FileFaults::Call call;
        int err;
        const char* words;
    } cases[] = {
        {FileFaults::Call::Write, ENOSPC, "Disk full"},
        {FileFaults::Call::Close, EIO, "Write fault"},
    };
    for (const auto& c : cases) {
        FileFaults::Fail(c.call, 1, c.err, true);
        EXPECT_FALSE(Run(Csv(1), "FRESH"));
        EXPECT_EQ(messages, std::string("quorvel: FRESH.DAT cannot be started: ") + c.words + "\n");
        EXPECT_FALSE(TempDir::exists("FRESH.DAT"));
        FileFaults::Reset();
    }
    EXPECT_FALSE(Run(Csv(1), "nowhere/FRESH"));
    EXPECT_EQ(messages, "quorvel: nowhere/FRESH.DAT cannot be started: Path not found\n");
}

// A data file that is there but cannot be opened (no read access, a FIFO,
// a read fault) is neither started anew nor added to: the cause is said.
TEST_F(ImportTest, AFileThatIsThereButCannotBeOpenedIsLeftAlone) {
    const std::string before = DataFileOf({MakeEntry("OLD")});
    TempDir::write("PHOTOS.DAT", before);
    for (const bool append : {false, true}) {
        FileFaults::Fail(FileFaults::Call::Open, 1, EIO, true);
        EXPECT_FALSE(Run(Csv(1), "PHOTOS", append));
        FileFaults::Reset();
        EXPECT_EQ(messages, "quorvel: PHOTOS.DAT: the file cannot be opened (Disk failure)\n");
        EXPECT_EQ(TempDir::read("PHOTOS.DAT"), before);
    }
    mkfifo("PIPE.DAT", 0644);
    EXPECT_FALSE(Run(Csv(1), "PIPE", true));
    EXPECT_EQ(messages, "quorvel: PIPE.DAT: the file cannot be opened (Access denied)\n");
}

TEST_F(ImportTest, ExportedAndImportedAgainByteForByte) {
    // Every field full, accents and symbols of the code page, a comma, a
    // quote, leading blanks and a blank Desc. #.
    const std::vector<param::Entry> entries = {
        MakeEntry("87-133\x82\x90\x9A\xE1XYZA", "3,5,8-15\"\xC9\xBB 1234", "Caf\x82 \"Bleu\", Paris \x84\x94\x81 1234567890ABCDEF", '7'),
        MakeEntry("  3LX0115", " ", "  Pier  at dusk", ' '),
        MakeEntry("!!S"),
    };
    for (const param::Entry& e : entries) ASSERT_EQ(Bytes(e).size(), 62u);
    const std::string saved = DataFileOf(entries);
    TempDir::write("ORIGINAL.DAT", saved);
    for (const Export::Format format : {Export::Format::Csv, Export::Format::Json}) {
        Export::Loaded loaded;
        ASSERT_TRUE(Export::Load("ORIGINAL.DAT", loaded));
        const std::string text = Export::Entries(file::Table().entries, file::Table().count, format);
        const std::string name = format == Export::Format::Csv ? "FROMCSV" : "FROMJSON";
        ASSERT_TRUE(Run(text, name, false,
                        format == Export::Format::Csv ? Import::Format::Csv : Import::Format::Json))
            << messages;
        EXPECT_EQ(TempDir::read(name + ".DAT"), saved) << name;
    }
}

}  // namespace
