#include "output/grouping.h"

#include <cstring>

#include "output/report.h"
#include "output/selection.h"
#include "store/file.h"

namespace grouping {
namespace {

using selection::Set;

const param::Entry& At(int index) { return file::Table().entries[index]; }

bool SameFileNo(int a, int b) { return std::memcmp(At(a).fileNo, At(b).fileNo, param::kFileNoWidth) == 0; }
bool SameSection(int a, int b) { return std::memcmp(At(a).section, At(b).section, param::kSectionWidth) == 0; }

// Some entry of the group passes the test.
template <typename Test>
bool Some(int first, int last, Test test) {
    for (int i = first; i <= last; ++i)
        if (test(At(i))) return true;
    return false;
}

}  // namespace

void GroupBounds(int index, int& first, int& last) {
    const int count = file::Table().count;
    first = last = index;
    while (first > 0 && SameFileNo(first - 1, index)) --first;
    while (last < count - 1 && SameFileNo(last + 1, index)) ++last;
}

void SectionBounds(int index, int& first, int& last) {
    const int runFirst = first, runLast = last;
    first = last = index;
    while (first > runFirst && SameSection(first - 1, index)) --first;
    while (last < runLast && SameSection(last + 1, index)) ++last;
}

bool GroupQualifies(int first, int last) {
    if (selection::SelectAll()) return true;
    if (!Some(first, last, [](const param::Entry& e) { return selection::RangeTest(e, true); })) return false;
    const bool andOr = selection::InUse(Set::AndOr);
    const auto andOrFound = [&] {
        return Some(first, last, [](const param::Entry& e) { return selection::MatchTest(e, 2); });
    };
    if (!selection::InUse(Set::Match)) return andOr ? andOrFound() : true;
    const bool m = Some(first, last, [](const param::Entry& e) { return selection::MatchTest(e, 1); });
    if (m) return !andOr || selection::OrMode() || andOrFound();
    return andOr && selection::OrMode() && andOrFound();
}

bool GroupPass(Job::Job& job, bool bySection) {
    for (int current = 0; current < file::Table().count;) {
        int first = 0, last = 0;
        GroupBounds(current, first, last);
        if (bySection) SectionBounds(current, first, last);
        if (GroupQualifies(first, last)) {
            for (int i = first; i <= last; ++i)
                if (selection::RangeTest(At(i), true) && !report::WriteReportEntry(job, At(i))) return false;
        }
        current = last + 1;
    }
    return true;
}

}  // namespace grouping
