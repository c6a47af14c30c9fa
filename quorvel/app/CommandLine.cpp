#include "app/CommandLine.h"

#include <string_view>

namespace CommandLine {
namespace {

constexpr const char* kUsage =
    "Usage: quorvel [NAME]\n"
    "       quorvel --export=csv|json NAME\n"
    "       quorvel --help | --version\n";

constexpr const char* kHelp =
    "Usage: quorvel [NAME]\n"
    "       quorvel --export=csv|json NAME\n"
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
    "  --                 the words after it are the name, even one beginning with -\n"
    "\n"
    "Keys: terminals that keep F1 ... F10 for themselves: Alt+1 ... Alt+0 give\n"
    "F1 ... F10. Ctrl-C asks whether to end the program at once.\n"
    "\n"
    "Environment:\n"
    "  QUORVEL_PRINTER    where printouts go: a file (bytes appended), |command\n"
    "                     (piped unchanged), text:|command or text:FILE (as UTF-8\n"
    "                     text), pdf:|command or pdf:FILE (as PDF pages); not\n"
    "                     set: the default CUPS printer, as PDF, through lp\n"
    "  QUORVEL_PAPER      the paper of PDF pages: a4, letter, legal, WxHmm; not\n"
    "                     set: the CUPS printer's, /etc/papersize, else A4\n"
    "  TERM               the terminal type; an unknown one, or one that cannot\n"
    "                     place the cursor (dumb), is refused\n"
    "  ESCDELAY           milliseconds a lone ESC is waited for (default 25)\n"
    "  NO_COLOR           when set, the monochrome display\n"
    "\n"
    "Exit status: 0 when the program ends, 1 when it cannot start, an export\n"
    "fails or Exit & update could not save (the changes are then in NAME.SAV),\n"
    "2 for a command line it does not understand, 129 and 143 when ended by\n"
    "SIGHUP and SIGTERM.\n";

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
        if (haveName) name += ' ';
        name += arg;
        haveName = true;
    }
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
