// Menu key 3: the recipes of one class and sub-class paged on the screen,
// 16 to a page, with More or Exit after each full page.
#pragma once

namespace ChoicesList {

void ShowChoicesByClass();

}  // namespace ChoicesList
