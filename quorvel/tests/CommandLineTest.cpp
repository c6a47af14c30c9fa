#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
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

TEST(CommandLine, ImportFindAndSeveralNames) {
    CommandLine::Request r = ParseWords({"--export=rec", "A", "B", "C"});
    EXPECT_EQ(r.action, Action::Export);
    EXPECT_EQ(r.format, CommandLine::Format::Rec);
    EXPECT_EQ(r.words, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(ParseWords({"--export=jsonl", "A"}).format, CommandLine::Format::Jsonl);

    r = ParseWords({"--import=csv", "--append", "-", "PHOTOS"});
    EXPECT_EQ(r.action, Action::Import);
    EXPECT_EQ(r.importFormat, CommandLine::Format::Csv);
    EXPECT_TRUE(r.append);
    EXPECT_EQ(r.words, (std::vector<std::string>{"-", "PHOTOS"}));
    EXPECT_EQ(ParseWords({"--import=json", "in.json", "PHOTOS"}).importFormat, CommandLine::Format::Json);

    r = ParseWords({"--find=harbour gate", "--field=description", "--case", "-r", "cats", "OLD"});
    EXPECT_EQ(r.action, Action::Find);
    EXPECT_EQ(r.findText, "harbour gate");
    EXPECT_EQ(r.field, CommandLine::Field::Description);
    EXPECT_TRUE(r.matchCase);
    EXPECT_TRUE(r.recursive);
    EXPECT_EQ(r.format, CommandLine::Format::Csv);
    EXPECT_EQ(r.words, (std::vector<std::string>{"cats", "OLD"}));
    r = ParseWords({"--find=", "--export=json", "--recursive", "."});
    EXPECT_EQ(r.action, Action::Find);
    EXPECT_EQ(r.format, CommandLine::Format::Json);
    EXPECT_TRUE(r.recursive);

    // Each refused, with the reason.
    const std::vector<std::vector<const char*>> refused = {
        {"--import=xml", "a", "B"},         {"--import=csv", "a"},
        {"--import=csv", "a", "B", "C"},    {"--import=csv", "--export=csv", "a", "B"},
        {"--append", "PHOTOS"},             {"--find=x"},
        {"--find=x", "--field=frames", "."}, {"--find=x", "--import=csv", "a", "B"},
        {"--case", "PHOTOS"},               {"-r", "PHOTOS"},
        {"--export=rec"},
    };
    for (const auto& words : refused) {
        r = ParseWords(words);
        EXPECT_EQ(r.action, Action::Refuse) << words[0];
        EXPECT_FALSE(r.error.empty());
    }
}

TEST(CommandLine, HelpNamesTheAltKeysAndTheEnvironment) {
    const std::string help = CommandLine::Help();
    for (const char* word : {"Alt+1", "Alt+0", "QUORVEL_PRINTER", "TERM", "ESCDELAY", "NO_COLOR", "--version", "--export=csv", "--export=json",
                             "QUORVEL_LABEL_SHEET", "--label-sheets", "--label-test",
                             "--export=jsonl", "--export=rec", "--import=csv", "--import=json", "--append",
                             "--find=TEXT", "--field=", "--case", "-r"})
        EXPECT_NE(help.find(word), std::string::npos) << word;
    // Every line fits a terminal of 80 columns.
    for (std::size_t start = 0, end; start < help.size(); start = end + 1) {
        end = help.find('\n', start);
        EXPECT_LE(end - start, 79u) << help.substr(start, end - start);
    }
}

}  // namespace
