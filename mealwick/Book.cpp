#include "Book.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <optional>

#include "Fields.h"
#include "Journal.h"
#include "Numbers.h"
#include "platform/Cp437.h"
#include "platform/RecordFile.h"

namespace Book {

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

// A count field: a whole number from 0 to the most a count holds.
bool CountOf(const char (&field)[3], int& count) {
  const float value = Numbers::NumberFromText(Fields::Text(field));
  if (!(value >= 0 && value <= Records::MaxCount) || value != std::floor(value)) return false;
  count = static_cast<int>(value);
  return true;
}

bool Classes(const std::optional<std::string>& bytes, int count, std::vector<ClassEntry>& entries) {
  const std::string none;
  const std::string& b = bytes ? *bytes : none;
  if (b.size() < static_cast<std::size_t>(count) * sizeof(Records::ClassRecord)) return false;
  for (int n = 1; n <= count; ++n) {
    const auto record = RecordAt<Records::ClassRecord>(b, n);
    entries.push_back({Utf8(Fields::Text(record.number)), Utf8(Fields::Text(record.name))});
  }
  return true;
}

Recipe RecipeOf(const Contents& c, int n, const Records::RecipeRecord& record,
                const Records::IngredientRecord& ingredients) {
  Recipe r;
  r.number = n;
  r.name = Utf8(Fields::Text(record.name));
  r.classValue = Numbers::NumberFromText(Fields::Text(record.classNumber));
  r.subClassValue = Numbers::NumberFromText(Fields::Text(record.subClassNumber));
  if (const ClassEntry* e = FindClass(c.classes, r.classValue)) r.className = e->name;
  if (const ClassEntry* e = FindClass(c.subClasses, r.subClassValue)) r.subClassName = e->name;
  r.servings = Utf8(Fields::Text(record.servings));
  r.servingsValue = Numbers::NumberFromText(Fields::Text(record.servings));
  const Records::IngredientLines lines = Records::Unpack(ingredients);
  for (int k = 0; k < Records::IngredientLineCount; ++k) {
    r.lines.push_back({Utf8(lines.quantities[k]), Utf8(lines.measures[k]), Utf8(lines.ingredients[k])});
  }
  while (!r.lines.empty() && r.lines.back().quantity.empty() && r.lines.back().measure.empty() &&
         r.lines.back().ingredient.empty())
    r.lines.pop_back();
  for (const auto& line : record.instructions) r.instructions.push_back(Utf8(Fields::Text(line)));
  return r;
}

}  // namespace

const ClassEntry* FindClass(const std::vector<ClassEntry>& entries, float value) {
  for (const ClassEntry& e : entries) {
    if (Numbers::NumberFromText(e.number) == value) return &e;
  }
  return nullptr;
}

std::string Utf8(std::string_view field) {
  std::size_t end = field.size();
  while (end > 0 && (field[end - 1] == ' ' || field[end - 1] == '\0')) --end;
  std::string out;
  for (char c : field.substr(0, end)) Cp437::AppendUtf8(out, Cp437::ToUnicode(static_cast<unsigned char>(c)));
  return out;
}

std::string ShownQuantity(const std::string& quantity) {
  const std::size_t a = quantity.find_first_not_of(' ');
  const std::string q = a == std::string::npos ? "" : quantity.substr(a, quantity.find_last_not_of(' ') + 1 - a);
  return q == NoQuantity ? "" : q;
}

bool IsPlainQuantity(std::string_view q) {
  const auto digits = [](std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  const auto fraction = [&](std::string_view s) {
    const std::size_t slash = s.find('/');
    return slash != std::string_view::npos && digits(s.substr(0, slash)) && digits(s.substr(slash + 1)) &&
           s.substr(slash + 1).find_first_not_of('0') != std::string_view::npos;
  };
  const std::size_t blank = q.find(' ');
  if (blank != std::string_view::npos) return digits(q.substr(0, blank)) && fraction(q.substr(blank + 1));
  if (q.find('/') != std::string_view::npos) return fraction(q);
  const std::size_t point = q.find('.');
  if (point == std::string_view::npos) return digits(q);
  const std::string_view whole = q.substr(0, point), part = q.substr(point + 1);
  return (whole.empty() || digits(whole)) && digits(part);
}

bool Read(Contents& contents, std::string& error) {
  error.clear();
  contents = Contents{};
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
  std::string recipeBytes = ReadFile("RECIPE.DAT", error).value_or("");
  std::string ingredientBytes = ReadFile("RECIP1.DAT", error).value_or("");
  const std::optional<std::string> classFile = ReadFile("CLASS.DAT", error);
  const std::optional<std::string> subClassFile = ReadFile("SCLASS.DAT", error);
  if (!error.empty()) return false;
  // A correction cut short once its journal was whole is finished by the
  // next start; until then the record files may hold it half written, so
  // the journal's records are taken instead (nothing is written). A
  // journal that cannot be read may hold such a correction: the program
  // will not start then, and the export refuses the book with its words.
  Journal::Correction correction;
  const Journal::Found found = Journal::Read(correction, &error);
  if (found == Journal::Found::Unreadable) return false;
  error.clear();
  if (found == Journal::Found::Complete) {
    Place(recipeBytes, correction.number, correction.recipe);
    Place(ingredientBytes, correction.number, correction.ingredients);
  }
  if (recipeBytes.size() < static_cast<std::size_t>(recipes) * sizeof(Records::RecipeRecord)) {
    error = "RECIPE.DAT is damaged: it holds fewer recipes than RECIPE.CNT counts";
    return false;
  }
  if (!Classes(classFile, classes, contents.classes) || !Classes(subClassFile, subClasses, contents.subClasses)) {
    error = "CLASS.DAT or SCLASS.DAT is damaged: one holds fewer classes than RECIPE.CNT counts";
    return false;
  }
  for (int n = 1; n <= recipes; ++n) {
    contents.recipes.push_back(RecipeOf(contents, n, RecordAt<Records::RecipeRecord>(recipeBytes, n),
                                        RecordAt<Records::IngredientRecord>(ingredientBytes, n)));
  }
  return true;
}

}  // namespace Book
