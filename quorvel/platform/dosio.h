// The program's only road to files, drives, directories and the printer.
// Every operation reports its outcome as an IoResult and never shows,
// beeps or asks anything: a disk or printer failure comes back at once as a
// result, and the caller decides what to tell the user.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace dosio {

enum class IoResult : std::uint8_t {
    ok = 0,
    failed = 1,          // any other failure
    notFound = 2,        // file not found, or no more files
    exists = 3,          // only from Create when replacing is not allowed
    noPath = 4,          // path not found
    tooManyFiles = 5,    // no free handle
    incomplete = 6,      // fewer bytes written than asked (disk full)
    accessDenied = 8,
    writeProtected = 9,
    badHandle = 10,
    noMemory = 11,
    badDrive = 12,       // invalid drive, or a unit that does not exist
    notReady = 13,       // drive not ready; printer off-line, not selected or in error
    noPaper = 14,        // printer out of paper
    dataError = 15,      // CRC error, sector not found, read or write fault
    generalFailure = 16, // seek error or general failure
    endOfFile = 17,      // nothing more could be read
};

using FileHandle = std::uint16_t;

// A 32-bit file offset as two 16-bit words, the high word first.
struct FilePosition {
    std::uint16_t high = 0;
    std::uint16_t low = 0;
    std::uint32_t Value() const { return (std::uint32_t{high} << 16) | low; }
};

// Names longer than this are cut to it.
constexpr std::size_t kNameLength = 79;

// Room for a directory as GetDirectory gives it (Linux paths run longer
// than DOS's 64 characters).
constexpr std::size_t kPathCapacity = 1024;

// Inside the program a line ends with LF or with this character (which the
// keyboard also gives for ENTER); on disk with CR LF.
constexpr char kEndOfLine = 30;

// A text argument: the characters before the first NUL, and never more than
// the capacity of the array it comes from. Fixed-capacity character arrays
// bind with their capacity, so a full array without a NUL is read safely.
class Text {
public:
    constexpr Text(std::string_view text) : view_(Cut(text)) {}
    Text(const std::string& text) : view_(Cut(text)) {}
    template <std::size_t N>
    constexpr Text(const char (&text)[N]) : view_(Cut(std::string_view(text, N))) {}

    constexpr std::string_view view() const { return view_; }

private:
    static constexpr std::string_view Cut(std::string_view text) {
        const std::size_t nul = text.find('\0');
        return nul == std::string_view::npos ? text : text.substr(0, nul);
    }
    std::string_view view_;
};

// Files. Open: mode 0 read, 1 write. Create: a new file, or an existing
// one truncated, opened for reading and writing; with replace false an
// existing file is left as it is and the result is `exists`. The handle is
// meaningful only when the result is ok.
IoResult Open(FileHandle& handle, Text name, int mode);
IoResult Create(FileHandle& handle, Text name, bool replace);
IoResult Close(FileHandle handle);

// Reads up to count bytes; a short count is no error. On a failure actual
// holds the platform's error number instead of a count.
IoResult ReadBytes(FileHandle handle, void* address, std::uint16_t count, std::uint16_t& actual);

// Reads one byte; a CR is passed over and the byte after it returned, so CR
// LF arrives as LF. When nothing could be read the result is endOfFile and
// ch keeps its value (CR when a CR was the file's last byte).
IoResult ReadChar(FileHandle handle, char& ch);

// Writes; fewer bytes written than asked is `incomplete`.
IoResult WriteBytes(FileHandle handle, const void* address, std::uint16_t count);

// LF and the end-of-line character 30 go to the disk as CR LF.
IoResult WriteChar(FileHandle handle, char ch);

// The characters before the first NUL; no line end.
IoResult WriteString(FileHandle handle, Text text);

// Every byte of the block, NULs included.
IoResult WriteBlock(FileHandle handle, std::span<const std::uint8_t> block);
template <std::size_t N>
IoResult WriteBlock(FileHandle handle, const char (&block)[N]) {
    return WriteBlock(handle, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(block), N));
}

// The file ends at its current position; what lay after it is gone (as a
// write of no bytes does under DOS).
IoResult CutFile(FileHandle handle);

IoResult GetPosition(FileHandle handle, FilePosition& position);
FilePosition MakePosition(std::uint16_t a, std::uint16_t b);  // a x b
IoResult SetPosition(FileHandle handle, FilePosition position);  // from the start

IoResult Rename(Text oldName, Text newName);
IoResult Delete(Text name);

// Saves that never leave the program without its file: target's current
// contents become backup, then fresh takes target's name in one step.
// (Delete backup first; a backup that is still there is replaced.)
IoResult ReplaceFile(Text fresh, Text target, Text backup);

// The same without a backup: fresh takes target's name in one step,
// replacing the file of that name if there is one.
IoResult RenameOver(Text fresh, Text target);

// Drives and directories. The Linux file system is drive C:.
IoResult GetDrive(char& letter);
IoResult SetDrive(char letter);  // upper or lower case; an unknown drive changes nothing
// The current directory with a leading backslash ("\" at the root, else
// "\home\ann"), NUL-terminated in out; `failed` when it does not fit.
IoResult GetDirectory(char* out, std::size_t capacity);
template <std::size_t N>
IoResult GetDirectory(char (&out)[N]) { return GetDirectory(out, N); }
IoResult ChangeDirectory(Text path);  // the path is passed unchanged

// The directory search: every normal file matching pattern (such as
// "*.DAT", or with a drive and directory in front), in directory order,
// each name handed to visit with the pattern's drive and directory part in
// front; visit returns false to stop. notFound (or noPath) when nothing matched.
IoResult FindFiles(Text pattern, const std::function<bool(std::string_view name)>& visit);

// The subdirectories of a directory (a drive and path, or empty for the
// current one), without hidden ones or symbolic links, in directory order,
// each bare name handed to visit; visit returns false to stop. noPath when
// the directory does not exist.
IoResult FindDirectories(Text directory, const std::function<bool(std::string_view name)>& visit);

// The first parallel printer.
IoResult PrinterStatus();
bool PrinterReady();
IoResult PrintChar(char ch);
IoResult PrintString(Text text);
IoResult PrintNewLine();
IoResult PrintFormFeed();
// Waits for the printer to take what was sent; false as soon as a key is
// typed while it takes nothing (the rest stays queued, the key waiting).
bool PrintTaken();
void PrintDiscard();     // drops what the printer does not take at once
void PrintDone();        // the end of a print job
bool PrintJobFailed();   // the last job ended could not be delivered
std::string_view PrintJobError();  // why, in words (may be empty)

// What went wrong, in a few words ("Access denied", "Read fault"), for a
// message; writing tells a write fault from a read fault.
std::string_view Words(IoResult r, bool writing);

// The two mapping tables: a DOS error number, a critical-error code.
IoResult MapDosError(std::uint16_t error);
IoResult MapCriticalError(int code);

// The result of a printer status byte.
IoResult MapPrinterStatus(std::uint8_t status);

// The critical-error marker: -1 for none, else the code raised during the
// last operation.
int CriticalMarker();

// Closes what is left open and clears the marker (for tests).
void Reset();

}  // namespace dosio
