#include "ordering/SortCommand.h"

#include <span>
#include <string_view>

#include "toolkit/info.h"
#include "ordering/pattern.h"
#include "ordering/qsort.h"
#include "platform/Keyboard.h"
#include "store/file.h"
#include "toolkit/Menu.h"
#include "toolkit/Place.h"
#include "toolkit/Sounds.h"
#include "toolkit/misc.h"

namespace SortCommand {

void SortEntries(char style) {
    const std::span<param::Entry> entries = file::EntriesForSort();
    if (entries.size() <= 1) return;
    misc::ShowMessage(misc::MessageArea::HintLine, " ");
    file::MarkSorted();
    const std::string_view message = style == 'S'   ? "sorting ...   (Standard)"
                          : style == 'M' ? "sorting ...   (Method)"
                                         : "sorting ...   (ASCII)";
    misc::ShowMessage(misc::MessageArea::MessageLine, message);
    Place::SetCursor(0, 11);
    const int count = static_cast<int>(entries.size());
    Qsort::SortTable(entries.data(), count - 1, pattern::OrderOf(style));
    Sounds::SortSweep(count);
    Place::ClearScreen();
    misc::ShowMessage(misc::MessageArea::MessageLine, "Sort Completed.");
}

void SortCommand() {
    // The user may have edited the customisation entries since the last look.
    file::ApplyCustomisation();
    const char choice = file::SortChoice();
    if (choice != 0) {
        SortEntries(choice);
        Keyboard::Discard();  // keys typed while the sort ran
        return;
    }
    for (;;) {
        const char answer = Menu::ColumnMenu(0, Menu::kSortMenu);
        if (answer == 'S' || answer == 'M' || answer == 'A') {
            SortEntries(answer);
            break;
        }
        if (answer == Menu::kHelp || answer == '-') {
            info::ShowHelp(HelpPages::Arranging);
            break;
        }
        if (answer == Menu::kEsc) break;
    }
    Menu::EraseMenu();
}

}  // namespace SortCommand
