// The entry form: four fields (File #, Section, Description, Desc. #) with
// their labels and the Description Numbers box, the Add entries command that
// appends one entry per accepted form, the question asked when a changed
// form is left with ESC, and the one-line view of an entry that review uses.
#pragma once

#include <span>

#include "store/param.h"
#include "toolkit/Edit.h"

namespace screen {

// The form's fields: column 19, rows 7 to 10.
constexpr int kFormColumn = 19;
constexpr int kFormRow = 7;
constexpr int kFieldWidths[4] = {12, 14, 35, 1};

// An entry line is 71 characters: File #, " - ", Section, three blanks,
// Description, three blanks, Desc. #.
constexpr int kEntryLineWidth = 71;

// Which hints the leave question restores.
enum class FormMode { None, Adding, Modifying };

// Labels, the Description Numbers box and its lines, with the current
// prompt set.
void DrawEntryForm();

// Draws the four empty fields and edits them. True when the user accepted
// the form (ENTER on the last field), false when he left with ESC.
bool EntryFormInput(std::span<Edit::FieldDescriptor, 4> fields);

// The Add entries command of the Input menu.
void AddEntries();

// True when some field's text holds a non-blank character.
bool AnyFieldFilled(std::span<const Edit::FieldDescriptor, 4> fields);

// The entry's four fields take the first 12, 14, 35 and 1 characters of
// the field texts, blank-padded (never trimmed).
void StoreFields(std::span<const Edit::FieldDescriptor, 4> fields, param::Entry& entry);

void SetFormMode(FormMode mode);
FormMode GetFormMode();

// "Exit without entering this (y/n)?"; true: leave the form. Installed in
// the field editor as its leave question.
bool ConfirmLeaveForm();

// Writes entry index of the table at the cursor as one line in Text.
void ShowEntryLine(int index);

// The line ShowEntryLine writes.
void EntryLineText(const param::Entry& entry, char (&line)[kEntryLineWidth]);

// Form mode none (for tests).
void Reset();

}  // namespace screen
