// mealwick's MealMaster import reader on any bytes in memory: every recipe
// found passes the checks of MealwickImportFuzz.h, and a text without one is
// named as a file error.
#include <cstdint>
#include <string>

#include "MealMaster.h"
#include "MealwickImportFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Import::Batch batch;
    MealMaster::Parse(text, "fuzz.mmf", batch);
    FuzzScratch::Require(!batch.recipes.empty() || batch.errors.size() == 1, "no recipe is a file error");
    for (const Import::Incoming& r : batch.recipes) ImportFuzz::Check(r);
    return 0;
}
