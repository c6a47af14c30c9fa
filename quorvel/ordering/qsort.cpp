#include "ordering/qsort.h"

#include <utility>

#include "platform/Keyboard.h"
#include "toolkit/Wstring.h"

namespace Qsort {
namespace {

void SortRange(param::Entry* table, int l, int r, pattern::Before before) {
    // Each range is a step of long work; the entries are whole between steps.
    Keyboard::CheckSignals();
    const param::Entry x = table[(l + r) / 2];
    int i = l;
    int j = r;
    do {
        while (i <= j && before(table[i], x)) ++i;
        while (i <= j && before(x, table[j])) --j;
        if (i <= j) {
            std::swap(table[i], table[j]);
            ++i;
            --j;
        }
    } while (i <= j);
    if (l < j) SortRange(table, l, j, before);
    if (i < r) {
        Wstring::WriteRole(Wstring::ColourRole::Info, "*");
        SortRange(table, i, r, before);
    }
}

}  // namespace

void SortTable(param::Entry* table, int last, pattern::Before before) {
    if (last < 1) return;
    SortRange(table, 0, last, before);
}

}  // namespace Qsort
