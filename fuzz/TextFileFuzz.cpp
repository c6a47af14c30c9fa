// The text transfer reader on any bytes: the first byte chooses how full the
// table already is (empty, a few entries, or close to the 950 limit), the
// rest is name.TXT, held in memory. An import adds whole entries after those already there,
// never goes past 950, and one that fails leaves the table as it was.
#include <cstdint>
#include <cstring>
#include <vector>

#include "FuzzScratch.h"
#include "QuorvelFuzz.h"
#include "store/TextFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using FuzzScratch::Require;
    if (size == 0) return 0;
    FuzzScratch::Enter();
    QuorvelFuzz::ResetModules();

    file::EntryTable& t = file::Table();
    const int before = (data[0] & 1) != 0 ? file::kCapacity - (data[0] >> 1) % 12 : (data[0] >> 1) % 4;
    for (int i = 0; i < before; ++i) {
        param::BlankEntry(t.entries[i]);
        t.entries[i].fileNo[0] = static_cast<char>('A' + i % 26);
    }
    t.count = before;
    const std::vector<param::Entry> kept(t.entries, t.entries + before);
    QuorvelFuzz::Mount("FUZZ.TXT", data + 1, size - 1);

    dosio::FileHandle handle = 0;
    Require(dosio::Open(handle, "FUZZ.TXT", 0) == dosio::IoResult::ok, "the text file opens");
    const file::ImportResult result = file::ReadTextEntries(handle);

    Require(t.count >= before && t.count <= file::kCapacity, "the count stays within the table");
    Require(kept.empty() || std::memcmp(t.entries, kept.data(), kept.size() * sizeof(param::Entry)) == 0,
            "the entries already there are untouched");
    if (result.good) {
        Require(t.count == before + result.added, "the added count is what was appended");
        Require(!result.full || t.count == file::kCapacity, "full means 950 entries");
    } else {
        Require(t.count == before && !result.full, "a failed import keeps nothing of the file");
    }
    return 0;
}
