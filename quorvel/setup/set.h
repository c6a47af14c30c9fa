// The user's preferences: the colours of the four settable colour roles,
// the display setting, the sound setting and the data path, kept as the
// settings record in QUORVEL.INI in the directory the program was started
// from. The live settings are what the screen and the sounds use now; the
// Setup dialogs change them and then keep them, write them, or go back to
// the record.
//
// While the program runs the current directory is the data path (or the
// start directory when the data path is empty), so data files are opened by
// plain name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dosio.h"

namespace set {

constexpr std::size_t kDataPathLength = 66;
constexpr std::size_t kColourNumbers = 16;
constexpr std::size_t kFileSize = 103;  // 18 words, the data path, the end byte
constexpr std::string_view kFileName = "QUORVEL.INI";

// Colour numbers in this order: Menus, Text, Info, Status, each regular
// foreground, regular background, reverse foreground, reverse background.
// Display: 0 automatic, 1 monochrome adapter, 2 monochrome on a colour
// adapter, 3 colour (4-6 as 1-3). Sound: 1 Silent, 2 No beep, 3 Full sound.
// Data path: drive and directory of the data files, ending at its first NUL
// or after 66 characters; empty for the start directory.
struct SettingsRecord {
    std::uint16_t colours[kColourNumbers] = {};
    std::uint16_t display = 0;
    std::uint16_t sound = 0;
    char dataPath[kDataPathLength] = {};
};

// The values used when QUORVEL.INI cannot be opened.
SettingsRecord DefaultSettings();

// The saved record and the live settings.
SettingsRecord& Record();
SettingsRecord& Live();

// True for a colour adapter (a terminal with colours), as detected by
// LoadSettings.
bool ColourAdapter();

// The drive and directory current at start ("C:\home\ann"); never changes.
const char* StartDirectory();

// At start, before anything is drawn: takes the start directory, detects
// the adapter, reads QUORVEL.INI over the defaults (so a file cut short
// keeps the defaults for what it does not hold, and no file gives them
// all), then UseSavedSettings.
void LoadSettings();

// The record becomes the live settings, which take effect, and the data
// path (or the start directory) becomes current.
void UseSavedSettings();

// The live settings take effect: role colours, display mode, sound style.
void ApplySettings();

// The live settings become the record.
void RecordSettings();

// Records the live settings and writes QUORVEL.INI into the start
// directory, then goes back to the data path. The file is written whole
// under another name and then takes the name QUORVEL.INI (through a
// symbolic link, keeping the file's mode), so a write that fails leaves the
// old file as it was; "Unable to write to disk." in the message line then,
// and the result is false. A file the user may not write is refused so. When
// only the directory's sync fails the new file is in place, and the message
// says that it may not be on the disk (the result is false too).
bool WriteSettings();

enum class Which { StartDirectory, DataPath };

// Makes the start directory or the live data path current. On failure the
// previous drive and directory come back, the error beep sounds and the
// result is false. An empty path changes nothing and succeeds.
bool GoToDirectory(Which which);

// The current drive and directory, such as "C:\DATA".
std::string CurrentPath();

// At exit: the start directory current again.
void RestoreStartDirectory();

// Everything back to zero, as before LoadSettings (for tests).
void Reset();

}  // namespace set
