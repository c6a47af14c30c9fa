#include "Import.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <string_view>

#include "Classes.h"
#include "Fields.h"
#include "Numbers.h"
#include "Records.h"
#include "platform/Cp437.h"
#include "platform/FileLock.h"

namespace Import {

namespace {

constexpr std::size_t NameWidth = sizeof(Records::RecipeRecord::name);
constexpr std::size_t ClassNameWidth = sizeof(Records::ClassRecord::name);
constexpr std::size_t ClassNumberWidth = 3;  // typed; the field has one blank more
constexpr std::size_t ServingsWidth = sizeof(Records::RecipeRecord::servings);
constexpr std::size_t QuantityWidth = 6, MeasureWidth = 6, IngredientWidth = 18;
constexpr std::size_t LineWidth = 75;

// The measures that may follow an amount, in lower case, without a final
// dot. A word outside the list stays in the ingredient.
constexpr std::string_view unitWords[] = {
    "c", "cup", "cups", "t", "ts", "tsp", "tsps", "teaspoon", "teaspoons", "tb", "tbs", "tbsp", "tbsps",
    "tablespoon", "tablespoons", "oz", "ounce", "ounces", "fl", "lb", "lbs", "pound", "pounds", "g", "gr",
    "gram", "grams", "kg", "kgs", "kilogram", "kilograms", "mg", "ml", "milliliter", "milliliters",
    "millilitre", "millilitres", "cl", "dl", "l", "liter", "liters", "litre", "litres", "pt", "pint",
    "pints", "qt", "quart", "quarts", "ga", "gal", "gallon", "gallons", "pn", "pinch", "pinches", "dr",
    "drop", "drops", "ds", "dash", "dashes", "cn", "can", "cans", "pk", "pkg", "pkgs", "package",
    "packages", "sl", "slice", "slices", "bn", "bunch", "bunches", "ea", "each", "sm", "small", "md",
    "medium", "lg", "large", "clove", "cloves", "stick", "sticks", "sprig", "sprigs", "head", "heads",
    "piece", "pieces", "pc", "pcs", "handful", "handfuls", "cube", "cubes", "jar", "jars", "box", "boxes",
    "bottle", "bottles", "bag", "bags", "packet", "packets", "leaf", "leaves", "sheet", "sheets",
    "stalk", "stalks", "tin", "tins", "env", "envelope", "envelopes", "qtr", "el", "tl", "msp", "prise",
    "stk", "bund", "becher", "dose", "pck", "pkt", "prisen", "scheibe", "scheiben"};

bool IsUnit(std::string_view word) {
  if (!word.empty() && word.back() == '.') word.remove_suffix(1);
  if (word.empty()) return false;
  // A word the list's longest would not hold is none of them: the lower-case
  // copy is made on the stack.
  constexpr std::size_t Longest = 16;
  if (word.size() > Longest) return false;
  char lower[Longest];
  for (std::size_t i = 0; i < word.size(); ++i) lower[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(word[i])));
  return std::find(std::begin(unitWords), std::end(unitWords), std::string_view(lower, word.size())) !=
         std::end(unitWords);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The vulgar fractions of UTF-8 that code page 437 has (one half, one
// quarter) and those it has not; any of them is an amount.
bool StartsWithFraction(std::string_view s) {
  return s.size() >= 2 && ((static_cast<unsigned char>(s[0]) == 0xC2 &&
                            (static_cast<unsigned char>(s[1]) >= 0xBC && static_cast<unsigned char>(s[1]) <= 0xBE)) ||
                           (s.size() >= 3 && static_cast<unsigned char>(s[0]) == 0xE2 &&
                            static_cast<unsigned char>(s[1]) == 0x85 && static_cast<unsigned char>(s[2]) >= 0x90 &&
                            static_cast<unsigned char>(s[2]) <= 0x9E));
}

// How many bytes at the start of word make an amount: digits with '.', ','
// '/' and '-' between them, or a vulgar fraction after digits.
std::size_t AmountLength(std::string_view word) {
  std::size_t i = 0;
  if (StartsWithFraction(word)) return static_cast<unsigned char>(word[0]) == 0xC2 ? 2 : 3;
  if (!(IsDigit(word[0]) || (word[0] == '.' && word.size() > 1 && IsDigit(word[1])))) return 0;
  while (i < word.size() &&
         (IsDigit(word[i]) ||
          ((word[i] == '.' || word[i] == ',' || word[i] == '/' || word[i] == '-') && i + 1 < word.size() &&
           IsDigit(word[i + 1])))) {
    ++i;
  }
  if (i < word.size() && StartsWithFraction(word.substr(i))) i += static_cast<unsigned char>(word[i]) == 0xC2 ? 2 : 3;
  return i;
}

// The code point of the UTF-8 sequence at s[i] and its length in bytes; 0
// when the bytes there are no whole sequence.
std::size_t CodePointAt(std::string_view s, std::size_t i, char32_t& ch) {
  const auto b = static_cast<unsigned char>(s[i]);
  std::size_t len = 0;
  if (b < 0x80) {
    ch = b, len = 1;
  } else if ((b & 0xE0) == 0xC0) {
    ch = b & 0x1F, len = 2;
  } else if ((b & 0xF0) == 0xE0) {
    ch = b & 0x0F, len = 3;
  } else if ((b & 0xF8) == 0xF0) {
    ch = b & 0x07, len = 4;
  }
  if (len == 0 || i + len > s.size()) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    const auto c = static_cast<unsigned char>(s[i + k]);
    if ((c & 0xC0) != 0x80) return 0;
    ch = (ch << 6) | (c & 0x3F);
  }
  return len;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The words of a text with where each starts.
struct Word {
  std::size_t at;
  std::string_view text;
};

std::vector<Word> Words(std::string_view s) {
  std::vector<Word> words;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && IsBlank(s[i])) ++i;
    const std::size_t start = i;
    while (i < s.size() && !IsBlank(s[i])) ++i;
    if (i > start) words.push_back({start, s.substr(start, i - start)});
  }
  return words;
}

std::string_view TrimView(std::string_view s) {
  std::size_t a = 0, b = s.size();
  while (a < b && IsBlank(s[a])) ++a;
  while (b > a && IsBlank(s[b - 1])) --b;
  return s.substr(a, b - a);
}

std::string Trim(std::string_view s) { return std::string(TrimView(s)); }

// Wraps one text at blanks into lines of at most LineWidth; false when a
// word is longer. A text that fits stays as it is, blanks included.
bool Wrap(std::string_view text, std::vector<std::string>& lines) {
  const std::string_view trimmedEnd = text.substr(0, text.find_last_not_of(" \t\r\n") + 1);
  if (trimmedEnd.size() <= LineWidth && trimmedEnd.find_first_of("\t\r\n") == std::string_view::npos) {
    lines.emplace_back(trimmedEnd);
    return true;
  }
  std::string line;
  for (const Word& w : Words(text)) {
    if (w.text.size() > LineWidth) return false;
    if (line.empty()) {
      line = std::string(w.text);
    } else if (line.size() + 1 + w.text.size() <= LineWidth) {
      line += ' ';
      line += w.text;
    } else {
      lines.push_back(line);
      line = std::string(w.text);
    }
  }
  if (!line.empty()) lines.push_back(line);
  return true;
}

// A text in code page 437 that fits width; the reason when it does not.
std::optional<std::string> Field(std::string_view what, std::string_view utf8, std::size_t width,
                                 std::string& value) {
  std::string bad;
  if (!ToCp437(utf8, value, bad)) {
    return std::string(what) + " holds " + bad + ", which has no code page 437 form";
  }
  if (value.size() > width) {
    return std::string(what) + " \"" + std::string(utf8) + "\" is longer than " + std::to_string(width) +
           " characters";
  }
  return std::nullopt;
}

// The records of one recipe, or the reason it cannot be taken.
struct Built {
  Records::NewRecipe records{};
  std::string reason;
};

std::string CheckIngredients(const std::vector<Book::Line>& lines, Records::IngredientLines& out) {
  if (lines.size() > static_cast<std::size_t>(Records::IngredientLineCount)) {
    return "it has " + std::to_string(lines.size()) + " ingredient lines; a recipe holds 20";
  }
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::string n = "ingredient " + std::to_string(k + 1) + ": ";
    std::string q, m, i;
    if (auto r = Field(n + "the quantity", lines[k].quantity, QuantityWidth, q)) return *r;
    if (auto r = Field(n + "the measure", lines[k].measure, MeasureWidth, m)) return *r;
    if (auto r = Field(n + "the ingredient", lines[k].ingredient, IngredientWidth, i)) return *r;
    for (const std::string* s : {&q, &m, &i}) {
      if (s->find(Fields::ListSeparator) != std::string::npos) {
        return n + "\"~\" separates the lines in the recipe files and cannot be stored";
      }
    }
    out.quantities.push_back(q);
    out.measures.push_back(m);
    out.ingredients.push_back(i);
  }
  // The packed lists must fit their fields whole.
  const auto packed = [](const std::vector<std::string>& items, std::size_t from, std::size_t to) {
    std::size_t size = 0;
    for (std::size_t k = from; k < to; ++k) size += (k < items.size() ? items[k].size() : 0) + 1;
    return size;
  };
  const std::size_t all = Records::IngredientLineCount, half = all / 2;
  if (packed(out.quantities, 0, all) > sizeof(Records::IngredientRecord::quantities))
    return "its quantities together are longer than the 120 characters the recipe files hold";
  if (packed(out.measures, 0, all) > sizeof(Records::IngredientRecord::measures))
    return "its measures together are longer than the 120 characters the recipe files hold";
  if (packed(out.ingredients, 0, half) > sizeof(Records::IngredientRecord::ingredients[0]) ||
      packed(out.ingredients, half, all) > sizeof(Records::IngredientRecord::ingredients[1]))
    return "its ingredients together are longer than the 180 characters the recipe files hold for ten lines";
  return "";
}

