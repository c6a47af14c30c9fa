// mealwick's JSON-LD import reader on any bytes in memory: a document is
// read or refused with a reason, and each recipe found passes the checks of
// MealwickImportFuzz.h.
#include <cstdint>
#include <string>

#include "JsonLd.h"
#include "MealwickImportFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Import::Incoming recipe;
    std::string reason;
    if (JsonLd::Parse(text, recipe, reason)) {
        ImportFuzz::Check(recipe);
    } else {
        FuzzScratch::Require(!reason.empty(), "a refused document has a reason");
    }
    return 0;
}
