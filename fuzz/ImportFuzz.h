// The import reader on any bytes in memory, CSV or JSON: every row is an
// entry or a problem, never both, in the order of the rows; and rows taken
// without a problem, exported again and read back, are the same entries.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "FuzzScratch.h"
#include "QuorvelFuzz.h"
#include "store/Export.h"
#include "store/Import.h"

namespace ImportFuzz {

inline int Check(const std::uint8_t* data, std::size_t size, Import::Format format) {
    using FuzzScratch::Require;
    // The reader needs no module, but the program's modules start clean
    // as they do everywhere else (and link the memory host).
    QuorvelFuzz::ResetModules();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Import::Rows rows;
    Import::Read(bytes, format, rows);
    Require(rows.entries.size() == rows.rowOf.size(), "every entry has its row");
    for (std::size_t i = 1; i < rows.rowOf.size(); ++i) Require(rows.rowOf[i - 1] < rows.rowOf[i], "rows in order");
    for (const Import::Problem& problem : rows.problems) {
        Require(!problem.reason.empty(), "every problem says why");
        for (long row : rows.rowOf) Require(row != problem.row, "a row is taken or rejected, not both");
    }
    if (!rows.problems.empty() || rows.entries.empty()) return 0;
    const std::string again = Export::Entries(rows.entries.data(), static_cast<int>(rows.entries.size()),
                                              format == Import::Format::Csv ? Export::Format::Csv
                                                                            : Export::Format::Json);
    Import::Rows back;
    Import::Read(again, format, back);
    Require(back.problems.empty(), "an export of taken rows is taken whole");
    Require(back.entries.size() == rows.entries.size(), "as many entries come back");
    Require(std::memcmp(back.entries.data(), rows.entries.data(), rows.entries.size() * sizeof(param::Entry)) == 0,
            "the same entries come back");
    return 0;
}

}  // namespace ImportFuzz
