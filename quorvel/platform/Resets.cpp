#include "platform/Resets.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace Resets {
namespace {

struct Entry {
    const char* module;
    Level level;
    Procedure reset;
};

// Built on first use, so that registrations made during static
// initialisation find it whatever order the files start in.
std::vector<Entry>& Registered() {
    static std::vector<Entry> entries;
    return entries;
}

void Sort() {
    std::stable_sort(Registered().begin(), Registered().end(), [](const Entry& a, const Entry& b) {
        if (a.level != b.level) return a.level > b.level;
        return std::string_view(a.module) < std::string_view(b.module);
    });
}

}  // namespace

bool Register(const char* module, Level level, Procedure reset) {
    Registered().push_back(Entry{module, level, reset});
    Sort();
    return true;
}

void RunAll() {
    for (const Entry& entry : Registered()) entry.reset();
}

}  // namespace Resets
