#include "output/report.h"

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <string>

#include "output/labels.h"
#include "output/printout.h"
#include "platform/Keyboard.h"
#include "platform/dosio.h"
#include "store/FilePrompt.h"
#include "toolkit/Menu.h"
#include "toolkit/Place.h"
#include "toolkit/Sounds.h"
#include "toolkit/Wstring.h"
#include "toolkit/info.h"
#include "toolkit/keys.h"
#include "toolkit/misc.h"

namespace report {
namespace {

using dosio::IoResult;
using misc::MessageArea;
using Wstring::ColourRole;

constexpr int kReportToHelpPage = 15;
constexpr int kScreenPage = 22;          // lines on one screen of a report
// Bytes gathered before a write: every write costs the file system an
// update of the file, so few large ones.
constexpr std::size_t kFileBuffer = 61440;
constexpr char kEndByte = 0x1A;

struct State {
    // The choices of the command.
    char mode = 'E';
    bool includeFileNoAndSection = false;
    bool frameProcessing = false;
    bool includeFileNames = false;
    char destination = 'S';

    // The report being written.
    bool fileOpen = false;
    dosio::FileHandle file = 0;
    std::string pending;                   // file bytes not yet written
    std::uint32_t flushed = 0;             // bytes of the file written whole
    std::uint32_t lineEnd = 0;             // where the last whole line written ends
    IoResult fileFailure = IoResult::ok;   // the first failed write
    bool haveLast = false;
    param::Entry last{};
    int screenLines = 0;
    bool heading = true;
    bool newLabel = false;
    char frameLabel[2] = {' ', '0'};
};

State state;

// What went wrong with a report file, in the file layer's words; the
// results that say nothing about writing a file (a file not found, a bad
// handle, no memory) are a write error.
std::string_view Cause(IoResult r) {
    switch (r) {
        case IoResult::incomplete:
        case IoResult::writeProtected:
        case IoResult::dataError:
        case IoResult::notReady:
        case IoResult::accessDenied:
        case IoResult::noPath:
        case IoResult::tooManyFiles:
        case IoResult::badDrive:
        case IoResult::generalFailure: return dosio::Words(r, true);
        default: return dosio::Words(IoResult::failed, true);
    }
}

// A failure stays on the screen until a key is pressed: the main menu
// clears the screen right after the report, so the user would otherwise
// never see it.
void HoldMessage(std::string_view text) {
    Sounds::ErrorBeep();
    misc::ShowMessage(MessageArea::MessageLine, text);
    misc::ShowMessage(MessageArea::HintLine, "            Press Any Key to continue.");
    Menu::WaitKey();
    misc::ShowMessage(MessageArea::HintLine, " ");
}

void FileIncomplete() {
    HoldMessage(std::string(Cause(state.fileFailure)) + ": the report file is incomplete.");
}

// The gathered bytes go to the file; the first failure is kept and ends
// every later write.
bool Flush() {
    if (state.fileFailure != IoResult::ok) return false;
    if (state.pending.empty()) return true;
    const IoResult r = dosio::WriteBlock(
        state.file, {reinterpret_cast<const std::uint8_t*>(state.pending.data()), state.pending.size()});
    // Where the last whole line of what reached the file ends: a full disk
    // takes part of the bytes, and the file is later cut back to there.
    std::size_t landed = state.pending.size();
    std::size_t whole = landed;  // the bytes a line end is looked for in
    if (r == IoResult::incomplete) {
        dosio::FilePosition at;
        landed = dosio::GetPosition(state.file, at) == IoResult::ok && at.Value() >= state.flushed
                     ? std::min<std::size_t>(at.Value() - state.flushed, state.pending.size())
                     : 0;
        // The end byte needs a place on the full disk: a line that ends
        // right at the end of what landed goes too.
        whole = landed > 0 ? landed - 1 : 0;
    }
    if (r == IoResult::ok || r == IoResult::incomplete) {
        const std::size_t crlf = std::string_view(state.pending.data(), whole).rfind("\r\n");
        if (crlf != std::string_view::npos) state.lineEnd = state.flushed + static_cast<std::uint32_t>(crlf + 2);
        state.flushed += static_cast<std::uint32_t>(landed);
    }
    state.pending.clear();
    if (r != IoResult::ok) state.fileFailure = r;
    return r == IoResult::ok;
}

// The end byte after what was written, and the file closed.
void EndFile() {
    if (!state.fileOpen) return;
    if (state.fileFailure == IoResult::ok) {
        state.pending.push_back(kEndByte);
        Flush();
    }
    if (state.fileFailure != IoResult::ok) {
        // What could not be written is gone; the file still gets its end.
        // On a full disk the file is cut back to its last whole line, which
        // frees the place for the end byte.
        state.pending.clear();
        if (state.fileFailure == IoResult::incomplete) {
            const dosio::FilePosition cut{static_cast<std::uint16_t>(state.lineEnd >> 16),
                                          static_cast<std::uint16_t>(state.lineEnd & 0xFFFF)};
            if (dosio::SetPosition(state.file, cut) == IoResult::ok) dosio::CutFile(state.file);
        }
        dosio::WriteChar(state.file, kEndByte);
    }
    const IoResult closed = dosio::Close(state.file);
    if (closed != IoResult::ok && state.fileFailure == IoResult::ok) state.fileFailure = closed;
    state.fileOpen = false;
}

void EndLine() {
    const Place::Position at = Place::GetCursor();
    Place::SetCursor(0, at.row + 1);
}

// A group change before the entry: the last written entry has another
// File # (or, by Section, another Section).
bool GroupChange(const param::Entry& entry) {
    if (!state.haveLast) return false;
    if (std::memcmp(state.last.fileNo, entry.fileNo, param::kFileNoWidth) != 0) return true;
    return state.mode == 'S' && std::memcmp(state.last.section, entry.section, param::kSectionWidth) != 0;
}

// The page check of a screen report: a group of Output by File # begins on
// a fresh screen, every other report pauses after 22 lines. A pause forgets
// the group change. False on ESC.
bool ScreenCheck(bool& change) {
    const bool byFileNo = state.mode == 'F';
    if ((change && byFileNo) || (state.screenLines > 0 && state.screenLines % kScreenPage == 0)) {
        if (!ScreenPause(true)) return false;
        change = false;
        if (byFileNo) state.screenLines = 0;
    }
    return true;
}

bool ScreenEntry(const param::Entry& entry, bool change) {
    if (!ScreenCheck(change)) return false;
    if (change) {
        EndLine();
        ++state.screenLines;
        if (!ScreenCheck(change)) return false;
    }
    std::string line = "    ";
    line += Wstring::Str(entry.fileNo).view();
    line += state.heading ? "   " : " - ";
    line += Wstring::Str(entry.section).view();
    line += "   ";
    line += Wstring::Str(entry.description).view();
    line += "   ";
    if (entry.descNo != '\0') line += entry.descNo;
    ScreenLine(line);
    return true;
}

// The line is put together in place and joins the gathered bytes in one
// piece: a long report costs one write for every few hundred lines.
bool FileEntry(const param::Entry& entry, bool change) {
    if (state.fileFailure != IoResult::ok) return false;
    char line[2 + param::kFileNoWidth + 1 + param::kSectionWidth + 1 + param::kDescriptionWidth + 1 + 1 + 2];
    char* at = line;
    const auto put = [&at](const char* bytes, std::size_t count) {
        std::memcpy(at, bytes, count);
        at += count;
    };
    if (change) put("\r\n", 2);
    put(entry.fileNo, param::kFileNoWidth);
    *at++ = ' ';
    put(entry.section, param::kSectionWidth);
    *at++ = ' ';
    put(entry.description, param::kDescriptionWidth);
    *at++ = ' ';
    *at++ = entry.descNo;
    put("\r\n", 2);
    state.pending.append(line, static_cast<std::size_t>(at - line));
    return state.pending.size() < kFileBuffer || Flush();
}

// The file gets its end byte and is closed, or the print job ends (reset
// after a cancel); a report that could not be written whole says so.
void EndDestination(bool cancelled) {
    if (state.destination == 'F' && state.fileOpen) {
        EndFile();
        if (state.fileFailure != IoResult::ok) FileIncomplete();
    } else if (state.destination == 'P') {
        if (cancelled)
            printout::ResetPrinter();
        else
            printout::EndPrinting();
        if (!printout::Failure().empty()) HoldMessage(printout::Failure());
    }
}

}  // namespace

char Mode() { return state.mode; }
void SetMode(char mode) { state.mode = mode; }
bool IncludeFileNoAndSection() { return state.includeFileNoAndSection; }
void SetIncludeFileNoAndSection(bool on) { state.includeFileNoAndSection = on; }
bool FrameProcessing() { return state.frameProcessing; }
void SetFrameProcessing(bool on) { state.frameProcessing = on; }
void SetIncludeFileNames(bool on) { state.includeFileNames = on; }
char Destination() { return state.destination; }
void SetDestination(char destination) { state.destination = destination; }

void ResetForCommand() {
    if (state.fileOpen) dosio::Close(state.file);
    state = State{};
    printout::ResetForCommand();
}

bool CancelOutput() {
    misc::ShowMessage(MessageArea::MessageLine, "Cancel this output (y/n)?");
    if (Menu::YesNoKey()) return true;
    misc::ShowMessage(MessageArea::MessageLine, " ");
    return false;
}

bool OutputToMenu() {
    Menu::EraseMenu();
    misc::ShowMessage(MessageArea::HintLine, "Select where to Output to.");
    for (bool chosen = false; !chosen;) {
        const char key = Menu::ColumnMenu(0, Menu::kOutputDestinationMenu);
        switch (key) {
            case 'S':
            case 'F':
                state.destination = key;
                chosen = true;
                break;
            case 'P': {
                Menu::EraseMenu();
                state.destination = 'P';
                if (!(state.mode == 'L' ? printout::LabelOptions() : printout::PrintOptions())) return false;
                chosen = true;
                break;
            }
            case 'C': return false;
            case Menu::kEsc:
                if (CancelOutput()) return false;
                break;
            case '-':
            case Menu::kHelp: info::ShowHelp(kReportToHelpPage); break;
            default: break;
        }
    }
    Menu::EraseMenu();
    misc::ShowMessage(MessageArea::HintLine, " ");
    return state.destination != 'P' || printout::CheckPrinter();
}

bool AskOutputFile() {
    std::string name;
    if (!file::FilePrompt("File to write to: ", ".TXT", "*.TXT", name, file::ListMode::Show)) return false;
    // A name with nothing before its extension is no file (never the hidden
    // ".TXT").
    const bool named = file::NamesAFile(name);
    name += ".TXT";
    if (!Menu::AskYesNo("Write this file  (y/n)?", kReportToHelpPage)) {
        misc::ShowMessage(MessageArea::MessageLine, " ");
        return false;
    }
    IoResult r = named ? dosio::Create(state.file, name, false) : IoResult::noPath;
    if (r == IoResult::exists) {
        misc::ShowMessage(MessageArea::MessageLine, "This file already exists.  Overwrite it (y/n)?");
        if (!Menu::YesNoKey()) {
            misc::ShowMessage(MessageArea::MessageLine, " ");
            return false;
        }
        r = dosio::Create(state.file, name, true);
    }
    if (r != IoResult::ok) {
        // Refused without a word the user would find no file and no reason.
        HoldMessage(std::string(Cause(r)) + ": the file cannot be written.");
        return false;
    }
    state.fileOpen = true;
    state.pending.clear();
    state.flushed = state.lineEnd = 0;
    state.fileFailure = IoResult::ok;
    return true;
}

void StartReport() {
    Place::ClearScreen();
    misc::DrawBaseScreen();
    misc::ShowMessage(MessageArea::MessageLine, state.destination == 'F' ? std::string_view("writing ...") : std::string_view("Start of report."));
    Place::SetCursor(0, 0);
}

bool WriteReportEntry(const param::Entry& entry) {
    // A long report (many files, a slow printer command) still hears a
    // hang-up or a stop at once, and a Ctrl-C soon.
    Keyboard::CheckSignals();
    bool written = true;
    if (state.mode == 'L') {
        written = labels::WriteLabelLine(entry);
    } else {
        const bool change = GroupChange(entry);
        switch (state.destination) {
            case 'S': written = ScreenEntry(entry, change); break;
            case 'F': written = FileEntry(entry, change); break;
            default: written = printout::PrintReportLine(entry, change); break;
        }
    }
    if (!written) return false;
    state.last = entry;
    state.haveLast = true;
    return true;
}

bool WriteFileHeading(std::string_view name) {
    if (state.includeFileNames) {
        state.heading = true;
        param::Entry line;
        param::BlankEntry(line);
        std::memcpy(line.fileNo, name.data(), std::min(name.size(), param::kFileNoWidth));
        if (!WriteReportEntry(line)) return false;
        state.haveLast = false;
        param::BlankEntry(line);
        if (!WriteReportEntry(line)) return false;
        state.haveLast = false;
        state.heading = false;
    }
    if (state.destination == 'S') {
        char text[26];
        std::snprintf(text, sizeof text, "%25.*s", static_cast<int>(std::min<std::size_t>(name.size(), 25)),
                      name.data());
        misc::ShowMessage(MessageArea::FileNameField, text);
    }
    return true;
}

void EndReport() {
    if (state.destination == 'S') {
        misc::ShowMessage(MessageArea::MessageLine, "End of report.");
        ScreenPause(false);
    } else {
        EndDestination(false);
    }
    Place::ClearScreen();
}

void CloseCancelledReport() { EndDestination(true); }

bool ScreenPause(bool searching) {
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
    for (int row = 0; row < kScreenPage; ++row) {
        Place::SetCursor(0, row);
        Wstring::WriteRole(ColourRole::Text, blanks);
    }
    Place::SetCursor(0, 0);
    return true;
}

void StartLabel(int n) {
    char text[4];
    std::snprintf(text, sizeof text, "%2d", n);
    state.frameLabel[0] = text[0];
    state.frameLabel[1] = text[1];
    state.newLabel = true;
}

bool NewLabel() { return state.newLabel; }
void SetNewLabel(bool on) { state.newLabel = on; }
std::string_view FrameLabelText() { return std::string_view(state.frameLabel, 2); }
bool NothingWritten() { return !state.haveLast; }
const param::Entry& LastWritten() { return state.last; }
int ScreenLineCount() { return state.screenLines; }
void SetScreenLineCount(int count) { state.screenLines = count; }

void ScreenLine(std::string_view text) {
    if (!text.empty()) Wstring::WriteRole(ColourRole::Text, text);
    EndLine();
    ++state.screenLines;
}

bool ScreenPageCheck() {
    bool change = false;
    return ScreenCheck(change);
}

bool FileWrite(std::string_view bytes) {
    if (state.fileFailure != IoResult::ok) return false;
    state.pending.append(bytes);
    return state.pending.size() < kFileBuffer || Flush();
}


void Reset() {
    ResetForCommand();
    printout::Reset();
}

}  // namespace report

// Tests start each case from the program's first state.
#include "platform/Resets.h"
namespace {
const bool kReset = Resets::Register("report", Resets::Level::Output, report::Reset);
}  // namespace
