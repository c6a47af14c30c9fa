#include "output/Job.h"

#include "toolkit/Menu.h"
#include "toolkit/Sounds.h"
#include "toolkit/misc.h"

namespace Job {

bool CancelOutput() {
    misc::ShowMessage(misc::MessageArea::MessageLine, "Cancel this output (y/n)?");
    if (Menu::YesNoKey()) return true;
    misc::ShowMessage(misc::MessageArea::MessageLine, " ");
    return false;
}

void HoldMessage(std::string_view text) {
    Sounds::ErrorBeep();
    misc::ShowMessage(misc::MessageArea::MessageLine, text);
    misc::ShowMessage(misc::MessageArea::HintLine, "            Press Any Key to continue.");
    Menu::WaitKey();
    misc::ShowMessage(misc::MessageArea::HintLine, " ");
}

}  // namespace Job
