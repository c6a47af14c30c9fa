#include "toolkit/Edit.h"

#include <algorithm>
#include <cstring>

#include "toolkit/Place.h"
#include "toolkit/Sounds.h"
#include "toolkit/keys.h"

namespace Edit {

namespace {

using Wstring::ColourRole;

struct Slot {
    int length = 0;
    char text[kTextCapacity];
    Slot() { std::memset(text, ' ', sizeof text); }
};

struct State {
    FieldDescriptor fields[kMaxFields];
    int current = 0;
    int last = 0;
    int column = 0;  // the cursor
    int row = 0;

    bool insert = true;
    bool rememberedInsert = true;
    bool modeRemembered = false;

    bool changed = false;
    bool accepted = false;
    bool quit = false;

    Slot undo[kMaxFields];
    Slot repeat[kMaxFields];

    bool acceptKey = false;
    HelpProc help = nullptr;
    ModeDisplay modeDisplay = nullptr;
    QuitConfirm quitConfirm = nullptr;
};

State state;

FieldDescriptor& Current() { return state.fields[state.current]; }

void Blank(char* text, int from) {
    from = std::clamp(from, 0, kTextCapacity);
    std::memset(text + from, ' ', static_cast<std::size_t>(kTextCapacity - from));
}

int LengthWithin(const FieldDescriptor& field) {
    for (int i = std::min(field.width, kTextCapacity) - 1; i >= 0; --i)
        if (field.text[i] != ' ') return i + 1;
    return 0;
}

void EndOfText(const FieldDescriptor& field) {
    state.column = field.column + field.length;
    state.row = field.row;
}

void StartOf(const FieldDescriptor& field) {
    state.column = field.column;
    state.row = field.row;
}

// Tab, ENTER, F10: into the next field, at the end of its text.
void NextField() {
    const int previousColumn = Current().column;
    ++state.current;
    const FieldDescriptor& field = Current();
    if (field.column == previousColumn)
        ++state.row;
    else
        state.row = field.row;
    state.column = field.column + field.length;
}

void Type(char ch, int pos, bool onText) {
    FieldDescriptor& f = Current();
    state.changed = true;
    if (f.length < f.width) {
        if (onText && state.insert) {
            std::memmove(f.text + pos + 1, f.text + pos, static_cast<std::size_t>(f.width - 1 - pos));
            ++f.length;
        } else if (!onText) {
            ++f.length;
        }
        f.text[pos] = ch;
        ++state.column;
        if (f.length == f.width) --state.column;
        return;
    }
    if (state.insert) {
        Sounds::ErrorBeep();
        return;
    }
    if (pos == f.width - 1) Sounds::ErrorBeep();
    f.text[pos] = ch;
    ++state.column;
}

void Backspace(int pos) {
    FieldDescriptor& f = Current();
    if (pos <= 0) return;
    for (int i = pos - 1; i < f.length - 1; ++i) f.text[i] = f.text[i + 1];
    f.text[f.length - 1] = ' ';
    --f.length;
    --state.column;
}

void Delete(int pos, bool onText) {
    FieldDescriptor& f = Current();
    if (!onText || f.length == 0) return;
    for (int i = pos; i < f.length - 1; ++i) f.text[i] = f.text[i + 1];
    f.text[f.length - 1] = ' ';
    --f.length;
}

void Extended(std::uint8_t scan, int pos, bool onText) {
    FieldDescriptor& f = Current();
    const keyspec::EditorKeys& keys = keyspec::kEditorKeys;
    const bool single = state.last == 0;

    if (scan == keys.repeat) {
        const Slot& slot = state.repeat[state.current];
        std::memcpy(f.text, slot.text, sizeof f.text);
        f.length = std::min(slot.length, f.width);
        Blank(f.text, f.length);
        state.column = f.column + f.length;
        state.changed = true;
    } else if (scan == keys.deleteField) {
        Slot& slot = state.undo[state.current];
        slot.length = f.length;
        std::memcpy(slot.text, f.text, sizeof slot.text);
        Blank(f.text, 0);
        f.length = 0;
    } else if (scan == keys.undeleteField) {
        const Slot& slot = state.undo[state.current];
        if (slot.length > 0) {
            std::memcpy(f.text, slot.text, sizeof f.text);
            f.length = slot.length;
            state.column = f.column + f.length;
        }
    } else if (scan == keys.nextField) {
        if (state.current == state.last)
            Sounds::ErrorBeep();
        else
            NextField();
    } else if (scan == keys.accept) {
        if (state.acceptKey) state.accepted = true;
    } else if (scan == keyspec::F1) {
        Place::HideCursor();
        if (state.help != nullptr) state.help();
        Place::ShowCursor();
    } else if (scan == keyspec::Left) {
        if (pos > 0) {
            --state.column;
        } else if (state.current > 0) {
            --state.current;
            EndOfText(Current());
        }
    } else if (scan == keyspec::Right) {
        const bool onLastCell = pos == f.width - 1;
        if (onText && pos < f.width - 1) ++state.column;
        if (state.current < state.last && (!onText || onLastCell)) {
            ++state.current;
            StartOf(Current());
        }
    } else if (scan == keyspec::Up) {
        if (state.current == 0) {
            Sounds::ErrorBeep();
        } else {
            const int previousColumn = f.column;
            --state.current;
            if (Current().column == previousColumn)
                --state.row;
            else
                EndOfText(Current());
        }
    } else if (scan == keyspec::Down) {
        if (state.current == state.last) {
            Sounds::ErrorBeep();
        } else {
            const int previousColumn = f.column;
            ++state.current;
            if (Current().column == previousColumn)
                ++state.row;
            else
                StartOf(Current());
        }
    } else if (scan == keyspec::Home) {
        state.current = 0;
        StartOf(Current());
    } else if (scan == keyspec::End) {
        if (single) {
            state.column = f.column + f.length;
        } else {
            state.current = state.last;
            StartOf(Current());
        }
    } else if (scan == keyspec::Del) {
        Delete(pos, onText);
    } else if (scan == keyspec::Ins) {
        state.insert = !state.insert;
        if (state.modeRemembered) state.rememberedInsert = state.insert;
        if (state.modeDisplay != nullptr) state.modeDisplay(state.insert);
    }
    // Any other key is ignored, without a beep.
}

void Ordinary(std::uint8_t ch, int pos, bool onText) {
    // The keyboard types printable ASCII; a name on the command line also
    // brings the code page's other letters (ä, é, ...) into the field.
    if ((ch >= 0x20 && ch <= 0x7E) || (ch >= 0x80 && keyspec::FromCommandLine())) {
        Type(static_cast<char>(ch), pos, onText);
    } else if (ch == keyspec::kBackspace) {
        Backspace(pos);
    } else if (ch == keyspec::kTab) {
        if (state.current < state.last) NextField();
    } else if (ch == keyspec::kEnter) {
        if (state.current < state.last)
            NextField();
        else
            state.accepted = true;
    } else if (ch == keyspec::kEsc) {
        if (state.changed && state.quitConfirm != nullptr)
            state.quit = state.quitConfirm();
        else
            state.quit = true;
    }
}

// Puts the cursor back on the field, draws the field and reads one key.
void HandleKey() {
    FieldDescriptor& f = Current();
    int pos = state.column - f.column;
    if (pos < 0) {
        state.column = f.column;
        pos = 0;
    }
    const bool full = f.length == f.width;
    const bool onText = pos < f.length || full;
    if (pos >= f.length) {
        state.column = f.column + f.length - (full ? 1 : 0);
        pos = state.column - f.column;
    }

    Place::HideCursor();
    Place::SetCursor(f.column, f.row);
    Wstring::WriteRole(ColourRole::Text, std::string_view(f.text, static_cast<std::size_t>(f.width)));
    Place::SetCursor(state.column, state.row);
    Place::ShowCursor();

    const keyspec::Key key = keyspec::ReadKey();
    if (key.ordinary)
        Ordinary(key.ch, pos, onText);
    else
        Extended(key.ch, pos, onText);
}

}  // namespace

FieldDescriptor Field(int column, int row, int width, std::string_view text) {
    FieldDescriptor field;
    field.column = column;
    field.row = row;
    field.width = width;
    Blank(field.text, 0);
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(std::clamp(width, 0, kTextCapacity)));
    if (n > 0) std::memcpy(field.text, text.data(), n);
    field.length = LengthWithin(field);
    return field;
}

