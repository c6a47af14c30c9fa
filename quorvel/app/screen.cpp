#include "app/screen.h"

#include <cstring>

#include "toolkit/info.h"
#include "store/Customisation.h"
#include "store/file.h"
#include "toolkit/Menu.h"
#include "toolkit/Place.h"
#include "toolkit/Wstring.h"
#include "toolkit/misc.h"

namespace screen {
namespace {

using Wstring::ColourRole;

FormMode formMode = FormMode::None;

constexpr int kAddHelpPage = 8;
constexpr int kLeaveHelpPage = 19;

// The form's help procedure: the help page, then the form again.
void FormHelp() {
    misc::ClearHints(misc::HintSet::AddHints);
    info::ShowHelp(kAddHelpPage);
    misc::ShowHints(misc::HintSet::AddHints);
    DrawEntryForm();
}

void WriteBlanks(int column, int row, int width) {
    char blanks[Edit::kTextCapacity];
    std::memset(blanks, ' ', sizeof blanks);
    Place::SetCursor(column, row);
    Wstring::WriteRole(ColourRole::Text, std::string_view(blanks, static_cast<std::size_t>(width)));
}

// The full table ends the command. The message is left standing until a
// key is pressed: the main menu clears the screen as soon as the command
// ends, and the user would otherwise never learn why adding stopped.
void ShowFull() {
    misc::ShowMessage(misc::MessageArea::MessageLine, "This data file is full.");
    misc::ShowMessage(misc::MessageArea::HintLine, "            Press Any Key to continue.");
    Menu::WaitKey();
    misc::ShowMessage(misc::MessageArea::HintLine, " ");
}

}  // namespace

void DrawEntryForm() {
    const file::PromptSet& prompts = file::CurrentPrompts();
    for (int i = 0; i < 4; ++i) {
        Place::SetCursor(5, kFormRow + i);
        Wstring::WriteRole(ColourRole::Info, std::string_view(prompts.labels[i], file::kLabelWidth));
        Wstring::WriteRole(ColourRole::Info, " :");
        Place::SetCursor(20 + kFieldWidths[i], kFormRow + i);
        Wstring::WriteRole(ColourRole::Info, ":");
    }
    misc::PaintArea(misc::AreaKind::LegendBox);
    Place::SetCursor(25, 13);
    Wstring::WriteRole(ColourRole::Info, "-= Description Numbers =-");
    for (int j = 0; j < file::kLegendLines; ++j) {
        Place::SetCursor(20, 15 + j);
        Wstring::WriteRole(ColourRole::Info, prompts.legend[j]);
    }
}

bool EntryFormInput(std::span<Edit::FieldDescriptor, 4> fields) {
    for (int i = 0; i < 4; ++i) {
        fields[i] = Edit::Field(kFormColumn, kFormRow + i, kFieldWidths[i]);
        WriteBlanks(kFormColumn, kFormRow + i, kFieldWidths[i]);
    }
    bool quit = false;
    Edit::EditForm(fields, true, FormHelp, quit);
    Place::HideCursor();
    return !quit;
}

bool AnyFieldFilled(std::span<const Edit::FieldDescriptor, 4> fields) {
    for (const Edit::FieldDescriptor& field : fields)
        if (Edit::TrimmedLength(field.text) > 0) return true;
    return false;
}

void StoreFields(std::span<const Edit::FieldDescriptor, 4> fields, param::Entry& entry) {
    // The field texts are blank-padded to their capacity; a NUL among them
    // (an entry that held one) is stored as a blank.
    auto take = [](char* to, const Edit::FieldDescriptor& field, std::size_t width) {
        for (std::size_t k = 0; k < width; ++k) to[k] = field.text[k] == '\0' ? ' ' : field.text[k];
    };
    take(entry.fileNo, fields[0], param::kFileNoWidth);
    take(entry.section, fields[1], param::kSectionWidth);
    take(entry.description, fields[2], param::kDescriptionWidth);
    take(&entry.descNo, fields[3], 1);
}

void AddEntries() {
    file::EntryTable& table = file::Table();
    misc::ShowHints(misc::HintSet::AddHints);
    file::ApplyCustomisation();
    DrawEntryForm();
    SetFormMode(FormMode::Adding);
    Edit::SetQuitConfirm(ConfirmLeaveForm);
    file::ShowCount(true);

    for (;;) {
        if (table.count >= file::kCapacity) {
            ShowFull();
            break;
        }
        if (table.changed && !table.inOrder && table.count > 0) {
            Place::SetCursor(4, 3);
            ShowEntryLine(table.count - 1);
        }
        if (table.count > file::kAlmostFull)
            misc::ShowMessage(misc::MessageArea::MessageLine, "This data file is almost full.");

        Edit::FieldDescriptor fields[4];
        if (!EntryFormInput(fields)) break;
        if (AnyFieldFilled(fields)) {
            StoreFields(fields, table.entries[table.count]);
            ++table.count;
            file::ShowCount(true);
            table.changed = true;
            table.inOrder = false;
        }
    }

    SetFormMode(FormMode::None);
    Edit::SetQuitConfirm(ConfirmLeaveForm);
}

void SetFormMode(FormMode mode) { formMode = mode; }

FormMode GetFormMode() { return formMode; }

bool ConfirmLeaveForm() {
    Place::HideCursor();
    if (formMode == FormMode::Adding) misc::ClearHints(misc::HintSet::AddHints);
    else if (formMode == FormMode::Modifying) misc::ClearHints(misc::HintSet::ModifyHints);

    const bool leave = Menu::AskYesNo("Exit without entering this (y/n)?", kLeaveHelpPage);

    if (formMode == FormMode::Adding) {
        if (!leave) misc::ShowHints(misc::HintSet::AddHints);
    } else if (formMode == FormMode::Modifying) {
        misc::ShowHints(misc::HintSet::ModifyHints);
    }
    Place::ShowCursor();
    return leave;
}

void EntryLineText(const param::Entry& entry, char (&line)[kEntryLineWidth]) {
    char* out = line;
    // A field's text ends at its width or at a NUL; the rest is blanks.
    auto field = [&out](const char* text, std::size_t width) {
        const std::size_t length = strnlen(text, width);
        std::memcpy(out, text, length);
        std::memset(out + length, ' ', width - length);
        out += width;
    };
    field(entry.fileNo, param::kFileNoWidth);
    field(" - ", 3);
    field(entry.section, param::kSectionWidth);
    field("   ", 3);
    field(entry.description, param::kDescriptionWidth);
    field("   ", 3);
    field(&entry.descNo, 1);
}

void ShowEntryLine(int index) {
    char line[kEntryLineWidth];
    EntryLineText(file::Table().entries[index], line);
    Wstring::WriteRole(ColourRole::Text, line);
}

void Reset() { formMode = FormMode::None; }

}  // namespace screen

// Tests start each case from the program's first state.
#include "platform/Resets.h"
namespace {
const bool kReset = Resets::Register("screen", Resets::Level::App, screen::Reset);
}  // namespace
