// The search across catalogues: matches in each field, letter case (the
// code page's accents too), a text that would only match across two fields,
// directories and their subdirectories, the three statuses, and a file
// that cannot be read among good ones.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <string>
#include <vector>

#include "EntryMaker.h"
#include "Scenario.h"
#include "TempDir.h"
#include "platform/FileFaults.h"
#include "store/Search.h"

namespace {

std::string DataFile(const std::vector<param::Entry>& entries) {
    std::string bytes;
    for (const param::Entry& e : entries) bytes.append(reinterpret_cast<const char*>(&e), sizeof e);
    return bytes + '\x1a';
}

class SearchTest : public Scenario::Test {
protected:
    void SetUp() override {
        Scenario::Test::SetUp();
        mkdir("cats", 0755);
        mkdir("cats/sub", 0755);
        TempDir::write("cats/A.DAT", DataFile({MakeEntry("87-200", "", "Harbour at dusk", '3'),
                                               MakeEntry("87-133", "3,5,8-15", "Golden Gate Bridge", '6'),
                                               MakeEntry("ABCDEFGHIJKL", "MN", "x", '1')}));
        // "Été à Paris" in code page 437, in a file whose extension is in small letters.
        TempDir::write("cats/b.dat", DataFile({MakeEntry("HARB-1", "12", "\x90t\x82 \x85 Paris", '7')}));
        TempDir::write("cats/sub/C.DAT", DataFile({MakeEntry("87-300", "", "Harbour lights", '1')}));
        TempDir::write("cats/notes.txt", "Harbour\r\n");
    }

    // The rows found, as "data_file,file_no" each, and the status.
    int Find(const std::string& text, std::vector<std::string> paths, Search::Field field = Search::Field::Any,
             bool matchCase = false, bool recursive = false) {
        Search::Query query;
        query.text = text;
        query.field = field;
        query.matchCase = matchCase;
        query.recursive = recursive;
        std::string out;
        messages.clear();
        const int status = Search::Run(
            query, paths,
            [&](std::string_view t) {
                out += t;
                return true;
            },
            [&](const std::string& line) { messages += line + "\n"; });
        found.clear();
        // Past the header, the first two columns of each line.
        for (std::size_t at = out.find("\r\n") + 2; at < out.size();) {
            const std::size_t end = out.find("\r\n", at);
            const std::string line = out.substr(at, end - at);
            found.push_back(line.substr(0, line.find(',', line.find(',') + 1)));
            at = end + 2;
        }
        return status;
    }

