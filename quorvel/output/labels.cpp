#include "output/labels.h"

#include <cstring>
#include <string>
#include <string_view>

#include "output/ReportFile.h"
#include "output/ScreenPage.h"
#include "output/printout.h"
#include "toolkit/Wstring.h"

namespace labels {
namespace {

// Customisation entries: a '!' as the first or second File # character.
bool Customisation(const param::Entry& entry) { return entry.fileNo[0] == '!' || entry.fileNo[1] == '!'; }

// Without frames a label begins with the first entry and whenever the File #
// or the Section changes.
bool LabelDue(const Job::Job& job, const param::Entry& entry) {
    if (!job.haveLast) return true;
    const param::Entry& last = job.last;
    return std::memcmp(last.fileNo, entry.fileNo, param::kFileNoWidth) != 0 ||
           std::memcmp(last.section, entry.section, param::kSectionWidth) != 0;
}

// The label's own part of its header line: the frame, or the Section
// (in a file all its 14 bytes).
std::string_view Which(const Job::Job& job, const param::Entry& entry, bool whole) {
    if (job.frameProcessing) return Job::FrameLabelText(job);
    return whole ? std::string_view(entry.section, param::kSectionWidth) : Wstring::Str(entry.section).view();
}

bool OnScreen(Job::Job& job, const param::Entry& entry) {
    if (job.newLabel) {
        job.newLabel = false;
        // Every label after the first begins on a fresh screen.
        if (job.screenLines > 0) {
            if (!ScreenPage::Pause(true)) return false;
            job.screenLines = ScreenPage::kLines;
        }
        for (int i = 0; i < 4; ++i) ScreenPage::Line(job, {});
        if (job.includeFileNoAndSection) {
            std::string line(10, ' ');
            line += Wstring::Str(entry.fileNo).view();
            line += "- ";
            line += Which(job, entry, false);
            ScreenPage::Line(job, line);
        }
    }
    bool change = false;
    if (!ScreenPage::Check(job, change)) return false;
    std::string line(10, ' ');
    line += Wstring::Str(entry.description).view();
    ScreenPage::Line(job, line);
    return true;
}

bool InFile(Job::Job& job, const param::Entry& entry) {
    std::string bytes;
    if (job.newLabel) {
        job.newLabel = false;
        bytes += "\r\n";
        if (job.includeFileNoAndSection) {
            bytes.append(entry.fileNo, param::kFileNoWidth);
            bytes += '-';
            bytes += Which(job, entry, true);
            bytes += "\r\n";
        }
    }
    bytes.append(entry.description, param::kDescriptionWidth);
    bytes += "\r\n";
    return ReportFile::Write(bytes);
}

bool OnPrinter(Job::Job& job, const param::Entry& entry) {
    const bool newLabel = job.newLabel;
    std::string header;
    if (newLabel && job.includeFileNoAndSection) {
        header = Wstring::Str(entry.fileNo).view();
        header += '-';
        header += Which(job, entry, false);
    }
    job.newLabel = false;
    return printout::PrintLabelLine(entry, newLabel, header);
}

}  // namespace

bool WriteLabelLine(Job::Job& job, const param::Entry& entry) {
    if (!job.frameProcessing && LabelDue(job, entry)) job.newLabel = true;
    if (Customisation(entry)) return true;
    switch (job.destination) {
        case 'S': return OnScreen(job, entry);
        case 'F': return InFile(job, entry);
        default: return OnPrinter(job, entry);
    }
}

}  // namespace labels
