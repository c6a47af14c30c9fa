// What both import fuzz targets check of each recipe a reader found: its
// ingredient texts split into the three fields without losing a word, its
// steps laid out over at most five lines of 75, and its texts turned into
// code page 437 or refused, never cut.
#pragma once

#include <string>
#include <string_view>

#include "FuzzScratch.h"
#include "Import.h"

namespace ImportFuzz {

// The text without its blanks: what must survive a split ('200g' becomes
// '200' and 'g') or a lay-out (blanks at a line break go).
inline std::string Words(std::string_view s) {
    std::string out;
    for (char c : s) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') out += c;
    }
    return out;
}

inline void Check(const Import::Incoming& r) {
    using FuzzScratch::Require;
    for (const std::string& text : r.ingredientTexts) {
        if (Words(text).empty()) continue;  // blank lines are left out
        const Book::Line line = Import::SplitIngredient(text);
        Require(!line.quantity.empty(), "a split ingredient has a quantity");
        std::string joined = line.quantity == Book::NoQuantity ? "" : line.quantity;
        for (const std::string* part : {&line.measure, &line.ingredient}) {
            if (!part->empty()) joined += (joined.empty() ? "" : " ") + *part;
        }
        Require(Words(joined) == Words(text), "a split ingredient keeps every character but blanks");
    }
    std::vector<std::string> lines;
    if (Import::LayOut(r.instructions, lines)) {
        Require(lines.size() <= 5, "instructions fit five lines");
        std::string all, given;
        for (const std::string& l : lines) {
            Require(l.size() <= 75, "an instruction line fits 75 characters");
            all += l + " ";
        }
        for (const std::string& s : r.instructions) given += s + " ";
        Require(Words(all) == Words(given), "laid-out instructions keep every word");
    }
    std::string cp437, bad;
    if (Import::ToCp437(r.name, cp437, bad)) Require(cp437.size() <= r.name.size(), "code page 437 is never longer");
}

}  // namespace ImportFuzz
