#include "store/DataFile.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "toolkit/info.h"
#include "store/FilePrompt.h"
#include "platform/DataLock.h"
#include "platform/Keyboard.h"
#include "platform/dosio.h"
#include "store/file.h"
#include "toolkit/Menu.h"
#include "toolkit/keyspec.h"
#include "toolkit/misc.h"

namespace file {
namespace {

using dosio::IoResult;
using misc::MessageArea;

struct State {
    void (*stepHook)(SaveStep) = nullptr;
    // The last save put the new file in the data file's place, but the
    // disk did not confirm the change of names: the backup made then holds
    // the table from before, and a retry keeps it.
    bool unconfirmed = false;
};

State state;

void Step(SaveStep step) {
    if (state.stepHook != nullptr) state.stepHook(step);
}

void Blank(MessageArea area) { misc::ShowMessage(area, " "); }

std::string DataName() { return std::string(Table().name, strnlen(Table().name, sizeof Table().name)); }

std::string WithExtension(std::string_view extension) { return DataName() + std::string(extension); }

// The drive and directory current when the data file was opened become
// current again, so that its files are written where it was read.
void GoToDataDirectory() {
    const EntryTable& t = Table();
    if (t.drive == 0) return;
    std::string path(1, t.drive);
    path += ':';
    path.append(t.directory, strnlen(t.directory, sizeof t.directory));
    dosio::SetDrive(t.drive);
    dosio::ChangeDirectory(path);
}

// The records of the table through an open handle.
bool WriteRecords(dosio::FileHandle handle, const EntryTable& t = Table()) {
    const auto bytes = static_cast<std::uint16_t>(t.count * sizeof(param::Entry));
    if (t.count > 0 && dosio::WriteBytes(handle, t.entries, bytes) != IoResult::ok) return false;
    Step(SaveStep::RecordsWritten);
    return true;
}

bool WriteEndByte(dosio::FileHandle handle) {
    if (dosio::WriteChar(handle, kEndByte) != IoResult::ok) return false;
    Step(SaveStep::EndByteWritten);
    return true;
}

// Whether a file of the name is there (a failure to open it for any other
// reason than its absence counts as there).
bool Exists(std::string_view name) {
    dosio::FileHandle handle = 0;
    const IoResult r = dosio::Open(handle, name, 0);
    if (r == IoResult::ok) dosio::Close(handle);
    return r != IoResult::notFound;
}

void PressAnyKey(std::string_view hint) {
    misc::ShowMessage(MessageArea::HintLine, hint);
    misc::ShowMessage(MessageArea::MessageLine, "Press any key to continue");
    Menu::WaitKey();
}

// Writes the table as name.NEW and puts it in the place of name.DAT, the
// old one becoming name.BAK. Every step's result counts: the new file must
// be wholly on the disk before it takes the data file's name, and a step
// that fails leaves name.DAT as it was.
bool WriteDataFile() {
    const EntryTable& t = Table();
    if (t.count > 0) {
        const std::string fresh = WithExtension(".NEW");
        const std::string backup = WithExtension(".BAK");
        // The old backup goes first (room on a full disk), but only while
        // the data file is there: without it the backup is the only old
        // copy, and the save keeps it.
        dosio::FileHandle present = 0;
        if (!state.unconfirmed && dosio::Open(present, WithExtension(".DAT"), 0) == IoResult::ok) {
            dosio::Close(present);
            dosio::Delete(backup);
        }
        Step(SaveStep::BackupDeleted);
        dosio::FileHandle handle = 0;
        bool written = false;
        const bool created = dosio::Create(handle, fresh, true) == IoResult::ok;
        if (created) {
            Step(SaveStep::NewCreated);
            written = WriteRecords(handle) && WriteEndByte(handle);
            // Closing flushes the file to the disk; a failure there means
            // the data may not be on it.
            written = dosio::Close(handle) == IoResult::ok && written;
            if (written) Step(SaveStep::NewClosed);
        }
        if (written) {
            // The lock moves with the name: the new file is locked first.
            DataLock::Stage(fresh);
            written = (state.unconfirmed ? dosio::RenameOver(fresh, WithExtension(".DAT"))
                                         : dosio::ReplaceFile(fresh, WithExtension(".DAT"), backup)) == IoResult::ok;
            // A replace that failed at its last step (the sync of the
            // directory) has put the new file in place all the same: the
            // lock goes with it, and a retry keeps the backup made now.
            const bool inPlace = written || !Exists(fresh);
            DataLock::Commit(inPlace);
            state.unconfirmed = inPlace && !written;
            if (written) Step(SaveStep::Replaced);
        }
        if (!written) {
            misc::DrawBaseScreen();
            PressAnyKey("Unable to write file, try another disk.");
            Blank(MessageArea::MessageLine);
            dosio::Delete(fresh);
            return false;
        }
    }
    MarkSaved();
    return true;
}

// A data file that is there but cannot be read: the cause, and a key.
void UnableToRead(IoResult why) {
    PressAnyKey("Unable to read file: " + std::string(dosio::Words(why, false)) + ".");
    misc::PaintArea(misc::AreaKind::WorkArea);
    Blank(MessageArea::HintLine);
    Blank(MessageArea::MessageLine);
}

// Starts a new data file of the current name: the one end byte.
bool StartNewFile() {
    Blank(MessageArea::HintLine);
    dosio::FileHandle handle = 0;
    // Never over a file that is there: the create makes a new file or none.
    bool started = NamesAFile(DataName()) && dosio::Create(handle, WithExtension(".DAT"), false) == IoResult::ok;
    if (started) {
        started = dosio::WriteChar(handle, kEndByte) == IoResult::ok;
        started = dosio::Close(handle) == IoResult::ok && started;
    }
    if (!started) {
        PressAnyKey("Unable to start new data file.");
        misc::PaintArea(misc::AreaKind::WorkArea);
        Blank(MessageArea::HintLine);
        Blank(MessageArea::MessageLine);
        return false;
    }
    DataLock::Take(WithExtension(".DAT"));
    misc::ShowMessage(MessageArea::MessageLine, "New data file started.");
    Clear();
    return true;
}

}  // namespace

bool OpenDataFile() {
    // The file opened before is no longer the open data file.
    DataLock::Release();
    state.unconfirmed = false;
    for (;;) {
        std::string name;
        if (!FilePrompt("Data filename to access: ", ".DAT", "*.DAT", name, ListMode::Pick)) return false;
        SetDataName(name);
        char drive = 0;
        char directory[dosio::kPathCapacity] = {};
        dosio::GetDrive(drive);
        if (dosio::GetDirectory(directory) != IoResult::ok) directory[0] = '\0';
        SetDataPlace(drive, directory);
        dosio::FileHandle handle = 0;
        const IoResult opened = NamesAFile(DataName()) ? dosio::Open(handle, WithExtension(".DAT"), 0) : IoResult::notFound;
        if (opened == IoResult::ok) {
            dosio::Close(handle);
            // Another quorvel working on the file would lose what this one
            // saves, or make this one lose what it saves.
            if (DataLock::Take(WithExtension(".DAT")) == DataLock::Result::Busy) {
                misc::ShowMessage(MessageArea::MessageLine, "This data file is in use by another program.");
                Menu::WaitKey();
                Blank(MessageArea::MessageLine);
                continue;
            }
            IoResult why = IoResult::ok;
            if (LoadEntries(WithExtension(".DAT"), true, why)) {
                misc::PaintArea(misc::AreaKind::WorkArea);
                ShowCount(true);
                return true;
            }
            // Part of a catalogue is no catalogue to work on: saved, it
            // would replace the whole file. The table is emptied, the file
            // let go, and the user told why.
            Clear();
            DataLock::Release();
            UnableToRead(why);
            continue;
        }
        // Only a file that is not there may be started anew; one that is
        // there but cannot be read (a read fault, no free handle, no read
        // access) is a catalogue all the same: the user learns why, and
        // names a file again.
        if (opened != IoResult::notFound && opened != IoResult::noPath) {
            UnableToRead(opened);
            continue;
        }
        if (Menu::AskYesNo("File not found.  Start new one with that name (y/n)?", HelpPages::DataFiles))
            return StartNewFile();
    }
}

bool LoadEntries(std::string_view fullName, bool customise) {
    IoResult why = IoResult::ok;
    return LoadEntries(fullName, customise, why);
}

bool LoadEntries(std::string_view fullName, bool customise, IoResult& why) {
    // The records are read here and go into the table together.
    static param::Entry records[kCapacity];
    int count = 0;
    Clear();
    dosio::FileHandle handle = 0;
    why = dosio::Open(handle, fullName, 0);
    if (why != IoResult::ok) return false;
    // The message stays on the screen while the records are read: nothing
    // else is shown in its place until the loop ends.
    misc::ShowMessage(MessageArea::MessageLine, "reading data ...");
    for (;;) {
        Keyboard::CheckSignals();
        const dosio::FilePosition at = dosio::MakePosition(static_cast<std::uint16_t>(count), sizeof(param::Entry));
        char ch = kEndByte;
        // The end byte, or the end of a file that lacks it, ends the records;
        // a read that fails there does not: the records after it would be
        // missing from the table, and lost at the next save.
        why = dosio::SetPosition(handle, at);
        if (why == IoResult::ok) why = dosio::ReadChar(handle, ch);
        if (why == IoResult::endOfFile || (why == IoResult::ok && ch == kEndByte)) break;
        std::uint16_t actual = 0;
        if (why == IoResult::ok) why = dosio::SetPosition(handle, at);
        if (why == IoResult::ok) why = dosio::ReadBytes(handle, &records[count], sizeof(param::Entry), actual);
        if (why != IoResult::ok) {
            dosio::Close(handle);
            Load({records, static_cast<std::size_t>(count)});
            return false;
        }
        // A remainder shorter than a record is no entry.
        if (actual < sizeof(param::Entry)) break;
        if (++count == kCapacity) {
            misc::ShowMessage(MessageArea::MessageLine, kMaximumMessage);
            break;
        }
    }
    dosio::Close(handle);
    Load({records, static_cast<std::size_t>(count)});
    why = IoResult::ok;
    if (customise) ApplyCustomisation();
    Blank(MessageArea::MessageLine);
    return true;
}

bool SaveDataFile() {
    const EntryTable& t = Table();
    for (;;) {
        if (t.count == 0) {
            // Removed where it was opened: in the directory current now a
            // file of the same name may be another catalogue.
            if (Menu::AskYesNo("This file is empty, remove it (y/n)?", HelpPages::DataFiles)) {
                GoToDataDirectory();
                dosio::Delete(WithExtension(".DAT"));
            }
            return true;
        }
        if (!t.changed) return true;
        GoToDataDirectory();
        if (WriteDataFile()) return true;
        misc::DrawBaseScreen();
        misc::ShowMessage(MessageArea::HintLine, "Press ENTER to try again,        F1 - Help.      ESC to Exit");
        misc::ShowMessage(MessageArea::MessageLine, "Check disk drive door or change disks.");
        bool retry = false;
        for (;;) {
            const keyspec::Key key = keyspec::ReadKey();
            if (keyspec::IsOrdinary(key, keyspec::kEnter)) {
                Blank(MessageArea::HintLine);
                Blank(MessageArea::MessageLine);
                retry = true;
                break;
            }
            if (keyspec::IsExtended(key, keyspec::F1)) {
                info::ShowHelp(HelpPages::Problems);
                retry = true;
                break;
            }
            if (keyspec::IsOrdinary(key, keyspec::kEsc)) break;
        }
        if (!retry) break;
    }
    Blank(MessageArea::HintLine);
    Blank(MessageArea::MessageLine);
    return false;
}

bool WriteRescueCopy() {
    // During a report over other data files the table holds their entries;
    // the open data file's own table waits aside, and that one is rescued.
    const EntryTable& t = OwnTable();
    if (!t.changed || t.name[0] == '\0') return false;
    GoToDataDirectory();
    // As a save writes the data file: whole on the disk under the name .NEW
    // first, then in the place of an earlier copy in one step, so that an
    // earlier name.SAV is never torn.
    const std::string fresh = WithExtension(".NEW");
    dosio::FileHandle handle = 0;
    if (dosio::Create(handle, fresh, true) != IoResult::ok) return false;
    bool written = WriteRecords(handle, t) && WriteEndByte(handle);
    written = dosio::Close(handle) == IoResult::ok && written;
    written = written && dosio::RenameOver(fresh, WithExtension(".SAV")) == IoResult::ok;
    if (!written) dosio::Delete(fresh);
    return written;
}

void SetSaveStepHook(void (*hook)(SaveStep step)) { state.stepHook = hook; }

void ResetDataFile() {
    state = State{};
    DataLock::Release();
}

}  // namespace file

// Tests start each case from the program's first state.
#include "platform/Resets.h"
namespace {
const bool kReset = Resets::Register("DataFile", Resets::Level::Store, file::ResetDataFile);
}  // namespace
