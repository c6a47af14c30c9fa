#include "output/frames.h"

#include <cstring>

#include "ordering/transfl.h"
#include "output/grouping.h"
#include "output/report.h"
#include "output/selection.h"
#include "store/file.h"

namespace frames {
namespace {

using selection::Set;

// The Match and And/Or Sections while labels are made per frame.
struct State {
    char sections[2][param::kSectionWidth] = {};
    bool aside = false;
};

State state;

const param::Entry& At(int index) { return file::Table().entries[index]; }

std::string_view SectionOf(const param::Entry& e) {
    return {e.section, strnlen(e.section, param::kSectionWidth)};
}

std::string_view Aside(int which) {
    const char* s = state.sections[which == 2 ? 1 : 0];
    return {s, strnlen(s, param::kSectionWidth)};
}

// The set-aside Section (stored trimmed) names frame n as the same text in
// a Section field would: the Section key is read from the whole field, so a
// digit before the end of the text is a frame number of its own ("3" is
// frame 3, "7-9" ends at frame 9).
bool AsideNames(int which, int n) {
    const std::string_view text = Aside(which);
    char field[param::kSectionWidth];
    std::memset(field, ' ', sizeof field);
    std::memcpy(field, text.data(), text.size());
    return FrameMatches(n, std::string_view(field, sizeof field));
}

bool Blank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

// Frame n as the Section key writes it: two characters, 0 to 9 with a
// leading "0", -1 to -5 as "%" and the ten's complement of the digit.
void FrameCode(int n, char (&code)[2]) {
    if (n < 0) {
        code[0] = '%';
        code[1] = static_cast<char>('0' + 10 + n);
    } else {
        code[0] = static_cast<char>('0' + n / 10);
        code[1] = static_cast<char>('0' + n % 10);
    }
}

// Two-character texts compared by their first, then their second character.
int Compare(const char (&a)[2], char b0, char b1) {
    const auto x0 = static_cast<unsigned char>(a[0]), y0 = static_cast<unsigned char>(b0);
    if (x0 != y0) return x0 < y0 ? -1 : 1;
    const auto x1 = static_cast<unsigned char>(a[1]), y1 = static_cast<unsigned char>(b1);
    return x1 < y1 ? -1 : x1 > y1 ? 1 : 0;
}

bool Names(int n, int first, int last) {
    for (int i = first; i <= last; ++i)
        if (FrameMatches(n, SectionOf(At(i)))) return true;
    return false;
}

template <typename Test>
bool Some(int first, int last, Test test) {
    for (int i = first; i <= last; ++i)
        if (test(At(i))) return true;
    return false;
}

// The bound's Section, when the bound is in use and its Section not blank.
bool BoundSection(Set bound, std::string_view& section) {
    if (!selection::InUse(bound)) return false;
    section = SectionOf(selection::Values(bound));
    return !Blank(section);
}

}  // namespace

bool FrameMatches(int n, std::string_view section) {
    char code[2];
    FrameCode(n, code);
    const transfl::Key built = transfl::SectionKey(section);
    const std::string_view key = built.view();
    if (key.find(std::string_view(code, 2)) != std::string_view::npos) return true;
    // Only the first dash from position 2 on opens a range.
    const std::size_t dash = key.find('-', 2);
    if (dash == std::string_view::npos) return false;
    std::size_t start = dash - 2;
    while (start > 0 && key[start - 1] != ',' && key[start - 1] != ' ') --start;
    if (Compare(code, key[start], key[start + 1]) < 0) return false;
    std::size_t upper = dash + 1;
    if (upper >= key.size()) return false;
    if (key[upper] == ' ') ++upper;
    const auto at = [&](std::size_t k) { return k < key.size() ? key[k] : '\0'; };
    return Compare(code, at(upper), at(upper + 1)) <= 0;
}

void FrameRange(int first, int last, int& lo, int& hi) {
    lo = kHighest + 1;
    hi = kLowest - 1;
    for (int n = kLowest; n <= kHighest; ++n) {
        if (!Names(n, first, last)) continue;
        if (lo > kHighest) lo = n;
        hi = n;
    }
    if (lo > kHighest) {
        lo = hi = 0;
        return;
    }
    std::string_view bound;
    if (BoundSection(Set::From, bound)) {
        int f = kHighest;
        for (int n = kLowest; n <= kHighest; ++n)
            if (FrameMatches(n, bound)) {
                f = n;
                break;
            }
        if (f > kLowest) lo = f;
    }
    if (BoundSection(Set::To, bound)) {
        int g = kLowest;
        for (int n = kHighest; n >= kLowest; --n)
            if (FrameMatches(n, bound)) {
                g = n;
                break;
            }
        if (g < kHighest) hi = g;
    }
}

bool GroupQualifiesForFrame(int first, int last, int n) {
    if (selection::SelectAll()) return true;
    const bool inRange = Some(first, last, [](const param::Entry& e) { return selection::RangeTest(e, true); });
    if ((selection::InUse(Set::From) || selection::InUse(Set::To)) && !inRange) return false;
    if (!selection::InUse(Set::Match)) return true;
    const bool matchSection = Aside(1).empty() || AsideNames(1, n);
    const bool matchRest = Some(first, last, [](const param::Entry& e) { return selection::MatchTest(e, 1); });
    if (!selection::InUse(Set::AndOr)) return matchSection && matchRest;
    const bool andSection = Aside(2).empty() || AsideNames(2, n);
    const bool andRest = Some(first, last, [](const param::Entry& e) { return selection::MatchTest(e, 2); });
    if (selection::OrMode()) return (matchSection || andSection) && (matchRest || andRest);
    return matchSection && matchRest && andSection && andRest;
}

void SetSectionsAside() {
    for (int which = 1; which <= 2; ++which) {
        param::Entry& set = selection::Values(which == 1 ? Set::Match : Set::AndOr);
        std::memcpy(state.sections[which - 1], set.section, param::kSectionWidth);
        std::memset(set.section, 0, param::kSectionWidth);
    }
    state.aside = true;
}

void PutSectionsBack() {
    if (!state.aside) return;
    for (int which = 1; which <= 2; ++which) {
        param::Entry& set = selection::Values(which == 1 ? Set::Match : Set::AndOr);
        std::memcpy(set.section, state.sections[which - 1], param::kSectionWidth);
    }
    state.aside = false;
}

bool FramePass() {
    const int count = file::Table().count;
    for (int current = 0; current < count;) {
        if (!selection::SelectAll() && !selection::RangeTest(At(current), false)) {
            ++current;
            continue;
        }
        int first = 0, last = 0, lo = 0, hi = 0;
        grouping::GroupBounds(current, first, last);
        FrameRange(first, last, lo, hi);
        for (int n = lo; n <= hi; ++n) {
            if (!GroupQualifiesForFrame(first, last, n)) continue;
            report::StartLabel(n);
            for (int i = first; i <= last; ++i) {
                const param::Entry& e = At(i);
                const std::string_view section = SectionOf(e);
                if ((Blank(section) || FrameMatches(n, section)) && selection::RangeTest(e, true) &&
                    !report::WriteReportEntry(e))
                    return false;
            }
        }
        current = last + 1;
    }
    return true;
}

void Reset() { state = State{}; }

}  // namespace frames

// Tests start each case from the program's first state.
#include "platform/Resets.h"
namespace {
const bool kReset = Resets::Register("frames", Resets::Level::Output, frames::Reset);
}  // namespace