Built Build(const Incoming& in, float classValue, float subClassValue) {
  Built b;
  Records::RecipeRecord& r = b.records.recipe;
  std::string name;
  if (auto reason = Field("the name", in.name, NameWidth, name)) {
    b.reason = *reason;
    return b;
  }
  if (Trim(name).empty()) {
    b.reason = "it has no name";
    return b;
  }
  Fields::Set(r.name, name);
  Fields::Set(r.classNumber, Numbers::NumberToText(classValue));
  Fields::Set(r.subClassNumber, Numbers::NumberToText(subClassValue));
  if (in.exact) {
    std::string servings;
    if (auto reason = Field("the servings", in.servingsField, ServingsWidth, servings)) {
      b.reason = *reason;
      return b;
    }
    Fields::Set(r.servings, servings);
  } else {
    const double given = in.hasServings ? in.servings : 0;
    const float value = given >= 0 && given < 1000 ? static_cast<float>(given) : 1000.0f;
    const std::string text = Numbers::NumberToText(value);
    if (!(given >= 0) || text.size() > ServingsWidth) {
      char shown[32];
      std::snprintf(shown, sizeof shown, "%g", given);
      b.reason = std::string("its servings (") + shown + ") do not fit the 3-character field";
      return b;
    }
    Fields::Set(r.servings, text);
  }

  std::vector<std::string> lines;
  if (in.exact) {
    lines = in.instructions;
    while (!lines.empty() && Trim(lines.back()).empty()) lines.pop_back();
    if (lines.size() > static_cast<std::size_t>(Records::InstructionLineCount)) {
      b.reason = "it has more than 5 instruction lines";
      return b;
    }
  } else if (!LayOut(in.instructions, lines)) {
    b.reason = "its instructions do not fit 5 lines of 75 characters";
    return b;
  }
  for (std::size_t j = 0; j < lines.size(); ++j) {
    std::string line;
    if (auto reason = Field("instruction line " + std::to_string(j + 1), lines[j], LineWidth, line)) {
      b.reason = *reason;
      return b;
    }
    Fields::Set(r.instructions[j], line);
  }
  for (std::size_t j = lines.size(); j < static_cast<std::size_t>(Records::InstructionLineCount); ++j)
    Fields::Set(r.instructions[j], "");

  std::vector<Book::Line> given = in.lines;
  if (!in.exact) {
    given.clear();
    for (const std::string& text : in.ingredientTexts) {
      if (!Trim(text).empty()) given.push_back(SplitIngredient(text));
    }
  }
  Records::IngredientLines packed;
  b.reason = CheckIngredients(given, packed);
  if (b.reason.empty()) b.records.ingredients = Records::Pack(packed);
  return b;
}

