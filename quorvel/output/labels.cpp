#include "output/labels.h"

#include <cstring>
#include <string>
#include <string_view>

#include "output/printout.h"
#include "output/report.h"
#include "toolkit/Wstring.h"

namespace labels {
namespace {

constexpr int kScreenPage = 22;

// Customisation entries: a '!' as the first or second File # character.
bool Customisation(const param::Entry& entry) { return entry.fileNo[0] == '!' || entry.fileNo[1] == '!'; }

// Without frames a label begins with the first entry and whenever the File #
// or the Section changes.
bool LabelDue(const param::Entry& entry) {
    if (report::NothingWritten()) return true;
    const param::Entry& last = report::LastWritten();
    return std::memcmp(last.fileNo, entry.fileNo, param::kFileNoWidth) != 0 ||
           std::memcmp(last.section, entry.section, param::kSectionWidth) != 0;
}

// The label's own part of its header line: the frame, or the Section
// (in a file all its 14 bytes).
std::string_view Which(const param::Entry& entry, bool whole) {
    if (report::FrameProcessing()) return report::FrameLabelText();
    return whole ? std::string_view(entry.section, param::kSectionWidth) : Wstring::Str(entry.section).view();
}

bool OnScreen(const param::Entry& entry) {
    if (report::NewLabel()) {
        report::SetNewLabel(false);
        // Every label after the first begins on a fresh screen.
        if (report::ScreenLineCount() > 0) {
            if (!report::ScreenPause(true)) return false;
            report::SetScreenLineCount(kScreenPage);
        }
        for (int i = 0; i < 4; ++i) report::ScreenLine({});
        if (report::IncludeFileNoAndSection()) {
            std::string line(10, ' ');
            line += Wstring::Str(entry.fileNo).view();
            line += "- ";
            line += Which(entry, false);
            report::ScreenLine(line);
        }
    }
    if (!report::ScreenPageCheck()) return false;
    std::string line(10, ' ');
    line += Wstring::Str(entry.description).view();
    report::ScreenLine(line);
    return true;
}

bool InFile(const param::Entry& entry) {
    std::string bytes;
    if (report::NewLabel()) {
        report::SetNewLabel(false);
        bytes += "\r\n";
        if (report::IncludeFileNoAndSection()) {
            bytes.append(entry.fileNo, param::kFileNoWidth);
            bytes += '-';
            bytes += Which(entry, true);
            bytes += "\r\n";
        }
    }
    bytes.append(entry.description, param::kDescriptionWidth);
    bytes += "\r\n";
    return report::FileWrite(bytes);
}

bool OnPrinter(const param::Entry& entry) {
    const bool newLabel = report::NewLabel();
    std::string header;
    if (newLabel && report::IncludeFileNoAndSection()) {
        header = Wstring::Str(entry.fileNo).view();
        header += '-';
        header += Which(entry, false);
    }
    report::SetNewLabel(false);
    return printout::PrintLabelLine(entry, newLabel, header);
}

}  // namespace

bool WriteLabelLine(const param::Entry& entry) {
    if (!report::FrameProcessing() && LabelDue(entry)) report::SetNewLabel(true);
    if (Customisation(entry)) return true;
    switch (report::Destination()) {
        case 'S': return OnScreen(entry);
        case 'F': return InFile(entry);
        default: return OnPrinter(entry);
    }
}

}  // namespace labels
