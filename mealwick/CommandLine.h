// The words after the program's name. mealwick takes no file name (it works
// on the recipe files of the current directory); it answers -h/--help,
// -V/--version, the exports (--export=json, --export=mealmaster to standard
// output; --export=jsonld DIR, --export=cooklang DIR) and the imports
// (--import=jsonld PATH, --import=mealmaster FILE, with --skip-rejects), and
// refuses anything else. "--" ends the options.
#pragma once

#include <string>

namespace CommandLine {

enum class Action { Run, Help, Version, Export, Import, Refuse };

enum class Format { Json, JsonLd, Cooklang, MealMaster };

struct Request {
  Action action = Action::Run;
  Format format = Format::Json;  // of an export or import
  std::string path;              // the directory or file of the format
  bool skipRejects = false;      // an import adds what it can
  std::string error;             // why the command line is refused
};

Request Parse(int argc, const char* const* argv);

const char* Usage();
const char* Help();

}  // namespace CommandLine
