// Entries from other tools into a data file, without a terminal: the rows
// of a CSV file (RFC 4180: quoted fields, doubled quotes, CR LF or LF, a
// UTF-8 byte-order mark; a header row naming the columns in any order, by
// the export's keys file_no, section, description, desc_no or by the entry
// form's labels File #, Section, Description, Desc. #, in any letter case)
// or of the export's JSON array of objects. Values are UTF-8 and become code
// page 437; a value that does not fit its field as it stands (too wide, a
// character the code page lacks, a line break) rejects its row, and is
// never cut or changed. One rejected row and nothing is written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "store/param.h"

namespace Import {

enum class Format { Csv, Json };

// A rejected row (row 0: the file as a whole) and why. For CSV the row is
// the line it begins on, for JSON the object's place in the array (from 1).
struct Problem {
    long row = 0;
    std::string reason;
};

struct Rows {
    std::vector<param::Entry> entries;
    std::vector<long> rowOf;  // the row each entry came from
    std::vector<Problem> problems;
};

// The rows of the text, each an entry or a problem. Reads nothing but the
// bytes given.
void Read(std::string_view bytes, Format format, Rows& rows);

// Makes name.DAT (name as the first prompt takes it, in the data path of
// QUORVEL.INI) from the rows of bytes, or with append adds them after the
// entries of an existing one. Written by the program's own save, under the
// data file's lock; nothing is written when any row is rejected, when the
// rows would pass 950 entries, when name.DAT exists and append is not
// given, or when another program holds its lock. Every message, one a
// line (rejected rows as label:ROW: reason), goes to messages. True when
// the data file was written (or, with no rows to add, left as it was).
bool IntoDataFile(std::string_view label, std::string_view bytes, Format format, std::string_view name,
                  bool append, std::string& messages);

}  // namespace Import
