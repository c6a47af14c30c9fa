// The screen destination of a report: pages of 22 lines on rows 0 to 21,
// with a pause between them that the user ends with ENTER or the Space Bar
// (or ESC, which ends the report).
#pragma once

#include <string_view>

#include "output/Job.h"

namespace ScreenPage {

constexpr int kLines = 22;  // lines on one screen of a report

// The pause between pages ("searching": the report goes on after it, and
// says so); the page is blanked after it. False on ESC.
bool Pause(bool searching);

// A line of text on the page, then the next row (the page's count + 1).
void Line(Job::Job& job, std::string_view text);

// The page check before a line: a group of Output by File # (change) begins
// on a fresh screen, every other report pauses after a full page. A pause
// forgets the group change. False on ESC.
bool Check(Job::Job& job, bool& change);

}  // namespace ScreenPage