std::string_view TextOf(const FieldDescriptor& field) {
    const int length = std::clamp(field.length, 0, kTextCapacity);
    return std::string_view(field.text, static_cast<std::size_t>(length));
}

void EditForm(std::span<FieldDescriptor> fields, bool clear, HelpProc help, bool& quit) {
    const int count = static_cast<int>(std::min<std::size_t>(fields.size(), kMaxFields));
    if (count == 0) {
        quit = true;
        return;
    }
    for (int i = 0; i < count; ++i) {
        FieldDescriptor& work = state.fields[i];
        work.column = fields[i].column;
        work.row = fields[i].row;
        work.width = std::clamp(fields[i].width, 1, kMaxWidth);
        std::memcpy(work.text, fields[i].text, sizeof work.text);
        state.undo[i].length = 0;
    }
    state.last = count - 1;
    state.current = 0;
    state.accepted = state.changed = state.quit = false;
    state.help = help;
    state.insert = state.modeRemembered ? state.rememberedInsert : true;

    for (int i = 0; i < count; ++i) {
        FieldDescriptor& work = state.fields[i];
        if (clear) {
            Blank(work.text, 0);
            work.length = 0;
        } else {
            work.length = LengthWithin(work);
            Place::SetCursor(work.column, work.row);
            Wstring::WriteRole(ColourRole::Text, std::string_view(work.text, static_cast<std::size_t>(work.length)));
        }
    }
    const FieldDescriptor& first = state.fields[0];
    state.column = first.column + first.length;
    state.row = first.row;

    if (state.modeDisplay != nullptr) state.modeDisplay(state.insert);

    while (!state.accepted && !state.quit) HandleKey();

    for (int i = 0; i < count; ++i) {
        std::memcpy(fields[i].text, state.fields[i].text, sizeof fields[i].text);
        fields[i].length = state.fields[i].length;
    }
    quit = state.quit;
    if (state.accepted) {
        for (int i = 0; i < count; ++i) {
            state.repeat[i].length = state.fields[i].length;
            std::memcpy(state.repeat[i].text, state.fields[i].text, sizeof state.repeat[i].text);
        }
    }
}

