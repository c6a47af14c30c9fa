#include "MealMaster.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include "Numbers.h"
#include "platform/Cp437.h"

namespace MealMaster {

namespace {

constexpr std::size_t TextWidth = 28;

// The unit table of the format, and the measures written as each unit.
struct Unit {
  const char* token;
  std::vector<const char*> words;
};
const Unit units[] = {
    {"x", {"x", "per serving"}},     {"sm", {"sm", "small"}},
    {"md", {"md", "medium"}},        {"lg", {"lg", "large"}},
    {"cn", {"cn", "can", "cans"}},   {"pk", {"pk", "pkg", "pkgs", "package", "packages"}},
    {"pn", {"pn", "pinch", "pinches"}}, {"dr", {"dr", "drop", "drops"}},
    {"ds", {"ds", "dash", "dashes"}}, {"ct", {"ct", "carton", "cartons"}},
    {"bn", {"bn", "bunch", "bunches"}}, {"sl", {"sl", "slice", "slices"}},
    {"ea", {"ea", "each"}},          {"t", {"t"}},
    {"ts", {"ts", "tsp", "tsps", "teaspoon", "teaspoons"}},
    {"T", {"T"}},                    {"tb", {"tb", "tbs", "tbsp", "tbsps", "tablespoon", "tablespoons"}},
    {"fl", {"fl", "fl oz", "floz"}}, {"c", {"c", "cup", "cups"}},
    {"pt", {"pt", "pint", "pints"}}, {"qt", {"qt", "quart", "quarts"}},
    {"ga", {"ga", "gal", "gallon", "gallons"}}, {"oz", {"oz", "ounce", "ounces"}},
    {"lb", {"lb", "lbs", "pound", "pounds"}}, {"ml", {"ml", "milliliter", "milliliters", "millilitre", "millilitres"}},
    {"cb", {"cb", "cc"}},            {"cl", {"cl", "centiliter", "centilitre"}},
    {"dl", {"dl", "deciliter", "decilitre"}}, {"l", {"l", "liter", "liters", "litre", "litres"}},
    {"mg", {"mg", "milligram", "milligrams"}}, {"cg", {"cg", "centigram"}},
    {"dg", {"dg", "decigram"}},      {"g", {"g", "gr", "gram", "grams"}},
    {"kg", {"kg", "kilogram", "kilograms"}},
};

// The text without blanks, tabs and carriage returns at either end: a view
// into s, for the tests of a line that keep nothing of it.
std::string_view TrimmedView(std::string_view s) {
  const std::size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string_view::npos) return {};
  return s.substr(a, s.find_last_not_of(" \t\r") + 1 - a);
}

std::string Trimmed(std::string_view s) { return std::string(TrimmedView(s)); }

// The unit token of a measure; empty when the measure is none of them. 'T'
// and 't' are told apart by case; the other words are not.
std::string TokenOf(const std::string& measure) {
  std::string m = Trimmed(measure);
  if (!m.empty() && m.back() == '.') m.pop_back();
  if (m == "T" || m == "t") return m;
  std::string lower;
  for (char c : m) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const Unit& u : units) {
    const std::string_view token = u.token;
    if (token == "T" || token == "t") continue;
    for (const char* w : u.words) {
      if (lower == w) return u.token;
    }
  }
  return "";
}

