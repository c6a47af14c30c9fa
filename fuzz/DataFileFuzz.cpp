// The data file loader on any bytes: the input is name.DAT, held in memory. What loads must
// be the file's whole records from its start, at most 950 of them, the
// customisation entries must be read without harm, and sorting the result
// must keep every entry (in one of the three orders, chosen by the input's
// length, so that each input costs one sort).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzScratch.h"
#include "QuorvelFuzz.h"
#include "ordering/pattern.h"
#include "ordering/SortCommand.h"

namespace {

using FuzzScratch::Require;

std::vector<std::string> Records(const file::EntryTable& t) {
    std::vector<std::string> out;
    for (int i = 0; i < t.count; ++i)
        out.emplace_back(reinterpret_cast<const char*>(&t.entries[i]), sizeof(param::Entry));
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzScratch::Enter();
    QuorvelFuzz::ResetModules();
    QuorvelFuzz::Mount("FUZZ.DAT", data, size);

    const bool loaded = file::LoadEntries("FUZZ.DAT", true);
    const file::EntryTable& t = file::Table();
    Require(loaded, "an existing data file loads");
    Require(t.count >= 0 && t.count <= file::kCapacity, "the count stays within the table");
    Require(static_cast<std::size_t>(t.count) * sizeof(param::Entry) <= size, "only whole records load");
    Require(t.count == 0 || std::memcmp(t.entries, data, t.count * sizeof(param::Entry)) == 0,
            "the records load unchanged, in file order");
    Require(t.sortChoice == 0 || t.sortChoice == 'S' || t.sortChoice == 'M' || t.sortChoice == 'A',
            "the sort choice is a style letter or none");

    const std::vector<std::string> before = Records(t);
    static constexpr char kStyles[] = {'S', 'M', 'A'};
    file::SortEntries(kStyles[size % 3]);
    Require(Records(t) == before, "a sort keeps every entry");
    return 0;
}
