#include "Export.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <strings.h>

#include "Book.h"
#include "Cooklang.h"
#include "JsonLd.h"
#include "MealMaster.h"
#include "Numbers.h"

namespace Export {

namespace {

using Json = nlohmann::ordered_json;

// A number as JSON: a whole number as an integer, any other value with the
// seven significant digits the program keeps (0.1, not 0.100000001).
Json Number(float value) {
  if (!std::isfinite(value)) return nullptr;
  if (value == std::floor(value) && std::fabs(value) < 1e15f) return static_cast<long long>(value);
  return std::strtod(Numbers::NumberToText(value).c_str(), nullptr);
}

Json ClassObject(float value, const std::string& name) {
  Json o;
  o["number"] = Number(value);
  o["name"] = name;
  return o;
}

Json ClassRecords(const std::vector<Book::ClassEntry>& entries) {
  Json list = Json::array();
  for (const Book::ClassEntry& e : entries) {
    Json o;
    o["number"] = e.number;
    o["name"] = e.name;
    list.push_back(o);
  }
  return list;
}

Json RecipeObject(const Book::Recipe& r) {
  Json o;
  o["number"] = r.number;
  o["name"] = r.name;
  o["class"] = ClassObject(r.classValue, r.className);
  o["sub_class"] = ClassObject(r.subClassValue, r.subClassName);
  o["servings"] = Number(r.servingsValue);
  Json lines = Json::array();
  for (const Book::Line& line : r.lines) {
    Json l;
    l["quantity"] = line.quantity;
    l["amount"] = Number(Numbers::NumberFromText(line.quantity));
    l["measure"] = line.measure;
    l["ingredient"] = line.ingredient;
    lines.push_back(l);
  }
  o["ingredients"] = lines;
  std::vector<std::string> instructions = r.instructions;
  while (!instructions.empty() && instructions.back().empty()) instructions.pop_back();
  o["instructions"] = instructions;
  return o;
}

// Makes dir when it is missing; an existing directory is used as it is.
bool MakeDirectory(const std::string& dir, std::string& error) {
  if (mkdir(dir.c_str(), 0777) == 0) return true;
  struct stat st {};
  if (errno == EEXIST && stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
  error = "the directory " + dir + " cannot be made: " + (errno == EEXIST ? "a file of that name is in the way" : std::strerror(errno));
  return false;
}

// Writes a new file; one that exists is never replaced. A file that could
// not be written whole is removed, so that no empty or cut recipe is left
// for the recipe program to find.
bool WriteNew(const std::string& path, const std::string& text, std::string& error) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) {
    error = path + " cannot be written: " + std::strerror(errno);
    return false;
  }
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = path + " cannot be written: " + std::strerror(n < 0 ? errno : ENOSPC);
      close(fd);
      unlink(path.c_str());
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  if (close(fd) != 0) {
    error = path + " cannot be written: " + std::strerror(errno);
    unlink(path.c_str());
    return false;
  }
  return true;
}

std::vector<std::string> Entries(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    names.push_back(it->path().filename().string());
  return names;
}

std::vector<std::string> NamesOf(const Book::Contents& book) {
  std::vector<std::string> names;
  for (const Book::Recipe& r : book.recipes) names.push_back(r.name);
  return names;
}

}  // namespace

std::vector<std::string> SafeNames(const std::vector<std::string>& names, std::vector<std::string> taken,
                                   const std::string& suffix) {
  const auto isTaken = [&](const std::string& name) {
    return std::any_of(taken.begin(), taken.end(),
                       [&](const std::string& t) { return strcasecmp(t.c_str(), name.c_str()) == 0; });
  };
  std::vector<std::string> out;
  for (std::size_t i = 0; i < names.size(); ++i) {
    std::string base;
    for (char c : names[i]) base += (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) ? '-' : c;
    const std::size_t a = base.find_first_not_of(' ');
    base = a == std::string::npos ? "" : base.substr(a, base.find_last_not_of(' ') + 1 - a);
    // A leading dot would hide the file (and "." and ".." are no names).
    std::size_t dots = 0;
    while (dots < base.size() && base[dots] == '.') ++dots;
    if (dots > 0) base = std::string(dots, '_') + base.substr(dots);
    if (base.empty()) base = "Recipe " + std::to_string(i + 1);
    std::string name = base + suffix;
    for (int n = 2; isTaken(name); ++n) name = base + " (" + std::to_string(n) + ")" + suffix;
    taken.push_back(name);
    out.push_back(name);
  }
  return out;
}

bool Recipes(std::string& out, std::string& error) {
  Book::Contents book;
  if (!Book::Read(book, error)) return false;
  Json doc;
  Json recipes = Json::array();
  for (const Book::Recipe& r : book.recipes) recipes.push_back(RecipeObject(r));
  doc["recipes"] = recipes;
  doc["classes"] = ClassRecords(book.classes);
  doc["sub_classes"] = ClassRecords(book.subClasses);
  out = doc.dump(2) + "\n";
  return true;
}

bool MealMasterText(std::string& out, std::string& error) {
  Book::Contents book;
  if (!Book::Read(book, error)) return false;
  out.clear();
  for (const Book::Recipe& r : book.recipes) out += (out.empty() ? "" : "\n") + MealMaster::Text(r);
  return true;
}

bool JsonLdTo(const std::string& dir, int& written, std::string& error) {
  written = 0;
  Book::Contents book;
  if (!Book::Read(book, error) || !MakeDirectory(dir, error)) return false;
  const std::vector<std::string> names = SafeNames(NamesOf(book), Entries(dir), "");
  for (std::size_t i = 0; i < book.recipes.size(); ++i) {
    const std::string folder = dir + "/" + names[i];
    if (!MakeDirectory(folder, error)) return false;
    if (!WriteNew(folder + "/recipe.json", JsonLd::Document(book, book.recipes[i]), error)) {
      rmdir(folder.c_str());  // the folder is new (its name was free): no empty recipe folder stays
      return false;
    }
    ++written;
  }
  return true;
}

bool CooklangTo(const std::string& dir, int& written, std::string& error) {
  written = 0;
  Book::Contents book;
  if (!Book::Read(book, error) || !MakeDirectory(dir, error)) return false;
  const std::vector<std::string> names = SafeNames(NamesOf(book), Entries(dir), ".cook");
  for (std::size_t i = 0; i < book.recipes.size(); ++i) {
    if (!WriteNew(dir + "/" + names[i], Cooklang::Document(book.recipes[i]), error)) return false;
    ++written;
  }
  return true;
}

}  // namespace Export
