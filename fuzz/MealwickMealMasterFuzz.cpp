// mealwick's MealMaster import reader on any bytes in memory: every recipe
// found passes the checks of MealwickImportFuzz.h, and a text without one is
// named as a file error.
#include <cstdint>
#include <string>
#include <string_view>

#include "MealMaster.h"
#include "MealwickImportFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string file = "fuzz.mmf";
    Import::Batch batch;
    MealMaster::Parse(std::string_view(reinterpret_cast<const char*>(data), size), file, batch);
    FuzzScratch::Require(!batch.recipes.empty() || batch.errors.size() == 1, "no recipe is a file error");
    for (const Import::Incoming& r : batch.recipes) ImportFuzz::Check(r);
    return 0;
}
