// Menu key 0: every class and then every sub-class, number and name as
// stored, to the screen (paged, "Hit Return to Continue") or the printer.
#pragma once

namespace ClassList {

void ListClasses();

}  // namespace ClassList
