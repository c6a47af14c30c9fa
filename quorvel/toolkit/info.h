// The help pages: a framed area over rows 12 to 21 that shows one of the 21
// pages and lets the user page through pages 0 to 19 until Space, ESC or Del.
#pragma once

#include "toolkit/HelpPages.h"

namespace info {

// Shows the page (0 to 20), lets the user page, returns when the user leaves.
// The help area is erased again and the hint and message lines are empty.
void ShowHelp(int page);

// The page shown by ShowCurrentHelp; 3 at start.
void SetHelpPage(int page);
int CurrentHelpPage();

// ShowHelp of the current page, for the field editor's help procedures.
void ShowCurrentHelp();

// A help procedure that does nothing, for a field in which F1 has no effect.
void NoHelp();

// Hands ShowHelp to the toolkit (Menu's help hook), so that F1 at a (y/n)
// question shows that question's page. Called once at start-up.
void Install();

// Back to the state at start (current page 3), for tests.
void Reset();

}  // namespace info
