// Customisation entries: among the first six entries of the table, those
// whose File # begins with "!!" choose the data file's sort order (the third
// character, S, M or A in either case) and replace prompts of the entry form:
// the field label of their position (0 to 3) from Section characters 3 to 13
// when the Section starts with a digit 0 to 6, and the legend line of their
// position (0 to 5) from the Description when the Desc. # is not blank.
#pragma once

#include <cstddef>
#include <span>

#include "store/param.h"

namespace file {

constexpr int kLabels = 4;
constexpr std::size_t kLabelWidth = 11;
constexpr int kLegendLines = 6;
constexpr std::size_t kLegendWidth = 35;

// The entry form's four field labels (blank-padded, no terminator) and the
// six lines of its Description Numbers box (text, then NULs; all NULs when
// empty).
struct PromptSet {
    char labels[kLabels][kLabelWidth];
    char legend[kLegendLines][kLegendWidth];
};

PromptSet DefaultPrompts();
void SetPrompts(const PromptSet& prompts);
const PromptSet& CurrentPrompts();

// What the customisation entries among the first entries choose: the sort
// letter ('S', 'M', 'A' or 0) and the prompt set (the defaults when they
// set none).
struct Customisation {
    char sortChoice = 0;
    PromptSet prompts;
};
Customisation ReadCustomisation(std::span<const param::Entry> entries);

// The default prompts current again (for tests).
void ResetCustomisation();

}  // namespace file
