#include "toolkit/Menu.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/Keyboard.h"
#include "toolkit/Place.h"
#include "toolkit/Sounds.h"
#include "toolkit/keys.h"
#include "toolkit/misc.h"

namespace Menu {

namespace {

using Wstring::ColourRole;

// How long the question of AskYesNo stays in one colour while it waits.
constexpr int kBlinkMs = 250;

struct State {
    MenuItem items[kMaxItems];
    int last = 0;
    int current = 0;
    bool bar = false;
    int marks[kMaxItems] = {};  // pick-list selection numbers, 0: not selected
    int picked = 0;
    HelpHook help = nullptr;
};

State state;

std::string_view Label(const MenuItem& item) { return Wstring::Str(item.label).view(); }

char Upper(std::uint8_t ch) {
    return static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch);
}

void DrawItem(int index, bool reverse) {
    const MenuItem& item = state.items[index];
    Place::SetCursor(item.column, item.row);
    if (reverse) Wstring::SetReverseOnce();
    Wstring::WriteRole(ColourRole::Menus, item.label);
}

void MoveTo(int index) {
    DrawItem(state.current, false);
    state.current = index;
    DrawItem(state.current, true);
}

// Copies up to kMaxItems items into the menu state.
void Take(std::span<const MenuItem> items) {
    const int count = static_cast<int>(std::min<std::size_t>(items.size(), kMaxItems));
    for (int i = 0; i < count; ++i) state.items[i] = items[i];
    if (count == 0) state.items[0] = MenuItem{};
    state.last = count > 0 ? count - 1 : 0;
}

char RunMenu(int choice, std::span<const MenuItem> items, bool bar) {
    Take(items);
    state.bar = bar;
    state.current = std::clamp(choice, 0, state.last);
    for (int i = 0; i <= state.last; ++i) DrawItem(i, false);
    DrawItem(state.current, true);

    char result = 0;
    for (;;) {
        const keyspec::Key key = keyspec::ReadKey();
        if (key.ordinary) {
            if (key.ch == keyspec::kEnter) {
                result = KeyLetter(state.items[state.current]);
                break;
            }
            if (key.ch == keyspec::kEsc) {
                result = kEsc;
                break;
            }
            const char typed = Upper(key.ch);
            bool found = false;
            for (int i = 0; i <= state.last && !found; ++i)
                found = static_cast<std::uint8_t>(typed) > ' ' && KeyLetter(state.items[i]) == typed;
            if (found) {
                result = typed;
                break;
            }
            Sounds::ErrorBeep();
            continue;
        }
        if (key.ch == keyspec::F1) {
            result = kHelp;
            break;
        }
        if (key.ch == keyspec::Del) {
            result = kEsc;
            break;
        }
        if (bar && key.ch == keyspec::Left) {
            if (state.current > 0) MoveTo(state.current - 1);
        } else if (bar && key.ch == keyspec::Right) {
            if (state.current < state.last) MoveTo(state.current + 1);
        } else if (bar && key.ch == keyspec::Down) {
            result = KeyLetter(state.items[state.current]);
            break;
        } else if (!bar && key.ch == keyspec::Up) {
            if (state.current == 0) {
                result = kEsc;
                break;
            }
            MoveTo(state.current - 1);
        } else if (!bar && key.ch == keyspec::Down) {
            if (state.current < state.last) MoveTo(state.current + 1);
        } else {
            Sounds::ErrorBeep();
        }
    }
    DrawItem(state.current, false);
    return result;
}

// Pick-list marks: the selection number, 3 columns left of the item.
void DrawMark(int index) {
    const MenuItem& item = state.items[index];
    char digits[3];
    const int n = state.marks[index] % 100;
    digits[0] = static_cast<char>('0' + n / 10);
    digits[1] = static_cast<char>('0' + n % 10);
    digits[2] = '\0';
    Place::SetCursor(item.column - 3, item.row);
    Wstring::SetReverseOnce();
    Wstring::WriteRole(ColourRole::Info, digits);
}

void EraseMark(int index) {
    const MenuItem& item = state.items[index];
    Place::SetCursor(item.column - 3, item.row);
    Wstring::WriteRole(ColourRole::Background, "   ");
}

void DropSelections(std::span<MenuItem> items) {
    for (int i = 0; i <= state.last; ++i) {
        if (state.marks[i] == 0) continue;
        EraseMark(i);
        state.marks[i] = 0;
        if (i < static_cast<int>(items.size())) items[i].label[0] = '\0';
    }
    state.picked = 0;
}

// The highlight one item down; from the last item a beep and the first.
void PickDown() {
    if (state.current < state.last) {
        MoveTo(state.current + 1);
    } else {
        Sounds::ErrorBeep();
        MoveTo(0);
    }
}

void PickSideways(int direction) {
    const MenuItem& here = state.items[state.current];
    for (int i = state.current + direction; i >= 0 && i <= state.last; i += direction) {
        if (state.items[i].row != here.row) continue;
        if (direction < 0 || state.items[i].column > here.column) MoveTo(i);
        return;
    }
}

void Toggle(std::span<MenuItem> items) {
    const int h = state.current;
    if (state.marks[h] == 0) {
        items[h] = state.items[h];
        state.marks[h] = ++state.picked;
        DrawMark(h);
        PickDown();
        return;
    }
    const int number = state.marks[h];
    items[h].label[0] = '\0';
    for (int i = 0; i <= state.last; ++i) {
        if (state.marks[i] > number) {
            --state.marks[i];
            DrawMark(i);
        }
    }
    EraseMark(h);
    state.marks[h] = 0;
    --state.picked;
}

// Runs the keys of a pick list until it ends.
void PickKeys(int& current, std::span<MenuItem> items, bool single) {
    for (;;) {
        const keyspec::Key key = keyspec::ReadKey();
        if (keyspec::IsExtended(key, keyspec::Up)) {
            MoveTo(state.current > 0 ? state.current - 1 : state.last);
        } else if (keyspec::IsExtended(key, keyspec::Down)) {
            PickDown();
        } else if (keyspec::IsExtended(key, keyspec::Left)) {
            PickSideways(-1);
        } else if (keyspec::IsExtended(key, keyspec::Right)) {
            PickSideways(+1);
        } else if (keyspec::IsOrdinary(key, keyspec::kEnter)) {
            if (single) {
                current = state.current;
                if (current < static_cast<int>(items.size())) items[current] = state.items[current];
                return;
            }
            Toggle(items);
        } else if (keyspec::IsOrdinary(key, keyspec::kEsc) || keyspec::IsExtended(key, keyspec::Del)) {
            if (!single && state.picked > 0) {
                misc::ShowMessage(misc::MessageArea::MessageLine, "Use these selections (y/n)?");
                if (!YesNoKey()) DropSelections(items);
                misc::ShowMessage(misc::MessageArea::MessageLine, " ");
            }
            return;
        } else if (!single && keyspec::IsOrdinary(key, ' ')) {
            return;
        } else {
            Sounds::ErrorBeep();
        }
    }
}

enum class Answer { Yes, No, Help };

// Reads keys until one answers a (y/n) question: Y, y, ENTER yes; N, n,
// ESC, Del no; F1 help when help is offered. Other keys beep.
Answer ReadAnswer(bool help) {
    for (;;) {
        const keyspec::Key key = keyspec::ReadKey();
        if (key.ordinary && (key.ch == 'Y' || key.ch == 'y' || key.ch == keyspec::kEnter)) return Answer::Yes;
        if (key.ordinary && (key.ch == 'N' || key.ch == 'n' || key.ch == keyspec::kEsc)) return Answer::No;
        if (keyspec::IsExtended(key, keyspec::Del)) return Answer::No;
        if (help && keyspec::IsExtended(key, keyspec::F1)) return Answer::Help;
        Sounds::ErrorBeep();
    }
}

}  // namespace

