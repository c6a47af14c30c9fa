// Export of a data file as CSV and JSON: the exact bytes of a small
// catalogue with a comma, a quote, a code page 437 accent and padding
// blanks; a missing and a damaged file are refused.
#include <string>

#include "Scenario.h"
#include "TempDir.h"
#include "platform/dosio.h"
#include "store/Customisation.h"
#include "store/Export.h"
#include "store/file.h"

namespace {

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
    TempDir dir;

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
    EXPECT_EQ(out,
              "file_no,section,description,desc_no\r\n"
              "87-133,\"3,5,8-15\",\"Caf\xC3\xA9 \"\"Bleu\"\", Paris\",1\r\n"
              " 3LX0115,,Pier,\r\n");
    ASSERT_TRUE(Export("PHOTOS.dat", Export::Format::Json)) << error;
    EXPECT_EQ(out,
              "[\n"
              "{\"file_no\":\"87-133\",\"section\":\"3,5,8-15\",\"description\":\"Caf\xC3\xA9 \\\"Bleu\\\", "
              "Paris\",\"desc_no\":\"1\"},\n"
              "{\"file_no\":\" 3LX0115\",\"section\":\"\",\"description\":\"Pier\",\"desc_no\":\"\"}\n"
              "]\n");
    EXPECT_EQ(TempDir::read("PHOTOS.DAT"), kCatalogue);
}

TEST_F(ExportTest, AnEmptyDataFileIsAHeaderOrAnEmptyArray) {
    TempDir::write("NEW.DAT", "\x1a");
    ASSERT_TRUE(Export("NEW", Export::Format::Csv));
    EXPECT_EQ(out, "file_no,section,description,desc_no\r\n");
    ASSERT_TRUE(Export("NEW", Export::Format::Json));
    EXPECT_EQ(out, "[]\n");
}

TEST_F(ExportTest, MissingAndDamagedFilesAreRefusedAndLeftAlone) {
    EXPECT_FALSE(Export("NONE", Export::Format::Csv));
    EXPECT_EQ(error, "NONE.DAT: no such data file");
    EXPECT_FALSE(TempDir::exists("NONE.DAT"));

    const std::string damaged[] = {
        kCatalogue.substr(0, 62 + 30),          // cut inside an entry
        kCatalogue.substr(0, 124),              // no end byte
        kCatalogue.substr(0, 62) + "\x1b",      // another byte where the end byte belongs
    };
    for (const std::string& bytes : damaged) {
        TempDir::write("BAD.DAT", bytes);
        EXPECT_FALSE(Export("BAD", Export::Format::Json)) << bytes.size();
        EXPECT_NE(error.find("damaged"), std::string::npos) << error;
        EXPECT_EQ(TempDir::read("BAD.DAT"), bytes);
    }
}

}  // namespace
