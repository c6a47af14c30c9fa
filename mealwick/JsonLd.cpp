/*
 * Turns a book's recipe into schema.org Recipe JSON text and reads such JSON back into
 * Import::Incoming recipes. Document writes each recipe twice in one object: under the schema.org
 * keys for other programs, and under "mealwick" with the fields as stored. ReadPath gathers files,
 * and Parse finds the recipe object in each and fills the Incoming from the schema.org keys. Only
 * then does Exact run, because it compares the "mealwick" object with those fields and takes it
 * over only where the two agree. Writer and reader must therefore build the compared texts alike,
 * which is why both go through Joined and Trimmed.
 */
#include "JsonLd.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <strings.h>

#include "Numbers.h"

namespace JsonLd {

namespace {

using Json = nlohmann::ordered_json;

std::string Trimmed(const std::string& s) {
  const std::size_t a = s.find_first_not_of(" \t\r\n");
  // An all-blank text has to leave here: substr with npos as its start would throw.
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(" \t\r\n") + 1 - a);
}

// Pairs of [number, name], untrimmed; ClassListOf accepts exactly this shape when the file is read
// back.
Json ClassList(const std::vector<Book::ClassEntry>& entries) {
  Json list = Json::array();
  for (const Book::ClassEntry& e : entries) list.push_back(Json::array({e.number, e.name}));
  return list;
}

// "2", "cups" and "flour" give "2 cups flour", and a blank part leaves no double space. Exact
// rebuilds recipeIngredient with this same function, so a change to the format makes files written
// earlier fail its comparison and be read from their schema.org keys.
std::string Joined(const Book::Line& line) {
  std::string out;
  const std::string quantity = Book::ShownQuantity(line.quantity);
  for (const std::string* part : {&quantity, &line.measure, &line.ingredient}) {
    const std::string t = Trimmed(*part);
    if (t.empty()) continue;
    if (!out.empty()) out += ' ';
    out += t;
  }
  return out;
}

// A value as text: a string as it is, a number in its shortest form.
std::string TextOf(const Json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number_integer()) return std::to_string(v.get<long long>());
  if (v.is_number()) {
    std::ostringstream out;
    // The stream's default precision keeps six significant digits: 1.50 comes out as 1.5,
    // 0.33333333 as 0.333333.
    out << v.get<double>();
    return out.str();
  }
  // Null, booleans, lists and objects give an empty text, which the name and ingredient code drops
  // as if the key were absent.
  return "";
}