char KeyLetter(const MenuItem& item) {
    for (char ch : Label(item))
        if (static_cast<std::uint8_t>(ch) > ' ') return Upper(static_cast<std::uint8_t>(ch));
    return 0;
}

int IndexOf(std::span<const MenuItem> items, char letter) {
    const char wanted = Upper(static_cast<std::uint8_t>(letter));
    for (std::size_t i = 0; i < items.size(); ++i)
        if (KeyLetter(items[i]) == wanted) return static_cast<int>(i);
    return -1;
}

char BarMenu(int choice, std::span<const MenuItem> items) { return RunMenu(choice, items, true); }

char ColumnMenu(int choice, std::span<const MenuItem> items) { return RunMenu(choice, items, false); }

void EraseMenu() {
    for (int i = state.last; i >= 0; --i) {
        const MenuItem& item = state.items[i];
        Place::SetCursor(item.column, item.row);
        Wstring::WriteRole(ColourRole::Background, std::string(Label(item).size() + 1, ' '));
    }
}

bool YesNoKey() { return ReadAnswer(false) == Answer::Yes; }

bool AskYesNo(Wstring::Str question, int helpPage) {
    Keyboard::Discard();
    for (;;) {
        misc::ShowMessage(misc::MessageArea::MessageLine, question);
        // Blink by time while the program sleeps in the keyboard wait.
        bool reverse = true;
        do {
            if (reverse) Wstring::SetReverseOnce();
            Wstring::WriteAt(0, 24, question);
            reverse = !reverse;
        } while (!Keyboard::Waiting(kBlinkMs));

        const Answer answer = ReadAnswer(true);
        misc::ShowMessage(misc::MessageArea::MessageLine, " ");
        if (answer != Answer::Help) return answer == Answer::Yes;
        if (state.help != nullptr) state.help(helpPage);
    }
}

