// mealwick: the recipe keeper. Works on the recipe files of the current
// directory.
#include <csignal>
#include <cstdio>

#include "CommandLine.h"
#include "Export.h"
#include "Menu.h"
#include "Records.h"
#include "platform/FileLock.h"
#include "platform/TerminalHost.h"

namespace {

// The recipes on standard output; status 1 and a message when the files
// cannot be read.
int ExportRecipes() {
  std::string text, error;
  if (!Export::Recipes(text, error)) {
    std::fprintf(stderr, "mealwick: %s\n", error.c_str());
    return 1;
  }
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
    std::fputs("mealwick: the export cannot be written to standard output\n", stderr);
    return 1;
  }
  return 0;
}

// The text of --help or --version on standard output; a write that fails
// (a full disk, a closed pipe) is status 1 with a message, not a silent 0.
int Answer(const char* text) {
  if (std::fputs(text, stdout) < 0 || std::fflush(stdout) != 0) {
    std::fputs("mealwick: the answer cannot be written to standard output\n", stderr);
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // A write past a file-size limit (ulimit -f) fails with EFBIG, reported and
  // undone as any failed write, instead of SIGXFSZ ending the program in the
  // middle of a save with the terminal left as curses had it.
  std::signal(SIGXFSZ, SIG_IGN);
  const CommandLine::Request request = CommandLine::Parse(argc, argv);
  switch (request.action) {
    case CommandLine::Action::Help:
      return Answer(CommandLine::Help());
    case CommandLine::Action::Version:
      return Answer("mealwick " MEALWICK_VERSION "\n");
    case CommandLine::Action::Refuse:
      std::fprintf(stderr, "mealwick: %s\n%s", request.error.c_str(), CommandLine::Usage());
      return 2;
    case CommandLine::Action::Export:
      return ExportRecipes();
    case CommandLine::Action::Run:
      break;
  }
  std::string error;
  if (!TerminalHost::Start(error)) {
    std::fprintf(stderr, "mealwick: %s\n", error.c_str());
    return 1;
  }
  // A second mealwick on the same recipes would lose what this one saves.
  // (Taken once the terminal is known to be usable: the lock creates
  // RECIPE.CNT when it is missing, as the first menu would.)
  if (FileLock::Hold("RECIPE.CNT") == FileLock::Result::Busy) {
    TerminalHost::Stop();
    std::fputs("mealwick: the recipe files of this directory are in use by another program.\n", stderr);
    return 1;
  }
  const int status = Menu::Run();
  TerminalHost::Stop();
  if (status == 1) std::fprintf(stderr, "mealwick: %s\n", Records::LastError().c_str());
  return status;
}
