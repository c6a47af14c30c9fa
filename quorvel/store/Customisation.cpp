#include "store/Customisation.h"

#include <cstring>
#include <string_view>

#include "store/file.h"

namespace file {
namespace {

void Put(char* field, std::size_t width, std::string_view text, char pad) {
    std::memset(field, pad, width);
    std::memcpy(field, text.data(), text.size() < width ? text.size() : width);
}

PromptSet MakeDefaults() {
    PromptSet p;
    Put(p.labels[0], kLabelWidth, "File #", ' ');
    Put(p.labels[1], kLabelWidth, "Section", ' ');
    Put(p.labels[2], kLabelWidth, "Description", ' ');
    Put(p.labels[3], kLabelWidth, "Desc. #", ' ');
    Put(p.legend[0], kLegendWidth, "   1 - Format          5 - Who", '\0');
    Put(p.legend[1], kLegendWidth, "   2 - Equipment       6 - What", '\0');
    Put(p.legend[2], kLegendWidth, "   3 - Processing      7 - Where", '\0');
    Put(p.legend[3], kLegendWidth, "   4 - Technical       8 - When", '\0');
    Put(p.legend[4], kLegendWidth, "", '\0');
    Put(p.legend[5], kLegendWidth, "   0 - File Data       9 - Misc.", '\0');
    return p;
}

const PromptSet kDefaults = MakeDefaults();

PromptSet current = kDefaults;

bool AboveSpace(char c) { return static_cast<unsigned char>(c) > ' '; }

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

PromptSet DefaultPrompts() { return kDefaults; }

void SetPrompts(const PromptSet& prompts) { current = prompts; }

const PromptSet& CurrentPrompts() { return current; }

void ApplyCustomisation() {
    EntryTable& t = Table();
    PromptSet working = DefaultPrompts();
    SetPrompts(working);
    bool linesSet = false, labelsSet = false, sortSet = false;

    // The first entry decides whether any customisation is looked at.
    if (t.count == 0 || (t.entries[0].fileNo[0] != '!' && t.entries[0].fileNo[1] != '!')) {
        t.sortChoice = 0;
        return;
    }
    for (int i = 0; i < kLegendLines && i < t.count; ++i) {
        const param::Entry& e = t.entries[i];
        if (e.fileNo[0] != '!' || e.fileNo[1] != '!') {
            std::memset(working.legend[i], 0, kLegendWidth);
            continue;
        }
        if (AboveSpace(e.descNo)) {
            std::memcpy(working.legend[i], e.description, kLegendWidth);
            linesSet = true;
        } else {
            std::memset(working.legend[i], 0, kLegendWidth);
        }
        const char letter = Upper(e.fileNo[2]);
        if (letter == 'S' || letter == 'M' || letter == 'A') {
            t.sortChoice = letter;
            sortSet = true;
        }
        if (i < kLabels && e.section[0] >= '0' && e.section[0] <= '6') {
            bool text = false;
            for (std::size_t k = 3; k < 14; ++k) text = text || AboveSpace(e.section[k]);
            if (text) {
                std::memcpy(working.labels[i], e.section + 3, kLabelWidth);
                labelsSet = true;
            }
        }
    }
    if (linesSet)
        for (int i = t.count; i < kLegendLines; ++i) std::memset(working.legend[i], 0, kLegendWidth);
    if (!sortSet) t.sortChoice = 0;
    if (linesSet || labelsSet) SetPrompts(working);
}

void ResetCustomisation() { current = kDefaults; }

}  // namespace file

// Tests start each case from the program's first state.
#include "platform/Resets.h"
namespace {
const bool kReset = Resets::Register("Customisation", Resets::Level::Store, file::ResetCustomisation);
}  // namespace
