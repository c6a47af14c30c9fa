#include "store/param.h"

#include <cstring>

namespace param {

void BlankEntry(Entry& entry) {
    std::memset(entry.fileNo, ' ', sizeof entry.fileNo);
    std::memset(entry.section, ' ', sizeof entry.section);
    std::memset(entry.description, ' ', sizeof entry.description);
    entry.descNo = ' ';
}

}  // namespace param
