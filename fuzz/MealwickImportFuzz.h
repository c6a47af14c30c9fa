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

inline bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Whether two texts are the same but for their blanks: what must survive a
// split ('200g' becomes '200' and 'g') or a lay-out (blanks at a line break
// go). Compared in place, without blank-free copies of either.
inline bool SameWords(std::string_view a, std::string_view b) {
    std::size_t i = 0, k = 0;
    for (;;) {
        while (i < a.size() && IsBlank(a[i])) ++i;
        while (k < b.size() && IsBlank(b[k])) ++k;
        if (i == a.size() || k == b.size()) return i == a.size() && k == b.size();
        if (a[i++] != b[k++]) return false;
    }
}

inline bool HasWords(std::string_view s) {
    for (char c : s) {
        if (!IsBlank(c)) return true;
    }
    return false;
}

inline void Check(const Import::Incoming& r) {
    using FuzzScratch::Require;
    for (const std::string& text : r.ingredientTexts) {
        if (!HasWords(text)) continue;  // blank lines are left out
        const Book::Line line = Import::SplitIngredient(text);
        Require(!line.quantity.empty(), "a split ingredient has a quantity");
        std::string joined = line.quantity == Book::NoQuantity ? "" : line.quantity;
        for (const std::string* part : {&line.measure, &line.ingredient}) {
            if (part->empty()) continue;
            if (!joined.empty()) joined += ' ';
            joined += *part;
        }
        Require(SameWords(joined, text), "a split ingredient keeps every character but blanks");
    }
    std::vector<std::string> lines;
    if (Import::LayOut(r.instructions, lines)) {
        Require(lines.size() <= 5, "instructions fit five lines");
        std::string all, given;
        for (const std::string& l : lines) {
            Require(l.size() <= 75, "an instruction line fits 75 characters");
            all += l;
            all += ' ';
        }
        for (const std::string& s : r.instructions) {
            given += s;
            given += ' ';
        }
        Require(SameWords(all, given), "laid-out instructions keep every word");
    }
    std::string cp437, bad;
    if (Import::ToCp437(r.name, cp437, bad)) Require(cp437.size() <= r.name.size(), "code page 437 is never longer");
}

}  // namespace ImportFuzz