// The number of characters (UTF-8 code points) of a text.
std::size_t Width(const std::string& s) {
  return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// Splits text into pieces of at most TextWidth characters at blanks (a word
// longer than that is split where it must be).
std::vector<std::string> Pieces(const std::string& text) {
  std::vector<std::string> out;
  std::string rest = Trimmed(text);
  while (Width(rest) > TextWidth) {
    // The byte where the TextWidth-th character ends.
    std::size_t end = 0, count = 0;
    while (end < rest.size() && count < TextWidth) {
      ++end;
      while (end < rest.size() && (rest[end] & 0xC0) == 0x80) ++end;
      ++count;
    }
    std::size_t cut = rest.rfind(' ', end);
    if (cut == std::string::npos || cut == 0) cut = end;
    out.push_back(Trimmed(rest.substr(0, cut)));
    rest = Trimmed(rest.substr(cut));
  }
  out.push_back(rest);
  return out;
}

std::string IngredientLines(const Book::Line& line) {
  const std::string q = Book::ShownQuantity(line.quantity), m = Trimmed(line.measure), name = Trimmed(line.ingredient);
  std::string amount, token, text;
  if (Book::IsPlainQuantity(q)) {
    amount = q;
  } else {
    text = q;
  }
  // A unit only goes with an amount; else the measure stays in the text.
  if (!amount.empty()) token = TokenOf(m);
  if (token.empty() && !m.empty()) text += (text.empty() ? "" : " ") + m;
  if (!name.empty()) text += (text.empty() ? "" : " ") + name;
  std::string out;
  const std::vector<std::string> pieces = Pieces(text);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    std::string row;
    if (i == 0) {
      row = std::string(7 - std::min<std::size_t>(7, amount.size()), ' ') + amount + " " + token;
      row.resize(11, ' ');
      row += pieces[i];
    } else {
      row = std::string(11, ' ') + "-" + pieces[i];
    }
    while (!row.empty() && row.back() == ' ') row.pop_back();
    out += row + "\n";
  }
  return out;
}

bool IsHeader(std::string_view line) {
  const std::string_view t = TrimmedView(line);
  return (t.starts_with("MMMMM-----") || t.starts_with("----------")) &&
         t.find("Meal-Master") != std::string_view::npos;
}

bool IsEnd(std::string_view line) {
  const std::string_view t = TrimmedView(line);
  return t == "MMMMM" || t == "-----";
}

// The value after a "Label:" heading line, or nothing.
bool Heading(std::string_view line, std::string_view label, std::string& value) {
  const std::string_view t = TrimmedView(line);
  if (t.size() < label.size() + 1 || t[label.size()] != ':') return false;
  for (std::size_t i = 0; i < label.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(t[i])) != std::tolower(static_cast<unsigned char>(label[i]))) return false;
  }
  value = Trimmed(t.substr(label.size() + 1));
  return true;
}

bool IsUnitToken(std::string_view t) {
  return std::any_of(std::begin(units), std::end(units), [&](const Unit& u) { return t == u.token; });
}

// An ingredient line in the columns: an amount or blanks in 1-7, a blank
// in 8, a unit token or blanks in 9-10, a blank in 11, text from 12. The
// three fields are views into line.
bool IsIngredientLine(std::string_view line, std::string_view& amount, std::string_view& unit,
                      std::string_view& text) {
  if (line.size() < 12 || line[7] != ' ' || line[10] != ' ') return false;
  amount = TrimmedView(line.substr(0, 7));
  unit = TrimmedView(line.substr(8, 2));
  text = TrimmedView(line.substr(11));
  if (!unit.empty() && !IsUnitToken(unit)) return false;
  if (!amount.empty() && !(std::isdigit(static_cast<unsigned char>(amount[0])) || amount[0] == '.')) return false;
  if (amount.find_first_not_of("0123456789./ -") != std::string_view::npos) return false;
  return !(amount.empty() && unit.empty() && text.empty());
}

// A section heading inside the ingredients: "MMMMM-----FILLING-----".
bool IsSection(std::string_view line, std::string& name) {
  const std::string_view t = TrimmedView(line);
  if (!t.starts_with("MMMMM-") && !t.starts_with("-----")) return false;
  // Past the five M's and the dashes: a name may begin with an M ("MEAT").
  const std::size_t a = t.find_first_not_of('-', t[0] == 'M' ? 5 : 0);
  if (a == std::string_view::npos) return false;
  name = Trimmed(t.substr(a, t.find_last_not_of('-') + 1 - a));
  return true;
}

bool IsBlankLine(std::string_view line) { return TrimmedView(line).empty(); }

