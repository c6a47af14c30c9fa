// mealwick's sorted detail list file (RECIPE.SRT) on any text: it reads
// without harm, and what the program writes of it (a line per recipe, at
// most 99) reads back as many entries as were written.
#include <cstdint>
#include <string_view>
#include <vector>

#include "FuzzScratch.h"
#include "SortFile.h"

constexpr std::size_t kMostRecipes = 99;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using FuzzScratch::Require;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<SortFile::SortEntry> entries = SortFile::Parse(text);
    if (entries.size() > kMostRecipes) entries.resize(kMostRecipes);
    Require(SortFile::Parse(SortFile::Format(entries)).size() == entries.size(),
            "the sort file reads back every line written");
    return 0;
}
