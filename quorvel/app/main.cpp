// quorvel: the catalogue program. The words after the program's name,
// options apart, are the answer to the first question, the name of the data
// file to open.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/CommandLine.h"
#include "app/Quorvel.h"
#include "platform/Files.h"
#include "platform/Host.h"
#include "platform/Keyboard.h"

int main(int argc, char** argv) {
    const CommandLine::Request request = CommandLine::Parse(argc, argv);
    switch (request.action) {
        case CommandLine::Action::Help: std::fputs(CommandLine::Help(), stdout); return 0;
        case CommandLine::Action::Version: std::puts("quorvel " QUORVEL_VERSION); return 0;
        case CommandLine::Action::Refuse:
            std::fprintf(stderr, "quorvel: %s\n%s", request.error.c_str(), CommandLine::Usage());
            return 2;
        default: break;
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
    const std::string text = Files::NameFromLinux(request.name);
    if (!text.empty()) Keyboard::Prefill(text + static_cast<char>(Keyboard::kEnter));
    const int status = Quorvel::Run();
    Host::Stop();
    return status;
}