// The first name of a category or keyword value: a string (the first of a
// comma-separated list for keywords), a list of them, or objects with a name.
std::vector<std::string> Names(const Json& v, bool commaSeparated) {
  // Blank names are never added, so a caller may take the first element as the first real name.
  std::vector<std::string> names;
  const auto add = [&](const std::string& text) {
    if (!commaSeparated) {
      if (!Trimmed(text).empty()) names.push_back(Trimmed(text));
      return;
    }
    // "Pies, ,Desserts" gives "Pies" and "Desserts": each part is trimmed and the blank one
    // between the commas is dropped.
    std::size_t start = 0;
    for (;;) {
      const std::size_t comma = text.find(',', start);
      const std::string part = Trimmed(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
      if (!part.empty()) names.push_back(part);
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
  };
  if (v.is_string()) add(v.get<std::string>());
  if (v.is_array()) {
    for (const Json& item : v) {
      if (item.is_string()) add(item.get<std::string>());
      else if (item.is_object() && item.contains("name")) add(TextOf(item["name"]));
    }
  }
  if (v.is_object() && v.contains("name")) add(TextOf(v["name"]));
  return names;
}

// JSON-LD allows "@type" to be a list, so ["Thing", "Recipe"] counts too. The comparison is
// case-sensitive.
bool IsRecipeType(const Json& type) {
  if (type.is_string()) return type.get<std::string>() == "Recipe" || type.get<std::string>() == "schema:Recipe";
  if (type.is_array()) return std::any_of(type.begin(), type.end(), IsRecipeType);
  return false;
}

// How deep lists and objects are followed: far more than any recipe
// program writes, and little enough for the stack whatever the file holds.
constexpr int MostDepth = 32;

// The recipe object of a document: the object itself, one in "@graph" or
// in a top-level list; or a file without "@type" that has the keys.
const Json* FindRecipe(const Json& doc, int depth = 0) {
  if (depth > MostDepth) return nullptr;
  if (doc.is_object()) {
    // The pointer returned leads into doc itself, so the caller must keep the document alive while
    // using it.
    if (doc.contains("@type") && IsRecipeType(doc["@type"])) return &doc;
    if (doc.contains("@graph")) {
      if (const Json* r = FindRecipe(doc["@graph"], depth + 1)) return r;
    }
    // Without a type both keys are required, since a name alone could belong to an object of
    // another kind.
    if (!doc.contains("@type") && doc.contains("name") && doc.contains("recipeIngredient")) return &doc;
  }
  if (doc.is_array()) {
    for (const Json& item : doc) {
      if (const Json* r = FindRecipe(item, depth + 1)) return r;
    }
  }
  return nullptr;
}

// Appends to steps and never clears it. Parse also uses it for a recipeIngredient given as one
// string, which yields one ingredient per line.
void Steps(const Json& v, std::vector<std::string>& steps, int depth = 0) {
  if (depth > MostDepth) return;
  if (v.is_string()) {
    std::istringstream lines(v.get<std::string>());
    // "Mix.\r\n\r\nBake." becomes "Mix." and "Bake.": getline leaves the carriage return on the
    // line, and Trimmed takes it off and exposes the blank line.
    for (std::string line; std::getline(lines, line);) {
      if (!Trimmed(line).empty()) steps.push_back(Trimmed(line));
    }
  } else if (v.is_array()) {
    for (const Json& item : v) Steps(item, steps, depth + 1);
  } else if (v.is_object()) {
    // A section keeps its name as a step of its own; a step is its text
    // (or, without one, its name).
    if (v.contains("itemListElement")) {
      // The name goes in before the items, so a section "Sauce" holding the step "Stir" gives
      // "Sauce", then "Stir".
      if (v.contains("name")) Steps(v["name"], steps, depth + 1);
      Steps(v["itemListElement"], steps, depth + 1);
    } else if (v.contains("text")) {
      Steps(v["text"], steps, depth + 1);
    } else if (v.contains("name")) {
      Steps(v["name"], steps, depth + 1);
    }
  }
}

std::string IngredientText(const Json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (!v.is_object()) return TextOf(v);
  // Mealie: the text as typed, or as shown, or the parts.
  for (const char* key : {"originalText", "display", "note"}) {
    // A note is the whole ingredient only when there is no "food" key; beside a food it merely
    // qualifies it and is appended at the end instead.
    if (v.contains(key) && v[key].is_string() && !Trimmed(v[key].get<std::string>()).empty() &&
        (std::string(key) != "note" || !v.contains("food"))) {
      return v[key].get<std::string>();
    }
  }
  std::string out;
  const auto add = [&](const std::string& t) {
    if (Trimmed(t).empty()) return;
    if (!out.empty()) out += ' ';
    out += Trimmed(t);
  };
  // A quantity of 0 is left out rather than shown. Quantity 2, unit "cup", food "flour" and note
  // "sifted" give "2 cup flour sifted".
  if (v.contains("quantity") && v["quantity"].is_number() && v["quantity"].get<double>() != 0) add(TextOf(v["quantity"]));
  for (const char* key : {"unit", "food"}) {
    if (!v.contains(key)) continue;
    // Unit and food may each be an object with a name or a plain string; null adds nothing.
    if (v[key].is_object() && v[key].contains("name")) add(TextOf(v[key]["name"]));
    else add(TextOf(v[key]));
  }
  if (v.contains("note")) add(TextOf(v["note"]));
  return out;
}

// The leading number of a yield ("4", "4 servings", 4, ["4", "4 servings"]).
bool Yield(const Json& v, double& servings) {
  if (v.is_number()) {
    servings = v.get<double>();
    return true;
  }
  // Only the first element counts; if it has no leading number, the later ones are not tried.
  if (v.is_array() && !v.empty()) return Yield(v[0], servings);
  if (v.is_string()) {
    const std::string s = Trimmed(v.get<std::string>());
    char* end = nullptr;
    const double value = std::strtod(s.c_str(), &end);
    // No number at the start ("Serves 4") leaves end at the beginning of the text. strtod also
    // accepts "inf" and "nan", which the finite check turns away. On false, servings keeps its
    // former value.
    if (end == s.c_str() || !std::isfinite(value)) return false;
    servings = value;
    return true;
  }
  return false;
}

// On false, out may already hold the strings before the bad item; Exact can accept that because it
// fills only a copy that it then discards.
bool StringList(const Json& v, std::vector<std::string>& out) {
  if (!v.is_array()) return false;
  for (const Json& item : v) {
    if (!item.is_string()) return false;
    out.push_back(item.get<std::string>());
  }
  return true;
}

bool ClassListOf(const Json& v, std::vector<Book::ClassEntry>& out) {
  if (!v.is_array()) return false;
  for (const Json& item : v) {
    if (!item.is_array() || item.size() != 2 || !item[0].is_string() || !item[1].is_string()) return false;
    out.push_back({item[0].get<std::string>(), item[1].get<std::string>()});
  }
  return true;
}

// The "mealwick" object of a recipe written by mealwick; false (and the
// recipe left as the schema.org keys give it) when it is not whole.
bool Exact(const Json& m, Import::Incoming& r) {
  // All the work is done on a copy, so any early return leaves r exactly as the schema.org keys
  // filled it.
  Import::Incoming e = r;
  if (!m.is_object()) return false;
  const auto str = [&](const char* key, std::string& out) {
    if (!m.contains(key) || !m[key].is_string()) return false;
    out = m[key].get<std::string>();
    return true;
  };
  if (!str("class", e.classNumber) || !str("subClass", e.subClassNumber) || !str("servings", e.servingsField))
    return false;
  if (!m.contains("classes") || !ClassListOf(m["classes"], e.classes)) return false;
  if (!m.contains("subClasses") || !ClassListOf(m["subClasses"], e.subClasses)) return false;
  // The copy still carries the steps from recipeInstructions; without this the stored lines would
  // be appended after them.
  e.instructions.clear();
  if (!m.contains("instructions") || !StringList(m["instructions"], e.instructions)) return false;
  if (!m.contains("ingredients") || !m["ingredients"].is_array()) return false;
  for (const Json& line : m["ingredients"]) {
    std::vector<std::string> parts;
    if (!StringList(line, parts) || parts.size() != 3) return false;
    e.lines.push_back({parts[0], parts[1], parts[2]});
  }
  // The number is optional and does not decide whether the object is whole; it only serves
  // ReadPath for sorting.
  if (m.contains("number") && m["number"].is_number_integer()) e.order = m["number"].get<int>();
  // The object holds what the schema.org keys say, exactly: a recipe
  // changed in another program since (which kept the object as it was)
  // is taken from those keys instead.
  std::vector<std::string> joined, steps;
  // Rebuilds the ingredient and step lists as Document derives them, blank ones left out, so that
  // an unchanged file compares equal element by element.
  for (const Book::Line& line : e.lines) {
    if (!Joined(line).empty()) joined.push_back(Joined(line));
  }
  for (const std::string& line : e.instructions) {
    if (!Trimmed(line).empty()) steps.push_back(Trimmed(line));
  }
  // A number that is not in the list gives an empty name, the same as a class without a name.
  const auto named = [](const std::vector<Book::ClassEntry>& list, const std::string& number) {
    const Book::ClassEntry* c = Book::FindClass(list, Numbers::NumberFromText(number));
    return c != nullptr ? Trimmed(c->name) : std::string();
  };
  // Held to 0 or more just as Document does for recipeYield, so both sides are whole numbers and
  // can be compared exactly.
  const double servings = std::max(0, Numbers::RecordNumber(Numbers::NumberFromText(e.servingsField)));
  // An unnamed sub-class is let through because Document then puts the class name first among the
  // keywords: with class "Soups" and no sub-class, Parse reads "Soups" as the sub-class although
  // nothing was changed.
  if (joined != r.ingredientTexts || steps != r.instructions || named(e.classes, e.classNumber) != r.className ||
      (named(e.subClasses, e.subClassNumber) != r.subClassName && !named(e.subClasses, e.subClassNumber).empty()) ||
      !r.hasServings || r.servings != servings)
    return false;
  e.exact = true;
  // The recipe's name is not compared; the copy took it from the schema.org keys, so a recipe
  // renamed elsewhere keeps its new name along with the exact fields.
  r = e;
  return true;
}

bool ReadText(const std::string& path, std::string& text, std::string& reason) {
  std::error_code ec;
  // Checked before opening, since opening a FIFO could block until something writes to it.
  if (!std::filesystem::is_regular_file(path, ec)) {
    reason = ec ? ec.message() : "it is not a regular file";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    reason = "it cannot be opened";
    return false;
  }
  std::ostringstream out;
  out << in.rdbuf();
  // Only the input is tested: copying an empty file sets the fail bit on out, yet it is no read
  // error. Its empty text is refused later by Parse as not being JSON.
  if (in.bad()) {
    reason = "it cannot be read";
    return false;
  }
  text = out.str();
  return true;
}

bool IsRecipeFile(const std::filesystem::path& p) {
  const std::string name = p.filename().string();
  if (strcasecmp(name.c_str(), "recipe.json") == 0) return true;
  // A Mealie export: recipes/<slug>/<slug>.json.
  return p.extension() == ".json" && p.stem() == p.parent_path().filename();
}

}  // namespace

// The keys appear in the order they are assigned here, because ordered_json keeps insertion order.
std::string Document(const Book::Contents& book, const Book::Recipe& r) {
  Json doc;
  doc["@context"] = "https://schema.org";
  doc["@type"] = "Recipe";
  doc["name"] = r.name;
  doc["description"] = "";
  doc["recipeYield"] = std::max(0, Numbers::RecordNumber(r.servingsValue));
  doc["recipeCategory"] = Trimmed(r.className);
  // The sub-class must come first, since Parse takes the first keyword as the sub-class. Class
  // "Desserts" with sub-class "Pies" gives "Pies,Desserts"; when both names are equal it is
  // written once.
  std::string keywords = Trimmed(r.subClassName);
  if (!Trimmed(r.className).empty() && Trimmed(r.className) != keywords)
    keywords += (keywords.empty() ? "" : ",") + Trimmed(r.className);
  doc["keywords"] = keywords;
  Json ingredients = Json::array(), lines = Json::array();
  for (const Book::Line& line : r.lines) {
    const std::string joined = Joined(line);
    // Blank lines are left out for other programs but kept in the exact list below, so the stored
    // lines keep their positions.
    if (!joined.empty()) ingredients.push_back(joined);
    lines.push_back(Json::array({line.quantity, line.measure, line.ingredient}));
  }
  doc["recipeIngredient"] = ingredients;
  Json steps = Json::array();
  for (const std::string& line : r.instructions) {
    if (!Trimmed(line).empty()) steps.push_back(Trimmed(line));
  }
  doc["recipeInstructions"] = steps;
  Json m;
  m["number"] = r.number;
  m["class"] = Trimmed(Numbers::NumberToText(r.classValue));
  m["subClass"] = Trimmed(Numbers::NumberToText(r.subClassValue));
  m["servings"] = r.servings;
  m["ingredients"] = lines;
  m["instructions"] = r.instructions;
  m["classes"] = ClassList(book.classes);
  m["subClasses"] = ClassList(book.subClasses);
  doc["mealwick"] = m;
  // dump throws on a string that is not valid UTF-8, so the book's texts must already be UTF-8
  // when they get here.
  return doc.dump(2) + "\n";
}

bool Parse(const std::string& text, Import::Incoming& r, std::string& reason) {
  // The last argument turns exceptions off; bad input comes back as a discarded value, tested
  // next.
  const Json doc = Json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    reason = "it is not JSON text";
    return false;
  }
  const Json* found = FindRecipe(doc);
  if (found == nullptr) {
    reason = "it holds no schema.org Recipe";
    return false;
  }
  const Json& j = *found;
  r.name = j.contains("name") ? TextOf(j["name"]) : "";
  if (j.contains("recipeCategory")) {
    const std::vector<std::string> names = Names(j["recipeCategory"], false);
    if (!names.empty()) r.className = names[0];
  }
  std::vector<std::string> keywords;
  if (j.contains("keywords")) keywords = Names(j["keywords"], true);
  // Tags are used only when keywords gave no name, and they are not split at commas.
  if (keywords.empty() && j.contains("tags")) keywords = Names(j["tags"], false);
  if (!keywords.empty()) r.subClassName = keywords[0];
  if (j.contains("recipeYield")) r.hasServings = Yield(j["recipeYield"], r.servings);
  // Tried only when recipeYield is absent or has no leading number.
  if (!r.hasServings && j.contains("recipeServings")) r.hasServings = Yield(j["recipeServings"], r.servings);
  if (j.contains("recipeIngredient")) {
    const Json& list = j["recipeIngredient"];
    if (list.is_array()) {
      for (const Json& item : list) r.ingredientTexts.push_back(IngredientText(item));
    } else if (list.is_string()) {
      Steps(list, r.ingredientTexts);
    }
  }
  if (j.contains("recipeInstructions")) Steps(j["recipeInstructions"], r.instructions);
  // Must stay after all the fields above, which Exact compares against. Its result can be ignored:
  // on false r still holds the schema.org reading, which is a complete answer by itself.
  if (j.contains("mealwick")) Exact(j["mealwick"], r);
  return true;
}

