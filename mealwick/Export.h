// The recipe book of the current directory written for other programs,
// without a terminal. The files are only read: a missing file is not
// created. Text is turned from code page 437 into UTF-8 and loses its
// padding blanks.
//
//   Json        one JSON document: every recipe (number, name, class and
//               sub-class with their numbers and names, servings, the
//               ingredient lines with the quantity as typed and as the
//               number the meal printout reads from it, the instruction
//               lines) and every class and sub-class record (its number
//               exactly as typed, its name), used or not
//   JsonLd      DIR/<recipe name>/recipe.json per recipe (Nextcloud Cookbook,
//               Mealie, Tandoor)
//   Cooklang    DIR/<recipe name>.cook per recipe (cook, Tandoor)
//   MealMaster  every recipe as MealMaster text (Gourmet, KRecipes, Tandoor)
//
// A recipe name that is no good as a file name (a '/', a leading dot, a
// name used twice, or one already in DIR) gets a safe, unique form; nothing
// in DIR is ever overwritten.
#pragma once

#include <string>
#include <vector>

namespace Export {

// True with the text in out; false with the reason in error when the
// recipe files are missing or damaged (a count that is no whole number from
// 0 to 99, a file shorter than its count says).
bool Recipes(std::string& out, std::string& error);
bool MealMasterText(std::string& out, std::string& error);

// Writes into dir (made when missing); written tells how many files.
bool JsonLdTo(const std::string& dir, int& written, std::string& error);
bool CooklangTo(const std::string& dir, int& written, std::string& error);

// The file names the recipe names get in a directory that already holds
// taken (compared without letter case), with suffix added to each.
std::vector<std::string> SafeNames(const std::vector<std::string>& names, std::vector<std::string> taken,
                                   const std::string& suffix);

}  // namespace Export
