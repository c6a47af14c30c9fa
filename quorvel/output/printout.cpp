#include "output/printout.h"

namespace printout {

bool PrintOptions() { return true; }
bool LabelOptions() { return true; }
bool CheckPrinter() { return false; }
bool PrintReportLine(const param::Entry&, bool) { return true; }
bool PrintLabelLine(const param::Entry&, bool, std::string_view) { return true; }
bool PauseCheck() { return false; }
bool AskPrinterOffLine() { return false; }
void EndPrinting() {}
void ResetPrinter() {}
void ShowStatusBar(std::string_view) {}
std::string_view Failure() { return {}; }
unsigned PageLength() { return 55; }
unsigned PageNumber() { return 1; }
bool PageNumbersOn() { return true; }
bool PauseAfterEachPage() { return false; }
bool SmallPrint() { return false; }
unsigned LinesPerLabel() { return 3; }
std::string_view HeaderText() { return {}; }
void ResetForCommand() {}
void Reset() {}

}  // namespace printout
