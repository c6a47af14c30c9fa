#include "output/printout.h"

#include <cstdio>
#include <cstring>
#include <span>
#include <string>

#include "platform/Keyboard.h"
#include "platform/LabelSheet.h"
#include "platform/LabelTemplate.h"
#include "platform/Printer.h"
#include "platform/dosio.h"
#include "toolkit/Edit.h"
#include "toolkit/Menu.h"
#include "toolkit/Place.h"
#include "toolkit/Sounds.h"
#include "toolkit/Wstring.h"
#include "toolkit/info.h"
#include "toolkit/keyspec.h"
#include "toolkit/misc.h"

namespace printout {
namespace {

using dosio::IoResult;
using misc::MessageArea;
using Wstring::ColourRole;

constexpr unsigned kPageLength = 55;
constexpr unsigned kShortPageLength = 50;
constexpr unsigned kStatusEvery = 22;  // lines between two showings of the pause hint
constexpr std::size_t kHeaderCapacity = 66;
constexpr int kBarWidth = 66;
constexpr std::string_view kMargin = "        ";

// Condensed print at 8 lines per inch, and back to regular print.
constexpr char kSmallPrintOn[] = {0x0F, 0x1B, 0x30};
constexpr char kSmallPrintOff[] = {0x12, 0x1B, 0x32};

constexpr std::string_view kPauseHint = "Press the Space Bar to pause printing.";

struct State {
    unsigned lineCount = 0;
    unsigned pageLength = kPageLength;
    unsigned pageNumber = 1;
    bool pageNumbersOn = true;
    bool pauseEachPage = false;
    bool headerPresent = false;
    bool smallPrint = false;
    unsigned linesPerLabel = 3;
    unsigned labelLines = 0;
    std::string failure;
    // Labels on a label sheet (QUORVEL_LABEL_SHEET): the sheet and the
    // label the first sheet starts at.
    bool onSheet = false;
    LabelTemplate::Template sheet;
    unsigned firstLabel = 1;
};

State state;
// The header text stays from one Output command to the next.
std::string header(kHeaderCapacity, ' ');

// Some of the first 65 characters is not a blank.
bool HeaderPresentIn(std::string_view text) {
    for (std::size_t i = 0; i + 1 < kHeaderCapacity && i < text.size(); ++i)
        if (text[i] != ' ' && text[i] != '\0') return true;
    return false;
}

// The printer ended the report: why, in words.
void Fail(IoResult r) {
    if (!state.failure.empty()) return;
    switch (r) {
        case IoResult::noPaper: state.failure = "Printer out of paper: the report is incomplete."; break;
        case IoResult::notReady: state.failure = "Printer off-line: the report is incomplete."; break;
        default: state.failure = "Printer error: the report is incomplete."; break;
    }
}

// A line end of the page frame: out of paper asks whether to go on; other
// results are left to the next printed line.
bool FrameNewLine() {
    const IoResult r = dosio::PrintNewLine();
    return r != IoResult::noPaper || AskPrinterOffLine();
}

void SendCodes(const char (&codes)[3]) {
    for (char c : codes) dosio::PrintChar(c);
}

// Fills the page to its length, prints its number, and feeds the sheet.
bool PageEnd() {
    while (state.lineCount % state.pageLength != 0) {
        ++state.lineCount;
        if (!FrameNewLine()) return false;
    }
    if (state.pageNumbersOn) {
        if (!FrameNewLine()) return false;
        char number[8];
        std::snprintf(number, sizeof number, "%3u", state.pageNumber);
        dosio::PrintString(std::string(39, ' ') + number);
        ++state.pageNumber;
    }
    const IoResult r = dosio::PrintFormFeed();
    return r != IoResult::noPaper || AskPrinterOffLine();
}

// The top of a page: the wait for a new sheet, an empty line, the header
// and three line ends.
bool PageTop() {
    if (state.pauseEachPage && state.lineCount != 0) {
        ShowStatusBar("Press the Space Bar to resume printing.   ESC to Cancel");
        for (;;) {
            const keyspec::Key key = keyspec::ReadKey();
            if (keyspec::IsOrdinary(key, ' ')) break;
            if (keyspec::IsOrdinary(key, keyspec::kEsc)) return false;
        }
    }
    if (!FrameNewLine()) return false;
    if (state.headerPresent) {
        dosio::PrintString(kMargin);
        dosio::PrintString(dosio::Text(header));
    }
    for (int i = 0; i < 3; ++i)
        if (!FrameNewLine()) return false;
    return true;
}

// One counted line of a report: an entry, or an empty line (entry null).
bool PrintedLine(const param::Entry* entry) {
    if (PauseCheck()) return false;
    if (state.lineCount > 0 && state.lineCount % state.pageLength == 0) {
        if (!PageEnd() || !PageTop()) return false;
    } else if (state.lineCount == 0) {
        Place::ClearScreen();
        ShowStatusBar("Set printer On-Line to continue.");
        if (!PageTop()) return false;
    }
    if (state.lineCount % kStatusEvery == 0) ShowStatusBar(kPauseHint);
    if (entry != nullptr) {
        dosio::PrintString(kMargin);
        dosio::PrintString(Wstring::Str(entry->fileNo).view());
        dosio::PrintChar(' ');
        dosio::PrintString(Wstring::Str(entry->section).view());
        dosio::PrintChar(' ');
        dosio::PrintString(Wstring::Str(entry->description).view());
        dosio::PrintChar(' ');
        if (entry->descNo != '\0') dosio::PrintChar(entry->descNo);
    }
    const IoResult r = dosio::PrintNewLine();
    ++state.lineCount;
    if (r == IoResult::ok) return true;
    if (r == IoResult::noPaper) return AskPrinterOffLine();
    Fail(r);
    return false;
}

// The prompt at (5, 12) and a number typed after it; false when none was.
bool AskNumber(std::string_view prompt, unsigned& n) {
    Place::SetCursor(5, 12);
    Wstring::WriteRole(ColourRole::Text, prompt);
    return Edit::ReadNumber(n);
}

// The bar of the print or label options: its first two items are the
// dialog's own (handled by own, given the key); Proceed, Info, Cancel (or
// ESC) and F1 work alike in both. The highlight starts on Proceed. False
// when the command is cancelled.
template <typename Own>
bool OptionsBar(std::span<const Menu::MenuItem> items, Own own) {
    int choice = 2;
    for (;;) {
        misc::ShowHints(misc::HintSet::BarMenuHints);
        const char key = Menu::BarMenu(choice, items);
        switch (key) {
            case 'P': return true;
            case 'I':
                choice = 3;
                info::ShowHelp(HelpPages::Printing);
                break;
            case 'C':
            case Menu::kEsc:
                choice = 4;
                if (Job::CancelOutput()) return false;
                break;
            case Menu::kHelp: info::ShowHelp(HelpPages::Printing); break;
            default: {
                const int index = Menu::IndexOf(items, key);
                if (index == 0 || index == 1) {
                    choice = index;
                    own(key);
                }
                break;
            }
        }
    }
}

// The printer answers ready, or does so after the user has had a key's
// time to switch it on; false when it still does not.
bool Reachable(bool (*ready)()) {
    if (ready()) return true;
    misc::ShowMessage(MessageArea::HintLine, "Unable to access printer.");
    misc::ShowMessage(MessageArea::MessageLine, "Press the Space Bar to continue.");
    Menu::WaitKey();
    if (!ready()) return false;
    misc::ShowMessage(MessageArea::HintLine, " ");
    misc::ShowMessage(MessageArea::MessageLine, " ");
    return true;
}

// "First label on the sheet (1-NN): " in the message line, prefilled 1:
// ENTER takes a number from 1 to NN, another beeps; ESC asks whether the
// output is to be cancelled. False when it is.
bool AskFirstLabel(unsigned count) {
    const std::string question = "First label on the sheet (1-" + std::to_string(count) + "): ";
    const std::size_t width = std::to_string(count).size();
    std::string digits = "1";
    for (;;) {
        misc::ShowMessage(MessageArea::MessageLine, question);
        const int column = static_cast<int>(question.size());
        Place::PutCursor(column, 24);
        Wstring::WriteRole(ColourRole::Status, digits + std::string(width + 1 - digits.size(), ' '));
        Place::PutCursor(column + static_cast<int>(digits.size()), 24);
        Place::ShowCursor();
        const keyspec::Key key = keyspec::ReadKey();
        Place::HideCursor();
        if (key.ordinary && key.ch >= '0' && key.ch <= '9') {
            if (digits.size() < width) digits += static_cast<char>(key.ch);
            else Sounds::ErrorBeep();
        } else if ((keyspec::IsOrdinary(key, keyspec::kBackspace) || keyspec::IsExtended(key, keyspec::Left)) &&
                   !digits.empty()) {
            digits.pop_back();
        } else if (keyspec::IsOrdinary(key, keyspec::kEnter)) {
            const unsigned n = digits.empty() ? 0 : static_cast<unsigned>(std::stoul(digits));
            if (n >= 1 && n <= count) {
                state.firstLabel = n;
                misc::ShowMessage(MessageArea::MessageLine, " ");
                return true;
            }
            Sounds::ErrorBeep();
        } else if (keyspec::IsOrdinary(key, keyspec::kEsc)) {
            if (Job::CancelOutput()) return false;
        } else if (keyspec::IsExtended(key, keyspec::F1)) {
            info::ShowHelp(HelpPages::Printing);
        } else {
            Sounds::ErrorBeep();
        }
    }
}

// With a label sheet set, the labels go onto it: the sheet is read and the
// first free label asked for. False when the command ends (the sheet
// cannot be read: the message says why).
bool SheetOptions() {
    state.onSheet = false;
    const std::string name = LabelTemplate::SheetSetting();
    if (name.empty()) return true;
    std::string error;
    if (!LabelTemplate::Find(name, state.sheet, error)) {
        Job::HoldMessage(error);
        return false;
    }
    if (!AskFirstLabel(static_cast<unsigned>(state.sheet.Count()))) return false;
    state.onSheet = true;
    return true;
}

// The most lines a label holds: the label size, and with the header line a
// label of one line still gets its first Description.
int SheetLines(const Job::Job& job) {
    const int n = static_cast<int>(state.linesPerLabel);
    return job.includeFileNoAndSection && n < 2 ? 2 : n;
}

// The label printer feeds out the rest of the label being filled, then
// the gap after it; the result of the last line end.
IoResult FeedLabelOut() {
    IoResult r = IoResult::ok;
    while (state.labelLines % state.linesPerLabel != 0) {
        r = dosio::PrintNewLine();
        ++state.labelLines;
    }
    if (state.labelLines > 0) r = dosio::PrintNewLine();  // the gap between labels
    return r;
}

// A new label: the one before fed out of the label printer, or on a sheet
// the next cell taken. The lines are counted alike, so that a line beyond
// the label's height is dropped alike.
IoResult BeginLabel() {
    if (!state.onSheet) return FeedLabelOut();
    const unsigned n = state.linesPerLabel;
    state.labelLines += (n - state.labelLines % n) % n;
    LabelSheet::NewLabel();
    return IoResult::ok;
}

// One line of a label (its bytes, up to a NUL on the printer): printed, or
// drawn in the sheet's cell.
IoResult LabelLine(std::string_view text) {
    if (state.onSheet) {
        LabelSheet::AddLine(text);
        return IoResult::ok;
    }
    dosio::PrintString(Wstring::Str(text).view());
    return dosio::PrintNewLine();
}

}  // namespace

void ShowStatusBar(std::string_view text) {
    if (text.size() > static_cast<std::size_t>(kBarWidth)) text = text.substr(0, kBarWidth);
    std::string bar((kBarWidth - text.size()) / 2, ' ');
    bar += text;
    bar.resize(kBarWidth, ' ');
    Place::SetCursor(7, 23);
    Wstring::SetReverseOnce();
    Wstring::WriteRole(ColourRole::Info, bar);
    Place::SetCursor(0, 24);
}

bool PrintOptions() {
    state.pageNumber = 1;
    state.pageNumbersOn = true;
    const bool go = OptionsBar(Menu::kPrintOptionsReportMenu, [](char key) {
        if (key == 'H') {
            misc::ShowMessage(MessageArea::HintLine, "Enter header text.");
            Place::SetCursor(5, 9);
            Wstring::WriteRole(ColourRole::Text, std::string(kHeaderCapacity, '-'));
            Edit::FieldDescriptor field = Edit::Field(5, 8, Edit::kMaxWidth);
            bool quit = false;
            Edit::EditSingle(field, true, info::NoHelp, quit);
            Place::HideCursor();
            header.assign(field.text, kHeaderCapacity);
            state.headerPresent = HeaderPresentIn(header);
        } else {
            misc::ShowMessage(MessageArea::HintLine, "0 for no page #'s, 1 is the default start.");
            unsigned n = 0;
            if (AskNumber("Enter new starting #: ", n)) {
                state.pageNumber = n;
                if (n == 0) state.pageNumbersOn = false;
            }
        }
    });
    if (!go) return false;
    state.pauseEachPage = Menu::AskYesNo("Pause after each page (y/n)?", HelpPages::Printing);
    state.pageLength = state.pauseEachPage &&
                               Menu::AskYesNo("Shorten page length for Single Page feed (y/n)?", HelpPages::Printing)
                           ? kShortPageLength
                           : kPageLength;
    Menu::EraseMenu();
    return true;
}

bool LabelOptions() {
    state.linesPerLabel = 3;
    state.pageNumbersOn = false;
    const bool go = OptionsBar(Menu::kPrintOptionsLabelMenu, [](char key) {
        if (key == 'S') {
            state.smallPrint = !state.smallPrint;
            misc::ShowMessage(MessageArea::NoteLine, state.smallPrint
                                                         ? std::string_view("Set to 8 lines per inch & compressed print.")
                                                         : "Set to regular print.");
        } else {
            unsigned n = 0;
            if (AskNumber("Enter # of lines per label: ", n)) state.linesPerLabel = n;
            // A label has at least one line.
            if (state.linesPerLabel == 0) state.linesPerLabel = 1;
        }
    });
    if (!go) return false;
    Menu::EraseMenu();
    misc::ShowMessage(MessageArea::MessageLine, " ");
    return SheetOptions();
}

bool CheckPrinter(const Job::Job& job) {
    if (state.onSheet) {
        // The labels go to the printer as one document at the end: nothing
        // is sent now, the destination is only looked at.
        if (!Reachable([] { return dosio::PrinterStatus() == IoResult::ok; })) return false;
        std::string error;
        if (!LabelSheet::Begin(state.sheet, SheetLines(job), static_cast<int>(state.firstLabel) - 1, error)) {
            Job::HoldMessage(error);
            return false;
        }
        return true;
    }
    if (!Reachable(dosio::PrinterReady)) return false;
    if (state.smallPrint) SendCodes(kSmallPrintOn);
    return true;
}

bool PrintReportLine(const Job::Job& job, const param::Entry& entry, bool groupChange) {
    if (groupChange) {
        if (job.mode == 'F') {
            // The next File # begins on a new page (none added when the page
            // has just been filled).
            while (state.lineCount % state.pageLength != 0)
                if (!PrintedLine(nullptr)) return false;
        } else if (!PrintedLine(nullptr)) {
            return false;
        }
    }
    return PrintedLine(&entry);
}

bool PrintLabelLine(const param::Entry& entry, bool newLabel, std::string_view headerLine) {
    if (PauseCheck()) return false;
    if (state.labelLines == 0) misc::ShowMessage(MessageArea::MessageLine, " ");
    IoResult r = IoResult::ok;
    if (newLabel) {
        r = BeginLabel();
        if (!headerLine.empty()) {
            r = LabelLine(headerLine);
            ++state.labelLines;
        }
    }
    if (!newLabel && state.labelLines % state.linesPerLabel == 0) {
        // The label is full: the line is left out.
        Sounds::ErrorBeep();
    } else {
        r = LabelLine(std::string_view(entry.description, param::kDescriptionWidth));
        ++state.labelLines;
    }
    if (r == IoResult::noPaper) return AskPrinterOffLine();
    // A printer that fails ends the labels as it ends a report, and says
    // that part of them was printed.
    if (r != IoResult::ok) {
        Fail(r);
        return false;
    }
    return true;
}

bool PauseCheck() {
    if (!Keyboard::Waiting(0)) return false;
    bool paused = false;
    for (;;) {
        ShowStatusBar("Press ENTER to continue.    ESC to Exit");
        const keyspec::Key key = keyspec::ReadKey();
        if (keyspec::IsOrdinary(key, keyspec::kEsc)) {
            ShowStatusBar("Cancel this report (y/n)?");
            if (Menu::YesNoKey()) return true;
            if (paused) continue;
            break;
        }
        if (keyspec::IsOrdinary(key, ' ')) {
            paused = true;
            continue;
        }
        if (keyspec::IsOrdinary(key, keyspec::kEnter)) break;
        Sounds::ErrorBeep();
        if (!paused) break;
    }
    ShowStatusBar(kPauseHint);
    return false;
}

bool AskPrinterOffLine() {
    Sounds::ErrorBeep();
    ShowStatusBar("Printer Off-Line or Out-of-Paper.  Continue (y/n)?");
    if (!Menu::YesNoKey()) {
        Fail(IoResult::noPaper);
        return false;
    }
    const IoResult r = dosio::PrintNewLine();
    if (r == IoResult::ok) return true;
    Sounds::ErrorBeep();
    Fail(r);
    return false;
}

// The job ends after the codes that put the printer back to regular print,
// so that they belong to the report's job and start no job of their own.
// A cancelled report first drops what the printer does not take at once.
// While the printer takes what is still queued the keys are heard: at the
// end of a report they work as between lines (a pause, or a cancel that
// drops the rest); after a cancel any key gives up the rest.
void EndJob(bool cancelled) {
    if (cancelled) dosio::PrintDiscard();
    if (state.smallPrint) SendCodes(kSmallPrintOff);
    while (!dosio::PrintTaken()) {
        if (cancelled) {
            keyspec::ReadKey();
        } else if (!PauseCheck()) {
            continue;
        }
        dosio::PrintDiscard();
        break;
    }
    dosio::PrintDone();
    if (dosio::PrintJobFailed() && state.failure.empty()) {
        // A job the destination refused (lp without a default printer or
        // a server) is a printer off-line, never a finished printout; what
        // the destination said, or why no PDF could be made, says why.
        const std::string_view why = dosio::PrintJobError();
        state.failure = why.empty() ? std::string("Printer off-line: the report was not printed.") : std::string(why);
    }
}

// The labels drawn go to the printer as one document; none, no job.
void EndSheet() {
    std::string_view pdf;
    std::string error;
    if (LabelSheet::Labels() > 0 &&
        (!LabelSheet::Finish(pdf, error) || !Printer::SendDocument(pdf, error)) && state.failure.empty())
        state.failure = error.empty() ? "Printer off-line: the labels were not printed." : error;
    LabelSheet::Release();
}

void EndPrinting(const Job::Job& job) {
    if (state.onSheet) {
        EndSheet();
        return;
    }
    if (job.mode == 'L' && state.labelLines > 0)
        FeedLabelOut();
    else
        PageEnd();
    EndJob(false);
}

void ResetPrinter() {
    // A cancelled sheet is not printed: nothing of it has gone out yet.
    if (state.onSheet) {
        LabelSheet::Release();
        return;
    }
    EndJob(true);
}

std::string_view Failure() { return state.failure; }
unsigned PageLength() { return state.pageLength; }
unsigned PageNumber() { return state.pageNumber; }
bool PageNumbersOn() { return state.pageNumbersOn; }
bool SmallPrint() { return state.smallPrint; }
unsigned LinesPerLabel() { return state.linesPerLabel; }
bool OnSheet() { return state.onSheet; }
unsigned FirstLabel() { return state.firstLabel; }

void ResetForCommand() { state = State{}; }

void Reset() {
    state = State{};
    header.assign(kHeaderCapacity, ' ');
}

}  // namespace printout

// Tests start each case from the program's first state.
#include "platform/Resets.h"
namespace {
const bool kReset = Resets::Register("printout", Resets::Level::Output, printout::Reset);
}  // namespace
