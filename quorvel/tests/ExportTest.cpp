// Export of a data file as CSV and JSON: the exact bytes of a small
// catalogue with a comma, a quote, a code page 437 accent and padding
// blanks; a missing and a damaged file are refused.
#include <cerrno>
#include <cstring>
#include <string>

#include "Scenario.h"
#include "TempDir.h"
#include "platform/FileFaults.h"
#include "platform/dosio.h"
#include "store/Customisation.h"
#include "store/Export.h"
#include "store/file.h"

namespace {

// Builds one record as it stands on disk, 12 + 14 + 35 + 1 = 62 bytes. resize pads a short field
// with blanks and cuts a long one; a blank descNo means no number.
std::string Entry(std::string fileNo, std::string section, std::string description, char descNo) {
    fileNo.resize(12, ' ');
    section.resize(14, ' ');
    description.resize(35, ' ');
    return fileNo + section + description + descNo;
}

// "Café" is 'C' 'a' 'f' 0x82 in code page 437.
const std::string kCatalogue = Entry("87-133", "3,5,8-15", "Caf\x82 \"Bleu\", Paris", '1') +
                               Entry(" 3LX0115", "", "Pier", ' ') + "\x1a";

class ExportTest : public Scenario::Test {
protected:
    void SetUp() override {
        Scenario::Test::SetUp();
        dosio::Reset();
        file::ResetTable();
        file::ResetCustomisation();
    }
    // A member, so it exists before SetUp runs and lasts until the test is over.
    TempDir dir;