void EditSingle(FieldDescriptor& field, bool clear, HelpProc help, bool& quit) {
    EditForm(std::span<FieldDescriptor>(&field, 1), clear, help, quit);
}

void SetInitialMode(bool insert) {
    state.rememberedInsert = insert;
    state.modeRemembered = true;
}

void SetModeDisplay(ModeDisplay hook) { state.modeDisplay = hook; }

void SetQuitConfirm(QuitConfirm hook) { state.quitConfirm = hook; }

void EnableAcceptKey(bool on) { state.acceptKey = on; }

void RequestQuit() { state.quit = true; }

void ClearRepeatMemory() {
    for (Slot& slot : state.repeat) slot = Slot{};
}

int TrimmedLength(Wstring::Str text) {
    const std::string_view view = text.view();
    const std::size_t last = view.find_last_not_of(' ');
    return last == std::string_view::npos ? 0 : static_cast<int>(last) + 1;
}

bool ReadNumber(unsigned& n) {
    const Place::Position at = Place::GetCursor();
    char digits[4];
    int count = 0;
    for (;;) {
        Place::PutCursor(at.column, at.row);
        Wstring::WriteRole(ColourRole::Status, "     ");
        Place::PutCursor(at.column, at.row);
        Wstring::WriteRole(ColourRole::Status, std::string_view(digits, static_cast<std::size_t>(count)));
        if (count < 4) Place::ShowCursor();
        const keyspec::Key key = keyspec::ReadKey();
        Place::HideCursor();

        if (key.ordinary && key.ch >= '0' && key.ch <= '9') {
            if (count < 4) digits[count++] = static_cast<char>(key.ch);
        } else if ((keyspec::IsOrdinary(key, keyspec::kBackspace) || keyspec::IsExtended(key, keyspec::Left)) &&
                   count > 0) {
            --count;
        } else if (keyspec::IsExtended(key, keyspec::Del) && count == 4) {
            --count;
        } else if (keyspec::IsOrdinary(key, keyspec::kEnter)) {
            if (count == 0) return false;
            n = 0;
            for (int i = 0; i < count; ++i) n = n * 10 + static_cast<unsigned>(digits[i] - '0');
            return true;
        } else if (keyspec::IsOrdinary(key, keyspec::kEsc)) {
            // The whole input is blanked, wherever the digits ended.
            Place::PutCursor(at.column, at.row);
            Wstring::WriteRole(ColourRole::Status, "     ");
            Place::PutCursor(at.column, at.row);
            return false;
        }
    }
}

void Reset() { state = State{}; }

}  // namespace Edit

// Tests start each case from the program's first state.
#include "platform/Resets.h"
namespace {
const bool kReset = Resets::Register("Edit", Resets::Level::Toolkit, Edit::Reset);
}  // namespace
