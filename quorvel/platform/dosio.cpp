#include "platform/dosio.h"

#include <cerrno>

#include "platform/Files.h"
#include "platform/Printer.h"

namespace dosio {
namespace {

constexpr int kNone = -1;

struct State {
    int marker = kNone;
};

State state;

std::string_view NameOf(Text name) {
    std::string_view v = name.view();
    return v.size() > kNameLength ? v.substr(0, kNameLength) : v;
}

// The result of one platform service: its DOS error through the first
// table, then a critical error, when one was raised, through the second.
IoResult Result(const Files::Outcome& outcome) {
    state.marker = outcome.critical;
    IoResult r = outcome.error == Files::Error::None ? IoResult::ok : MapDosError(outcome.error);
    if (state.marker != kNone) r = MapCriticalError(state.marker);
    return r;
}

void Before() { state.marker = kNone; }

IoResult WriteAll(FileHandle handle, const std::uint8_t* bytes, std::size_t size) {
    while (size > 0) {
        const std::uint16_t chunk = size > 0xFFFF ? 0xFFFF : static_cast<std::uint16_t>(size);
        Before();
        std::uint16_t written = 0;
        const IoResult r = Result(Files::Write(handle, bytes, chunk, written));
        if (r != IoResult::ok) return r;
        if (written < chunk) return IoResult::incomplete;
        bytes += chunk;
        size -= chunk;
    }
    return IoResult::ok;
}

}  // namespace

IoResult MapDosError(std::uint16_t error) {
    switch (error) {
        case 0: return IoResult::ok;
        case 2: return IoResult::notFound;
        case 3: return IoResult::noPath;
        case 4: return IoResult::tooManyFiles;
        case 5: return IoResult::accessDenied;
        case 6: return IoResult::badHandle;
        case 8: return IoResult::noMemory;
        case 13: return IoResult::dataError;
        case 15: return IoResult::badDrive;
        case 18: return IoResult::notFound;
        case 80: return IoResult::exists;
        default: return IoResult::failed;  // 1, 7, 9-12 and everything unnamed
    }
}

IoResult MapCriticalError(int code) {
    switch (code) {
        case 0: return IoResult::writeProtected;
        case 1: return IoResult::badDrive;
        case 2: return IoResult::notReady;
        case 4: return IoResult::dataError;
        case 6: return IoResult::generalFailure;
        case 7: return IoResult::notReady;
        case 8: return IoResult::dataError;
        case 9: return IoResult::noPaper;
        case 10: return IoResult::dataError;
        case 11: return IoResult::dataError;
        case 12: return IoResult::generalFailure;
        default: return IoResult::failed;  // 3, 5 and anything above 12
    }
}

std::string_view Words(IoResult r, bool writing) {
    switch (r) {
        case IoResult::ok: return "Done";
        case IoResult::notFound: return "File not found";
        case IoResult::exists: return "File exists";
        case IoResult::noPath: return "Path not found";
        case IoResult::tooManyFiles: return "Too many files open";
        case IoResult::incomplete: return "Disk full";
        case IoResult::accessDenied: return "Access denied";
        case IoResult::writeProtected: return "Disk write-protected";
        case IoResult::badHandle: return "Invalid handle";
        case IoResult::noMemory: return "Insufficient memory";
        case IoResult::badDrive: return "No such drive";
        case IoResult::notReady: return "Drive not ready";
        case IoResult::noPaper: return "Printer out of paper";
        case IoResult::dataError: return writing ? "Write fault" : "Read fault";
        case IoResult::generalFailure: return "Disk failure";
        case IoResult::endOfFile: return "End of file";
        case IoResult::failed: break;
    }
    return writing ? "Write error" : "Read error";
}

IoResult MapPrinterStatus(std::uint8_t status) {
    if (status & Printer::kOutOfPaper) return IoResult::noPaper;
    if (status & Printer::kIoError) return IoResult::notReady;
    if (status & Printer::kSelected) return IoResult::ok;
    return IoResult::notReady;
}

IoResult Open(FileHandle& handle, Text name, int mode) {
    Before();
    return Result(Files::Open(NameOf(name), mode, handle));
}

IoResult Create(FileHandle& handle, Text name, bool replace) {
    if (!replace) {
        FileHandle trial = 0;
        const IoResult r = Open(trial, name, 0);
        if (r == IoResult::ok) {
            Close(trial);
            return IoResult::exists;
        }
        // Anything but "not found" means the name cannot be used as it is.
        if (r != IoResult::notFound) return r;
        // Made only if it is still not there: a file that appears after the
        // look is never emptied.
        Before();
        return Result(Files::CreateNew(NameOf(name), handle));
    }
    Before();
    return Result(Files::Create(NameOf(name), handle));
}

IoResult Close(FileHandle handle) {
    Before();
    return Result(Files::Close(handle));
}

IoResult ReadBytes(FileHandle handle, void* address, std::uint16_t count, std::uint16_t& actual) {
    Before();
    const Files::Outcome outcome = Files::Read(handle, address, count, actual);
    const IoResult r = Result(outcome);
    if (r != IoResult::ok) actual = outcome.error != 0 ? outcome.error : static_cast<std::uint16_t>(outcome.critical);
    return r;
}

IoResult ReadChar(FileHandle handle, char& ch) {
    char byte = 0;
    std::uint16_t got = 0;
    Before();
    IoResult r = Result(Files::Read(handle, &byte, 1, got));
    if (r != IoResult::ok) return r;
    if (got == 0) return IoResult::endOfFile;
    if (byte != '\r') {
        ch = byte;
        return IoResult::ok;
    }
    Before();
    r = Result(Files::Read(handle, &byte, 1, got));
    if (r != IoResult::ok) return r;
    if (got == 0) {
        ch = '\r';
        return IoResult::endOfFile;
    }
    ch = byte;
    return IoResult::ok;
}

IoResult WriteBytes(FileHandle handle, const void* address, std::uint16_t count) {
    Before();
    std::uint16_t written = 0;
    const IoResult r = Result(Files::Write(handle, address, count, written));
    if (r == IoResult::ok && written < count) return IoResult::incomplete;
    return r;
}

IoResult WriteChar(FileHandle handle, char ch) {
    if (ch == '\n' || ch == kEndOfLine) {
        static constexpr char kLineEnd[2] = {'\r', '\n'};
        return WriteBytes(handle, kLineEnd, 2);
    }
    return WriteBytes(handle, &ch, 1);
}

IoResult WriteString(FileHandle handle, Text text) {
    const std::string_view v = text.view();
    return WriteAll(handle, reinterpret_cast<const std::uint8_t*>(v.data()), v.size());
}

IoResult WriteBlock(FileHandle handle, std::span<const std::uint8_t> block) {
    return WriteAll(handle, block.data(), block.size());
}

IoResult CutFile(FileHandle handle) {
    Before();
    return Result(Files::Truncate(handle));
}

IoResult GetPosition(FileHandle handle, FilePosition& position) {
    Before();
    std::uint32_t at = 0;
    const IoResult r = Result(Files::Seek(handle, 0, 1, at));
    if (r == IoResult::ok) position = FilePosition{static_cast<std::uint16_t>(at >> 16), static_cast<std::uint16_t>(at)};
    return r;
}

FilePosition MakePosition(std::uint16_t a, std::uint16_t b) {
    const std::uint32_t product = std::uint32_t{a} * std::uint32_t{b};
    return FilePosition{static_cast<std::uint16_t>(product >> 16), static_cast<std::uint16_t>(product)};
}

IoResult SetPosition(FileHandle handle, FilePosition position) {
    Before();
    std::uint32_t at = 0;
    // The platform takes a signed offset; positions past 2 GB do not arise.
    return Result(Files::Seek(handle, static_cast<std::int32_t>(position.Value()), 0, at));
}

IoResult Rename(Text oldName, Text newName) {
    Before();
    return Result(Files::Rename(NameOf(oldName), NameOf(newName)));
}

IoResult Delete(Text name) {
    Before();
    return Result(Files::Delete(NameOf(name)));
}

IoResult ReplaceFile(Text fresh, Text target, Text backup) {
    Before();
    return Result(Files::Replace(NameOf(fresh), NameOf(target), NameOf(backup)));
}

IoResult RenameOver(Text fresh, Text target) {
    Before();
    return Result(Files::RenameOver(NameOf(fresh), NameOf(target)));
}

IoResult GetDrive(char& letter) {
    Before();
    letter = static_cast<char>('A' + Files::CurrentDrive());
    return IoResult::ok;
}

IoResult SetDrive(char letter) {
    Before();
    const char upper = (letter >= 'a' && letter <= 'z') ? static_cast<char>(letter - 'a' + 'A') : letter;
    // The drive service takes any number; one that names no drive is ignored.
    Files::SelectDrive(static_cast<unsigned char>(upper) - 'A');
    return IoResult::ok;
}

IoResult GetDirectory(char* out, std::size_t capacity) {
    Before();
    std::string path;
    const IoResult r = Result(Files::CurrentDirectory(path));
    if (r != IoResult::ok) return r;
    if (path.size() + 2 > capacity) return IoResult::failed;
    out[0] = '\\';
    path.copy(out + 1, path.size());
    out[path.size() + 1] = '\0';
    return IoResult::ok;
}

IoResult ChangeDirectory(Text path) {
    Before();
    return Result(Files::ChangeDirectory(path.view()));
}

IoResult FindFiles(Text pattern, const std::function<bool(std::string_view name)>& visit) {
    const std::string_view p = pattern.view();
    std::size_t cut = p.find_last_of("\\/");
    if (cut == std::string_view::npos && p.size() >= 2 && p[1] == ':') cut = 1;
    const std::string_view prefix = cut == std::string_view::npos ? std::string_view{} : p.substr(0, cut + 1);
    std::string name;
    Before();
    return Result(Files::Search(p, [&](std::string_view bare) {
        name.assign(prefix);
        name.append(bare);
        return visit(name);
    }));
}

IoResult FindDirectories(Text directory, const std::function<bool(std::string_view name)>& visit) {
    Before();
    return Result(Files::Subdirectories(directory.view(), visit));
}

IoResult PrinterStatus() {
    Before();
    return MapPrinterStatus(Printer::Status());
}

bool PrinterReady() {
    if (PrinterStatus() == IoResult::notReady) return false;
    const std::uint8_t status = Printer::Initialise();
    return (status & Printer::kSelected) && !(status & Printer::kOutOfPaper) && !(status & Printer::kIoError);
}

IoResult PrintChar(char ch) {
    const IoResult status = PrinterStatus();
    if (status != IoResult::ok) return status;
    return MapPrinterStatus(Printer::Send(static_cast<std::uint8_t>(ch)));
}

IoResult PrintString(Text text) {
    IoResult r = IoResult::ok;
    for (char ch : text.view()) r = PrintChar(ch);
    return r;
}

IoResult PrintNewLine() {
    PrintChar('\r');
    return PrintChar('\n');
}

IoResult PrintFormFeed() { return PrintChar('\f'); }

bool PrintTaken() { return Printer::Drain(); }

void PrintDiscard() { Printer::Discard(); }

void PrintDone() { Printer::EndJob(); }

bool PrintJobFailed() { return Printer::LastJobFailed(); }

std::string_view PrintJobError() { return Printer::LastError(); }

int CriticalMarker() { return state.marker; }

void Reset() {
    state = State{};
    Files::Reset();
    Printer::Reset();
}

}  // namespace dosio

// Tests start each case from the program's first state.
#include "platform/Resets.h"
namespace {
const bool kReset = Resets::Register("dosio", Resets::Level::Platform, dosio::Reset);
}  // namespace
