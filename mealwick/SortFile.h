// RECIPE.SRT, the sorted selection of the detail list: one line per recipe,
// holding its class value, sub-class value and recipe number. Each number is
// written in its stored form and one blank; the first two are padded with
// blanks to the next multiple of 14 characters from the start of the line
// (so the second number starts in column 15 and the third in column 29);
// the line ends with CR LF. Read back, the numbers of a line are taken in
// order, separated by blanks.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace SortFile {

constexpr const char* Name = "RECIPE.SRT";

struct SortEntry {
  float classValue = 0;
  float subClassValue = 0;
  float recipe = 0;
};

std::string FormatEntry(const SortEntry& entry);
std::string Format(const std::vector<SortEntry>& entries);

// The entries of a file's text, one per line that holds anything; a number
// a line lacks reads as 0.
std::vector<SortEntry> Parse(std::string_view text);

// The file as a whole; false with the reason in words in error.
bool Write(const std::vector<SortEntry>& entries, std::string& error);
bool Read(std::vector<SortEntry>& entries, std::string& error);
bool Remove(std::string& error);

}  // namespace SortFile
