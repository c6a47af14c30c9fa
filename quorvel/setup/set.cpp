#include "setup/set.h"

#include <cctype>
#include <cstring>

#include "platform/Keyboard.h"
#include "toolkit/Place.h"
#include "toolkit/Sounds.h"
#include "toolkit/Wstring.h"
#include "toolkit/misc.h"

namespace set {
namespace {

constexpr std::size_t kWordBytes = 2 * (kColourNumbers + 2);  // 36

// The new settings file while it is being written, beside QUORVEL.INI.
constexpr std::string_view kScratchName = "QUORVEL.TMP";

struct State {
    SettingsRecord record;
    SettingsRecord live;
    bool colourAdapter = false;
    char startDirectory[dosio::kPathCapacity + 2] = {};
};

State state;

void EncodeWords(const SettingsRecord& r, std::uint8_t (&bytes)[kWordBytes]) {
    std::uint16_t words[kColourNumbers + 2];
    std::memcpy(words, r.colours, sizeof r.colours);
    words[kColourNumbers] = r.display;
    words[kColourNumbers + 1] = r.sound;
    for (std::size_t i = 0; i < kColourNumbers + 2; ++i) {
        bytes[2 * i] = static_cast<std::uint8_t>(words[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<std::uint8_t>(words[i] >> 8);
    }
}

void DecodeWords(const std::uint8_t (&bytes)[kWordBytes], SettingsRecord& r) {
    for (std::size_t i = 0; i < kColourNumbers + 2; ++i) {
        const auto word = static_cast<std::uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
        if (i < kColourNumbers)
            r.colours[i] = word;
        else if (i == kColourNumbers)
            r.display = word;
        else
            r.sound = word;
    }
}

// Reads the file's two parts over the record: what the file does not hold
// keeps its value. False when a read reports a failure.
bool ReadRecord(dosio::FileHandle handle, SettingsRecord& r) {
    std::uint8_t words[kWordBytes];
    EncodeWords(r, words);
    std::uint16_t actual = 0;
    if (dosio::ReadBytes(handle, words, kWordBytes, actual) != dosio::IoResult::ok) return false;
    DecodeWords(words, r);
    return dosio::ReadBytes(handle, r.dataPath, kDataPathLength, actual) == dosio::IoResult::ok;
}

bool WriteRecord(dosio::FileHandle handle, const SettingsRecord& r) {
    std::uint8_t words[kWordBytes];
    EncodeWords(r, words);
    return dosio::WriteBytes(handle, words, kWordBytes) == dosio::IoResult::ok &&
           dosio::WriteBytes(handle, r.dataPath, kDataPathLength) == dosio::IoResult::ok &&
           dosio::WriteChar(handle, 0x1A) == dosio::IoResult::ok;
}

std::uint16_t Colour(std::uint16_t number, std::size_t index) {
    // Foregrounds run to 15, backgrounds to 7; larger numbers from the file
    // are taken modulo.
    return static_cast<std::uint16_t>(index % 2 == 0 ? number % 16 : number % 8);
}

}  // namespace

SettingsRecord DefaultSettings() {
    SettingsRecord r;
    for (int role = 1; role < Wstring::kRoles; ++role) {
        const Wstring::RoleColours& c = Wstring::kDefaultColours[role];
        std::uint16_t* out = r.colours + 4 * (role - 1);
        out[0] = c.regular.foreground;
        out[1] = c.regular.background;
        out[2] = c.reverse.foreground;
        out[3] = c.reverse.background;
    }
    r.display = 0;
    r.sound = 2;
    return r;
}

SettingsRecord& Record() { return state.record; }
SettingsRecord& Live() { return state.live; }
bool ColourAdapter() { return state.colourAdapter; }
const char* StartDirectory() { return state.startDirectory; }

std::string CurrentPath() {
    char letter = 'C';
    char directory[dosio::kPathCapacity];
    dosio::GetDrive(letter);
    if (dosio::GetDirectory(directory) != dosio::IoResult::ok) directory[0] = '\0';
    std::string path(1, letter);
    path += ':';
    path += directory;
    return path;
}

void LoadSettings() {
    const std::string start = CurrentPath();
    std::memset(state.startDirectory, 0, sizeof state.startDirectory);
    if (start.size() < sizeof state.startDirectory) start.copy(state.startDirectory, start.size());

    Place::Init();
    state.colourAdapter = Place::ColourAdapter();

    // The file is read over the defaults: what a short file does not hold
    // keeps its default value (all zero would draw every role black on
    // black).
    state.record = DefaultSettings();
    dosio::FileHandle handle = 0;
    if (dosio::Open(handle, kFileName, 0) == dosio::IoResult::ok) {
        const bool read = ReadRecord(handle, state.record);
        dosio::Close(handle);
        if (!read) {
            // The base screen drawn next would wipe the message unseen: it
            // waits for a key typed (a name from the command line stays for
            // the file prompt).
            misc::ShowMessage(misc::MessageArea::MessageLine, "Unable to read QUORVEL.INI file.");
            misc::ShowMessage(misc::MessageArea::HintLine, "Press any key to continue.");
            Keyboard::ReadTyped();
            misc::ShowMessage(misc::MessageArea::HintLine, " ");
        }
    }
    UseSavedSettings();
}

void UseSavedSettings() {
    const SettingsRecord& r = state.record;
    SettingsRecord& live = state.live;
    for (std::size_t i = 0; i < kColourNumbers; ++i) live.colours[i] = Colour(r.colours[i], i);

    std::uint16_t display = r.display;
    if (display == 0)
        display = state.colourAdapter ? 3 : 1;
    else if (!state.colourAdapter && (display == 2 || display == 3))
        display = 1;
    else if (state.colourAdapter && display == 1)
        display = 3;
    live.display = display;
    live.sound = r.sound;
    std::memcpy(live.dataPath, r.dataPath, kDataPathLength);

    ApplySettings();
    GoToDirectory(dosio::Text(live.dataPath).view().empty() ? Which::StartDirectory : Which::DataPath);
}

void ApplySettings() {
    const SettingsRecord& live = state.live;
    for (int role = 1; role < Wstring::kRoles; ++role) {
        const std::size_t at = 4 * static_cast<std::size_t>(role - 1);
        Wstring::RoleColours colours;
        colours.regular.foreground = static_cast<std::uint8_t>(Colour(live.colours[at], at));
        colours.regular.background = static_cast<std::uint8_t>(Colour(live.colours[at + 1], at + 1));
        colours.reverse.foreground = static_cast<std::uint8_t>(Colour(live.colours[at + 2], at + 2));
        colours.reverse.background = static_cast<std::uint8_t>(Colour(live.colours[at + 3], at + 3));
        Wstring::SetRoleColours(static_cast<Wstring::ColourRole>(role), colours);
    }
    switch (live.display) {
        case 1:
        case 2:
        case 4:
        case 5: Wstring::SetDisplayMode(Wstring::DisplayMode::Monochrome); break;
        case 3:
        case 6: Wstring::SetDisplayMode(Wstring::DisplayMode::Colour); break;
        default: break;
    }
    if (live.sound >= 1 && live.sound <= 3) Sounds::SetStyle(static_cast<Sounds::Style>(live.sound - 1));
}

void RecordSettings() { state.record = state.live; }

bool WriteSettings() {
    RecordSettings();
    // The file belongs in the start directory; when that cannot be made
    // current nothing is written (it would land in the data directory).
    bool written = GoToDirectory(Which::StartDirectory);
    bool unconfirmed = false;
    if (written) {
        // The new settings go into a file of their own first, and only a
        // complete file on the disk takes the name QUORVEL.INI: a failure
        // at any step leaves the old file as it was.
        dosio::FileHandle handle = 0;
        // A settings file the user may not write (read-only, or not the
        // user's) is left as it is; only a file that is not there may be
        // made anew.
        const dosio::IoResult may = dosio::Open(handle, kFileName, 1);
        if (may == dosio::IoResult::ok) dosio::Close(handle);
        written = may == dosio::IoResult::ok || may == dosio::IoResult::notFound;
        written = written && dosio::Create(handle, kScratchName, true) == dosio::IoResult::ok;
        if (written) {
            written = WriteRecord(handle, state.record);
            // Closing brings the bytes to the disk; a failure there is a
            // failed write too.
            written = dosio::Close(handle) == dosio::IoResult::ok && written;
            // The new file takes the name (through a symbolic link, in the
            // place of the file it leads to, with that file's mode).
            written = written && dosio::RenameOver(kScratchName, kFileName) == dosio::IoResult::ok;
            if (!written) {
                // Gone from its own name, the new file has taken
                // QUORVEL.INI's: only the directory's sync failed.
                dosio::FileHandle scratch = 0;
                const dosio::IoResult left = dosio::Open(scratch, kScratchName, 0);
                if (left == dosio::IoResult::ok) dosio::Close(scratch);
                unconfirmed = left == dosio::IoResult::notFound;
                dosio::Delete(kScratchName);
            }
        }
    }
    if (unconfirmed)
        misc::ShowMessage(misc::MessageArea::MessageLine, "QUORVEL.INI is written, but may not be on disk.");
    else if (!written)
        misc::ShowMessage(misc::MessageArea::MessageLine, "Unable to write to disk.");
    GoToDirectory(Which::DataPath);
    return written;
}

namespace {

// A data path that does not begin at a root ("data", "C:data") is taken
// from the start directory, not from the directory current now: otherwise
// every return to the saved settings would move one level deeper.
std::string FromStartDirectory(std::string_view path) {
    const std::string_view start = dosio::Text(state.startDirectory).view();
    std::string_view rest = path;
    if (rest.size() >= 2 && rest[1] == ':') {
        // A path on another drive than the start directory's is left alone.
        if (start.empty() || std::toupper(static_cast<unsigned char>(rest[0])) !=
                                 std::toupper(static_cast<unsigned char>(start[0])))
            return std::string(path);
        rest.remove_prefix(2);
    }
    if (start.empty() || (!rest.empty() && (rest[0] == '\\' || rest[0] == '/'))) return std::string(path);
    std::string full(start);
    if (full.back() != '\\') full += '\\';
    full += rest;
    return full;
}

}  // namespace

bool GoToDirectory(Which which) {
    const std::string previous = CurrentPath();
    const std::string_view target =
        which == Which::StartDirectory ? dosio::Text(state.startDirectory).view() : dosio::Text(state.live.dataPath).view();
    if (target.empty()) return true;
    const std::string path = which == Which::DataPath ? FromStartDirectory(target) : std::string(target);
    if (dosio::SetDrive(path[0]) == dosio::IoResult::ok && dosio::ChangeDirectory(path) == dosio::IoResult::ok)
        return true;
    dosio::SetDrive(previous[0]);
    dosio::ChangeDirectory(previous);
    Sounds::ErrorBeep();
    return false;
}

void RestoreStartDirectory() { GoToDirectory(Which::StartDirectory); }

void Reset() { state = State{}; }

}  // namespace set

// Tests start each case from the program's first state.
#include "platform/Resets.h"
namespace {
const bool kReset = Resets::Register("set", Resets::Level::Setup, set::Reset);
}  // namespace