void WaitKey() { keyspec::ReadKey(); }

void PickList(int& current, std::span<MenuItem> items, bool single) {
    const int capacity = static_cast<int>(std::min<std::size_t>(items.size(), kMaxPicks));
    int count = 0;
    while (count < capacity && items[count].label[0] != '\0') ++count;
    if (capacity > 0 && count == capacity) {
        misc::ShowMessage(misc::MessageArea::MessageLine, "Maximum # of files are shown.");
        Sounds::ErrorBeep();
    }

    Take(items.first(static_cast<std::size_t>(count)));
    state.bar = false;
    // An array without a single slot has nothing to show and no place to
    // hand a choice back in.
    if (items.empty()) return;
    for (int i = 0; i < count; ++i) {
        items[i].label[0] = '\0';
        DrawItem(i, false);
    }
    std::fill(std::begin(state.marks), std::end(state.marks), 0);
    state.picked = 0;

    if (current >= 0) {
        state.current = std::clamp(current, 0, state.last);
        DrawItem(state.current, true);
        PickKeys(current, items, single);
        DrawItem(state.current, false);
    }
    if (single) return;

    // The chosen items in the order they were picked, the rest empty.
    const int picked = state.picked;
    for (int number = 1; number <= picked; ++number)
        for (int i = 0; i <= state.last; ++i)
            if (state.marks[i] == number) items[number - 1] = state.items[i];
    for (int i = picked; i < count; ++i) items[i].label[0] = '\0';
    for (int i = 0; i <= state.last; ++i)
        if (state.marks[i] != 0) EraseMark(i);
    EraseMenu();
}

void SetHelpHook(HelpHook hook) { state.help = hook; }

void Reset() { state = State{}; }

}  // namespace Menu

// Tests start each case from the program's first state.
#include "platform/Resets.h"
namespace {
const bool kReset = Resets::Register("Menu", Resets::Level::Toolkit, Menu::Reset);
}  // namespace
