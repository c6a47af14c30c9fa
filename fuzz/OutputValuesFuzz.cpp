// The Output command's value sets as the user types them (From, To, Match
// and And/Or, each four fields of printable characters), in use or not, Or
// or And, either case, any range order, tried on entries of any bytes: the
// selection tests never fail; with no range and no match every entry is
// selected; and an entry always holds its own values as a match.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "FuzzScratch.h"
#include "QuorvelFuzz.h"
#include "output/selection.h"
#include "store/param.h"

namespace {

using FuzzScratch::Require;

// A field as the editor lets it be typed: printable characters, blank-padded.
void Typed(FuzzedDataProvider& input, char* field, std::size_t width) {
    std::memset(field, ' ', width);
    const std::size_t length = input.ConsumeIntegralInRange<std::size_t>(0, width);
    for (std::size_t i = 0; i < length; ++i) field[i] = static_cast<char>(input.ConsumeIntegralInRange<int>(0x20, 0x7E));
}

void TypedEntry(FuzzedDataProvider& input, param::Entry& e) {
    Typed(input, e.fileNo, param::kFileNoWidth);
    Typed(input, e.section, param::kSectionWidth);
    Typed(input, e.description, param::kDescriptionWidth);
    Typed(input, &e.descNo, 1);
}

// What the criteria dialog does with a match set once it is typed.
void PrepareMatch(int which, bool sensitive) {
    selection::SetCaseSensitive(which, sensitive);
    selection::TrimMatchValues(which);
    if (!sensitive) selection::UpperCaseValues(which);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QuorvelFuzz::ResetModules();
    FuzzedDataProvider input(data, size);
    selection::ResetForCommand();
    for (int k = 0; k < selection::kSets; ++k) {
        const auto set = static_cast<selection::Set>(k);
        TypedEntry(input, selection::Values(set));
        selection::SetInUse(set, input.ConsumeBool());
    }
    selection::SetOrMode(input.ConsumeBool());
    static constexpr char kOrders[] = {0, 'S', 'M', 'A'};
    selection::SetRangeOrder(kOrders[input.ConsumeIntegralInRange<int>(0, 3)]);
    for (int which = 1; which <= 2; ++which) PrepareMatch(which, input.ConsumeBool());
    selection::PrepareForRun();

    std::vector<param::Entry> entries;
    while (input.remaining_bytes() >= sizeof(param::Entry) && entries.size() < 64) {
        param::Entry e;
        input.ConsumeData(&e, sizeof e);
        entries.push_back(e);
    }
    for (const param::Entry& e : entries) {
        const bool selected = selection::EntrySelected(e);
        selection::RangeTest(e, false);
        if (selection::SelectAll()) Require(selected, "with no range and no match every entry is selected");
        Require(selection::EntrySelected(e) == selected, "the same entry is selected the same way again");
    }

    // An entry typed by the user holds its own values, in either case.
    param::Entry own;
    TypedEntry(input, own);
    selection::Values(selection::Set::Match) = own;
    selection::SetInUse(selection::Set::Match, true);
    PrepareMatch(1, input.ConsumeBool());
    Require(selection::MatchTest(own, 1), "an entry holds its own values");
    return 0;
}
