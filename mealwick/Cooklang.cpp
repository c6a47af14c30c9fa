#include "Cooklang.h"

#include "Numbers.h"

namespace Cooklang {

namespace {

std::string Trimmed(const std::string& s) {
  const std::size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(' ') + 1 - a);
}

// Text with every character Cooklang could take as syntax escaped: the
// markers of ingredients, cookware and timers, braces, the quantity and
// note marks, and the backslash itself. '-' and '[' are escaped too, which
// makes '--' (a comment) and '[-' (a block comment) plain text.
std::string Escaped(const std::string& text, const char* special) {
  std::string out;
  for (char c : text) {
    if (std::string_view(special).find(c) != std::string_view::npos) out += '\\';
    out += c;
  }
  return out;
}

constexpr const char* InText = "\\@#~{}-[";
constexpr const char* InName = "\\@#~{}%()-[|";

// A YAML string in double quotes.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// A quantity in the form Cooklang scales: '.5' is written '0.5', and '007'
// (which it takes for text) '7'.
std::string Amount(const std::string& q) {
  if (q[0] == '.') return "0" + q;
  std::size_t zeros = 0;
  while (zeros + 1 < q.size() && q[zeros] == '0' && q[zeros + 1] >= '0' && q[zeros + 1] <= '9') ++zeros;
  return q.substr(zeros);
}

std::string IngredientLine(const Book::Line& line) {
  const std::string q = Book::ShownQuantity(line.quantity), m = Trimmed(line.measure), name = Trimmed(line.ingredient);
  if (name.empty()) {
    // No name to hang a quantity on: the line stays as text.
    std::string text = q;
    if (!m.empty()) text += (text.empty() ? "" : " ") + m;
    return Escaped(text, InText);
  }
  std::string out = "@" + Escaped(name, InName) + "{";
  if (Book::IsPlainQuantity(q)) {
    out += Amount(q);
    if (!m.empty()) out += "%" + Escaped(m, InName);
    return out + "}";
  }
  // A quantity that is no number (a pinch, 1-2) cannot be scaled: it goes
  // into the note with the measure.
  out += "}";
  std::string note = q;
  if (!m.empty()) note += (note.empty() ? "" : " ") + m;
  if (!note.empty()) out += "(" + Escaped(note, InName) + ")";
  return out;
}

// An instruction line as a paragraph: escaped, and a leading '=' (a section)
// or '>' (a note) escaped as well.
std::string Paragraph(const std::string& line) {
  std::string text = Escaped(Trimmed(line), InText);
  if (!text.empty() && (text[0] == '=' || text[0] == '>')) text = "\\" + text;
  return text;
}

}  // namespace

std::string Document(const Book::Recipe& r) {
  std::string out = "---\n";
  out += "title: " + Quoted(r.name) + "\n";
  std::string servings = Trimmed(Numbers::NumberToText(r.servingsValue));
  if (servings[0] == '.') servings = "0" + servings;
  out += "servings: " + servings + "\n";
  if (!Trimmed(r.className).empty()) out += "course: " + Quoted(Trimmed(r.className)) + "\n";
  if (!Trimmed(r.subClassName).empty()) out += "tags:\n  - " + Quoted(Trimmed(r.subClassName)) + "\n";
  out += "---\n";
  std::string ingredients;
  for (const Book::Line& line : r.lines) {
    const std::string text = IngredientLine(line);
    if (!text.empty()) ingredients += text + "\n";
  }
  if (!ingredients.empty()) out += "\n" + ingredients;
  for (const std::string& line : r.instructions) {
    const std::string text = Paragraph(line);
    if (!text.empty()) out += "\n" + text + "\n";
  }
  return out;
}

}  // namespace Cooklang
