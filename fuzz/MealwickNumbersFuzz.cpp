// mealwick's number rules and packed lists on any text: reading a number
// never fails, its stored form reads back as the same number to 7 digits,
// a scaled quantity fills its places, and an unpacked list has the items
// asked for. (The sort file has a target of its own.)
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzScratch.h"
#include "Fields.h"
#include "Numbers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using FuzzScratch::Require;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const float value = Numbers::NumberFromText(text);
    float answer = 0;
    Numbers::ReadNumberAnswer(text, answer);
    Require(!std::isnan(value) && !std::isinf(value), "a number read is finite");

    const std::string stored = Numbers::NumberToText(value);
    Require(!stored.empty() && (stored[0] == ' ' || stored[0] == '-'), "a stored number begins with its sign");
    const float back = Numbers::NumberFromText(stored);
    if (std::fabs(value) >= FLT_MIN)
        Require(std::fabs(back - value) <= std::fabs(value) * 1e-6f, "a stored number reads back to 7 digits");
    Require(Numbers::FormatQuantity(value).size() >= 6, "a quantity fills its six places");
    Numbers::RecordNumber(value);

    const std::size_t count = size % 25;
    const std::vector<std::string> items = Fields::UnpackList(text, count);
    Require(items.size() == count, "an unpacked list has the items asked for");
    Require(Fields::PackList(items, 120).size() == 120, "a packed list fills its field");
    return 0;
}
