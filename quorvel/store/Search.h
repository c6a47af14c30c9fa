// One search across catalogues, without a terminal: every entry of the
// data files named, and of the *.DAT files of the directories named (their
// subdirectories too when asked), whose field holds a text, written in one
// of the export's forms with its data file. Files are read one at a time
// with the data-file loader into the one entry table, so memory stays the
// same for any number of files. The statuses are grep's.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "store/Export.h"
#include "store/param.h"

namespace Search {

enum class Field { Any, FileNo, Section, Description, DescNo };

struct Query {
    std::string text;  // UTF-8, as typed
    Field field = Field::Any;
    bool matchCase = false;
    bool recursive = false;
    Export::Format format = Export::Format::Csv;
};

// What Run ends with: something matched, nothing did, or a file could not
// be read (or the text cannot be in any entry).
constexpr int kMatched = 0;
constexpr int kNoMatch = 1;
constexpr int kTrouble = 2;

// Searches each path: a data file as the first prompt takes its name, or a
// directory. out gets the export's text as it comes (false: it cannot be
// written, and the search ends); say gets every message, one a line.
int Run(const Query& query, const std::vector<std::string>& paths,
        const std::function<bool(std::string_view text)>& out, const std::function<void(const std::string&)>& say);

}  // namespace Search
