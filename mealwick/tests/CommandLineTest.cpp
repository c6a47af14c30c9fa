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

TEST(CommandLine, HelpNamesTheAltKeysAndTheEnvironment) {
  const std::string help = CommandLine::Help();
  for (const char* word : {"Alt+1", "Alt+0", "MEALWICK_PRINTER", "TERM", "ESCDELAY", "NO_COLOR", "--version"})
    EXPECT_NE(help.find(word), std::string::npos) << word;
  // Every line fits a terminal of 80 columns.
  for (std::size_t start = 0, end; start < help.size(); start = end + 1) {
    end = help.find('\n', start);
    EXPECT_LE(end - start, 79u) << help.substr(start, end - start);
  }
}

}  // namespace
