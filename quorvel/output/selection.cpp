#include "output/selection.h"

#include <cstring>
#include <string_view>

#include "ordering/pattern.h"
#include "ordering/transfl.h"
#include "output/report.h"

namespace selection {
namespace {

struct State {
    param::Entry values[kSets];
    bool inUse[kSets] = {};
    bool orMode = false;
    bool caseSensitive[2] = {};  // Match, And/Or
    char rangeOrder = 0;
    bool askToSort = false;
    bool selectAll = false;
    bool multi = false;
    State() {
        for (param::Entry& e : values) param::BlankEntry(e);
    }
};

State state;

int Index(Set set) { return static_cast<int>(set); }

Set MatchSet(int which) { return which == 2 ? Set::AndOr : Set::Match; }

// A field's text: up to its first NUL or its full width.
std::string_view FieldText(const char* field, std::size_t width) { return {field, strnlen(field, width)}; }

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The field's text after its last non-blank character becomes NULs.
void TrimField(char* field, std::size_t width) {
    std::size_t length = strnlen(field, width);
    while (length > 0 && field[length - 1] == ' ') --length;
    std::memset(field + length, 0, width - length);
}

bool HasLower(const char* field, std::size_t width) {
    for (const char c : FieldText(field, width))
        if (c >= 'a' && c <= 'z') return true;
    return false;
}

void UpperField(char* field, std::size_t width) {
    for (std::size_t k = 0; k < width && field[k] != '\0'; ++k) field[k] = Upper(field[k]);
}

// A bound field takes part when its first character is above the blank.
bool Counts(char first) { return static_cast<unsigned char>(first) > ' '; }

// The bound's result against the entry: From fails on 1 (the bound lies
// after the entry), To on -1.
bool Outside(Set bound, int compared) { return bound == Set::From ? compared == 1 : compared == -1; }

int CompareChar(char a, char b) {
    const auto x = static_cast<unsigned char>(a), y = static_cast<unsigned char>(b);
    return x < y ? -1 : x > y ? 1 : 0;
}

// A bound's File # and Section as they compare under the range order,
// worked out again only when the bound's values or the order have changed,
// not for every entry of a run.
struct BoundKeys {
    bool made = false;
    char order = 0;
    char fileNo[param::kFileNoWidth] = {};
    char section[param::kSectionWidth] = {};
    pattern::PreparedFileNo fileNoKey;
    transfl::Key sectionKey;
};

BoundKeys boundKeys[2];  // From, To

const BoundKeys& KeysOf(Set bound) {
    BoundKeys& k = boundKeys[Index(bound)];
    const param::Entry& b = state.values[Index(bound)];
    if (k.made && k.order == state.rangeOrder && std::memcmp(k.fileNo, b.fileNo, sizeof k.fileNo) == 0 &&
        std::memcmp(k.section, b.section, sizeof k.section) == 0)
        return k;
    k.made = true;
    k.order = state.rangeOrder;
    std::memcpy(k.fileNo, b.fileNo, sizeof k.fileNo);
    std::memcpy(k.section, b.section, sizeof k.section);
    k.fileNoKey = pattern::PrepareFileNo(k.order, FieldText(b.fileNo, param::kFileNoWidth));
    k.sectionKey = pattern::PrepareSection(k.order, FieldText(b.section, param::kSectionWidth));
    return k;
}

// The entry's side of the comparisons with both bounds: a Method or
// Section key is made at most once, and only when a bound compares that
// field; a Standard key is built only as far as each comparison reads it.
class EntryKeys {
public:
    explicit EntryKeys(const param::Entry& entry) : entry_(entry) {}
    int CompareFileNo(const pattern::PreparedFileNo& bound) {
        if (bound.style != 'M')
            return pattern::CompareFileNo(bound, std::string_view(entry_.fileNo, param::kFileNoWidth));
        if (!haveFileNo_) {
            fileNo_ = pattern::PrepareFileNo(bound.style, FieldText(entry_.fileNo, param::kFileNoWidth));
            haveFileNo_ = true;
        }
        return pattern::CompareFileNo(bound, fileNo_);
    }
    const transfl::Key& Section() {
        if (!haveSection_) {
            section_ = pattern::PrepareSection(state.rangeOrder, FieldText(entry_.section, param::kSectionWidth));
            haveSection_ = true;
        }
        return section_;
    }

private:
    const param::Entry& entry_;
    bool haveFileNo_ = false;
    bool haveSection_ = false;
    pattern::PreparedFileNo fileNo_;
    transfl::Key section_;
};

bool WithinBound(Set bound, const param::Entry& entry, bool whole, EntryKeys& keys) {
    const param::Entry& b = state.values[Index(bound)];
    if (Counts(b.fileNo[0]) && Outside(bound, keys.CompareFileNo(KeysOf(bound).fileNoKey)))
        return false;
    if (!whole) return true;
    if (Counts(b.section[0]) && !report::FrameProcessing() &&
        Outside(bound, pattern::CompareSection(KeysOf(bound).sectionKey, keys.Section())))
        return false;
    if (Counts(b.description[0]) &&
        Outside(bound, transfl::CompareText(FieldText(b.description, param::kDescriptionWidth),
                                            FieldText(entry.description, param::kDescriptionWidth))))
        return false;
    if (Counts(b.descNo) && Outside(bound, CompareChar(b.descNo, entry.descNo))) return false;
    return true;
}

// The stored value (empty: no condition) occurs in the entry's field of the
// same width, which is compared in upper case when the set is not case
// sensitive.
bool Contains(const char* field, const char* stored, std::size_t width, bool sensitive) {
    if (stored[0] == '\0') return true;
    const std::string_view value = FieldText(stored, width);
    const std::string_view text = FieldText(field, width);
    if (value.size() > text.size()) return false;
    if (sensitive) return text.find(value) != std::string_view::npos;
    // The field is read in upper case where it stands, with no copy; only
    // the places holding the value's first character in either case are
    // looked at further.
    const char first = value[0];
    const char firstLower = first >= 'A' && first <= 'Z' ? static_cast<char>(first - 'A' + 'a') : first;
    const std::size_t last = text.size() - value.size();
    for (std::size_t at = 0; at <= last; ++at) {
        if (text[at] != first && text[at] != firstLower) continue;
        std::size_t k = 0;
        while (k < value.size() && Upper(text[at + k]) == value[k]) ++k;
        if (k == value.size()) return true;
    }
    return false;
}

}  // namespace

param::Entry& Values(Set set) { return state.values[Index(set)]; }
bool InUse(Set set) { return state.inUse[Index(set)]; }
void SetInUse(Set set, bool inUse) { state.inUse[Index(set)] = inUse; }

bool OrMode() { return state.orMode; }
void SetOrMode(bool orMode) { state.orMode = orMode; }

bool CaseSensitive(int which) { return state.caseSensitive[which == 2 ? 1 : 0]; }
void SetCaseSensitive(int which, bool sensitive) { state.caseSensitive[which == 2 ? 1 : 0] = sensitive; }

char RangeOrder() { return state.rangeOrder; }
void SetRangeOrder(char order) { state.rangeOrder = order; }

bool AskToSort() { return state.askToSort; }
void SetAskToSort(bool ask) { state.askToSort = ask; }
bool SelectAll() { return state.selectAll; }
bool Multi() { return state.multi; }
void SetMulti(bool multi) { state.multi = multi; }

void ResetForCommand() {
    for (bool& u : state.inUse) u = false;
    state.multi = false;
    state.selectAll = false;
}

void PrepareForRun() {
    for (int k = 0; k < kSets; ++k)
        if (!state.inUse[k]) param::BlankEntry(state.values[k]);
    state.selectAll = !(InUse(Set::From) || InUse(Set::To) || InUse(Set::Match));
}

void TrimMatchValues(int which) {
    param::Entry& e = Values(MatchSet(which));
    TrimField(e.fileNo, param::kFileNoWidth);
    TrimField(e.section, param::kSectionWidth);
    TrimField(e.description, param::kDescriptionWidth);
    if (e.descNo == ' ') e.descNo = '\0';
}

bool HasLowerCase(int which) {
    const param::Entry& e = Values(MatchSet(which));
    return HasLower(e.fileNo, param::kFileNoWidth) || HasLower(e.section, param::kSectionWidth) ||
           HasLower(e.description, param::kDescriptionWidth) || HasLower(&e.descNo, 1);
}

void UpperCaseValues(int which) {
    param::Entry& e = Values(MatchSet(which));
    UpperField(e.fileNo, param::kFileNoWidth);
    UpperField(e.section, param::kSectionWidth);
    UpperField(e.description, param::kDescriptionWidth);
    e.descNo = Upper(e.descNo);
}

bool RangeTest(const param::Entry& entry, bool whole) {
    EntryKeys keys(entry);
    if (InUse(Set::From) && !WithinBound(Set::From, entry, whole, keys)) return false;
    if (InUse(Set::To) && !WithinBound(Set::To, entry, whole, keys)) return false;
    return true;
}

bool MatchTest(const param::Entry& entry, int which) {
    const param::Entry& v = Values(MatchSet(which));
    const bool sensitive = CaseSensitive(which);
    if (!Contains(entry.fileNo, v.fileNo, param::kFileNoWidth, sensitive)) return false;
    if (!Contains(entry.section, v.section, param::kSectionWidth, sensitive)) return false;
    if (!Contains(entry.description, v.description, param::kDescriptionWidth, sensitive)) return false;
    if (v.descNo != '\0' && v.descNo != (sensitive ? entry.descNo : Upper(entry.descNo))) return false;
    return true;
}

bool EntrySelected(const param::Entry& entry) {
    if (state.selectAll) return true;
    if (!RangeTest(entry, true)) return false;
    bool m = InUse(Set::Match) ? MatchTest(entry, 1) : true;
    if (InUse(Set::AndOr)) m = state.orMode ? (m || MatchTest(entry, 2)) : (m && MatchTest(entry, 2));
    return m;
}

void Reset() { state = State{}; }

}  // namespace selection

// Tests start each case from the program's first state.
#include "platform/Resets.h"
namespace {
const bool kReset = Resets::Register("selection", Resets::Level::Output, selection::Reset);
}  // namespace
