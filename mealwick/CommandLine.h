// The words after the program's name. mealwick takes no file name (it works
// on the recipe files of the current directory); it answers -h/--help,
// -V/--version and --export=json, and refuses anything else. "--" ends the
// options.
#pragma once

#include <string>

namespace CommandLine {

enum class Action { Run, Help, Version, Export, Refuse };

struct Request {
  Action action = Action::Run;
  std::string error;  // why the command line is refused
};

Request Parse(int argc, const char* const* argv);

const char* Usage();
const char* Help();

}  // namespace CommandLine