// How class names are compared: blanks around them and letter case (also
// of the accented letters of code page 437) do not count.
std::string Key(std::string_view name) {
  std::string text, bad;
  if (!ToCp437(name, text, bad)) text = std::string(name);
  text = Trim(text);
  static const unsigned char upper[] = {0x80, 0x9A, 0x90, 0x8E, 0x8F, 0x92, 0x99, 0xA5};
  static const unsigned char lower[] = {0x87, 0x81, 0x82, 0x84, 0x86, 0x91, 0x94, 0xA4};
  for (char& c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) c = static_cast<char>(std::tolower(b));
    for (std::size_t k = 0; k < sizeof upper; ++k) {
      if (b == upper[k]) c = static_cast<char>(lower[k]);
    }
  }
  return text;
}

// One of the two class lists: the records on file and those this import
// makes, found by name or by the number a recipe of mealwick names in the
// class list of its book, which it brings along.
struct ClassBook {
  Records::ClassKind kind;
  const char* word;  // "class", "sub-class"
  std::vector<Book::ClassEntry> onFile;
  std::vector<float> used;  // numbers on file and in the lists brought along
  struct Made {
    Book::ClassEntry entry;  // UTF-8
    int list;                // the list it came from; -1: made for a name
  };
  std::vector<Made> made;
  std::map<std::string, float> madeFromList;  // number + '\n' + name of a list entry -> value
  std::vector<std::vector<Book::ClassEntry>> lists;  // the different lists brought along

