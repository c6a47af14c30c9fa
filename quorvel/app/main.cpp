// quorvel: the catalogue program. The words after the program's name,
// options apart, are the answer to the first question, the name of the data
// file to open.
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "app/Quorvel.h"
#include "platform/Files.h"
#include "platform/Host.h"
#include "platform/Keyboard.h"
#include "platform/LabelSheet.h"
#include "platform/LabelTemplate.h"
#include "platform/Printer.h"
#include "store/Export.h"
#include "store/Import.h"
#include "store/Search.h"
#include "store/file.h"

namespace {

Export::Format ExportFormat(CommandLine::Format format) {
    switch (format) {
        case CommandLine::Format::Json: return Export::Format::Json;
        case CommandLine::Format::Jsonl: return Export::Format::Jsonl;
        case CommandLine::Format::Rec: return Export::Format::Rec;
        default: return Export::Format::Csv;
    }
}

bool WriteOut(std::string_view text) { return std::fwrite(text.data(), 1, text.size(), stdout) == text.size(); }

// Whether all that was written to standard output got there (a short
// write leaves the stream's error set); when not, a message says what (the
// output, the list, the answer) could not be written.
bool FlushOut(const char* what = "output") {
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
    std::fprintf(stderr, "quorvel: the %s cannot be written to standard output\n", what);
    return false;
}

// The entries of the data files on standard output, one file after the
// other; what a load left out, and a file that cannot be read, are told on
// standard error (status 1 for the latter, the others still exported).
int ExportEntries(const CommandLine::Request& request) {
    Export::EnterDataPath();
    Export::Stream stream{ExportFormat(request.format), request.words.size() > 1, 0};
    bool begun = false;  // nothing is written until a file has been read
    bool written = true;
    int status = 0;
    for (const std::string& word : request.words) {
        Export::Loaded loaded;
        if (!Export::Load(Export::DataFileName(Files::NameFromLinux(word)), loaded)) {
            std::fprintf(stderr, "quorvel: %s\n", loaded.error.c_str());
            status = 1;
            continue;
        }
        for (const std::string& note : loaded.notes) std::fprintf(stderr, "quorvel: %s\n", note.c_str());
        if (!begun) written = WriteOut(Export::Begin(stream));
        begun = true;
        const file::EntryTable& table = file::Table();
        for (int i = 0; i < table.count && written; ++i)
            written = WriteOut(Export::Row(stream, table.entries[i], loaded.shown));
    }
    if (begun) written = written && WriteOut(Export::End(stream));
    return FlushOut() && written ? status : 1;
}

// The rows of a file (or of standard input) into a data file.
int ImportEntries(const CommandLine::Request& request) {
    // More than any data file's rows can take up; a larger input is refused
    // before it fills the memory.
    constexpr std::size_t kMostBytes = 16u << 20;
    const std::string& path = request.words[0];
    const bool standardInput = path == "-";
    const std::string label = standardInput ? "(standard input)" : path;
    std::FILE* in = standardInput ? stdin : std::fopen(path.c_str(), "rb");
    if (in == nullptr) {
        std::fprintf(stderr, "quorvel: %s: %s\n", path.c_str(), std::strerror(errno));
        return 1;
    }
    std::string bytes;
    char buffer[65536];
    std::size_t got = 0;
    while (bytes.size() <= kMostBytes && (got = std::fread(buffer, 1, sizeof buffer, in)) > 0) bytes.append(buffer, got);
    const bool failed = std::ferror(in) != 0;
    if (!standardInput) std::fclose(in);
    if (failed) {
        std::fprintf(stderr, "quorvel: %s: cannot be read\n", label.c_str());
        return 1;
    }
    if (bytes.size() > kMostBytes) {
        std::fprintf(stderr, "quorvel: %s: more than 16 MiB, far more than a data file's 950 entries\n",
                     label.c_str());
        return 1;
    }
    std::string messages;
    const Import::Format format =
        request.importFormat == CommandLine::Format::Json ? Import::Format::Json : Import::Format::Csv;
    const bool done =
        Import::IntoDataFile(label, bytes, format, Files::NameFromLinux(request.words[1]), request.append, messages);
    std::fputs(messages.c_str(), stderr);
    return done ? 0 : 1;
}

// The entries that hold the text, across data files and directories.
int FindEntries(const CommandLine::Request& request) {
    Search::Query query;
    query.text = request.findText;
    query.field = request.field;
    query.matchCase = request.matchCase;
    query.recursive = request.recursive;
    query.format = ExportFormat(request.format);
    std::vector<std::string> paths;
    for (const std::string& word : request.words) paths.push_back(Files::NameFromLinux(word));
    const int status = Search::Run(
        query, paths, WriteOut, [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
    return FlushOut() ? status : Search::kTrouble;
}

// The label sheets known, one a line; what could not be read, and the
// sheets left out with why, on standard error. Status 1 when none is known.
int ListLabelSheets() {
    std::vector<std::string> problems;
    const std::vector<LabelTemplate::Template> sheets = LabelTemplate::All(problems);
    for (const std::string& p : problems) std::fprintf(stderr, "quorvel: %s\n", p.c_str());
    std::string text;
    for (const LabelTemplate::Template& t : sheets) text += LabelTemplate::Describe(t) + "\n";
    WriteOut(text);
    if (!FlushOut("list")) return 1;
    if (sheets.empty()) {
        std::fputs("quorvel: no label sheets found (Debian: glabels-data)\n", stderr);
        return 1;
    }
    return 0;
}

// The text of --help or --version on standard output; a write that fails
// (a full disk, a closed pipe) is status 1 with a message, not a silent 0.
int Answer(std::string_view text) {
    WriteOut(text);
    return FlushOut("answer") ? 0 : 1;
}

// One sheet of outlines and numbers to the printer.
int PrintLabelTest(const CommandLine::Request& request) {
    const std::string name = request.sheet.empty() ? LabelTemplate::SheetSetting() : request.sheet;
    if (name.empty()) {
        std::fputs("quorvel: --label-test needs a label sheet: --label-test=SHEET, or QUORVEL_LABEL_SHEET set\n",
                   stderr);
        return 1;
    }
    LabelTemplate::Template sheet;
    std::string error;
    std::string_view pdf;
    if (!LabelTemplate::Find(name, sheet, error) || !LabelSheet::TestSheet(sheet, pdf, error) ||
        !Printer::SendDocument(pdf, error)) {
        std::fprintf(stderr, "quorvel: %s\n", error.c_str());
        LabelSheet::Release();
        return 1;
    }
    LabelSheet::Release();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // A write past a file-size limit (ulimit -f) is a write that fails, and
    // is reported and handled as one, instead of SIGXFSZ ending the program
    // in the middle of a save or an export.
    std::signal(SIGXFSZ, SIG_IGN);
    const CommandLine::Request request = CommandLine::Parse(argc, argv);
    switch (request.action) {
        case CommandLine::Action::Help: return Answer(CommandLine::Help());
        case CommandLine::Action::Version: return Answer("quorvel " QUORVEL_VERSION "\n");
        case CommandLine::Action::Refuse:
            std::fprintf(stderr, "quorvel: %s\n%s", request.error.c_str(), CommandLine::Usage());
            return 2;
        case CommandLine::Action::Export: return ExportEntries(request);
        case CommandLine::Action::LabelSheets: return ListLabelSheets();
        case CommandLine::Action::LabelTest: return PrintLabelTest(request);
        case CommandLine::Action::Import: return ImportEntries(request);
        case CommandLine::Action::Find: return FindEntries(request);
        case CommandLine::Action::Run: break;
    }
    if (!Host::Start()) {
        const char* term = std::getenv("TERM");
        switch (Host::WhyNotStarted()) {
            case Host::StartFailure::UnknownType:
                std::fprintf(stderr, "quorvel: cannot use TERM=%s: the terminal type is not known\n",
                             term != nullptr ? term : "");
                break;
            case Host::StartFailure::NotFullScreen:
                std::fprintf(stderr, "quorvel: cannot use TERM=%s: a full-screen terminal is needed\n",
                             term != nullptr ? term : "");
                break;
            default:
                std::fputs("quorvel: needs a terminal: standard input and output must be a terminal\n", stderr);
                break;
        }
        return 1;
    }
    // The command line arrives as typed input, ended by ENTER; a name in
    // the shell's UTF-8 is read as the file layer reads Linux names.
    const std::string text = Files::NameFromLinux(request.name);
    if (!text.empty()) Keyboard::Prefill(text + static_cast<char>(Keyboard::kEnter));
    const int status = Quorvel::Run();
    Host::Stop();
    std::fputs(Quorvel::ExitMessage().c_str(), stderr);
    return status;
}
