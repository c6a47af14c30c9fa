// quorvel: the catalogue program. The words after the program's name,
// options apart, are the answer to the first question, the name of the data
// file to open.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/CommandLine.h"
#include "app/Quorvel.h"
#include "platform/Files.h"
#include "platform/Host.h"
#include "platform/Keyboard.h"
#include "platform/LabelSheet.h"
#include "platform/LabelTemplate.h"
#include "platform/Printer.h"
#include "store/Export.h"

namespace {

// The entries of the data file on standard output; status 1 and a message
// when it cannot be read.
int ExportEntries(const CommandLine::Request& request) {
    std::string text, error;
    const Export::Format format =
        request.format == CommandLine::Format::Csv ? Export::Format::Csv : Export::Format::Json;
    if (!Export::DataFile(Files::NameFromLinux(request.name), format, text, error)) {
        std::fprintf(stderr, "quorvel: %s\n", error.c_str());
        return 1;
    }
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
        std::fputs("quorvel: the export cannot be written to standard output\n", stderr);
        return 1;
    }
    return 0;
}

// The label sheets known, one a line; what could not be read, on
// standard error. Status 1 when none is known.
int ListLabelSheets() {
    std::vector<std::string> problems;
    const std::vector<LabelTemplate::Template> sheets = LabelTemplate::All(problems);
    for (const std::string& p : problems) std::fprintf(stderr, "quorvel: %s\n", p.c_str());
    std::string text;
    for (const LabelTemplate::Template& t : sheets) text += LabelTemplate::Describe(t) + "\n";
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
        std::fputs("quorvel: the list cannot be written to standard output\n", stderr);
        return 1;
    }
    if (sheets.empty()) {
        std::fputs("quorvel: no label sheets found (Debian: glabels-data)\n", stderr);
        return 1;
    }
    return 0;
}

// The text of --help or --version on standard output; a write that fails
// (a full disk, a closed pipe) is status 1 with a message, not a silent 0.
int Answer(const char* text) {
    if (std::fputs(text, stdout) < 0 || std::fflush(stdout) != 0) {
        std::fputs("quorvel: the answer cannot be written to standard output\n", stderr);
        return 1;
    }
    return 0;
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