  int ListId(const std::vector<Book::ClassEntry>& list) {
    for (std::size_t i = 0; i < lists.size(); ++i) {
      if (lists[i].size() == list.size() &&
          std::equal(list.begin(), list.end(), lists[i].begin(), [](const auto& a, const auto& b) {
            return a.number == b.number && a.name == b.name;
          }))
        return static_cast<int>(i);
    }
    lists.push_back(list);
    return static_cast<int>(lists.size() - 1);
  }
  std::optional<float> OnFile(const std::string& name) const {
    for (const Book::ClassEntry& e : onFile) {
      if (Key(e.name) == Key(name)) return Numbers::NumberFromText(e.number);
    }
    return std::nullopt;
  }
  // A class made by this import of that name, from another list than list.
  std::optional<float> MadeElsewhere(const std::string& name, int list) const {
    for (const Made& m : made) {
      if ((m.list != list || list < 0) && Key(m.entry.name) == Key(name)) return Numbers::NumberFromText(m.entry.number);
    }
    return std::nullopt;
  }
  bool InUse(float value) const { return std::find(used.begin(), used.end(), value) != used.end(); }
  // Whether the number may not be kept for a class of list: one on file
  // carries it, or one made from another list.
  bool Taken(float value, int list) const {
    if (Book::FindClass(onFile, value) != nullptr) return true;
    for (const Made& m : made) {
      if ((m.list != list || list < 0) && Numbers::NumberFromText(m.entry.number) == value) return true;
    }
    return false;
  }
  // The next number nobody uses: one past the highest, or the lowest free
  // when that would not fit three digits; never 99, which the lists take
  // for every class.
  std::string NextFree() const {
    float highest = 0;
    for (float v : used) {
      if (v > highest && v < 1000) highest = std::floor(v);
    }
    for (float v = highest + 1; v < 1000; ++v) {
      if (v != Classes::AllClasses && !InUse(v)) return Trim(Numbers::NumberToText(v));
    }
    for (float v = 1; v < 1000; ++v) {
      if (v != Classes::AllClasses && !InUse(v)) return Trim(Numbers::NumberToText(v));
    }
    return "";
  }

