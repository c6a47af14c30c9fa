// The entries of data files for other tools, without a terminal. A name is
// taken as the first prompt takes it (drive and path optional, cut at its
// first dot, ".DAT" added, found in the data path of QUORVEL.INI) and the
// file is read with the data-file loader, so that what the program opens
// is exported, and what the loader leaves out is told. Each entry becomes a
// row of CSV, an object of JSON (one array, or one object a line) or a GNU
// recutils record, with the keys file_no, section, description and desc_no,
// and data_file (the data file's name as found) where asked for. Fields
// lose their padding blanks and are turned from code page 437 into UTF-8.
// Nothing is ever written to the files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "store/param.h"

namespace Export {

enum class Format { Csv, Json, Jsonl, Rec };

// The keys of an entry's four fields, in the record's order; the import
// reads by the same keys.
inline constexpr const char* kKeys[4] = {"file_no", "section", "description", "desc_no"};

// One export, written as it goes: Begin once, Row for every entry, End
// once. With withDataFile every row carries its data file (always so for
// Jsonl and Rec).
struct Stream {
    Format format = Format::Csv;
    bool withDataFile = false;
    long rows = 0;
};
std::string Begin(Stream& stream);
// dataFile: the data file's name as shown, in UTF-8.
std::string Row(Stream& stream, const param::Entry& entry, std::string_view dataFile);
std::string End(Stream& stream);

// The text of entries (count of them) in the format, without data_file.
std::string Entries(const param::Entry* entries, int count, Format format);

// The data path of QUORVEL.INI made current, as the program starts in it.
void EnterDataPath();

// The name (as the first prompt hands it over) of the data file it means:
// cut at its first dot, with ".DAT".
std::string DataFileName(std::string_view name);

// A data file's name as shown: the directory part as given, the name as
// the disk spells it where the file exists; UTF-8.
std::string ShownName(std::string_view fullName);

// What loading a data file gave: its name as found on the disk (UTF-8, the
// directory part as given), why it could not be read, and what the loader
// did not take of it.
struct Loaded {
    std::string shown;
    std::string error;
    std::vector<std::string> notes;
};

// Loads the data file into the table as the program's own load does. False
// with error set (the name in front) when the program could not open it
// either; true otherwise, with a note (the name in front) for every part of
// the file the load left out: entries after the 950th, a torn last record,
// bytes after the end byte. fullName is a name with its extension; with
// nameAsFound it is spelled as on the disk already (from a directory search).
bool Load(std::string_view fullName, Loaded& loaded, bool nameAsFound = false);

}  // namespace Export
