// Reader of the conformance tables: cases both programs must treat alike,
// kept once as tab-separated tables beside this header and run by each
// program's own suite through its own code.
//
// A table is UTF-8 text. The first line that is not a comment names the
// columns; every later line is one case. Lines starting with '#' and empty
// lines are comments. Cells are separated by one tab and may hold the C
// escapes \xNN, \t, \n, \r, \e (ESC), \0 and \\. The last column is `differs`:
// empty when both programs agree, otherwise it starts with the name of the
// program that differs ("quorvel" or "mealwick"), a colon and the reason.
// A row may leave out its `differs` cell when it is empty.
//
// A column may have a variant for one program, named `column_program`
// (`bytes_mealwick`); Row::For reads it in place of `column` when its cell is
// not empty, so a meant difference can still be checked instead of skipped.
//
// Header only, test code: no program links it. Each suite's build puts tests/
// on the include path, so a test includes "conformance/ConformanceTable.h".
#pragma once

#include <cstddef>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace conformance {

// The folder of the tables: CONFORMANCE_DIR, which each suite's build sets,
// else the folder of this header when the compiler names it by a full path.
inline std::string Directory() {
#ifdef CONFORMANCE_DIR
  return CONFORMANCE_DIR;
#else
  std::string here = __FILE__;
  std::size_t slash = here.find_last_of('/');
  return slash == std::string::npos ? std::string(".") : here.substr(0, slash);
#endif
}

// Decodes the escapes of one cell. Returns false (and says why in `error`)
// on an escape it does not know or a \x without two hex digits.
inline bool Unescape(std::string_view cell, std::string& out, std::string& error) {
  out.clear();
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  for (std::size_t i = 0; i < cell.size(); ++i) {
    char c = cell[i];
    if (c != '\\') {
      out += c;
      continue;
    }
    if (i + 1 >= cell.size()) {
      error = "a lone backslash at the end of a cell";
      return false;
    }
    char e = cell[++i];
    switch (e) {
      case '\\': out += '\\'; break;
      case 't': out += '\t'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 'e': out += '\x1b'; break;
      case '0': out += '\0'; break;
      case 'x': {
        int high = i + 1 < cell.size() ? hex(cell[i + 1]) : -1;
        int low = i + 2 < cell.size() ? hex(cell[i + 2]) : -1;
        if (high < 0 || low < 0) {
          error = "\\x needs two hex digits";
          return false;
        }
        out += static_cast<char>(high * 16 + low);
        i += 2;
        break;
      }
      default:
        error = std::string("unknown escape \\") + e;
        return false;
    }
  }
  return true;
}

// The header line of a table, shared by its rows so that a row stays valid
// when the table is copied or moved.
struct Header {
  std::string name;                  // "keys.tsv"
  std::vector<std::string> columns;

  int Index(std::string_view column) const {
    for (std::size_t i = 0; i < columns.size(); ++i)
      if (columns[i] == column) return static_cast<int>(i);
    return -1;
  }
};

// One case: its cells decoded, and where it stands for failure messages.
struct Row {
  std::shared_ptr<const Header> header;
  int line = 0;                     // line number in the file, from 1
  std::vector<std::string> cells;   // one per column, decoded

  bool Has(std::string_view column) const { return header && header->Index(column) >= 0; }
  // The cell of a column; an unknown column is a fault of the test and
  // gives the empty string (Has tells them apart).
  const std::string& operator[](std::string_view column) const {
    static const std::string empty;
    int index = header ? header->Index(column) : -1;
    return index < 0 || static_cast<std::size_t>(index) >= cells.size() ? empty : cells[index];
  }
  // The cell of `column_program` when that column exists and is not empty,
  // else the cell of `column`.
  const std::string& For(std::string_view column, std::string_view program) const {
    std::string variant = std::string(column) + "_" + std::string(program);
    if (Has(variant) && !(*this)[variant].empty()) return (*this)[variant];
    return (*this)[column];
  }
  // The `differs` cell names this program: it differs on purpose.
  bool Differs(std::string_view program) const {
    const std::string& note = (*this)["differs"];
    return note.size() > program.size() && note.compare(0, program.size(), program) == 0 &&
           note[program.size()] == ':';
  }
  // "keys.tsv:12", for SCOPED_TRACE.
  std::string Where() const {
    return (header ? header->name : std::string("?")) + ":" + std::to_string(line);
  }
};

struct Table {
  std::shared_ptr<Header> header = std::make_shared<Header>();
  std::vector<Row> rows;
  std::string error;                 // empty when the table was read whole

  const std::string& name() const { return header->name; }
  const std::vector<std::string>& columns() const { return header->columns; }
  bool Has(std::string_view column) const { return header->Index(column) >= 0; }
};

// Reads a table from text. A header without a last `differs` column, a row
// with too many or too few cells, or a bad escape is an error naming its line;
// the rows before it are kept.
inline Table Parse(std::string_view text, std::string name = "table") {
  Table table;
  table.header->name = std::move(name);
  std::size_t start = 0;
  int line = 0;
  bool header = false;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view raw = text.substr(start, end - start);
    start = end + 1;
    ++line;
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    if (raw.empty() || raw.front() == '#') {
      if (end == text.size()) break;
      continue;
    }
    std::vector<std::string_view> fields;
    std::size_t from = 0;
    while (true) {
      std::size_t tab = raw.find('\t', from);
      fields.push_back(raw.substr(from, tab == std::string_view::npos ? raw.size() - from : tab - from));
      if (tab == std::string_view::npos) break;
      from = tab + 1;
    }
    auto fail = [&](const std::string& why) {
      table.error = table.name() + ":" + std::to_string(line) + ": " + why;
      return table;
    };
    if (!header) {
      for (auto f : fields) table.header->columns.emplace_back(f);
      if (table.columns().back() != "differs")
        return fail("the header's last column must be `differs`");
      header = true;
    } else {
      std::size_t want = table.columns().size();
      if (fields.size() + 1 == want) fields.push_back({});  // `differs` left out
      if (fields.size() != want)
        return fail(std::to_string(fields.size()) + " cells where the header names " +
                    std::to_string(want));
      Row row;
      row.header = table.header;
      row.line = line;
      for (auto f : fields) {
        std::string cell, why;
        if (!Unescape(f, cell, why)) return fail(why);
        row.cells.push_back(std::move(cell));
      }
      table.rows.push_back(std::move(row));
    }
    if (end == text.size()) break;
  }
  if (!header) table.error = table.name() + ": no header line";
  return table;
}

// Reads `name` ("keys.tsv") from the tables' folder.
inline Table Load(const std::string& name) {
  std::ifstream in(Directory() + "/" + name, std::ios::binary);
  if (!in) {
    Table table;
    table.header->name = name;
    table.error = name + ": cannot be read from " + Directory();
    return table;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str(), name);
}

}  // namespace conformance