// One recipe block (the lines after the header, up to the end line), as
// views into the file's text.
Import::Incoming Recipe(const std::vector<std::string_view>& block, const std::string& file) {
  Import::Incoming r;
  r.file = file;
  std::size_t i = 0;
  std::string value;
  for (; i < block.size(); ++i) {
    const std::string_view line = block[i];
    if (IsBlankLine(line)) continue;
    if (Heading(line, "Title", value)) {
      r.name = value;
    } else if (Heading(line, "Categories", value)) {
      std::vector<std::string> names;
      for (std::size_t at = 0; at < value.size();) {
        const std::size_t comma = std::min(value.find(',', at), value.size());
        const std::string_view part = TrimmedView(std::string_view(value).substr(at, comma - at));
        if (!part.empty()) names.emplace_back(part);
        at = comma + 1;
      }
      if (!names.empty()) r.className = names[0];
      if (names.size() > 1) r.subClassName = names[1];
    } else if (Heading(line, "Yield", value) || Heading(line, "Servings", value)) {
      char* end = nullptr;
      const double servings = std::strtod(value.c_str(), &end);
      if (end != value.c_str()) {
        r.hasServings = true;
        r.servings = servings;
      }
    } else {
      break;
    }
  }
  // The ingredients, up to the first line that is none.
  bool any = false;
  // Meal-Master's two-column form: a second ingredient from column 41 of a
  // line. The first column is read down, then the second (up to a section
  // heading, which both columns share).
  std::vector<std::string> secondColumn;
  const auto take = [](std::vector<std::string>& list, std::string_view amount, std::string_view unit,
                       std::string_view text) {
    if (amount.empty() && unit.empty() && !text.empty() && text[0] == '-' && !list.empty()) {
      std::string& last = list.back();
      last += ' ';
      last += TrimmedView(text.substr(1));
      return;
    }
    std::string joined(amount);
    for (const std::string_view part : {unit, text}) {
      if (part.empty()) continue;
      if (!joined.empty()) joined += ' ';
      joined += part;
    }
    list.push_back(std::move(joined));
  };
  const auto endColumns = [&] {
    r.ingredientTexts.insert(r.ingredientTexts.end(), secondColumn.begin(), secondColumn.end());
    secondColumn.clear();
  };
  for (; i < block.size(); ++i) {
    const std::string_view line = block[i];
    std::string_view amount, unit, text;
    std::string section;
    if (IsBlankLine(line)) {
      // A blank line ends the ingredients, unless more of them follow it.
      std::size_t next = i + 1;
      while (next < block.size() && IsBlankLine(block[next])) ++next;
      std::string_view a, u, t;
      if (any && !(next < block.size() && IsIngredientLine(block[next], a, u, t) && (!a.empty() || !u.empty()))) {
        ++i;
        break;
      }
      // The blank lines up to next would each come to the same answer:
      // go on from the last of them.
      i = next - 1;
      continue;
    }
    if (IsSection(line, section)) {
      endColumns();
      r.instructions.push_back(section + ":");
      continue;
    }
    constexpr std::size_t kSecondColumn = 40;
    std::string_view a2, u2, t2;
    if (line.size() > kSecondColumn && IsIngredientLine(line.substr(kSecondColumn), a2, u2, t2) &&
        (!a2.empty() || !u2.empty() || (!t2.empty() && t2[0] == '-'))) {
      const std::string_view first = line.substr(0, kSecondColumn);
      if (IsBlankLine(first) || IsIngredientLine(first, amount, unit, text)) {
        if (!IsBlankLine(first)) take(r.ingredientTexts, amount, unit, text);
        take(secondColumn, a2, u2, t2);
        any = true;
        continue;
      }
    }
    if (!IsIngredientLine(line, amount, unit, text)) break;
    const bool continued =
        amount.empty() && unit.empty() && !text.empty() && text[0] == '-' && !r.ingredientTexts.empty();
    take(r.ingredientTexts, amount, unit, text);
    if (!continued) any = true;
  }
  endColumns();
  // The directions: paragraphs of lines.
  std::string paragraph;
  for (; i < block.size(); ++i) {
    const std::string_view t = TrimmedView(block[i]);
    if (t.empty()) {
      if (!paragraph.empty()) r.instructions.push_back(paragraph);
      paragraph.clear();
    } else {
      if (!paragraph.empty()) paragraph += ' ';
      paragraph += t;
    }
  }
  if (!paragraph.empty()) r.instructions.push_back(paragraph);
  if (r.name.empty()) r.problem = "it has no title";
  return r;
}

}  // namespace

