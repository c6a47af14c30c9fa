/*
 * Holds a fixed set of recipes, saves it as record files in the current directory and hands back
 * the raw bytes of those files. Write takes the order a save needs: open the files, add the
 * classes and sub-classes, then add each recipe of Recipes() in turn. Files reads the disk by
 * itself, without Records, so it shows the book only once Write has run.
 */
#include "RecipeBook.h"

#include <fstream>
#include <sstream>

#include "Fields.h"
#include "Records.h"

namespace RecipeBook {

// The last letter of the first name is a literal of its own because a hex escape takes in every
// hex digit after it: \x82e would be one number, too big for a char. The letters m and l end the
// other escapes by themselves.
const std::vector<Recipe>& Recipes() {
  // "Cr\x8Ame Br\x96l\x82" is "Crème Brûlé" in code page 437.
  static const std::vector<Recipe> recipes = {
      {"Cr\x8Ame Br\x96l\x82" "e", " 3", " 2", " 4",
       {{"1/2", "cup", "sugar"}, {"1 1/2", "cups", "cream"}, {"pinch", "", "salt"}, {"4", "", "egg yolks"},
        {".5", "tsp", "vanilla extract"}},
       {"Heat the cream -- do not let it boil.", "[- not a comment -] whisk @ 40 degrees # 2 ~ 3 min",
        "= Bake in a water bath", "> Chill well, then caramelise.", ""}},
      {"Pie 1/2 & Half", " 1", " 2", " 2",
       {{"2", "lb", "apples"}, {"3/4", "c.", "flour"}, {"1-2", "tbsp", "butter"}},
       {"  Bake the pie.", "", "Serve warm.", "", ""}},
      {"Pie 1/2 & Half", " 1", " 9", " 6", {{"1", "", "pie crust"}}, {"Bake again.", "", "", "", ""}},
      {".Hidden Soup", " 1", " 2", " 1", {{"1", "l", "water"}, {"007", "", "bay leaves"}}, {"", "", "", "", ""}},
  };
  return recipes;
}

bool Write() {
  Records::Reset();
  if (!Records::OpenRecipeFiles()) return false;
  const auto classes = [](std::vector<std::pair<const char*, const char*>> given) {
    std::vector<Records::ClassRecord> out;
    for (auto [number, name] : given) {
      Records::ClassRecord r{};
      Fields::Set(r.number, number);
      Fields::Set(r.name, name);
      out.push_back(r);
    }
    return out;
  };
  if (!Records::AddClasses(Records::ClassKind::Class, classes({{"03", "Desserts"}, {"7", "Soups"}, {"1", "Main"}})) ||
      !Records::AddClasses(Records::ClassKind::SubClass, classes({{"2", "Baked"}, {"5", "Fried"}, {"9", "Caf\x82"}})))
    return false;
  for (const Recipe& recipe : Recipes()) {
    Records::RecipeRecord r{};
    Fields::Set(r.name, recipe.name);
    Fields::Set(r.classNumber, recipe.classNumber);
    Fields::Set(r.subClassNumber, recipe.subClassNumber);
    Fields::Set(r.servings, recipe.servings);
    // Every recipe needs at least five instructions, blank ones given as "", since the index runs
    // from 0 to 4 whatever the size.
    for (std::size_t j = 0; j < 5; ++j) Fields::Set(r.instructions[j], recipe.instructions[j]);
    Records::IngredientLines lines;
    for (const Line& l : recipe.lines) {
      lines.quantities.push_back(l.quantity);
      lines.measures.push_back(l.measure);
      lines.ingredients.push_back(l.ingredient);
    }
    if (!Records::AddRecipe(r, Records::Pack(lines))) return false;
  }
  Records::Reset();
  return true;
}

// A file that cannot be opened adds its name and no bytes, just as an empty one does.
std::string Files() {
  std::string all;
  for (const char* name : {"RECIPE.DAT", "RECIP1.DAT", "RECIPE.CNT", "CLASS.DAT", "SCLASS.DAT"}) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    all += std::string(name) + ":" + bytes.str() + "\n";
  }
  return all;
}

}  // namespace RecipeBook
