#include "CommandLine.h"

#include <string_view>

namespace CommandLine {

namespace {

const char* const usage =
    "Usage: mealwick\n"
    "       mealwick --export=json | --export=mealmaster\n"
    "       mealwick --export=jsonld DIR | --export=cooklang DIR\n"
    "       mealwick [--skip-rejects] --import=jsonld PATH\n"
    "       mealwick [--skip-rejects] --import=mealmaster FILE\n"
    "       mealwick --help | --version\n";

const char* const help =
    "Usage: mealwick\n"
    "       mealwick --export=json | --export=mealmaster\n"
    "       mealwick --export=jsonld DIR | --export=cooklang DIR\n"
    "       mealwick [--skip-rejects] --import=jsonld PATH\n"
    "       mealwick [--skip-rejects] --import=mealmaster FILE\n"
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
    "                     output as JSON, with every class and sub-class\n"
    "  --export=jsonld DIR  one DIR/NAME/recipe.json (schema.org) per recipe, the\n"
    "                     folders of Nextcloud Cookbook (DIR: its folder, such as\n"
    "                     ~/Nextcloud/Recipes); Mealie and Tandoor import them\n"
    "                     zipped as Nextcloud Cookbook (cd DIR && zip -r ../r.zip .)\n"
    "  --export=cooklang DIR  one DIR/NAME.cook per recipe, for cook (cook recipe\n"
    "                     read DIR/NAME.cook) and Tandoor\n"
    "  --export=mealmaster  every recipe as MealMaster text on standard output\n"
    "                     (Gourmet, KRecipes, Tandoor)\n"
    "  --import=jsonld PATH  add the recipes of a recipe.json, or of a directory\n"
    "                     of them (Nextcloud Cookbook, an unzipped Mealie or\n"
    "                     Tandoor export, another book's --export=jsonld)\n"
    "  --import=mealmaster FILE  add the recipes of a MealMaster file\n"
    "  --skip-rejects     an import adds the recipes that fit even when others\n"
    "                     do not (by default any reject means nothing is added)\n"
    "  No terminal is needed for these. A recipe that does not fit the record\n"
    "  fields is named on standard error with the reason, never cut.\n"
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
    "  MEALWICK_PAPER     the paper of PDF pages: a4, letter, legal, WxHmm; not\n"
    "                     set: the CUPS printer's, /etc/papersize, else A4\n"
    "  TERM               the terminal type; an unknown one, or one that cannot\n"
    "                     place the cursor (dumb), is refused\n"
    "  ESCDELAY           milliseconds a lone ESC is waited for (default 25)\n"
    "  NO_COLOR           when set, no colours are used\n"
    "\n"
    "Exit status: 0 when the program ends, 1 when it cannot start or its files\n"
    "cannot be used (or exported) or an import rejected a recipe, 2 for a command\n"
    "line it does not understand, 129, 130 and 143 when ended by SIGHUP, Ctrl-C\n"
    "and SIGTERM.\n";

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
      } else if (arg.substr(0, 9) == "--export=" || arg.substr(0, 9) == "--import=") {
        const bool isExport = arg.substr(0, 9) == "--export=";
        const std::string_view name = arg.substr(9);
        Format format = Format::Json;
        if (name == "json" && isExport) format = Format::Json;
        else if (name == "jsonld") format = Format::JsonLd;
        else if (name == "cooklang" && isExport) format = Format::Cooklang;
        else if (name == "mealmaster") format = Format::MealMaster;
        else
          return Refused(std::string("unknown ") + (isExport ? "export" : "import") + " format '" + std::string(name) +
                         (isExport ? "' (json, jsonld, cooklang, mealmaster)" : "' (jsonld, mealmaster)"));
        if (request.action == Action::Export || request.action == Action::Import)
          return Refused("one export or import at a time");
        const bool takesPath = !isExport || format == Format::JsonLd || format == Format::Cooklang;
        if (takesPath) {
          if (i + 1 >= argc || std::string_view(argv[i + 1]).empty())
            return Refused("'" + std::string(arg) + "' needs " + (isExport ? "the directory to write" : "the file to read"));
          request.path = argv[++i];
        }
        request.format = format;
        if (request.action == Action::Run) request.action = isExport ? Action::Export : Action::Import;
      } else if (arg == "--skip-rejects") {
        request.skipRejects = true;
      } else {
        return Refused("unknown option '" + std::string(arg) + "'");
      }
      continue;
    }
    return Refused("no file name is taken: '" + std::string(arg) +
                   "' (the recipe files are those of the current directory)");
  }
  if (request.skipRejects && request.action != Action::Import && request.action != Action::Help &&
      request.action != Action::Version)
    return Refused("--skip-rejects goes with an import");
  return request;
}

const char* Usage() { return usage; }
const char* Help() { return help; }

}  // namespace CommandLine
