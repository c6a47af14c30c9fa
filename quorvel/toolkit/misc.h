// The named message areas of the top and bottom rows, the base frame of the
// main screen and the key-hint lines of each mode.
#pragma once

#include "toolkit/Wstring.h"

namespace misc {

enum class MessageArea {
    TopLine,        // (8, 0), 67 wide: banner, prompts on row 0
    HintLine,       // (10, 23), 60 wide: key hints and short instructions
    ExitHint,       // (47, 23), 13 wide: the F1 and ESC tail of the hint line
    CountField,     // (75, 23), 3 wide: number of entries or line number
    ModeField,      // (62, 22), 14 wide: insert / overwrite indicator
    MessageLine,    // (0, 24), 53 wide: messages and (y/n) questions
    FileNameField,  // (55, 24), 25 wide: name of the data file
    InputLabel,     // (4, 19): label in front of a single-field input
    NoteLine,       // (5, 17), 50 wide: printer notes of the output dialogs
};

struct AreaPlace {
    int column;
    int row;
    int width;  // 0 for InputLabel, which is never blanked
};

AreaPlace PlaceOf(MessageArea area);

// Shows text in an area: the area is blanked, then the text is written in
// Status from its start. The text is not cut to the area, only at the screen
// edge. Showing a single blank empties the area. InputLabel is written at
// (4, 19) without blanking.
void ShowMessage(MessageArea area, Wstring::Str text);

enum class AreaKind {
    WorkArea,    // rows 1-21: black in colour mode, blanked in monochrome
    StatusRows,  // rows 22-24 in Status colours (colour mode only)
    LegendBox,   // columns 19-55 of rows 13-20 in Info colours (colour mode only)
};

void PaintArea(AreaKind kind);

// Status rows and the separator line on row 22.
void DrawBaseScreen();

enum class HintSet {
    Banner,
    BrowseHints,
    AddHints,
    ModifyHints,
    BarMenuHints,
    ColumnMenuHints,
    ExitOnlyHint,
    CancelHint,
};

// The texts a hint set puts into TopLine, HintLine, MessageLine and ExitHint
// (empty: the area is left untouched), with the arrows already in place.
struct HintTexts {
    std::string_view topLine;
    std::string_view hintLine;
    std::string_view messageLine;
    std::string_view exitHint;
};

HintTexts HintsOf(HintSet mode);

// The banner on row 0.
constexpr std::string_view kBanner = "Quorvel  ver. " QUORVEL_VERSION "  -  catalogue of photographs and recordings";

void ShowHints(HintSet mode);
void ClearHints(HintSet mode);

// The insert / overwrite indicator on row 22; the hook the field editor
// calls at the start of every edit and at every Ins.
void ShowEditMode(bool insert);

// Nothing to reset: the areas and hint sets are constant (kept for tests
// that reset every module).
void Reset();

}  // namespace misc
