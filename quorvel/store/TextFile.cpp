#include "store/TextFile.h"

#include "toolkit/HelpPages.h"

#include <cstdio>
#include <string>

#include "store/DataFile.h"
#include "store/FilePrompt.h"
#include "store/file.h"
#include "platform/Keyboard.h"
#include "toolkit/Menu.h"
#include "toolkit/misc.h"

namespace file {
namespace {

using dosio::IoResult;
using misc::MessageArea;

// A failed or cut-short read stays on the screen until a key is pressed:
// the command ends by clearing the message line, and the main menu clears
// the screen right after, so the user would otherwise never learn of it.
void HoldMessage() {
    misc::ShowMessage(MessageArea::HintLine, "            Press Any Key to continue.");
    Menu::WaitKey();
    misc::ShowMessage(MessageArea::HintLine, " ");
}

// The 12 File # characters; fewer (the line or the file ended) or a read
// fault is a line that cannot be read.
bool ReadFileNo(dosio::FileHandle handle, char* field) {
    std::uint16_t actual = 0;
    return dosio::ReadBytes(handle, field, param::kFileNoWidth, actual) == IoResult::ok &&
           actual == param::kFileNoWidth;
}

// The bytes of a field as they come: a field cut short by the end of the
// file keeps its blanks. False only on a read fault.
bool ReadField(dosio::FileHandle handle, char* field, std::uint16_t width) {
    std::uint16_t actual = 0;
    return dosio::ReadBytes(handle, field, width, actual) == IoResult::ok;
}

// One character between the fields, whatever it is. False only on a read
// fault (the end of the file is not one).
bool Skip(dosio::FileHandle handle) {
    char dropped = 0;
    const IoResult r = dosio::ReadChar(handle, dropped);
    return r == IoResult::ok || r == IoResult::endOfFile;
}

}  // namespace

ImportResult ReadTextEntries(dosio::FileHandle handle) {
    // The entries are read aside and join the table only when the import
    // ends well, so that the table is never seen holding part of a file (a
    // rescue copy written on a hangup while the file is read holds the
    // table as it was before).
    static param::Entry read[kCapacity];
    const int before = Table().count;
    int count = before;
    bool lineStart = true;
    ImportResult result;
    // A line that ends before its File # is complete, or a read fault
    // anywhere (which is not the end of the file): the import fails.
    auto fail = [&result] {
        misc::ShowMessage(MessageArea::MessageLine, "Unable to read file.");
        result.good = false;
    };

    for (;;) {
        Keyboard::CheckSignals();
        dosio::FilePosition position;
        dosio::GetPosition(handle, position);
        char ch = 0;
        const IoResult r = dosio::ReadChar(handle, ch);
        if (r == IoResult::endOfFile) break;
        if (r != IoResult::ok) {
            fail();
            break;
        }
        if (ch == kEndByte) break;
        if (ch == '\t') continue;
        if (ch == ' ' && lineStart) continue;
        if (ch == '\n') {
            lineStart = true;
            continue;
        }
        const unsigned char code = static_cast<unsigned char>(ch);
        if (code < ' ' || code > '~') continue;

        // An entry line begins here.
        if (count >= kCapacity) {
            // The table was full before this line: nothing more fits.
            misc::ShowMessage(MessageArea::MessageLine, kMaximumMessage);
            result.full = true;
            break;
        }
        lineStart = false;
        param::Entry& entry = read[count - before];
        param::BlankEntry(entry);
        if (dosio::SetPosition(handle, position) != IoResult::ok || !ReadFileNo(handle, entry.fileNo) ||
            !Skip(handle) || !ReadField(handle, entry.section, param::kSectionWidth) || !Skip(handle) ||
            !ReadField(handle, entry.description, param::kDescriptionWidth) || !Skip(handle)) {
            fail();
            break;
        }
        const IoResult last = dosio::ReadChar(handle, entry.descNo);
        if (last != IoResult::ok) {
            // Without its Desc. # the entry is not counted; the entries
            // before it stay unless the read failed.
            if (last != IoResult::endOfFile) fail();
            break;
        }

        ++count;
        if (count == kCapacity) {
            misc::ShowMessage(MessageArea::MessageLine, kMaximumMessage);
            result.full = true;
            break;
        }
    }
    dosio::Close(handle);

    if (result.good) {
        result.added = AppendEntries({read, static_cast<std::size_t>(count - before)});
        char text[32];
        std::snprintf(text, sizeof text, "%3d entries added.", result.added);
        misc::ShowMessage(MessageArea::MessageLine, text);
        ShowCount(true);
    } else {
        result.full = false;
    }
    return result;
}

void ReadTextFile() {
    const EntryTable& table = Table();
    misc::ShowMessage(MessageArea::HintLine, "Read from a text file.");
    misc::ShowHints(misc::HintSet::ExitOnlyHint);

    if (table.count > 0 && !Menu::AskYesNo("Add to the data already in this file (y/n)?", HelpPages::AddEntries))
        return;

    std::string name;
    if (FilePrompt("File to import: ", ".TXT", "*.TXT", name, ListMode::Pick)) {
        // A name with nothing before its extension is no file (never the
        // hidden ".TXT"): it is not located.
        const bool named = NamesAFile(name);
        name += ".TXT";
        if (!Menu::AskYesNo("Read this file (y/n)?", HelpPages::AddEntries)) {
            misc::ShowMessage(MessageArea::MessageLine, " ");
        } else {
            dosio::FileHandle handle = 0;
            if (!named || dosio::Open(handle, name, 0) != IoResult::ok) {
                misc::ShowMessage(MessageArea::MessageLine, "File not located.");
                HoldMessage();
            } else {
                misc::ShowMessage(MessageArea::MessageLine, "reading file ...");
                const ImportResult result = ReadTextEntries(handle);
                ShowCount(true);
                if (result.full) {
                    // The count message replaced the maximum message: the
                    // lines that did not fit were left out.
                    misc::ShowMessage(MessageArea::MessageLine, kMaximumMessage);
                    HoldMessage();
                } else if (!result.good) {
                    HoldMessage();
                }
            }
        }
    }

    misc::PaintArea(misc::AreaKind::WorkArea);
    misc::ShowMessage(MessageArea::MessageLine, " ");
}

}  // namespace file
