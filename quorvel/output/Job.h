// One Output command's job: the choices the command's menus make (how
// entries are grouped, where the report goes, the label options, whether a
// Multi report names its files) and the state of the report while it is
// written (the last entry written, the label being filled, the lines on the
// screen page). The command owns it for as long as it runs and hands it to
// the writers; nothing else keeps any of it.
#pragma once

#include <cstdio>
#include <string_view>

#include "store/param.h"

namespace Job {

struct Job {
    // The choices of the command.
    char mode = 'E';                       // 'E' Entry, 'F' File #, 'S' Section, 'L' Label
    char destination = 'S';                // 'S' screen, 'F' text file, 'P' printer
    bool includeFileNoAndSection = false;  // Label: each label begins with its File # and Section
    bool frameProcessing = false;          // Label: Sections read as frames, one label per frame
    bool includeFileNames = false;         // Multi: each data file is named before its entries

    // The report written so far.
    bool heading = true;  // no file-name heading yet: three blanks after the File # on the screen
    bool haveLast = false;
    param::Entry last{};  // the entry written last (none at the start, after a heading)

    // The label being filled: one is due, and the frame it is for.
    bool newLabel = false;
    char frameLabel[2] = {' ', '0'};

    // The screen page: lines written since it was last cleared.
    int screenLines = 0;
};

// A label for frame n begins.
inline void StartLabel(Job& job, int n) {
    char text[4];
    std::snprintf(text, sizeof text, "%2d", n);
    job.frameLabel[0] = text[0];
    job.frameLabel[1] = text[1];
    job.newLabel = true;
}

// The frame of the label: two characters.
inline std::string_view FrameLabelText(const Job& job) { return {job.frameLabel, 2}; }

// "Cancel this output (y/n)?": true when the user ends the command.
bool CancelOutput();

// A failure of the job, with a beep, held in the message line until a key
// is pressed: the main menu clears the screen right after the command, so
// the user would otherwise never see it.
void HoldMessage(std::string_view text);

}  // namespace Job
