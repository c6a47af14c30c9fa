// The words after the program's name: the options quorvel answers
// (-h/--help, -V/--version, --export=csv|json, --label-sheets,
// --label-test[=SHEET]) and the data-file name, the one other word (a second
// word is refused, and so is a name with --help or --version). After "--"
// the name may begin with '-'.
#pragma once

#include <string>

namespace CommandLine {

enum class Action { Run, Help, Version, Export, LabelSheets, LabelTest, Refuse };
enum class Format { None, Csv, Json };

struct Request {
    Action action = Action::Run;
    Format format = Format::None;
    std::string name;   // the words of the name, from the first non-blank character
    std::string error;  // why the command line is refused (Action::Refuse)
    std::string sheet;  // --label-test=SHEET (empty: the sheet QUORVEL_LABEL_SHEET names)
};

Request Parse(int argc, const char* const* argv);

// The usage and the help text of --help.
const char* Usage();
const char* Help();

}  // namespace CommandLine
