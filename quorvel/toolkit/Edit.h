// The field editor: one fixed-width text field alone, or a form of up to
// four fields, edited in place on the screen; and a four-digit number input.
// The editor knows nothing of what the fields mean: the caller gives their
// places and widths and a help procedure, and reads back texts, lengths and
// whether the user left with ESC. Per field index it keeps the fields of the
// last accepted form (F9 repeats them) and a one-field undo buffer (F7/F8).
#pragma once

#include <span>
#include <string_view>

#include "toolkit/Wstring.h"

namespace Edit {

constexpr int kTextCapacity = 66;
constexpr int kMaxWidth = 65;
constexpr int kMaxFields = 4;

// One input field. text is blank-padded to its capacity (no terminator);
// only the first length characters count, the rest are blanks.
struct FieldDescriptor {
    int column = 0;  // first character of the field
    int row = 0;
    int width = 1;   // 1 to 65
    int length = 0;
    char text[kTextCapacity] = {};
};

// A field at (column, row) of the width holding text (cut to the width),
// blank-padded, with its trimmed length.
FieldDescriptor Field(int column, int row, int width, std::string_view text = {});

// The characters that count: the first length of the text.
std::string_view TextOf(const FieldDescriptor& field);

using HelpProc = void (*)();
using ModeDisplay = void (*)(bool insert);
using QuitConfirm = bool (*)();  // true: leave the changed form

// Runs one edit of a form of 1 to 4 fields (fields that share a column lie on
// consecutive rows, in index order). clear: the fields start empty and are
// not drawn (the caller has drawn them); otherwise their texts are drawn and
// the cursor starts at the end of field 0. On return every descriptor holds
// the edited text and length; quit tells whether the user left with ESC (or
// a help procedure called RequestQuit).
void EditForm(std::span<FieldDescriptor> fields, bool clear, HelpProc help, bool& quit);

// The same for one field; an accepted value goes into repeat slot 0.
void EditSingle(FieldDescriptor& field, bool clear, HelpProc help, bool& quit);

// Every edit from now on starts in this mode, and Ins changes the remembered
// mode. Without this call every edit starts in insert mode.
void SetInitialMode(bool insert);

// The insert / overwrite indicator, called at the start of every edit and at
// every Ins.
void SetModeDisplay(ModeDisplay hook);

// The question asked when ESC is pressed in a changed form.
void SetQuitConfirm(QuitConfirm hook);

// F4 accepts the form while enabled.
void EnableAcceptKey(bool on);

// Ends the edit a help procedure was called from, as ESC would.
void RequestQuit();

// All four repeat slots become empty.
void ClearRepeatMemory();

// 1 + index of the last non-blank character of the whole text; 0 when blank.
int TrimmedLength(Wstring::Str text);

// Four-digit number input at the cursor, in Status. True with n at ENTER
// after at least one digit; false at ENTER with no digit or at ESC.
bool ReadNumber(unsigned& n);

// The state of program start: empty repeat memory, accept key off, no hooks,
// no remembered mode (for tests).
void Reset();

}  // namespace Edit
