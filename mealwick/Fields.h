// Text fields of the recipe records: fixed width, left-justified, padded with
// blanks; and the lists of ingredient texts packed into one field.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Fields {

// The text left-justified in width characters: padded with blanks, or cut to
// its first width characters.
std::string FitText(std::string_view text, std::size_t width);

// What follows each item of a packed list.
constexpr char ListSeparator = '~';

// Each item followed by one '~', the whole put through FitText.
std::string PackList(const std::vector<std::string>& items, std::size_t width);

// count items from a packed field: item k is the text before the next '~' of
// what is left; when no '~' is left, the rest (as it stands) is every later
// item. Nothing is stripped.
std::vector<std::string> UnpackList(std::string_view field, std::size_t count);

// The full width of a record field as text (blanks and zero bytes included).
template <std::size_t N>
std::string Text(const char (&field)[N]) {
  return std::string(field, N);
}

// Puts FitText(text, N) into a record field.
template <std::size_t N>
void Set(char (&field)[N], std::string_view text) {
  std::string fitted = FitText(text, N);
  for (std::size_t i = 0; i < N; ++i) field[i] = fitted[i];
}

// True when every byte of the field is zero (a record that was never written).
template <std::size_t N>
bool AllZero(const char (&field)[N]) {
  for (char c : field) {
    if (c != '\0') return false;
  }
  return true;
}

}  // namespace Fields