    // Load puts the entries into the global table, while loaded carries the error, the notes and
    // the shown name. Both results are cleared first, so after a refusal out is empty and holds
    // nothing from an earlier call.
    bool Export(const std::string& name, Export::Format format) {
        out.clear();
        error.clear();
        Export::Loaded loaded;
        if (!Export::Load(Export::DataFileName(name), loaded)) {
            error = loaded.error;
            return false;
        }
        out = Export::Entries(file::Table().entries, file::Table().count, format);
        return true;
    }
    std::string out, error;
};

TEST_F(ExportTest, CsvAndJsonBytes) {
    TempDir::write("PHOTOS.DAT", kCatalogue);
    ASSERT_TRUE(Export("photos", Export::Format::Csv)) << error;
    // Trailing padding is dropped but the leading blank of " 3LX0115" stays. A value with a comma
    // or a quote is put in quotes with its own quotes doubled, and byte 0x82 becomes the two UTF-8
    // bytes C3 A9.
    EXPECT_EQ(out,
              "file_no,section,description,desc_no\r\n"
              "87-133,\"3,5,8-15\",\"Caf\xC3\xA9 \"\"Bleu\"\", Paris\",1\r\n"
              " 3LX0115,,Pier,\r\n");
    ASSERT_TRUE(Export("PHOTOS.dat", Export::Format::Json)) << error;
    // Here a quote is escaped with a backslash, lines end in a bare newline, and the blank
    // description number becomes an empty string.
    EXPECT_EQ(out,
              "[\n"
              "{\"file_no\":\"87-133\",\"section\":\"3,5,8-15\",\"description\":\"Caf\xC3\xA9 \\\"Bleu\\\", "
              "Paris\",\"desc_no\":\"1\"},\n"
              "{\"file_no\":\" 3LX0115\",\"section\":\"\",\"description\":\"Pier\",\"desc_no\":\"\"}\n"
              "]\n");
    // Exporting must leave the data file's bytes as they were.
    EXPECT_EQ(TempDir::read("PHOTOS.DAT"), kCatalogue);
}

TEST_F(ExportTest, AnEmptyDataFileIsAHeaderOrAnEmptyArray) {
    // The end byte alone is a valid file of no entries.
    TempDir::write("NEW.DAT", "\x1a");
    ASSERT_TRUE(Export("NEW", Export::Format::Csv));
    EXPECT_EQ(out, "file_no,section,description,desc_no\r\n");
    ASSERT_TRUE(Export("NEW", Export::Format::Json));
    EXPECT_EQ(out, "[]\n");
}

TEST_F(ExportTest, AMissingFileIsRefused) {
    EXPECT_FALSE(Export("NONE", Export::Format::Csv));
    EXPECT_EQ(error, "NONE.DAT: no such data file");
    // Asking for a missing file must not create it.
    EXPECT_FALSE(TempDir::exists("NONE.DAT"));
}

// A file whose records cannot be read is refused, not exported as the part
// read before the fault.
TEST_F(ExportTest, AReadFaultIsRefused) {
    TempDir::write("PHOTOS.DAT", kCatalogue);
    FileFaults::Fail(FileFaults::Call::Read, 1, EIO);
    EXPECT_FALSE(Export("photos", Export::Format::Csv));
    EXPECT_EQ(error, "PHOTOS.DAT: the file cannot be read");
    EXPECT_EQ(out, "");
    // The fault setting lives outside the fixture, so it is taken back here. The checks above are
    // EXPECTs, which do not end the test, so this line is reached even when one fails.
    FileFaults::Reset();
}

// What the program's load opens is exported as it loads it, and what the
// load left out is told.
TEST_F(ExportTest, WhatTheLoaderOpensAndWhatItLeftOut) {
    // One entry more than a data file holds. The entry left over and the end byte make the 63
    // bytes of the first note: 62 + 1.
    std::string full;
    for (int i = 0; i < 951; ++i) full += Entry("87-" + std::to_string(i), "", "Frame", '1');
    struct Case {
        std::string bytes;
        int count;
        const char* note;  // nullptr: nothing left out
    };
    // Cutting at 124 keeps both records and drops just the end byte; cutting at 62 + 30 = 92
    // leaves one whole record and 30 bytes of the second.
    const Case cases[] = {
        {full + "\x1a", 950, "BAD.DAT: 1 entry after the 950th not taken (63 bytes): a data file holds at most 950"},
        {kCatalogue.substr(0, 124), 2, nullptr},                 // no end byte
        {kCatalogue.substr(0, 62 + 30), 1, "BAD.DAT: a torn last record of 30 bytes not taken (an entry is 62)"},
        {"", 0, nullptr},                                         // an empty file
        {kCatalogue + "junk", 2, "BAD.DAT: 4 bytes after the end byte not taken"},
    };
    for (const Case& c : cases) {
        // The same file is rewritten for each case and the table is not reset between them, so
        // Load has to replace the earlier entries: the count goes from 950 to 2, not to 952.
        TempDir::write("BAD.DAT", c.bytes);
        Export::Loaded loaded;
        ASSERT_TRUE(Export::Load("bad.dat", loaded)) << loaded.error;
        EXPECT_EQ(loaded.shown, "BAD.DAT");
        EXPECT_EQ(file::Table().count, c.count) << c.bytes.size();
        if (c.note == nullptr) {
            // The streamed text is evaluated only if the check fails, and then notes[0] exists.
            EXPECT_TRUE(loaded.notes.empty()) << loaded.notes[0];
        } else {
            // ASSERT, because the next check would read past the end of an empty list.
            ASSERT_EQ(loaded.notes.size(), 1u) << c.bytes.size();
            EXPECT_EQ(loaded.notes[0], c.note);
        }
        EXPECT_EQ(TempDir::read("BAD.DAT"), c.bytes);
    }
}

// The rows of several files: data_file first in CSV and JSON, always in
// JSON lines and recutils records (last there, a value's leading blank kept).
TEST_F(ExportTest, RowsWithTheirDataFile) {
    param::Entry entries[2];
    // The records are copied as raw bytes without going through Load, the second from offset 62;
    // the end byte is left behind.
    std::memcpy(&entries[0], kCatalogue.data(), 62);
    std::memcpy(&entries[1], kCatalogue.data() + 62, 62);
    auto all = [&](Export::Format format, bool withDataFile) {
        // A new Stream for each call, because Begin, Row and End share it and one output must not
        // carry over into the next. JSON shows why rows depend on their place: a comma stands
        // between two objects, but none follows the last.
        Export::Stream stream{format, withDataFile, 0};
        std::string text = Export::Begin(stream);
        text += Export::Row(stream, entries[0], "A.DAT");
        // The name is written as given, with its directory.
        text += Export::Row(stream, entries[1], "dir/B.DAT");
        return text + Export::End(stream);
    };
    EXPECT_EQ(all(Export::Format::Csv, true),
              "data_file,file_no,section,description,desc_no\r\n"
              "A.DAT,87-133,\"3,5,8-15\",\"Caf\xC3\xA9 \"\"Bleu\"\", Paris\",1\r\n"
              "dir/B.DAT, 3LX0115,,Pier,\r\n");
    EXPECT_EQ(all(Export::Format::Json, true),
              "[\n"
              "{\"data_file\":\"A.DAT\",\"file_no\":\"87-133\",\"section\":\"3,5,8-15\",\"description\":\"Caf\xC3\xA9 "
              "\\\"Bleu\\\", Paris\",\"desc_no\":\"1\"},\n"
              "{\"data_file\":\"dir/B.DAT\",\"file_no\":\" 3LX0115\",\"section\":\"\",\"description\":\"Pier\","
              "\"desc_no\":\"\"}\n"
              "]\n");
    // data_file appears although withDataFile is false. Each object is a line of its own, with no
    // brackets around them and no commas between.
    EXPECT_EQ(all(Export::Format::Jsonl, false),
              "{\"data_file\":\"A.DAT\",\"file_no\":\"87-133\",\"section\":\"3,5,8-15\",\"description\":\"Caf\xC3\xA9 "
              "\\\"Bleu\\\", Paris\",\"desc_no\":\"1\"}\n"
              "{\"data_file\":\"dir/B.DAT\",\"file_no\":\" 3LX0115\",\"section\":\"\",\"description\":\"Pier\","
              "\"desc_no\":\"\"}\n");
    // An empty value leaves the bare colon with no blank after it. An empty line separates the
    // records, and none follows the last; quotes and commas need no escaping.
    EXPECT_EQ(all(Export::Format::Rec, false),
              "file_no: 87-133\nsection: 3,5,8-15\ndescription: Caf\xC3\xA9 \"Bleu\", Paris\ndesc_no: 1\n"
              "data_file: A.DAT\n"
              "\n"
              "file_no:  3LX0115\nsection:\ndescription: Pier\ndesc_no:\ndata_file: dir/B.DAT\n");
}

}  // namespace
