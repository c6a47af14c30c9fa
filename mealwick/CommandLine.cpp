#include "CommandLine.h"

#include <string_view>

namespace CommandLine {

namespace {

const char* const usage =
    "Usage: mealwick\n"
    "       mealwick --export=json\n"
    "       mealwick --help | --version\n";

const char* const help =
    "Usage: mealwick\n"
    "       mealwick --export=json\n"
    "       mealwick --help | --version\n"
    "\n"
    "Keeps up to 99 recipes in RECIPE.DAT, RECIP1.DAT, RECIPE.CNT, CLASS.DAT and\n"
    "SCLASS.DAT in the current directory (created empty when missing). Needs a\n"
    "terminal of 80 x 25.\n"
    "\n"
    "Options:\n"
    "  -h, --help         show this help and end\n"
    "  -V, --version      show the version and end\n"
    "  --export=json      write the recipes of the current directory to standard\n"
    "                     output as JSON; no terminal is needed\n"
    "\n"
    "Keys: the digits and letters of the menus, Enter, Backspace, the cursor\n"
    "keys and ESC; no function key is needed, so Alt+1 ... Alt+0 (F1 ... F10 in\n"
    "quorvel) are not used. ESC abandons the operation; Ctrl-C ends at once.\n"
    "\n"
    "Environment:\n"
    "  MEALWICK_PRINTER   where printouts go: a file (bytes appended), |command\n"
    "                     (piped unchanged), text:|command or text:FILE (as UTF-8\n"
    "                     text), pdf:|command or pdf:FILE (as PDF pages); not\n"
    "                     set: the default CUPS printer, as PDF, through lp\n"
    "  MEALWICK_PAPER      the paper of PDF pages: a4, letter, legal, WxHmm; not\n"
    "                     set: the CUPS printer's, /etc/papersize, else A4\n"
    "  TERM               the terminal type; an unknown one, or one that cannot\n"
    "                     place the cursor (dumb), is refused\n"
    "  ESCDELAY           milliseconds a lone ESC is waited for (default 25)\n"
    "  NO_COLOR           when set, no colours are used\n"
    "\n"
    "Exit status: 0 when the program ends, 1 when it cannot start or its files\n"
    "cannot be used (or exported), 2 for a command line it does not understand,\n"
    "129, 130 and 143 when ended by SIGHUP, Ctrl-C and SIGTERM.\n";

Request Refused(std::string why) {
  Request r;
  r.action = Action::Refuse;
  r.error = std::move(why);
  return r;
}

}  // namespace

Request Parse(int argc, const char* const* argv) {
  Request request;
  bool words = false;  // after "--"
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (!words && arg.size() > 1 && arg[0] == '-') {
      if (arg == "--") {
        words = true;
      } else if (arg == "-h" || arg == "--help") {
        if (request.action == Action::Run) request.action = Action::Help;
      } else if (arg == "-V" || arg == "--version") {
        if (request.action == Action::Run) request.action = Action::Version;
      } else if (arg.substr(0, 9) == "--export=") {
        if (arg.substr(9) != "json") return Refused("unknown export format '" + std::string(arg.substr(9)) + "' (json)");
        if (request.action == Action::Run) request.action = Action::Export;
      } else {
        return Refused("unknown option '" + std::string(arg) + "'");
      }
      continue;
    }
    return Refused("no file name is taken: '" + std::string(arg) +
                   "' (the recipe files are those of the current directory)");
  }
  return request;
}

const char* Usage() { return usage; }
const char* Help() { return help; }

}  // namespace CommandLine
