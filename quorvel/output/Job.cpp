#include "output/Job.h"

#include "toolkit/Menu.h"
#include "toolkit/misc.h"

namespace Job {

bool CancelOutput() {
    misc::ShowMessage(misc::MessageArea::MessageLine, "Cancel this output (y/n)?");
    if (Menu::YesNoKey()) return true;
    misc::ShowMessage(misc::MessageArea::MessageLine, " ");
    return false;
}

}  // namespace Job