    TempDir dir;
    std::vector<std::string> found;
    std::string messages;
};

using Field = Search::Field;
using Rows = std::vector<std::string>;

TEST_F(SearchTest, FieldsAndLetterCase) {
    struct Case {
        const char* text;
        Field field;
        bool matchCase;
        Rows rows;
    };
    const Case cases[] = {
        {"harbour", Field::Any, false, {"cats/A.DAT,87-200"}},
        {"HARBOUR", Field::Any, true, {}},
        {"Harbour", Field::Any, true, {"cats/A.DAT,87-200"}},
        {"harb", Field::Any, false, {"cats/A.DAT,87-200", "cats/b.dat,HARB-1"}},
        {"harb", Field::FileNo, false, {"cats/b.dat,HARB-1"}},
        {"3,5", Field::Section, false, {"cats/A.DAT,87-133"}},
        {"3,5", Field::Description, false, {}},
        {"6", Field::DescNo, false, {"cats/A.DAT,87-133"}},
        {"12", Field::Section, false, {"cats/b.dat,HARB-1"}},
        // The code page's capitals and small letters: É and é.
        {"\xC3\xA9t\xC3\xA9", Field::Description, false, {"cats/b.dat,HARB-1"}},
        {"\xC3\xA9t\xC3\xA9", Field::Description, true, {}},
        // Only across two fields, or into the padding blanks: no match.
        {"klmn", Field::Any, false, {}},
        {"dusk ", Field::Any, false, {}},
        // The empty text is in every field.
        {"", Field::DescNo, false, {"cats/A.DAT,87-200", "cats/A.DAT,87-133", "cats/A.DAT,ABCDEFGHIJKL",
                                    "cats/b.dat,HARB-1"}},
    };
    for (const Case& c : cases) {
        const int status = Find(c.text, {"cats"}, c.field, c.matchCase);
        EXPECT_EQ(found, c.rows) << c.text;
        EXPECT_EQ(status, c.rows.empty() ? Search::kNoMatch : Search::kMatched) << c.text;
        EXPECT_EQ(messages, "");
    }
}

// The search reads many places at a time: on descriptions of a few
// letters (small and capital, plain and accented, blanks) it finds what a
// plain comparison of each folded field finds, for short and long texts.
TEST_F(SearchTest, FindsWhatAPlainComparisonFinds) {
    const std::string letters = "aAe\x82\x90 b";  // é 0x82, É 0x90
    const std::string small = "aae\x82\x82 b";     // the same, folded
    std::mt19937 random(7);
    std::vector<param::Entry> entries;
    std::vector<std::string> folded;
    for (int i = 0; i < 950; ++i) {
        std::string description;
        std::string lower;
        const unsigned length = 1 + random() % 35;
        for (unsigned k = 0; k < length; ++k) {
            const unsigned pick = random() % letters.size();
            description += letters[pick];
            lower += small[pick];
        }
        entries.push_back(MakeEntry("E" + std::to_string(i), "", description, '1'));
        folded.push_back(lower.substr(0, lower.find_last_not_of(' ') + 1));
    }
    TempDir::write("R.DAT", DataFile(entries));
    for (int n = 0; n < 60; ++n) {
        std::string text, lower;
        const unsigned length = 1 + random() % (n < 40 ? 3 : 20);
        for (unsigned k = 0; k < length; ++k) {
            const unsigned pick = random() % letters.size();
            text += letters[pick];
            lower += small[pick];
        }
        Rows expected;
        for (int i = 0; i < 950; ++i)
            if (folded[i].find(lower) != std::string::npos) expected.push_back("R.DAT,E" + std::to_string(i));
        std::string utf8;
        for (char c : text)
            utf8 += c == '\x82' ? "\xC3\xA9" : c == '\x90' ? "\xC3\x89" : std::string(1, c);
        Find(utf8, {"R"}, Field::Description);
        EXPECT_EQ(found, expected) << utf8;
    }
}

TEST_F(SearchTest, DataFilesDirectoriesAndSubdirectories) {
    EXPECT_EQ(Find("harbour", {"cats"}, Field::Any, false, true), Search::kMatched);
    EXPECT_EQ(found, (Rows{"cats/A.DAT,87-200", "cats/sub/C.DAT,87-300"}));
    // A data file as the first prompt takes its name; a directory with its
    // slash.
    EXPECT_EQ(Find("lights", {"cats/sub/c", "cats/"}), Search::kMatched);
    EXPECT_EQ(found, (Rows{"cats/sub/C.DAT,87-300"}));
    EXPECT_EQ(Find("harbour", {"cats/sub/"}), Search::kMatched);
    EXPECT_EQ(found, (Rows{"cats/sub/C.DAT,87-300"}));
}

TEST_F(SearchTest, TroubleIsStatusTwoAndTheOthersAreStillSearched) {
    EXPECT_EQ(Find("harbour", {"nope", "cats", "gone/"}), Search::kTrouble);
    EXPECT_EQ(found, (Rows{"cats/A.DAT,87-200"}));
    EXPECT_EQ(messages, "quorvel: nope.DAT: no such data file\nquorvel: gone/: no such directory\n");
    // A text no entry can hold (no code page 437 form).
    EXPECT_EQ(Find("\xE2\x82\xAC", {"cats"}), Search::kTrouble);

    // A torn file is searched as the program loads it, and said so.
    const std::string whole = TempDir::read("cats/sub/C.DAT");
    TempDir::write("cats/sub/C.DAT", whole.substr(0, 62) + "87-301    ");
    EXPECT_EQ(Find("harbour", {"cats/sub"}), Search::kMatched);
    EXPECT_EQ(found, (Rows{"cats/sub/C.DAT,87-300"}));
    EXPECT_EQ(messages, "quorvel: cats/sub/C.DAT: a torn last record of 10 bytes not taken (an entry is 62)\n");

    // The second of three files cannot be read.
    TempDir::write("cats/sub/C.DAT", whole);
    FileFaults::Reset();
    Find("harbour", {"cats/a"});
    const int opens = FileFaults::Count(FileFaults::Call::Open);
    FileFaults::Reset();
    FileFaults::Fail(FileFaults::Call::Open, opens + 1, EIO);
    EXPECT_EQ(Find("harbour", {"cats/a", "cats/b", "cats/sub/c"}), Search::kTrouble);
    EXPECT_EQ(found, (Rows{"cats/A.DAT,87-200", "cats/sub/C.DAT,87-300"}));
    EXPECT_EQ(messages, "quorvel: cats/b.dat: the file cannot be read\n");

    // A read that fails while the records are loaded is the same, not a
    // file of fewer entries.
    FileFaults::Reset();
    FileFaults::Fail(FileFaults::Call::Read, 1, EIO);
    EXPECT_EQ(Find("harbour", {"cats/a"}), Search::kTrouble);
    EXPECT_TRUE(found.empty());
    EXPECT_EQ(messages, "quorvel: cats/A.DAT: the file cannot be read\n");
    FileFaults::Reset();
}

// A directory that cannot be read is said and is status 2, as grep counts
// it, named or met under -r; the others are still searched. Root reads
// every directory, so as root the search runs in a child as nobody.
TEST_F(SearchTest, ADirectoryThatCannotBeReadIsTrouble) {
    mkdir("cats/shut", 0755);
    TempDir::write("cats/shut/D.DAT", TempDir::read("cats/sub/C.DAT"));
    ASSERT_EQ(chmod("cats/shut", 0), 0);
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    const auto search = [&](std::vector<std::string> paths, bool recursive) {
        if (geteuid() != 0) return std::to_string(Find("harbour", paths, Field::Any, false, recursive)) + messages;
        int fds[2];
        if (pipe(fds) != 0) return std::string("no pipe");
        const pid_t child = fork();
        if (child == 0) {
            close(fds[0]);
            std::string said = "no nobody";
            if (setgid(65534) == 0 && setuid(65534) == 0)
                said = std::to_string(Find("harbour", paths, Field::Any, false, recursive)) + messages;
            if (write(fds[1], said.data(), said.size()) < 0) _exit(1);
            _exit(0);
        }
        close(fds[1]);
        std::string said;
        char buffer[512];
        for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<std::size_t>(n));
        close(fds[0]);
        waitpid(child, nullptr, 0);
        return said;
    };
    const std::string shut = "quorvel: cats/shut: the directory cannot be read (Access denied)\n";
    EXPECT_EQ(search({"cats"}, true), "2" + shut);
    EXPECT_EQ(search({"cats/shut", "cats/sub"}, false), "2" + shut);
    EXPECT_EQ(search({"cats/sub"}, true), "0");
    chmod("cats/shut", 0755);
}

}  // namespace
