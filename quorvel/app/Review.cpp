#include "app/Review.h"

#include <cstring>

#include "toolkit/info.h"
#include "app/screen.h"
#include "platform/Keyboard.h"
#include "store/Customisation.h"
#include "store/file.h"
#include "toolkit/Edit.h"
#include "toolkit/Menu.h"
#include "toolkit/Place.h"
#include "toolkit/Sounds.h"
#include "toolkit/Wstring.h"
#include "toolkit/audio.h"
#include "toolkit/keys.h"
#include "toolkit/misc.h"

namespace Review {
namespace {

using misc::HintSet;
using misc::MessageArea;
using Wstring::ColourRole;

constexpr int kReviewHelpPage = 10;
constexpr int kBrowseHelpPage = 11;

// The Review bar's remembered item, for the program's lifetime.
int choice = 0;
// Set by a deletion, cleared by every redraw of the window.
bool justDeleted = false;

// Where each key of the bar leaves the remembered choice.
constexpr int kTop = 0, kMiddle = 1, kBottom = 2, kPlace = 3, kLine = 4, kHelp = 5;

file::EntryTable& Table() { return file::Table(); }
int Count() { return file::Table().count; }
int Top() { return file::Table().reviewTop; }
int Current() { return file::Table().reviewLine; }
bool OnEntry() { return Current() >= 0 && Current() < Count(); }

void BlankLine(int row) {
    char blanks[screen::kEntryLineWidth];
    std::memset(blanks, ' ', sizeof blanks);
    Place::SetCursor(kLineColumn, row);
    Wstring::WriteRole(ColourRole::Text, blanks);
}

void EntryLine(int index, int row, bool reverse) {
    Place::SetCursor(kLineColumn, row);
    if (reverse) Wstring::SetReverseOnce();
    screen::ShowEntryLine(index);
}

void DrawMarks() {
    Place::SetCursor(1, kMarkRow);
    Wstring::SetReverseOnce();
    Wstring::WriteRole(ColourRole::Info, ">");
    Place::SetCursor(77, kMarkRow);
    Wstring::SetReverseOnce();
    Wstring::WriteRole(ColourRole::Info, "<");
}

void RemoveAt(int index) {
    file::EntryTable& t = Table();
    std::memmove(&t.entries[index], &t.entries[index + 1],
                 sizeof(param::Entry) * static_cast<std::size_t>(t.count - index - 1));
    --t.count;
}

void DeleteCurrent() {
    file::EntryTable& t = Table();
    const int current = Current();
    EntryLine(current, kMarkRow, true);
    misc::ShowMessage(MessageArea::MessageLine, "Delete this record (y/n)?");
    if (Menu::YesNoKey()) {
        t.undeleted = t.entries[current];
        t.undeleteHeld = true;
        justDeleted = true;
        t.changed = true;
        RemoveAt(current);
        t.inOrder = t.count == 0;
        BlankLine(kMarkRow);
    } else {
        EntryLine(current, kMarkRow, false);
    }
    misc::ShowHints(HintSet::BrowseHints);
}

void Undelete() {
    file::EntryTable& t = Table();
    const int current = Current();
    justDeleted = false;
    std::memmove(&t.entries[current + 1], &t.entries[current],
                 sizeof(param::Entry) * static_cast<std::size_t>(t.count - current));
    t.entries[current] = t.undeleted;
    ++t.count;
    EntryLine(current, kMarkRow, false);
}

void ModifyHelp() {
    misc::ClearHints(HintSet::ModifyHints);
    info::ShowHelp(kBrowseHelpPage);
    misc::ShowHints(HintSet::ModifyHints);
}

// The terminal's bell, for a character beyond the end of the key line;
// heard whatever the sound style, as the system's own line input is.
void Bell() {
    audio::Tone(896);
    audio::Delay(100);
    audio::SpeakerOff();
}

// The key line at (27, 0): an echoed line of at most 12 characters.
// ENTER, ESC, any other control key or an extended key ends it and keeps
// what was typed.
std::string ReadKeyLine() {
    constexpr int kColumn = 27;
    std::string line;
    Place::SetCursor(kColumn, 0);
    Place::ShowCursor();
    for (;;) {
        const keyspec::Key key = keyspec::ReadKey();
        if (key.ordinary && key.ch == keyspec::kBackspace) {
            if (!line.empty()) {
                line.pop_back();
                Wstring::WriteAt(kColumn + static_cast<int>(line.size()), 0, " ");
            }
        } else if (key.ordinary && key.ch == keyspec::kTab) {
            do {
                if (line.size() >= kKeyLength) {
                    Bell();
                    break;
                }
                line.push_back(' ');
            } while (line.size() % 8 != 0);
            Wstring::WriteAt(kColumn, 0, line);
        } else if (key.ordinary && key.ch >= ' ' && key.ch != 0x7F) {
            if (line.size() >= kKeyLength) {
                Bell();
            } else {
                line.push_back(static_cast<char>(key.ch));
                Wstring::WriteAt(kColumn, 0, line);
            }
        } else {
            break;
        }
        Place::SetCursor(kColumn + static_cast<int>(line.size()), 0);
    }
    Place::HideCursor();
    return line;
}

bool Matches(const param::Entry& entry, const std::string& key) {
    return std::memcmp(entry.fileNo, key.data(), key.size()) == 0;
}

// The three searches of Place; -1 when nothing is found.
int SearchTop(const std::string& key) {
    for (int i = 0; i < Count(); ++i)
        if (Matches(Table().entries[i], key)) return i;
    return -1;
}

int SearchAfterTop(const std::string& key) {
    int i = SearchTop(key);
    if (i < 0) return -1;
    while (i < Count() && Matches(Table().entries[i], key)) ++i;
    if (i >= Count()) return -1;
    return i == Count() - 1 ? i - 1 : i;
}

int SearchBottom(const std::string& key) {
    for (int i = Count() - 1; i >= 0; --i)
        if (Matches(Table().entries[i], key)) return i;
    return -1;
}

void EmptyLocateAreas() {
    misc::ShowMessage(MessageArea::HintLine, " ");
    misc::ShowMessage(MessageArea::MessageLine, " ");
    misc::ShowMessage(MessageArea::TopLine, " ");
}

}  // namespace

void ShowWindow(int top) {
    file::EntryTable& t = Table();
    justDeleted = false;
    DrawMarks();
    if (top < kLowestTop) {
        top = kLowestTop;
        Sounds::ErrorBeep();
    }
    for (int r = 0; r < kRows; ++r) {
        const int index = top + r;
        if (index >= 0 && index < t.count) {
            EntryLine(index, kFirstRow + r, false);
        } else if (index <= t.count + 9) {
            BlankLine(kFirstRow + r);
        }
    }
    t.reviewTop = top;
    t.reviewLine = top + (kMarkRow - kFirstRow);
    file::ShowCount(false);
}

void Browse() {
    misc::ShowHints(HintSet::BrowseHints);
    Wstring::BlankAt(0, 0, 80);
    bool done = false;
    while (!done) {
        const keyspec::Key key = keyspec::ReadKey();
        // Keys held down do not pile up.
        Keyboard::Discard();
        const int top = Top();
        const int count = Count();
        if (key.ordinary) {
            if (key.ch == keyspec::kEnter) {
                // No entry on the marks of a table that holds entries (the
                // bottom one was deleted and the window redrawn): nothing
                // to modify. On an empty table ModifyCurrent does nothing.
                if (justDeleted || (count > 0 && !OnEntry())) Sounds::ErrorBeep();
                else ModifyCurrent();
            } else if (key.ch == keyspec::kEsc) {
                done = true;
            } else {
                Sounds::ErrorBeep();
            }
            continue;
        }
        switch (key.ch) {
            case keyspec::Up:
                if (top <= kLowestTop) Sounds::ErrorBeep();
                else ShowWindow(top - 1);
                break;
            case keyspec::Down:
                if (justDeleted) ShowWindow(top);
                else if (Current() < count - 1) ShowWindow(top + 1);
                else Sounds::ErrorBeep();
                break;
            case keyspec::PgUp:
            case keyspec::Left:
                if (top - 19 < kLowestTop) {
                    Sounds::ErrorBeep();
                    ShowWindow(kLowestTop);
                } else {
                    ShowWindow(top - 19);
                }
                break;
            case keyspec::PgDn:
            case keyspec::Right:
                if (top + 20 > count - 10) {
                    Sounds::ErrorBeep();
                    ShowWindow(count - 10);
                } else {
                    ShowWindow(top + 19);
                }
                break;
            case keyspec::Home:
                ShowWindow(count > 10 ? 0 : count - 10);
                break;
            case keyspec::End:
                if (count - 20 < kLowestTop) {
                    Sounds::ErrorBeep();
                    ShowWindow(kLowestTop);
                } else {
                    ShowWindow(count - 20);
                }
                break;
            case keyspec::F7:
                if (count == 0 || justDeleted || !OnEntry()) Sounds::ErrorBeep();
                else DeleteCurrent();
                break;
            case keyspec::F8:
                if (!justDeleted) Sounds::ErrorBeep();
                else Undelete();
                break;
            case keyspec::F1:
                info::ShowHelp(kBrowseHelpPage);
                misc::ShowHints(HintSet::BrowseHints);
                ShowWindow(top);
                break;
            case keyspec::Del:
                done = true;
                break;
            default:
                Sounds::ErrorBeep();
                break;
        }
    }
    // An edit may have changed the customisation entries.
    file::ApplyCustomisation();
    misc::ClearHints(HintSet::BrowseHints);
}

void ModifyCurrent() {
    file::EntryTable& t = Table();
    if (!OnEntry()) return;
    screen::SetFormMode(screen::FormMode::Modifying);
    Edit::SetQuitConfirm(screen::ConfirmLeaveForm);
    int remembered = Current();
    misc::ShowHints(HintSet::ModifyHints);

    const param::Entry& entry = t.entries[remembered];
    auto text = [](const char* field, std::size_t width) { return std::string_view(field, strnlen(field, width)); };
    Edit::FieldDescriptor fields[4] = {
        Edit::Field(4, kMarkRow, 12, text(entry.fileNo, param::kFileNoWidth)),
        Edit::Field(19, kMarkRow, 14, text(entry.section, param::kSectionWidth)),
        Edit::Field(36, kMarkRow, 35, text(entry.description, param::kDescriptionWidth)),
        Edit::Field(74, kMarkRow, 1, text(&entry.descNo, 1)),
    };
    bool quit = false;
    Edit::EnableAcceptKey(true);
    Edit::EditForm(fields, false, ModifyHelp, quit);
    Edit::EnableAcceptKey(false);
    Place::HideCursor();

    if (!quit) {
        if (screen::AnyFieldFilled(fields)) {
            screen::StoreFields(fields, t.entries[remembered]);
            t.changed = true;
            t.inOrder = false;
        } else {
            misc::ShowMessage(MessageArea::MessageLine, "Delete this entry (y/n)?");
            if (Menu::YesNoKey()) {
                const bool wasLast = remembered == t.count - 1;
                RemoveAt(remembered);
                t.changed = true;
                t.inOrder = false;
                if (wasLast) --remembered;
            }
        }
    }

    ShowWindow(remembered - 9);
    misc::DrawBaseScreen();
    misc::ShowHints(HintSet::BrowseHints);
    screen::SetFormMode(screen::FormMode::None);
    Edit::SetQuitConfirm(screen::ConfirmLeaveForm);
}

bool LocateFileNo(std::string& key, int& index) {
    if (key.empty()) {
        misc::ShowMessage(MessageArea::HintLine, "ESC to Cancel");
        misc::ShowMessage(MessageArea::TopLine, "  File # to go to: ");
        key = ReadKeyLine();
        if (key.empty()) {
            misc::ShowMessage(MessageArea::TopLine, " ");
            return false;
        }
    }
    misc::ShowMessage(MessageArea::TopLine, "T - Top one,  A - After Top ones,  B - Bottom one.");
    misc::ShowMessage(MessageArea::MessageLine, "File # to locate is: " + key);
    misc::ShowMessage(MessageArea::HintLine, "Select:  T, A or B.");
    misc::ShowHints(HintSet::ExitOnlyHint);

    int found = -1;
    for (;;) {
        const keyspec::Key k = keyspec::ReadKey();
        if (k.ordinary) {
            const char c = static_cast<char>(k.ch);
            if (c == 'T' || c == 't' || c == 'A' || c == 'a' || c == 'B' || c == 'b') {
                EmptyLocateAreas();
                if (c == 'T' || c == 't') found = SearchTop(key);
                else if (c == 'A' || c == 'a') found = SearchAfterTop(key);
                else found = SearchBottom(key);
                break;
            }
            if (k.ch == keyspec::kEsc) {
                EmptyLocateAreas();
                return false;
            }
        } else if (k.ch == keyspec::Del) {
            EmptyLocateAreas();
            return false;
        } else if (k.ch == keyspec::F1) {
            info::ShowHelp(kReviewHelpPage);
        } else {
            Sounds::ErrorBeep();
        }
    }

    if (found >= 0) {
        index = found;
        return true;
    }
    misc::ShowMessage(MessageArea::MessageLine, key + " not located.");
    misc::ShowMessage(MessageArea::HintLine, "            Press Any Key to continue.");
    Sounds::ErrorBeep();
    Menu::WaitKey();
    EmptyLocateAreas();
    return false;
}

int AskLineNumber() {
    int n = -1;
    misc::ShowMessage(MessageArea::HintLine, "ESC to Cancel");
    misc::ShowMessage(MessageArea::TopLine, "Line # to go to: ");
    Place::SetCursor(25, 0);
    unsigned number = 0;
    if (Edit::ReadNumber(number)) n = static_cast<int>(number);
    misc::ShowMessage(MessageArea::TopLine, " ");
    if (n > Count()) {
        Sounds::ErrorBeep();
        n = Count();
    }
    return n;
}

void ReviewCommand() {
    std::string key;  // the Place key, kept until the command ends
    for (;;) {
        misc::DrawBaseScreen();
        file::ShowFileName();
        misc::ShowHints(HintSet::BarMenuHints);
        const char answer = Menu::BarMenu(choice, Menu::kReviewMenu);
        const int count = Count();
        switch (answer) {
            case 'T':
                choice = kTop;
                ShowWindow(kLowestTop);
                Browse();
                break;
            case 'M':
                choice = kMiddle;
                ShowWindow(count / 2 - 10);
                Browse();
                break;
            case 'B':
                choice = kBottom;
                ShowWindow(count - 10);
                Browse();
                break;
            case 'P': {
                choice = kPlace;
                int index = 0;
                if (LocateFileNo(key, index)) {
                    ShowWindow(index - 9);
                    Browse();
                }
                break;
            }
            case 'L': {
                choice = kLine;
                const int n = AskLineNumber();
                if (n >= 0) {
                    ShowWindow(n - 10);
                    Browse();
                }
                break;
            }
            case 'H':
                choice = kHelp;
                info::ShowHelp(kReviewHelpPage);
                break;
            case Menu::kHelp:
                info::ShowHelp(kReviewHelpPage);
                break;
            case 'E':
            case Menu::kEsc:
                Place::ClearScreen();
                return;
            default:
                break;
        }
    }
}

int RememberedChoice() { return choice; }

void Reset() {
    choice = 0;
    justDeleted = false;
}

}  // namespace Review

// Tests start each case from the program's first state.
#include "platform/Resets.h"
namespace {
const bool kReset = Resets::Register("Review", Resets::Level::App, Review::Reset);
}  // namespace
