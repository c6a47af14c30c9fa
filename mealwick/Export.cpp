#include "Export.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "Fields.h"
#include "Journal.h"
#include "Numbers.h"
#include "Records.h"
#include "platform/Cp437.h"
#include "platform/RecordFile.h"

namespace Export {

namespace {

// A whole file of the current directory, found whatever its letter case;
// nothing when it does not exist. Only a regular file is read, as the
// program reads its record files: a FIFO would wait for a writer for good.
// A file that cannot be opened or read sets error (once) and reads as empty.
std::optional<std::string> ReadFile(const std::string& name, std::string& error) {
  const std::string onDisk = RecordFile::ResolveName(name);
  bool notFile = false;
  const int fd = RecordFile::OpenFile(onDisk, O_RDONLY, notFile);
  if (fd < 0) {
    if (errno == ENOENT) return std::nullopt;
    if (error.empty()) error = RecordFile::OpenFailure(onDisk, notFile);
    return std::string();
  }
  std::string bytes;
  char buffer[8192];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
      bytes.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      if (error.empty()) error = "The file " + onDisk + " cannot be read: " + std::strerror(errno) + ".";
      break;
    }
  }
  close(fd);
  return bytes;
}

// Record n (from 1) of the bytes; missing bytes are zeros, as the program
// reads them.
template <typename Record>
Record RecordAt(const std::string& bytes, int n) {
  Record record;
  std::memset(&record, 0, sizeof record);
  const std::size_t at = static_cast<std::size_t>(n - 1) * sizeof record;
  if (at < bytes.size()) std::memcpy(&record, bytes.data() + at, std::min(sizeof record, bytes.size() - at));
  return record;
}

// Puts record n (from 1) into the bytes, zeros filling any gap before it.
template <typename Record>
void Place(std::string& bytes, int n, const Record& record) {
  const std::size_t at = static_cast<std::size_t>(n - 1) * sizeof record;
  if (bytes.size() < at + sizeof record) bytes.resize(at + sizeof record, '\0');
  std::memcpy(bytes.data() + at, &record, sizeof record);
}

std::string Trimmed(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\0')) --end;
  std::string out;
  for (char c : text.substr(0, end)) Cp437::AppendUtf8(out, Cp437::ToUnicode(static_cast<unsigned char>(c)));
  return out;
}