  // Makes a class; the reason when it cannot be.
  std::optional<std::string> Make(const std::string& utf8Name, const std::string& number, int list, float& value) {
    std::string name;
    if (auto reason = Field(std::string("the ") + word + " name", utf8Name, ClassNameWidth, name)) return reason;
    if (onFile.size() + made.size() >= static_cast<std::size_t>(Records::MaxCount)) {
      return std::string("the book holds no more than 99 ") + (kind == Records::ClassKind::Class ? "classes" : "sub-classes");
    }
    std::string typed, bad;
    const bool keep = !number.empty() && ToCp437(number, typed, bad) && typed.size() <= ClassNumberWidth &&
                      Numbers::NumberFromText(typed) != 0 && !Taken(Numbers::NumberFromText(typed), list);
    if (!keep) typed = NextFree();
    if (typed.empty()) return std::string("no ") + word + " number from 1 to 999 is free";
    value = Numbers::NumberFromText(typed);
    used.push_back(value);
    made.push_back({{typed, utf8Name}, list});
    return std::nullopt;
  }

  // The class of an entry of a list brought along: the one on file of that
  // name, the one made for the same entry or for the same name from another
  // book, or one made now.
  std::optional<std::string> FromList(const Book::ClassEntry& e, int list, float& value) {
    if (auto v = OnFile(e.name)) {
      value = *v;
      return std::nullopt;
    }
    const std::string key = e.number + '\n' + e.name;
    if (auto it = madeFromList.find(key); it != madeFromList.end()) {
      value = it->second;
      return std::nullopt;
    }
    if (auto v = MadeElsewhere(e.name, list)) {
      value = *v;
    } else if (auto reason = Make(e.name, e.number, list, value)) {
      return reason;
    }
    madeFromList[key] = value;
    return std::nullopt;
  }

  // The class a recipe names: through the list it brought along, else by name.
  std::optional<std::string> For(const std::vector<Book::ClassEntry>& list, const std::string& number,
                                 const std::string& name, float& value) {
    if (!number.empty() && !list.empty()) {
      const int id = ListId(list);
      const float wanted = Numbers::NumberFromText(number);
      if (const Book::ClassEntry* e = Book::FindClass(list, wanted)) return FromList(*e, id, value);
    }
    if (Trim(name).empty()) return std::string("it has no ") + word;
    if (auto v = OnFile(name)) {
      value = *v;
      return std::nullopt;
    }
    if (auto v = MadeElsewhere(name, -1)) {
      value = *v;
      return std::nullopt;
    }
    return Make(name, "", -1, value);
  }
};

// What a class book looked like before a recipe, to take back what it made
// when the recipe is rejected after all.
struct Mark {
  std::size_t made, used;
  std::map<std::string, float> fromList;
};
Mark MarkOf(const ClassBook& b) { return {b.made.size(), b.used.size(), b.madeFromList}; }
void Back(ClassBook& b, const Mark& m) {
  b.made.resize(m.made, {{}, 0});
  b.used.resize(m.used);
  b.madeFromList = m.fromList;
}

std::vector<Book::ClassEntry> OnFile(Records::ClassKind kind) {
  std::vector<Book::ClassEntry> entries;
  for (int n = 1; n <= Records::LastClass(kind); ++n) {
    Records::ClassRecord record{};
    if (!Records::ReadClass(kind, n, record)) break;
    entries.push_back({Book::Utf8(Fields::Text(record.number)), Book::Utf8(Fields::Text(record.name))});
  }
  return entries;
}

std::vector<Records::ClassRecord> RecordsOf(const std::vector<ClassBook::Made>& made) {
  std::vector<Records::ClassRecord> out;
  for (const ClassBook::Made& m : made) {
    Records::ClassRecord r{};
    std::string number, name, bad;
    ToCp437(m.entry.number, number, bad);
    ToCp437(m.entry.name, name, bad);
    Fields::Set(r.number, number);
    Fields::Set(r.name, name);
    out.push_back(r);
  }
  return out;
}

