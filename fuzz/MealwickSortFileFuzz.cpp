// mealwick's sorted detail list file (RECIPE.SRT) on any text: its lines
// read back as many entries as were written.
#include <cstdint>
#include <string_view>
#include <vector>

#include "FuzzScratch.h"
#include "SortFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using FuzzScratch::Require;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<SortFile::SortEntry> entries = SortFile::Parse(text);
    Require(SortFile::Parse(SortFile::Format(entries)).size() == entries.size(),
            "the sort file reads back every line written");
    return 0;
}
