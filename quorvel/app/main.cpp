// quorvel: the catalogue program. The words after the program's name are
// the answer to the first question, the name of the data file to open.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/Quorvel.h"
#include "platform/Files.h"
#include "platform/Host.h"
#include "platform/Keyboard.h"

namespace {

constexpr const char* kUsage =
    "Usage: quorvel [NAME]\n"
    "       quorvel --help | --version\n"
    "\n"
    "A card-index catalogue of photographs, recordings and other items, kept\n"
    "in data files NAME.DAT in the current directory (or the data path set\n"
    "up in QUORVEL.INI). NAME opens that data file, or offers to start it;\n"
    "without it the program asks for one. Needs a terminal of 80 x 25.\n";

// The text after the program's name, from its first non-blank character.
std::string CommandLine(int argc, char** argv) {
    std::string text;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) text += ' ';
        text += argv[i];
    }
    const std::size_t start = text.find_first_not_of(" \t");
    return start == std::string::npos ? std::string() : text.substr(start);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::puts("quorvel " QUORVEL_VERSION);
        return 0;
    }
    if (!Host::Start()) {
        if (isatty(0) && isatty(1)) {
            const char* term = std::getenv("TERM");
            std::fprintf(stderr, "quorvel: cannot use TERM=%s: a full-screen terminal is needed\n",
                         term != nullptr ? term : "");
        } else {
            std::fputs("quorvel: needs a terminal: standard input and output must be a terminal\n", stderr);
        }
        return 1;
    }
    // The command line arrives as typed input, ended by ENTER; a name in
    // the shell's UTF-8 is read as the file layer reads Linux names.
    const std::string text = Files::NameFromLinux(CommandLine(argc, argv));
    if (!text.empty()) Keyboard::Prefill(text + static_cast<char>(Keyboard::kEnter));
    const int status = Quorvel::Run();
    Host::Stop();
    return status;
}