std::string Plural(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

bool ToCp437(std::string_view s, std::string& out, std::string& bad) {
  out.clear();
  for (std::size_t i = 0; i < s.size();) {
    char32_t ch = 0;
    const std::size_t len = CodePointAt(s, i, ch);
    if (len == 0) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned char>(s[i]));
      bad = std::string("the byte ") + hex + " (no UTF-8)";
      return false;
    }
    const int cp = Cp437::FromUnicode(ch);
    if (cp < 0) {
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(ch));
      bad = ch >= 0x20 && ch != 0x7F ? "\"" + std::string(s.substr(i, len)) + "\" (" + code + ")" : std::string(code);
      return false;
    }
    out += static_cast<char>(cp);
    i += len;
  }
  return true;
}

bool IsUtf8(std::string_view s) {
  char32_t ch = 0;
  for (std::size_t i = 0, len = 0; i < s.size(); i += len) {
    len = CodePointAt(s, i, ch);
    if (len == 0) return false;
  }
  return true;
}

Book::Line SplitIngredient(std::string_view text) {
  const std::string_view whole = TrimView(text);
  const std::vector<Word> words = Words(whole);
  Book::Line line;
  std::size_t next = 0;      // the first word not taken
  std::size_t restAt = 0;    // where the ingredient starts in whole
  if (!words.empty()) {
    const std::size_t amount = AmountLength(words[0].text);
    if (amount > 0) {
      line.quantity = std::string(words[0].text.substr(0, amount));
      const std::string_view stuck = words[0].text.substr(amount);
      next = 1;
      restAt = words[0].at + words[0].text.size();
      if (!stuck.empty()) {
        // '200g': the measure is written on the amount.
        if (IsUnit(stuck)) {
          line.measure = std::string(stuck);
        } else {
          line.quantity = std::string(words[0].text);
        }
      } else if (words.size() > 1 && std::all_of(line.quantity.begin(), line.quantity.end(), IsDigit) &&
                 AmountLength(words[1].text) == words[1].text.size() &&
                 (words[1].text.find('/') != std::string_view::npos || StartsWithFraction(words[1].text))) {
        // '1 1/2': a whole number and a fraction.
        line.quantity = std::string(whole.substr(0, words[1].at + words[1].text.size()));
        next = 2;
        restAt = words[1].at + words[1].text.size();
      }
    } else {
      line.quantity = Book::NoQuantity;
    }
    if (line.measure.empty() && next < words.size() && next + 1 <= words.size() && IsUnit(words[next].text) &&
        (next + 1 < words.size() || amount > 0)) {
      line.measure = std::string(words[next].text);
      restAt = words[next].at + words[next].text.size();
      ++next;
    }
  }
  line.ingredient = Trim(whole.substr(std::min(restAt, whole.size())));
  return line;
}

bool LayOut(const std::vector<std::string>& steps, std::vector<std::string>& lines) {
  const std::size_t most = Records::InstructionLineCount;
  std::vector<std::string_view> given;
  for (const std::string& s : steps) {
    if (!TrimView(s).empty()) given.push_back(s);
  }
  lines.clear();
  bool ok = true;
  for (const std::string_view s : given) ok = ok && Wrap(s, lines);
  if (ok && lines.size() <= most) return true;
  std::string all;
  for (const std::string_view s : given) {
    if (!all.empty()) all += ' ';
    all += TrimView(s);
  }
  lines.clear();
  return Wrap(all, lines) && lines.size() <= most;
}

