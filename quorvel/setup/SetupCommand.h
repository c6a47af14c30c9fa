// The Setup command of the main menu: a column menu of the four kinds of
// setting (Path, Sounds, Colors, Display). Every change shows at once; when
// a dialog changed a setting, AskUseValues decides whether it stays for the run, is also written to
// QUORVEL.INI, or is undone.
#pragma once

namespace set {

// The Setup menu (column 46, rows 1-5) and the dialog chosen from it.
void SetupCommand();

// "Use these values (y/n)?": yes applies the live settings and asks "Write
// these values to disk (y/n)?" (yes writes QUORVEL.INI); no brings every
// live setting back from the saved record at once, the data directory too.
void AskUseValues();

// The sound style: Silent, No beep, Full sound; true when another style
// was chosen than the one in force.
bool SoundsDialog();

// Color or Monochrome; true when the display setting changed. On the
// monochrome adapter the choice changes nothing.
bool DisplayDialog();

}  // namespace set
