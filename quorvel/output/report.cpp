#include "output/report.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "output/ReportFile.h"
#include "output/ScreenPage.h"
#include "output/labels.h"
#include "output/printout.h"
#include "platform/Keyboard.h"
#include "platform/dosio.h"
#include "store/FilePrompt.h"
#include "toolkit/Menu.h"
#include "toolkit/Place.h"
#include "toolkit/Wstring.h"
#include "toolkit/info.h"
#include "toolkit/misc.h"

namespace report {
namespace {

using dosio::IoResult;
using misc::MessageArea;

// A group change before the entry: the last written entry has another
// File # (or, by Section, another Section).
bool GroupChange(const Job::Job& job, const param::Entry& entry) {
    if (!job.haveLast) return false;
    if (std::memcmp(job.last.fileNo, entry.fileNo, param::kFileNoWidth) != 0) return true;
    return job.mode == 'S' && std::memcmp(job.last.section, entry.section, param::kSectionWidth) != 0;
}

bool ScreenEntry(Job::Job& job, const param::Entry& entry, bool change) {
    if (!ScreenPage::Check(job, change)) return false;
    if (change) {
        ScreenPage::Line(job, {});
        if (!ScreenPage::Check(job, change)) return false;
    }
    std::string line = "    ";
    line += Wstring::Str(entry.fileNo).view();
    line += job.heading ? "   " : " - ";
    line += Wstring::Str(entry.section).view();
    line += "   ";
    line += Wstring::Str(entry.description).view();
    line += "   ";
    if (entry.descNo != '\0') line += entry.descNo;
    ScreenPage::Line(job, line);
    return true;
}

// The line is put together in place and joins the gathered bytes in one
// piece: a long report costs one write for every few hundred lines.
bool FileEntry(const param::Entry& entry, bool change) {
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
    return ReportFile::Write({line, static_cast<std::size_t>(at - line)});
}

// The file gets its end byte and is closed, or the print job ends (reset
// after a cancel); a report that could not be written whole says so.
void EndDestination(const Job::Job& job, bool cancelled) {
    if (job.destination == 'F' && ReportFile::IsOpen()) {
        ReportFile::End();
        if (ReportFile::Failure() != IoResult::ok)
            Job::HoldMessage(std::string(ReportFile::Cause(ReportFile::Failure())) + ": the report file is incomplete.");
    } else if (job.destination == 'P') {
        if (cancelled)
            printout::ResetPrinter();
        else
            printout::EndPrinting(job);
        if (!printout::Failure().empty()) Job::HoldMessage(printout::Failure());
    }
}

}  // namespace

void ResetForCommand() {
    ReportFile::Reset();
    printout::ResetForCommand();
}

bool OutputToMenu(Job::Job& job) {
    Menu::EraseMenu();
    misc::ShowMessage(MessageArea::HintLine, "Select where to Output to.");
    for (bool chosen = false; !chosen;) {
        const char key = Menu::ColumnMenu(0, Menu::kOutputDestinationMenu);
        switch (key) {
            case 'S':
            case 'F':
                job.destination = key;
                chosen = true;
                break;
            case 'P': {
                Menu::EraseMenu();
                job.destination = 'P';
                if (!(job.mode == 'L' ? printout::LabelOptions() : printout::PrintOptions())) return false;
                chosen = true;
                break;
            }
            case 'C': return false;
            case Menu::kEsc:
                if (Job::CancelOutput()) return false;
                break;
            case '-':
            case Menu::kHelp: info::ShowHelp(HelpPages::ReportTo); break;
            default: break;
        }
    }
    Menu::EraseMenu();
    misc::ShowMessage(MessageArea::HintLine, " ");
    return job.destination != 'P' || printout::CheckPrinter(job);
}

bool AskOutputFile() {
    std::string name;
    if (!file::FilePrompt("File to write to: ", ".TXT", "*.TXT", name, file::ListMode::Show)) return false;
    // A name with nothing before its extension is no file (never the hidden
    // ".TXT").
    const bool named = file::NamesAFile(name);
    name += ".TXT";
    if (!Menu::AskYesNo("Write this file  (y/n)?", HelpPages::ReportTo)) {
        misc::ShowMessage(MessageArea::MessageLine, " ");
        return false;
    }
    IoResult r = named ? ReportFile::Create(name, false) : IoResult::noPath;
    if (r == IoResult::exists) {
        misc::ShowMessage(MessageArea::MessageLine, "This file already exists.  Overwrite it (y/n)?");
        if (!Menu::YesNoKey()) {
            misc::ShowMessage(MessageArea::MessageLine, " ");
            return false;
        }
        r = ReportFile::Create(name, true);
    }
    if (r != IoResult::ok) {
        // Refused without a word the user would find no file and no reason.
        Job::HoldMessage(std::string(ReportFile::Cause(r)) + ": the file cannot be written.");
        return false;
    }
    return true;
}

void StartReport(const Job::Job& job) {
    Place::ClearScreen();
    misc::DrawBaseScreen();
    misc::ShowMessage(MessageArea::MessageLine,
                      job.destination == 'F' ? std::string_view("writing ...") : std::string_view("Start of report."));
    Place::SetCursor(0, 0);
}

bool WriteReportEntry(Job::Job& job, const param::Entry& entry) {
    // A long report (many files, a slow printer command) still hears a
    // hang-up or a stop at once, and a Ctrl-C soon.
    Keyboard::CheckSignals();
    bool written = true;
    if (job.mode == 'L') {
        written = labels::WriteLabelLine(job, entry);
    } else {
        const bool change = GroupChange(job, entry);
        switch (job.destination) {
            case 'S': written = ScreenEntry(job, entry, change); break;
            case 'F': written = FileEntry(entry, change); break;
            default: written = printout::PrintReportLine(job, entry, change); break;
        }
    }
    if (!written) return false;
    job.last = entry;
    job.haveLast = true;
    return true;
}

bool WriteFileHeading(Job::Job& job, std::string_view name) {
    if (job.includeFileNames) {
        job.heading = true;
        param::Entry line;
        param::BlankEntry(line);
        std::memcpy(line.fileNo, name.data(), std::min(name.size(), param::kFileNoWidth));
        if (!WriteReportEntry(job, line)) return false;
        job.haveLast = false;
        param::BlankEntry(line);
        if (!WriteReportEntry(job, line)) return false;
        job.haveLast = false;
        job.heading = false;
    }
    if (job.destination == 'S') {
        char text[26];
        std::snprintf(text, sizeof text, "%25.*s", static_cast<int>(std::min<std::size_t>(name.size(), 25)),
                      name.data());
        misc::ShowMessage(MessageArea::FileNameField, text);
    }
    return true;
}

void EndReport(const Job::Job& job) {
    if (job.destination == 'S') {
        misc::ShowMessage(MessageArea::MessageLine, "End of report.");
        ScreenPage::Pause(false);
    } else {
        EndDestination(job, false);
    }
    Place::ClearScreen();
}

void CloseCancelledReport(const Job::Job& job) { EndDestination(job, true); }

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