std::string Text(const Book::Recipe& r) {
  std::string out = "MMMMM----- Recipe via Meal-Master\n\n";
  out += "      Title: " + Trimmed(r.name) + "\n";
  // A sub-class of the class's own name (as an import makes for a recipe
  // of one category) is one category, not the same word twice; read back, a
  // lone category is the sub-class too.
  std::string categories = Trimmed(r.className);
  const std::string subClass = Trimmed(r.subClassName);
  if (!subClass.empty() && subClass != categories) categories += (categories.empty() ? "" : ", ") + subClass;
  out += " Categories: " + categories + "\n";
  std::string servings = Trimmed(Numbers::NumberToText(r.servingsValue));
  if (servings[0] == '.') servings = "0" + servings;
  out += "      Yield: " + servings + " servings\n\n";
  for (const Book::Line& line : r.lines) {
    if (Trimmed(line.quantity).empty() && Trimmed(line.measure).empty() && Trimmed(line.ingredient).empty()) continue;
    out += IngredientLines(line);
  }
  out += "\n";
  bool any = false;
  for (const std::string& line : r.instructions) {
    if (Trimmed(line).empty()) continue;
    out += "  " + Trimmed(line) + "\n";
    any = true;
  }
  if (any) out += "\n";
  out += "MMMMM\n";
  return out;
}

void Parse(const std::string_view all, const std::string& file, Import::Batch& batch) {
  // The lines, as views into the text: split at each '\n' (a last line
  // without one counts too), each without one '\r' at its end.
  std::vector<std::string_view> lines;
  for (std::size_t at = 0; at < all.size();) {
    const std::size_t end = std::min(all.find('\n', at), all.size());
    std::string_view line = all.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    at = end + 1;
  }
  bool inRecipe = false, any = false;
  std::vector<std::string_view> block;
  for (const std::string_view line : lines) {
    if (IsHeader(line)) {
      if (inRecipe) batch.recipes.push_back(Recipe(block, file));
      inRecipe = true;
      any = true;
      block.clear();
    } else if (inRecipe && IsEnd(line)) {
      batch.recipes.push_back(Recipe(block, file));
      inRecipe = false;
      block.clear();
    } else if (inRecipe) {
      block.push_back(line);
    }
  }
  if (inRecipe) {
    Import::Incoming r = Recipe(block, file);
    r.problem = "it ends before its end line (MMMMM)";
    batch.recipes.push_back(r);
  }
  if (!any) batch.errors.push_back({file, "no MealMaster recipe (a line \"MMMMM----- Recipe via Meal-Master\") was found in it"});
}

void ReadFile(const std::string& path, Import::Batch& batch) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    batch.errors.push_back({path, ec ? ec.message() : "it is not a regular file"});
    return;
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (!in || in.bad()) {
    batch.errors.push_back({path, "it cannot be read"});
    return;
  }
  std::string text = bytes.str();
  if (!Import::IsUtf8(text)) {
    // An old file from DOS: code page 437.
    std::string utf8;
    for (char c : text) {
      const auto b = static_cast<unsigned char>(c);
      if (b < 0x80) utf8 += c;
      else Cp437::AppendUtf8(utf8, Cp437::ToUnicode(b));
    }
    text = utf8;
  }
  Parse(text, path, batch);
}

}  // namespace MealMaster
