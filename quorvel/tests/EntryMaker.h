// Entries for tests: each field blank-padded to its width.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "store/param.h"

inline std::string Padded(std::string_view text, std::size_t width) {
    std::string out(text.substr(0, std::min(text.size(), width)));
    out.resize(width, ' ');
    return out;
}

inline param::Entry MakeEntry(std::string_view fileNo, std::string_view section = "",
                              std::string_view description = "", char descNo = ' ') {
    param::Entry e;
    std::memcpy(e.fileNo, Padded(fileNo, sizeof e.fileNo).data(), sizeof e.fileNo);
    std::memcpy(e.section, Padded(section, sizeof e.section).data(), sizeof e.section);
    std::memcpy(e.description, Padded(description, sizeof e.description).data(), sizeof e.description);
    e.descNo = descNo;
    return e;
}

inline std::string FileNoOf(const param::Entry& e) { return std::string(e.fileNo, sizeof e.fileNo); }
