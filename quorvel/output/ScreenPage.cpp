#include "output/ScreenPage.h"

#include <string>

#include "toolkit/Place.h"
#include "toolkit/Wstring.h"
#include "toolkit/keyspec.h"
#include "toolkit/misc.h"

namespace ScreenPage {

using misc::MessageArea;

bool Pause(bool searching) {
    misc::DrawBaseScreen();
    if (searching) misc::ShowMessage(MessageArea::MessageLine, " ");
    misc::ShowMessage(MessageArea::HintLine, "Press ENTER or the Space Bar to continue.   ESC to Exit");
    for (;;) {
        const keyspec::Key key = keyspec::ReadKey();
        if (keyspec::IsOrdinary(key, keyspec::kEsc)) return false;
        if (keyspec::IsOrdinary(key, keyspec::kEnter) || keyspec::IsOrdinary(key, ' ')) break;
    }
    misc::ShowMessage(MessageArea::HintLine, " ");
    if (searching) misc::ShowMessage(MessageArea::MessageLine, "searching ...");
    const std::string blanks(Place::kColumns, ' ');
    for (int row = 0; row < kLines; ++row) {
        Place::SetCursor(0, row);
        Wstring::WriteRole(Wstring::ColourRole::Text, blanks);
    }
    Place::SetCursor(0, 0);
    return true;
}

void Line(Job::Job& job, std::string_view text) {
    if (!text.empty()) Wstring::WriteRole(Wstring::ColourRole::Text, text);
    const Place::Position at = Place::GetCursor();
    Place::SetCursor(0, at.row + 1);
    ++job.screenLines;
}

bool Check(Job::Job& job, bool& change) {
    const bool byFileNo = job.mode == 'F';
    if ((change && byFileNo) || (job.screenLines > 0 && job.screenLines % kLines == 0)) {
        if (!Pause(true)) return false;
        change = false;
        if (byFileNo) job.screenLines = 0;
    }
    return true;
}

}  // namespace ScreenPage
