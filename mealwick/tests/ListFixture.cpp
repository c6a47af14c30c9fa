#include "ListFixture.h"

#include "Paper.h"
#include "Records.h"

namespace ListFixture {

const std::vector<Fixture::ClassEntry> Classes = {{"1", "Desserts"}, {"2", "Main"}, {"3", "Soups"}};
const std::vector<Fixture::ClassEntry> SubClasses = {{"1", "Quick"}, {"2", "Slow"}};

Fixture::Recipe Plain(const std::string& name, const std::string& classNumber,
                      const std::string& subClassNumber) {
  return Fixture::Recipe{name, classNumber, subClassNumber, "4", {}, {}, {}, {}};
}

std::vector<Fixture::Recipe> Many(int n, const std::string& classNumber, const std::string& subClassNumber) {
  std::vector<Fixture::Recipe> recipes;
  for (int i = 1; i <= n; ++i) recipes.push_back(Plain("Recipe " + std::to_string(i), classNumber, subClassNumber));
  return recipes;
}

int Run(Scenario& s, void (*operation)()) {
  return s.RunProcedure([operation] {
    if (!Records::OpenRecipeFiles()) return 1;
    operation();
    const bool printed = Paper::EndJob();
    Records::CloseRecipeFiles();
    return printed ? 0 : 2;
  });
}

std::vector<std::string> PrintedLines(const Scenario& s) {
  const std::string bytes = s.Printed();
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) break;
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  if (start < bytes.size()) lines.push_back(bytes.substr(start));
  return lines;
}

}  // namespace ListFixture
