// What a report selects: four value sets (From, To, Match, And/Or), each an
// entry with an in-use flag, the Or mode that joins Match with And/Or, the
// two case flags, the range order, and the flags of one Output command
// (ask to sort, Select all, Multi, Include file names). The tests that decide
// whether an entry lies in range, holds the match values, and is selected
// in Output by Entry.
//
// Stored forms: From and To hold their values as typed, blank-padded; Match
// and And/Or hold them trimmed (a field's text ends after its last non-blank
// character, a NUL follows; a blank Desc. # is NUL), in upper case when
// their set is not case sensitive.
#pragma once

#include "store/param.h"

namespace selection {

enum class Set { From = 0, To = 1, Match = 2, AndOr = 3 };
constexpr int kSets = 4;

// The stored values of a set; kept for as long as the program runs.
param::Entry& Values(Set set);
bool InUse(Set set);
void SetInUse(Set set, bool inUse);

// The And/Or set joins Match by Or (true) or by And (false).
bool OrMode();
void SetOrMode(bool orMode);

// The case flag of Match (which 1) or And/Or (which 2).
bool CaseSensitive(int which);
void SetCaseSensitive(int which, bool sensitive);

// The order From and To are compared in: 0 (none), 'S', 'M' or 'A'.
char RangeOrder();
void SetRangeOrder(char order);

// Per command: the entries were out of order when the command began.
bool AskToSort();
void SetAskToSort(bool ask);
// None of From, To and Match is in use (And/Or does not count).
bool SelectAll();
// Several data files are reported one after the other.
bool Multi();
void SetMulti(bool multi);

// Step 1 of a command: no set in use, Multi off.
void ResetForCommand();
// Before the run: every set not in use becomes blanks, and Select all is
// worked out.
void PrepareForRun();

// The set's values are trimmed (Match: which 1, And/Or: which 2): each
// field's text ends after its last non-blank character, a blank Desc. # is
// none. Case as decided by the caller (see criteria).
void TrimMatchValues(int which);
// True when one of the four stored values holds a letter 'a' to 'z'.
bool HasLowerCase(int which);
// The four stored values in upper case.
void UpperCaseValues(int which);

// The entry lies between From and To, both inclusive, field by field (only
// the File # when whole is false). A bound field counts when its first
// character is above the blank; with sections false the Sections are left
// out (labels made per frame read them as frames instead).
bool RangeTest(const param::Entry& entry, bool whole, bool sections = true);
// The entry holds every value of the Match set (which 1) or the And/Or set
// (which 2): File #, Section and Description as substrings, Desc. # equal.
bool MatchTest(const param::Entry& entry, int which);
// Output by Entry: the entry is written.
bool EntrySelected(const param::Entry& entry);

// The state at program start (for tests): blank sets, none in use, the case
// flags false, no range order.
void Reset();

}  // namespace selection
