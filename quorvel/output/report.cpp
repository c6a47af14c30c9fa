#include "output/report.h"

#include "output/labels.h"
#include "output/printout.h"

namespace report {
namespace {

struct State {
    char mode = 'E';
    bool includeFileNoAndSection = false;
    bool frameProcessing = false;
    bool includeFileNames = false;
    char destination = 'S';
    bool newLabel = false;
    char frameLabel[2] = {' ', '0'};
    bool haveLast = false;
    param::Entry last{};
    int screenLines = 0;
};

State state;

}  // namespace

char Mode() { return state.mode; }
void SetMode(char mode) { state.mode = mode; }
bool IncludeFileNoAndSection() { return state.includeFileNoAndSection; }
void SetIncludeFileNoAndSection(bool on) { state.includeFileNoAndSection = on; }
bool FrameProcessing() { return state.frameProcessing; }
void SetFrameProcessing(bool on) { state.frameProcessing = on; }
bool IncludeFileNames() { return state.includeFileNames; }
void SetIncludeFileNames(bool on) { state.includeFileNames = on; }
char Destination() { return state.destination; }
void SetDestination(char destination) { state.destination = destination; }

void ResetForCommand() {
    state = State{};
    printout::ResetForCommand();
}

bool CancelOutput() { return true; }
bool OutputToMenu() { return false; }
bool AskOutputFile() { return false; }
void StartReport() {}
bool WriteReportEntry(const param::Entry& entry) {
    state.last = entry;
    state.haveLast = true;
    return true;
}
bool WriteFileHeading(std::string_view) { return true; }
void EndReport() {}
void CloseCancelledReport() {}
bool ScreenPause(bool) { return true; }

void StartLabel(int n) {
    state.frameLabel[0] = n < 0 ? '-' : (n >= 10 ? static_cast<char>('0' + n / 10) : ' ');
    state.frameLabel[1] = static_cast<char>('0' + (n < 0 ? -n : n) % 10);
    state.newLabel = true;
}

bool NewLabel() { return state.newLabel; }
void SetNewLabel(bool on) { state.newLabel = on; }
std::string_view FrameLabelText() { return std::string_view(state.frameLabel, 2); }
bool NothingWritten() { return !state.haveLast; }
const param::Entry& LastWritten() { return state.last; }
int ScreenLineCount() { return state.screenLines; }
void SetScreenLineCount(int count) { state.screenLines = count; }
void ScreenLine(std::string_view) { ++state.screenLines; }
bool ScreenPageCheck() { return true; }
bool FileWrite(std::string_view) { return true; }
bool FileEndLine() { return true; }

void Reset() {
    state = State{};
    printout::Reset();
}

}  // namespace report
