// The entries of a data file for other tools, without a terminal: the name
// is taken as the first prompt takes it (drive and path optional, cut at its
// first dot, ".DAT" added, found in the data path of QUORVEL.INI), the file
// is read with the data-file loader, and each entry becomes a row of CSV or
// an object of JSON with the keys file_no, section, description and
// desc_no. Fields lose their padding blanks and are turned from code page
// 437 into UTF-8. Nothing is ever written to the files.
#pragma once

#include <string>
#include <string_view>

#include "store/param.h"

namespace Export {

enum class Format { Csv, Json };

// True with the text in out; false with the reason in error when the file
// cannot be found or read, or does not hold whole entries followed by the
// end byte.
bool DataFile(std::string_view name, Format format, std::string& out, std::string& error);

// The text of entries (count of them) in the format.
std::string Entries(const param::Entry* entries, int count, Format format);

}  // namespace Export