std::string String(std::string_view text) {
  const std::string utf8 = Trimmed(text);
  std::string out = "\"";
  for (char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + '"';
}

std::string Number(float value) {
  if (!std::isfinite(value)) return "null";
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// A count field: a whole number from 0 to the most a count holds.
bool CountOf(const char (&field)[3], int& count) {
  const float value = Numbers::NumberFromText(Fields::Text(field));
  if (!(value >= 0 && value <= Records::MaxCount) || value != std::floor(value)) return false;
  count = static_cast<int>(value);
  return true;
}

struct Collection {
  std::string recipes, ingredients;
  std::vector<Records::ClassRecord> classes, subClasses;
};

std::string ClassObject(const std::vector<Records::ClassRecord>& records, const char (&field)[4]) {
  const float number = Numbers::NumberFromText(Fields::Text(field));
  std::string name;
  for (const Records::ClassRecord& r : records) {
    if (Numbers::NumberFromText(Fields::Text(r.number)) == number) {
      name = Fields::Text(r.name);
      break;
    }
  }
  return "{\"number\":" + Number(number) + ",\"name\":" + String(name) + "}";
}

std::string RecipeObject(const Collection& c, int n) {
  const auto recipe = RecordAt<Records::RecipeRecord>(c.recipes, n);
  const Records::IngredientLines lines = Records::Unpack(RecordAt<Records::IngredientRecord>(c.ingredients, n));
  std::string out = "{\"number\":" + std::to_string(n) + ",\"name\":" + String(Fields::Text(recipe.name));
  out += ",\"class\":" + ClassObject(c.classes, recipe.classNumber);
  out += ",\"sub_class\":" + ClassObject(c.subClasses, recipe.subClassNumber);
  out += ",\"servings\":" + Number(Numbers::NumberFromText(Fields::Text(recipe.servings)));

  std::vector<int> ingredientLines;
  for (int k = 0; k < Records::IngredientLineCount; ++k) ingredientLines.push_back(k);
  const auto ingredientEmpty = [&](int k) {
    return Trimmed(lines.quantities[k]).empty() && Trimmed(lines.measures[k]).empty() &&
           Trimmed(lines.ingredients[k]).empty();
  };
  while (!ingredientLines.empty() && ingredientEmpty(ingredientLines.back())) ingredientLines.pop_back();
  out += ",\"ingredients\":[";
  for (int k : ingredientLines) {
    if (k > 0) out += ",";
    out += "{\"quantity\":" + String(lines.quantities[k]) +
           ",\"amount\":" + Number(Numbers::NumberFromText(lines.quantities[k])) +
           ",\"measure\":" + String(lines.measures[k]) + ",\"ingredient\":" + String(lines.ingredients[k]) + "}";
  }
  int instructions = Records::InstructionLineCount;
  while (instructions > 0 && Trimmed(Fields::Text(recipe.instructions[instructions - 1])).empty()) --instructions;
  out += "],\"instructions\":[";
  for (int k = 0; k < instructions; ++k) {
    if (k > 0) out += ",";
    out += String(Fields::Text(recipe.instructions[k]));
  }
  return out + "]}";
}

bool Classes(const std::optional<std::string>& bytes, int count, std::vector<Records::ClassRecord>& records) {
  const std::string none;
  const std::string& b = bytes ? *bytes : none;
  if (b.size() < static_cast<std::size_t>(count) * sizeof(Records::ClassRecord)) return false;
  for (int n = 1; n <= count; ++n) records.push_back(RecordAt<Records::ClassRecord>(b, n));
  return true;
}

}  // namespace

bool Recipes(std::string& out, std::string& error) {
  error.clear();
  const std::optional<std::string> counts = ReadFile("RECIPE.CNT", error);
  if (!error.empty()) return false;
  if (!counts) {
    error = "there are no recipe files here (RECIPE.CNT is missing)";
    return false;
  }
  const auto countRecord = RecordAt<Records::CountRecord>(*counts, 1);
  int recipes = 0, classes = 0, subClasses = 0;
  if (!CountOf(countRecord.recipes, recipes) || !CountOf(countRecord.classes, classes) ||
      !CountOf(countRecord.subClasses, subClasses)) {
    error = "RECIPE.CNT is damaged: its counts are not whole numbers from 0 to 99";
    return false;
  }
  Collection c;
  c.recipes = ReadFile("RECIPE.DAT", error).value_or("");
  c.ingredients = ReadFile("RECIP1.DAT", error).value_or("");
  const std::optional<std::string> classFile = ReadFile("CLASS.DAT", error);
  const std::optional<std::string> subClassFile = ReadFile("SCLASS.DAT", error);
  if (!error.empty()) return false;
  // A correction cut short once its journal was whole is finished by the
  // next start; until then the record files may hold it half written, so
  // the journal's records are taken instead (nothing is written).
  Journal::Correction correction;
  if (Journal::Read(correction) == Journal::Found::Complete) {
    Place(c.recipes, correction.number, correction.recipe);
    Place(c.ingredients, correction.number, correction.ingredients);
  }
  if (c.recipes.size() < static_cast<std::size_t>(recipes) * sizeof(Records::RecipeRecord)) {
    error = "RECIPE.DAT is damaged: it holds fewer recipes than RECIPE.CNT counts";
    return false;
  }
  if (!Classes(classFile, classes, c.classes) || !Classes(subClassFile, subClasses, c.subClasses)) {
    error = "CLASS.DAT or SCLASS.DAT is damaged: one holds fewer classes than RECIPE.CNT counts";
    return false;
  }
  out = recipes == 0 ? "[" : "[\n";
  for (int n = 1; n <= recipes; ++n) out += RecipeObject(c, n) + (n < recipes ? ",\n" : "\n");
  out += "]\n";
  return true;
}

}  // namespace Export
