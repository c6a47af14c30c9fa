#include "CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using CommandLine::Action;

CommandLine::Request ParseWords(std::vector<const char*> words) {
  words.insert(words.begin(), "mealwick");
  return CommandLine::Parse(static_cast<int>(words.size()), words.data());
}

TEST(CommandLine, AnswersHelpAndVersionAndRefusesTheRest) {
  struct Case {
    std::vector<const char*> words;
    Action action;
  };
  const Case cases[] = {
      {{}, Action::Run},
      {{"--"}, Action::Run},
      {{"-h"}, Action::Help},
      {{"--help"}, Action::Help},
      {{"-V"}, Action::Version},
      {{"--version"}, Action::Version},
      {{"--bogus"}, Action::Refuse},
      {{"-x"}, Action::Refuse},
      {{"recipes"}, Action::Refuse},
      {{"--", "-h"}, Action::Refuse},
  };
  for (const Case& c : cases) {
    const std::string shown = c.words.empty() ? "(none)" : c.words.back();
    EXPECT_EQ(ParseWords(c.words).action, c.action) << shown;
  }
  EXPECT_NE(ParseWords({"--bogus"}).error.find("--bogus"), std::string::npos);
}

TEST(CommandLine, ExportsAndImportsWithTheirDirectoryOrFile) {
  using CommandLine::Format;
  struct Case {
    std::vector<const char*> words;
    Action action;
    Format format;
    const char* path;
    bool skipRejects;
  };
  const Case cases[] = {
      {{"--export=json"}, Action::Export, Format::Json, "", false},
      {{"--export=mealmaster"}, Action::Export, Format::MealMaster, "", false},
      {{"--export=jsonld", "out"}, Action::Export, Format::JsonLd, "out", false},
      {{"--export=cooklang", "-dir"}, Action::Export, Format::Cooklang, "-dir", false},
      {{"--import=jsonld", "in"}, Action::Import, Format::JsonLd, "in", false},
      {{"--skip-rejects", "--import=mealmaster", "a.mmf"}, Action::Import, Format::MealMaster, "a.mmf", true},
      {{"--import=mealmaster", "a.mmf", "--skip-rejects"}, Action::Import, Format::MealMaster, "a.mmf", true},
      {{"--export=jsonld"}, Action::Refuse, Format::Json, "", false},
      {{"--import=jsonld", ""}, Action::Refuse, Format::Json, "", false},
      {{"--import=json", "x"}, Action::Refuse, Format::Json, "", false},
      {{"--import=cooklang", "x"}, Action::Refuse, Format::Json, "", false},
      {{"--export=json", "--import=jsonld", "x"}, Action::Refuse, Format::Json, "", false},
      {{"--skip-rejects"}, Action::Refuse, Format::Json, "", false},
      {{"--skip-rejects", "--export=json"}, Action::Refuse, Format::Json, "", false},
      {{"--export=jsonld", "out", "more"}, Action::Refuse, Format::Json, "", false},
  };
  for (const Case& c : cases) {
    const CommandLine::Request r = ParseWords(c.words);
    const std::string shown = c.words.front();
    EXPECT_EQ(r.action, c.action) << shown;
    if (c.action == Action::Refuse) {
      EXPECT_FALSE(r.error.empty());
      continue;
    }
    EXPECT_EQ(r.format, c.format) << shown;
    EXPECT_EQ(r.path, c.path) << shown;
    EXPECT_EQ(r.skipRejects, c.skipRejects) << shown;
  }
}

TEST(CommandLine, HelpNamesTheAltKeysAndTheEnvironment) {
  const std::string help = CommandLine::Help();
  for (const char* word : {"Alt+1", "Alt+0", "MEALWICK_PRINTER", "TERM", "ESCDELAY", "NO_COLOR", "--version",
                           "--export=jsonld DIR", "--export=cooklang DIR", "--export=mealmaster", "--import=jsonld PATH",
                           "--import=mealmaster FILE", "--skip-rejects"})
    EXPECT_NE(help.find(word), std::string::npos) << word;
  // Every line fits a terminal of 80 columns.
  for (std::size_t start = 0, end; start < help.size(); start = end + 1) {
    end = help.find('\n', start);
    EXPECT_LE(end - start, 79u) << help.substr(start, end - start);
  }
}

}  // namespace
