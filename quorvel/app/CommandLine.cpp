#include "app/CommandLine.h"

#include <string_view>

namespace CommandLine {
namespace {

constexpr const char* kUsage =
    "Usage: quorvel [NAME]\n"
    "       quorvel --export=csv|json|jsonl|rec NAME...\n"
    "       quorvel --import=csv|json [--append] FILE NAME\n"
    "       quorvel --find=TEXT [--field=F] [--case] [-r] [--export=FORMAT] PATH...\n"
    "       quorvel --label-sheets | --label-test[=SHEET]\n"
    "       quorvel --help | --version\n";

constexpr const char* kHelp =
    "Usage: quorvel [NAME]\n"
    "       quorvel --export=csv|json|jsonl|rec NAME...\n"
    "       quorvel --import=csv|json [--append] FILE NAME\n"
    "       quorvel --find=TEXT [--field=F] [--case] [-r] [--export=FORMAT] PATH...\n"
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
    "  --export=jsonl     one JSON object a line, each with its data_file\n"
    "  --export=rec       GNU recutils records, each with its data_file; several\n"
    "                     names export together, with a data_file column\n"
    "  --import=csv       make NAME.DAT from the rows of FILE (- is standard\n"
    "                     input): a header row names the columns (file_no,\n"
    "                     section, description, desc_no, or the form's labels)\n"
    "  --import=json      the same from the JSON export's array of objects\n"
    "  --append           add the rows after the entries of an existing NAME.DAT\n"
    "  --find=TEXT        every entry holding TEXT in the data files and the\n"
    "                     directories' *.DAT files named, in the export's form\n"
    "                     (CSV unless --export says), each with its data_file\n"
    "  --field=F          only in the field F: file_no, section, description\n"
    "                     or desc_no\n"
    "  --case             letter case counts in TEXT\n"
    "  -r, --recursive    search the directories' subdirectories too\n"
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
    "                     (piped unchanged), text:|command or text:FILE (as UTF-8\n"
    "                     text), pdf:|command or pdf:FILE (as PDF pages); not\n"
    "                     set: the default CUPS printer, as PDF, through lp\n"
    "  QUORVEL_PAPER      the paper of PDF pages: a4, letter, legal, WxHmm; not\n"
    "                     set: the CUPS printer's, /etc/papersize, else A4\n"
    "  QUORVEL_LABEL_SHEET  labels go onto this label sheet: \"BRAND PART\" of a\n"
    "                     gLabels template (\"Avery L7160\") or a template file\n"
    "  TERM               the terminal type; an unknown one, or one that cannot\n"
    "                     place the cursor (dumb), is refused\n"
    "  ESCDELAY           milliseconds a lone ESC is waited for (default 25)\n"
    "  NO_COLOR           when set, the monochrome display\n"
    "\n"
    "Examples:\n"
    "  quorvel --export=csv PHOTOS > photos.csv      a catalogue to a spreadsheet\n"
    "  quorvel --import=csv photos.csv PHOTOS2       and back, as PHOTOS2.DAT\n"
    "  quorvel --find=harbour -r ~/catalogues        where is the harbour picture?\n"
    "\n"
    "An import writes nothing when a row does not fit (each named as FILE:ROW:\n"
    "reason on standard error), when NAME.DAT exists without --append, or when\n"
    "another program has it open.\n"
    "\n"
    "Exit status: 0 when the program ends, 1 when it cannot start, an export\n"
    "or an import fails or Exit & update could not save (the changes are then\n"
    "in NAME.SAV), 2 for a command line it does not understand, 129 and 143\n"
    "when ended by SIGHUP and SIGTERM, 3 when so ended and unsaved changes\n"
    "could not be written to NAME.SAV (they are lost; standard error says so).\n"
    "A search ends as grep: 0 when an entry matched, 1 when none did, 2 when a\n"
    "file or a directory could not be read.\n";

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
    bool find = false, fieldGiven = false;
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
                else if (format == "jsonl")
                    request.format = Format::Jsonl;
                else if (format == "rec")
                    request.format = Format::Rec;
                else
                    return Refused("unknown export format '" + std::string(format) + "' (csv, json, jsonl or rec)");
            } else if (arg.substr(0, 9) == "--import=") {
                const std::string_view format = arg.substr(9);
                if (format == "csv")
                    request.importFormat = Format::Csv;
                else if (format == "json")
                    request.importFormat = Format::Json;
                else
                    return Refused("unknown import format '" + std::string(format) + "' (csv or json)");
            } else if (arg == "--append") {
                request.append = true;
            } else if (arg.substr(0, 7) == "--find=") {
                find = true;
                request.findText = std::string(arg.substr(7));
            } else if (arg.substr(0, 8) == "--field=") {
                const std::string_view field = arg.substr(8);
                fieldGiven = true;
                if (field == "file_no")
                    request.field = Field::FileNo;
                else if (field == "section")
                    request.field = Field::Section;
                else if (field == "description")
                    request.field = Field::Description;
                else if (field == "desc_no")
                    request.field = Field::DescNo;
                else
                    return Refused("unknown field '" + std::string(field) +
                                   "' (file_no, section, description or desc_no)");
            } else if (arg == "--case") {
                request.matchCase = true;
            } else if (arg == "-r" || arg == "--recursive") {
                request.recursive = true;
            } else {
                return Refused("unknown option '" + std::string(arg) + "'");
            }
            continue;
        }
        // A word of blanks adds nothing to the command line's text.
        if (arg.find_first_not_of(" \t") == std::string_view::npos && !arg.empty()) continue;
        request.words.emplace_back(arg);
    }
    const std::string name = request.words.empty() ? std::string() : request.words.front();
    // --help, --version and the label-sheet commands take no name, as in mealwick.
    if (!request.words.empty()) {
        const char* option = nullptr;
        if (request.action == Action::Help) option = "--help";
        if (request.action == Action::Version) option = "--version";
        if (request.action == Action::LabelSheets) option = "--label-sheets";
        if (request.action == Action::LabelTest) option = "--label-test";
        if (option != nullptr) return Refused(std::string(option) + " takes no other words, not '" + name + "'");
    }
    const std::size_t start = name.find_first_not_of(" \t");
    request.name = start == std::string::npos ? std::string() : name.substr(start);
    if (request.action != Action::Run) return request;
    if ((fieldGiven || request.matchCase || request.recursive) && !find)
        return Refused("--field, --case and -r go with --find");
    if (request.append && request.importFormat == Format::None) return Refused("--append goes with --import");
    if (find) {
        if (request.importFormat != Format::None) return Refused("--find and --import do not go together");
        if (request.words.empty()) return Refused("--find needs data files or directories to search");
        if (request.format == Format::None) request.format = Format::Csv;
        request.action = Action::Find;
    } else if (request.importFormat != Format::None) {
        if (request.format != Format::None) return Refused("--import and --export do not go together");
        if (request.words.size() != 2)
            return Refused("--import needs the file to read (- for standard input) and the name of the data file");
        request.action = Action::Import;
    } else if (request.format != Format::None) {
        if (request.name.empty()) return Refused("--export needs the name of a data file");
        request.action = Action::Export;
    } else if (request.words.size() > 1) {
        // One word names the data file: a second one is refused rather
        // than joined into a name the user did not mean.
        return Refused("one data-file name is taken, not also '" + request.words[1] + "'");
    }
    return request;
}

const char* Usage() { return kUsage; }
const char* Help() { return kHelp; }

}  // namespace CommandLine
