#include "app/CommandLine.h"

#include <string_view>

namespace CommandLine {
namespace {

constexpr const char* kUsage =
    "Usage: quorvel [NAME]\n"
    "       quorvel --export=csv|json NAME\n"
    "       quorvel --label-sheets | --label-test[=SHEET]\n"
    "       quorvel --help | --version\n";

constexpr const char* kHelp =
    "Usage: quorvel [NAME]\n"
    "       quorvel --export=csv|json NAME\n"
    "       quorvel --label-sheets | --label-test[=SHEET]\n"
    "       quorvel --help | --version\n"
    "\n"
    "A card-index catalogue of photographs, recordings and other items, kept\n"
    "in data files NAME.DAT in the current directory (or the data path set\n"
    "up in QUORVEL.INI). NAME opens that data file, or offers to start it;\n"
    "without it the program asks for one. Needs a terminal of 80 x 25.\n"
    "\n"
    "Options:\n"
    "  -h, --help         show this help and end\n"
    "  -V, --version      show the version and end\n"
    "  --export=csv       write the entries of NAME.DAT to standard output as CSV\n"
    "  --export=json      the same as one JSON array; no terminal is needed\n"
    "  --label-sheets     list the label sheets gLabels' templates describe\n"
    "  --label-test[=SHEET]  print one sheet of label outlines and numbers, to\n"
    "                     hold against a real sheet (SHEET: as QUORVEL_LABEL_SHEET)\n"
    "  --                 the words after it are the name, even one beginning with -\n"
    "\n"
    "Keys: terminals that keep F1 ... F10 for themselves: Alt+1 ... Alt+0 give\n"
    "F1 ... F10. Ctrl-C asks whether to end the program at once.\n"
    "\n"
    "Environment:\n"
    "  QUORVEL_PRINTER    where printouts go: a file (bytes appended), |command\n"
    "                     (piped unchanged), text:|command (as UTF-8 text); not\n"
    "                     set: the default CUPS printer, as text, through lp\n"
    "  QUORVEL_LABEL_SHEET  labels go onto this label sheet: \"BRAND PART\" of a\n"
    "                     gLabels template (\"Avery L7160\") or a template file\n"
    "  TERM               the terminal type; an unknown one, or one that cannot\n"
    "                     place the cursor (dumb), is refused\n"
    "  ESCDELAY           milliseconds a lone ESC is waited for (default 25)\n"
    "  NO_COLOR           when set, the monochrome display\n"
    "\n"
    "Exit status: 0 when the program ends, 1 when it cannot start, an export\n"
    "fails or Exit & update could not save (the changes are then in NAME.SAV),\n"
    "2 for a command line it does not understand, 129 and 143 when ended by\n"
    "SIGHUP and SIGTERM, 3 when so ended and unsaved changes could not be\n"
    "written to NAME.SAV (they are lost; standard error says so).\n";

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
    std::string name;
    bool haveName = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!words && arg.size() > 1 && arg[0] == '-') {
            if (arg == "--") {
                words = true;
            } else if (arg == "-h" || arg == "--help") {
                if (request.action == Action::Run) request.action = Action::Help;
            } else if (arg == "-V" || arg == "--version") {
                if (request.action == Action::Run) request.action = Action::Version;
            } else if (arg == "--label-sheets") {
                if (request.action == Action::Run) request.action = Action::LabelSheets;
            } else if (arg == "--label-test" || arg.substr(0, 13) == "--label-test=") {
                if (request.action == Action::Run) request.action = Action::LabelTest;
                if (arg.size() > 12) {
                    request.sheet.assign(arg.substr(13));
                    if (request.sheet.empty()) return Refused("--label-test= needs the name of a label sheet");
                }
            } else if (arg.substr(0, 9) == "--export=") {
                const std::string_view format = arg.substr(9);
                if (format == "csv")
                    request.format = Format::Csv;
                else if (format == "json")
                    request.format = Format::Json;
                else
                    return Refused("unknown export format '" + std::string(format) + "' (csv or json)");
            } else {
                return Refused("unknown option '" + std::string(arg) + "'");
            }
            continue;
        }
        // A word of blanks adds nothing to the command line's text.
        if (arg.find_first_not_of(" \t") == std::string_view::npos && !arg.empty()) continue;
        // One word names the data file: a second one is refused rather
        // than joined into a name the user did not mean.
        if (haveName) return Refused("one data-file name is taken, not also '" + std::string(arg) + "'");
        name = arg;
        haveName = true;
    }
    // --help and --version take no name, as in mealwick.
    if ((request.action == Action::Help || request.action == Action::Version) && haveName)
        return Refused(std::string(request.action == Action::Help ? "--help" : "--version") +
                       " takes no other words, not '" + name + "'");
    if ((request.action == Action::LabelSheets || request.action == Action::LabelTest) && haveName)
        return Refused(std::string(request.action == Action::LabelSheets ? "--label-sheets" : "--label-test") +
                       " takes no other words, not '" + name + "'");
    const std::size_t start = name.find_first_not_of(" \t");
    request.name = start == std::string::npos ? std::string() : name.substr(start);
    if (request.action == Action::Run && request.format != Format::None) {
        if (request.name.empty()) return Refused("--export needs the name of a data file");
        request.action = Action::Export;
    }
    return request;
}

const char* Usage() { return kUsage; }
const char* Help() { return kHelp; }

}  // namespace CommandLine
