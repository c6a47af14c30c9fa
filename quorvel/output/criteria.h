// The criteria dialog of Output Some and Multi: the bar of From, To, Match,
// And, Or, Proceed, Info and Cancel over the four value sets, each edited in
// the entry form; the display of the sets on rows 0 to 3; the case question
// of the match sets; and the range-order menu when From or To is in use and
// the data file chooses no order.
#pragma once

namespace criteria {

// The entry form belongs to the program's own screens; the program hands
// it over at start-up.
struct FormHooks {
    void (*drawForm)() = nullptr;          // labels and legend of the form
    void (*modifying)(bool on) = nullptr;  // the form is in modify mode (or none)
    bool (*confirmLeave)() = nullptr;      // the field editor's leave question
};
void SetFormHooks(FormHooks hooks);

// False when the user cancelled (ESC, Cancel, ESC in the range-order menu).
bool CriteriaDialog();

// Rows 0 to 3: the four sets with their labels.
void ShowCriteria();

// Edits one value set in the entry form; true when the set is in use
// afterwards.
bool EditValueSet(int set);

// The Match (which 1) or And/Or (which 2) values trimmed, and the case
// question when one holds a lower-case letter.
void PrepareMatchValues(int which);

// The highlight on From, no hooks (for tests).
void Reset();

}  // namespace criteria
