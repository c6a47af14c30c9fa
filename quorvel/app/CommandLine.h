// The words after the program's name: the options quorvel answers
// (-h/--help, -V/--version, --export=csv|json|jsonl|rec, --import=csv|json,
// --append, --find=TEXT, --field=, --case, -r, --label-sheets,
// --label-test[=SHEET]) and the data-file name, the one other word of a
// plain start (a second word is refused, and so is a name with --help or
// --version). After "--" every word is a name, even one that begins with
// '-'. An export, an import and a search take the words one by one: the
// names to export, the file to import and the data file's name, the paths
// to search.
#pragma once

#include <string>
#include <vector>

#include "store/Search.h"

namespace CommandLine {

enum class Action { Run, Help, Version, Export, LabelSheets, LabelTest, Refuse, Import, Find };
enum class Format { None, Csv, Json, Jsonl, Rec };
// --field= names one of the search's fields.
using Field = Search::Field;

struct Request {
    Action action = Action::Run;
    Format format = Format::None;
    std::string name;   // the words of the name, from the first non-blank character
    std::string error;  // why the command line is refused (Action::Refuse)
    std::string sheet;  // --label-test=SHEET (empty: the sheet QUORVEL_LABEL_SHEET names)
    std::vector<std::string> words;  // the words of the name one by one
    Format importFormat = Format::None;  // --import=
    bool append = false;                 // --append
    std::string findText;                // --find= (UTF-8)
    Field field = Field::Any;            // --field=
    bool matchCase = false;              // --case
    bool recursive = false;              // -r
};

Request Parse(int argc, const char* const* argv);

// The usage and the help text of --help.
const char* Usage();
const char* Help();

}  // namespace CommandLine
