// mealwick's record readers on any bytes: the input is cut into the five
// record files, held in memory. Opening them reads the counts; then one
// recipe (one of the first three on file, as the input chooses, or the
// last of the 99 places when there are fewer) is read as the display does
// (the recipe, its ingredient lines unpacked, its class and sub-class names
// looked up, every quantity scaled), and the record beyond the end reads as
// zeros.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <vector>

#include "FuzzScratch.h"
#include "Fields.h"
#include "Numbers.h"
#include "Records.h"
#include "platform/RecordFile.h"
#include "platform/Resets.h"

namespace {

using FuzzScratch::Require;

void MountPart(FuzzedDataProvider& input, const char* name) {
    RecordFile::MountInMemory(name, input.ConsumeRandomLengthString(4096));
}

void ReadRecipe(int n, float factor) {
    Records::RecipeRecord recipe;
    Records::IngredientRecord ingredients;
    Require(Records::ReadRecipe(n, recipe), "a recipe record reads");
    Require(Records::ReadIngredients(n, ingredients), "an ingredient record reads");
    const Records::IngredientLines lines = Records::Unpack(ingredients);
    Require(lines.quantities.size() == 20 && lines.measures.size() == 20 && lines.ingredients.size() == 20,
            "a recipe has 20 ingredient lines");
    const float classValue = Numbers::NumberFromText(Fields::Text(recipe.classNumber));
    const float subClassValue = Numbers::NumberFromText(Fields::Text(recipe.subClassNumber));
    Require(Records::ClassName(Records::ClassKind::Class, classValue).size() == 10, "a class name is 10 wide");
    Require(Records::ClassName(Records::ClassKind::SubClass, subClassValue).size() == 10,
            "a sub-class name is 10 wide");
    const float servings = Numbers::NumberFromText(Fields::Text(recipe.servings));
    Numbers::NumberShown(servings);
    for (const std::string& q : lines.quantities) {
        const std::string shown = Numbers::FormatQuantity(Numbers::NumberFromText(q) * factor);
        Require(shown.size() >= 6, "a quantity fills its six places");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzScratch::Enter();
    Resets::RunAll();
    FuzzedDataProvider input(data, size);
    const float factor = static_cast<float>(input.ConsumeIntegralInRange<int>(1, 40)) / 4.0f;
    const int chosen = input.ConsumeIntegralInRange<int>(1, 3);
    MountPart(input, "RECIPE.CNT");
    MountPart(input, "CLASS.DAT");
    MountPart(input, "SCLASS.DAT");
    MountPart(input, "RECIP1.DAT");
    RecordFile::MountInMemory("RECIPE.DAT", input.ConsumeRemainingBytesAsString());

    Require(Records::OpenRecipeFiles(), "the five files open");
    const Records::RecipeCounts counts = Records::Counts();
    Numbers::NumberShown(counts.recipes);
    const int last = Numbers::RecordNumber(counts.recipes);
    ReadRecipe(chosen <= last ? chosen : Records::MaxCount, factor);

    Records::RecipeRecord beyond;
    Require(Records::ReadRecipe(1000, beyond) && Fields::AllZero(beyond.name), "beyond the end reads as zeros");
    Records::Reset();
    return 0;
}
