#include "output/ReportFile.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace ReportFile {
namespace {

using dosio::IoResult;

// Bytes gathered before a write: every write costs the file system an
// update of the file, so few large ones.
constexpr std::size_t kBuffer = 61440;
constexpr char kEndByte = 0x1A;

struct State {
    bool open = false;
    dosio::FileHandle file = 0;
    std::string pending;                  // bytes not yet written
    std::uint32_t flushed = 0;            // bytes of the file written whole
    std::uint32_t lineEnd = 0;            // where the last whole line written ends
    IoResult failure = IoResult::ok;      // the first failed write
};

State state;

// The gathered bytes go to the file; the first failure is kept and ends
// every later write.
bool Flush() {
    if (state.failure != IoResult::ok) return false;
    if (state.pending.empty()) return true;
    const IoResult r = dosio::WriteBlock(
        state.file, {reinterpret_cast<const std::uint8_t*>(state.pending.data()), state.pending.size()});
    // Where the last whole line of what reached the file ends: a full disk
    // takes part of the bytes, and the file is later cut back to there.
    std::size_t landed = state.pending.size();
    std::size_t whole = landed;  // the bytes a line end is looked for in
    if (r == IoResult::incomplete) {
        dosio::FilePosition at;
        landed = dosio::GetPosition(state.file, at) == IoResult::ok && at.Value() >= state.flushed
                     ? std::min<std::size_t>(at.Value() - state.flushed, state.pending.size())
                     : 0;
        // The end byte needs a place on the full disk: a line that ends
        // right at the end of what landed goes too.
        whole = landed > 0 ? landed - 1 : 0;
    }
    if (r == IoResult::ok || r == IoResult::incomplete) {
        const std::size_t crlf = std::string_view(state.pending.data(), whole).rfind("\r\n");
        if (crlf != std::string_view::npos) state.lineEnd = state.flushed + static_cast<std::uint32_t>(crlf + 2);
        state.flushed += static_cast<std::uint32_t>(landed);
    }
    state.pending.clear();
    if (r != IoResult::ok) state.failure = r;
    return r == IoResult::ok;
}

}  // namespace

IoResult Create(std::string_view name, bool overwrite) {
    const IoResult r = dosio::Create(state.file, name, overwrite);
    if (r == IoResult::ok) {
        state.open = true;
        state.pending.clear();
        state.flushed = state.lineEnd = 0;
        state.failure = IoResult::ok;
    }
    return r;
}

bool IsOpen() { return state.open; }

bool Write(std::string_view bytes) {
    if (state.failure != IoResult::ok) return false;
    state.pending.append(bytes);
    return state.pending.size() < kBuffer || Flush();
}

void End() {
    if (!state.open) return;
    if (state.failure == IoResult::ok) {
        state.pending.push_back(kEndByte);
        Flush();
    }
    if (state.failure != IoResult::ok) {
        // What could not be written is gone; the file still gets its end.
        // On a full disk the file is cut back to its last whole line, which
        // frees the place for the end byte.
        state.pending.clear();
        if (state.failure == IoResult::incomplete) {
            const dosio::FilePosition cut{static_cast<std::uint16_t>(state.lineEnd >> 16),
                                          static_cast<std::uint16_t>(state.lineEnd & 0xFFFF)};
            if (dosio::SetPosition(state.file, cut) == IoResult::ok) dosio::CutFile(state.file);
        }
        dosio::WriteChar(state.file, kEndByte);
    }
    const IoResult closed = dosio::Close(state.file);
    if (closed != IoResult::ok && state.failure == IoResult::ok) state.failure = closed;
    state.open = false;
}

IoResult Failure() { return state.failure; }

std::string_view Cause(IoResult r) {
    switch (r) {
        case IoResult::incomplete:
        case IoResult::writeProtected:
        case IoResult::dataError:
        case IoResult::notReady:
        case IoResult::accessDenied:
        case IoResult::noPath:
        case IoResult::tooManyFiles:
        case IoResult::badDrive:
        case IoResult::generalFailure: return dosio::Words(r, true);
        default: return dosio::Words(IoResult::failed, true);
    }
}

void Reset() {
    if (state.open) dosio::Close(state.file);
    state = State{};
}

}  // namespace ReportFile

// Tests start each case from the program's first state.
#include "platform/Resets.h"
namespace {
const bool kReset = Resets::Register("ReportFile", Resets::Level::Output, ReportFile::Reset);
}  // namespace
