#include "SortFile.h"

#include "Numbers.h"
#include "platform/TextFile.h"

namespace SortFile {

namespace {

constexpr std::size_t ZoneWidth = 14;

// Blanks up to the next multiple of the zone width from the line's start
// at text[from] (always at least one).
void PadToZone(std::string& text, std::size_t from) {
  text.append(ZoneWidth - (text.size() - from) % ZoneWidth, ' ');
}

// One entry's line, written at the end of text.
void AppendEntry(std::string& text, const SortEntry& entry) {
  const std::size_t from = text.size();
  text += Numbers::NumberToText(entry.classValue);
  text += ' ';
  PadToZone(text, from);
  text += Numbers::NumberToText(entry.subClassValue);
  text += ' ';
  PadToZone(text, from);
  text += Numbers::NumberToText(entry.recipe);
  text += " \r\n";
}

bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == ','; }

}  // namespace

std::string FormatEntry(const SortEntry& entry) {
  std::string line;
  AppendEntry(line, entry);
  return line;
}

std::string Format(const std::vector<SortEntry>& entries) {
  // Two zones and the last number with its ending: most lines fit this.
  constexpr std::size_t TypicalLine = 2 * ZoneWidth + 20;
  std::string text;
  text.reserve(entries.size() * TypicalLine);
  for (const SortEntry& entry : entries) AppendEntry(text, entry);
  return text;
}

std::vector<SortEntry> Parse(std::string_view text) {
  std::vector<SortEntry> entries;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    float values[3] = {0, 0, 0};
    int found = 0;
    std::size_t i = 0;
    while (found < 3) {
      while (i < line.size() && (IsSeparator(line[i]) || line[i] == '\r')) ++i;
      if (i >= line.size()) break;
      const std::size_t start = i;
      while (i < line.size() && !IsSeparator(line[i]) && line[i] != '\r') ++i;
      values[found++] = Numbers::NumberFromText(line.substr(start, i - start));
    }
    if (found > 0) entries.push_back(SortEntry{values[0], values[1], values[2]});
  }
  return entries;
}

bool Write(const std::vector<SortEntry>& entries, std::string& error) {
  return TextFile::Write(Name, Format(entries), error);
}

bool Read(std::vector<SortEntry>& entries, std::string& error) {
  std::string text;
  if (!TextFile::Read(Name, text, error)) return false;
  entries = Parse(text);
  return true;
}

bool Remove(std::string& error) { return TextFile::Remove(Name, error); }

}  // namespace SortFile
