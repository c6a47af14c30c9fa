#include "Fields.h"

namespace Fields {

std::string FitText(std::string_view text, std::size_t width) {
  std::string out(text.substr(0, width));
  out.append(width - out.size(), ' ');
  return out;
}

std::string PackList(const std::vector<std::string>& items, std::size_t width) {
  std::string packed;
  for (const std::string& item : items) {
    packed += item;
    packed += ListSeparator;
  }
  return FitText(packed, width);
}

std::vector<std::string> UnpackList(std::string_view field, std::size_t count) {
  std::vector<std::string> items;
  items.reserve(count);
  std::string_view rest = field;
  for (std::size_t k = 0; k < count; ++k) {
    std::size_t p = rest.find(ListSeparator);
    if (p == std::string_view::npos) {
      items.emplace_back(rest);
    } else {
      items.emplace_back(rest.substr(0, p));
      rest = rest.substr(p + 1);
    }
  }
  return items;
}

}  // namespace Fields