void ReadPath(const std::string& path, Import::Batch& batch) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<std::string> files;
  // A path that does not exist is not a directory either; it goes on as a file, and ReadText
  // supplies the reason.
  if (fs::is_directory(path, ec)) {
    fs::recursive_directory_iterator it(path, fs::directory_options::skip_permission_denied, ec), end;
    if (ec) {
      batch.errors.push_back({path, "the directory cannot be read: " + ec.message()});
      return;
    }
    for (; it != end; it.increment(ec)) {
      if (ec) {
        batch.errors.push_back({path, "the directory cannot be read: " + ec.message()});
        return;
      }
      std::error_code ignored;
      // A folder below that cannot be read would lose its recipes in
      // silence: it is a file error, named, and not entered.
      if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
        std::error_code shut;
        // The outer iterator passes over folders it may not enter without an error; this one is
        // opened without that option, so the refusal shows up in shut.
        fs::directory_iterator probe(it->path(), shut);
        if (shut) {
          batch.errors.push_back({it->path().string(), "the directory cannot be read: " + shut.message()});
          it.disable_recursion_pending();
        }
        continue;
      }
      if (it->is_regular_file(ignored) && IsRecipeFile(it->path())) files.push_back(it->path().string());
    }
    if (files.empty()) {
      batch.errors.push_back({path, "no recipe.json was found in it"});
      return;
    }
  } else {
    // A file named directly is read whatever it is called; IsRecipeFile applies only to files
    // found in a directory.
    files.push_back(path);
  }
  // Kept apart from the batch so that sorting touches only this path's recipes and those already
  // in the batch stay in place.
  std::vector<Import::Incoming> found;
  for (const std::string& file : files) {
    std::string text, reason;
    Import::Incoming r;
    r.file = file;
    // Parse runs only once the text was read, and whichever fails has set the reason. A bad file
    // is recorded and the others are still read.
    if (!ReadText(file, text, reason) || !Parse(text, r, reason)) {
      batch.errors.push_back({file, reason});
      continue;
    }
    found.push_back(r);
  }
  // The order of the book they came from, where they tell it; else by name.
  std::stable_sort(found.begin(), found.end(), [](const Import::Incoming& a, const Import::Incoming& b) {
    // An unknown order counts as 1000000 and so sorts last: orders 3, 0, 1 become 1, 3, 0. Ties
    // fall back to the path, because directories are listed in no fixed order.
    const int oa = a.order > 0 ? a.order : 1000000, ob = b.order > 0 ? b.order : 1000000;
    if (oa != ob) return oa < ob;
    return a.file < b.file;
  });
  batch.recipes.insert(batch.recipes.end(), found.begin(), found.end());
}

}  // namespace JsonLd
