// The sorting routine of the entry table (namespace Qsort: the C library
// owns the name qsort): a recursive quicksort that leaves
// a trail of asterisks at the cursor while it runs.
#pragma once

#include "ordering/pattern.h"
#include "store/param.h"

namespace Qsort {

// Sorts the entries at positions 0 to last with the order procedure. Each
// time a right-hand part is about to be sorted, one "*" is written at the
// cursor in the Info colours. The sort is not stable.
void SortTable(param::Entry* table, int last, pattern::Before before);

}  // namespace Qsort
