#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using CommandLine::Action;

CommandLine::Request ParseWords(std::vector<const char*> words) {
    words.insert(words.begin(), "quorvel");
    return CommandLine::Parse(static_cast<int>(words.size()), words.data());
}

TEST(CommandLine, OptionsAndNames) {
    struct Case {
        std::vector<const char*> words;
        Action action;
        const char* name;
    };
    const Case cases[] = {
        {{}, Action::Run, ""},
        {{"PHOTOS"}, Action::Run, "PHOTOS"},
        {{"My Photos"}, Action::Run, "My Photos"},
        // One word is the name: a second one is refused, not joined to it.
        {{"T1", "BIG"}, Action::Refuse, ""},
        {{"--", "-old", "x"}, Action::Refuse, ""},
        // --help and --version take no name (the rule mealwick keeps too).
        {{"PHOTOS", "--help"}, Action::Refuse, ""},
        {{"--version", "extra"}, Action::Refuse, ""},
        {{"-h", "--", "x"}, Action::Refuse, ""},
        {{" ", "PHOTOS"}, Action::Run, "PHOTOS"},
        {{"-h"}, Action::Help, ""},
        {{"--help"}, Action::Help, ""},
        {{"-V"}, Action::Version, ""},
        {{"--version"}, Action::Version, ""},
        {{"--", "-h"}, Action::Run, "-h"},
        {{"--", "--"}, Action::Run, "--"},
        {{"-"}, Action::Run, "-"},
    };
    for (const Case& c : cases) {
        const CommandLine::Request r = ParseWords(c.words);
        EXPECT_EQ(r.action, c.action) << (c.words.empty() ? "(none)" : c.words[0]);
        if (r.action == Action::Refuse) {
            // The refusal names the word it did not take.
            EXPECT_NE(r.error.find(c.words.back()), std::string::npos) << r.error;
            continue;
        }
        EXPECT_EQ(r.name, c.name) << (c.words.empty() ? "(none)" : c.words[0]);
    }
}

TEST(CommandLine, UnknownOptionsAreRefusedByName) {
    for (const char* word : {"-x", "--bogus", "-help", "--helpme"}) {
        const CommandLine::Request r = ParseWords({"PHOTOS", word});
        EXPECT_EQ(r.action, Action::Refuse) << word;
        EXPECT_NE(r.error.find(word), std::string::npos) << r.error;
    }
}

TEST(CommandLine, ExportTakesAFormatAndAName) {
    CommandLine::Request r = ParseWords({"--export=csv", "PHOTOS"});
    EXPECT_EQ(r.action, Action::Export);
    EXPECT_EQ(r.format, CommandLine::Format::Csv);
    EXPECT_EQ(r.name, "PHOTOS");
    r = ParseWords({"--export=json", "--", "-old"});
    EXPECT_EQ(r.action, Action::Export);
    EXPECT_EQ(r.format, CommandLine::Format::Json);
    EXPECT_EQ(r.name, "-old");
    EXPECT_EQ(ParseWords({"--export=csv"}).action, Action::Refuse);
    EXPECT_EQ(ParseWords({"--export=xml", "PHOTOS"}).action, Action::Refuse);
    EXPECT_EQ(ParseWords({"--export", "PHOTOS"}).action, Action::Refuse);
}

TEST(CommandLine, TheLabelSheetOptionsTakeNoName) {
    EXPECT_EQ(ParseWords({"--label-sheets"}).action, Action::LabelSheets);
    CommandLine::Request r = ParseWords({"--label-test"});
    EXPECT_EQ(r.action, Action::LabelTest);
    EXPECT_EQ(r.sheet, "");
    r = ParseWords({"--label-test=Avery L7160"});
    EXPECT_EQ(r.action, Action::LabelTest);
    EXPECT_EQ(r.sheet, "Avery L7160");
    for (std::vector<const char*> words : {std::vector<const char*>{"--label-test="},
                                           {"--label-sheets", "PHOTOS"},
                                           {"--label-test=Avery L7160", "PHOTOS"},
                                           {"--label-tests"}}) {
        r = ParseWords(words);
        EXPECT_EQ(r.action, Action::Refuse) << words.back();
        EXPECT_FALSE(r.error.empty());
    }
}

TEST(CommandLine, HelpNamesTheAltKeysAndTheEnvironment) {
    const std::string help = CommandLine::Help();
    for (const char* word : {"Alt+1", "Alt+0", "QUORVEL_PRINTER", "TERM", "ESCDELAY", "NO_COLOR", "--version", "--export=csv", "--export=json", "QUORVEL_LABEL_SHEET", "--label-sheets", "--label-test"})
        EXPECT_NE(help.find(word), std::string::npos) << word;
    // Every line fits a terminal of 80 columns.
    for (std::size_t start = 0, end; start < help.size(); start = end + 1) {
        end = help.find('\n', start);
        EXPECT_LE(end - start, 79u) << help.substr(start, end - start);
    }
}

}  // namespace