int Add(const Batch& batch, bool skipRejects, std::string& report, std::string& errors) {
  report.clear();
  errors.clear();
  std::size_t rejects = 0;
  for (const FileError& e : batch.errors) {
    errors += e.file + ": " + e.reason + "\n";
    ++rejects;
  }
  // Nothing was read at all (a missing file, one without a recipe): there is
  // nothing to add, so the book is neither locked nor opened, and the record
  // files are not made where there were none.
  if (batch.recipes.empty() && rejects > 0) {
    errors += "nothing was added\n";
    return 1;
  }
  switch (FileLock::Hold("RECIPE.CNT")) {
    case FileLock::Result::Busy:
      errors += "the recipe files of this directory are in use by another program; nothing was added\n";
      return 1;
    case FileLock::Result::Held:
    case FileLock::Result::Unavailable:
      break;
  }
  if (!Records::OpenRecipeFiles()) {
    errors += Records::LastError() + "\n";
    return 1;
  }
  ClassBook classes{Records::ClassKind::Class, "class", OnFile(Records::ClassKind::Class), {}, {}, {}, {}};
  ClassBook subClasses{Records::ClassKind::SubClass, "sub-class", OnFile(Records::ClassKind::SubClass), {}, {}, {}, {}};
  for (ClassBook* b : {&classes, &subClasses}) {
    for (const Book::ClassEntry& e : b->onFile) b->used.push_back(Numbers::NumberFromText(e.number));
  }
  for (const Incoming& in : batch.recipes) {
    for (const Book::ClassEntry& e : in.classes) classes.used.push_back(Numbers::NumberFromText(e.number));
    for (const Book::ClassEntry& e : in.subClasses) subClasses.used.push_back(Numbers::NumberFromText(e.number));
  }

  const auto reject = [&](const std::string& file, const std::string& what, const std::string& reason) {
    errors += file + ": " + what + ": " + reason + "\n";
    ++rejects;
  };
  // The classes of the books brought along, used or not, in their order.
  for (const Incoming& in : batch.recipes) {
    for (auto [book, list] : {std::pair{&classes, &in.classes}, std::pair{&subClasses, &in.subClasses}}) {
      const std::size_t known = book->lists.size();
      const int id = book->ListId(*list);
      if (static_cast<std::size_t>(id) < known) continue;  // taken already
      for (const Book::ClassEntry& e : *list) {
        const Mark mark = MarkOf(*book);
        float value = 0;
        if (auto reason = book->FromList(e, id, value)) {
          Back(*book, mark);
          reject(in.file, std::string(book->word) + " \"" + Trim(e.name) + "\"", *reason);
        }
      }
    }
  }

  std::vector<Records::NewRecipe> accepted;
  int room = Records::MaxCount - Records::LastRecipe();
  for (const Incoming& in : batch.recipes) {
    const std::string what = "recipe \"" + in.name + "\"";
    if (!in.problem.empty()) {
      reject(in.file, what, in.problem);
      continue;
    }
    const Mark classMark = MarkOf(classes), subClassMark = MarkOf(subClasses);
    float classValue = 0, subClassValue = 0;
    std::optional<std::string> reason = classes.For(in.classes, in.classNumber, in.className, classValue);
    if (!reason) {
      const std::string subName = Trim(in.subClassName).empty() && !in.exact ? in.className : in.subClassName;
      reason = subClasses.For(in.subClasses, in.subClassNumber, subName, subClassValue);
    }
    Built built;
    if (!reason) {
      built = Build(in, classValue, subClassValue);
      if (!built.reason.empty()) reason = built.reason;
    }
    if (!reason && room <= 0) reason = "the book holds no more than 99 recipes";
    if (reason) {
      Back(classes, classMark);
      Back(subClasses, subClassMark);
      reject(in.file, what, *reason);
      continue;
    }
    --room;
    accepted.push_back(built.records);
  }

  if (rejects > 0 && !skipRejects) {
    // The hint only where --skip-rejects would add something.
    errors += "nothing was added (" + Plural(rejects, "reject", "rejects") +
              (accepted.empty() ? ")\n" : "; --skip-rejects adds the others)\n");
    Records::CloseRecipeFiles();
    return 1;
  }
  if (!accepted.empty() || !classes.made.empty() || !subClasses.made.empty()) {
    if (!Records::AddMany(RecordsOf(classes.made), RecordsOf(subClasses.made), accepted)) {
      errors += Records::LastError() + "\nnothing was added\n";
      Records::CloseRecipeFiles();
      return 1;
    }
  }
  Records::CloseRecipeFiles();
  report = Plural(accepted.size(), "recipe", "recipes") + ", " + Plural(classes.made.size(), "class", "classes") +
           " and " + Plural(subClasses.made.size(), "sub-class", "sub-classes") + " added";
  if (rejects > 0) report += "; " + Plural(rejects, "reject", "rejects") + " left out";
  report += "\n";
  return rejects > 0 ? 1 : 0;
}

}  // namespace Import
