// What the table benchmarks share: a scratch directory, a clean state of the
// modules they use (memory host, no terminal), and a catalogue of 950
// entries that looks like a real one: File #s of both kinds ("87-133",
// "3LX0115"), sections of frames and ranges, descriptions and Desc. #s, in a
// shuffled but fixed order.
#pragma once

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/MemoryHost.h"
#include "store/Customisation.h"
#include "platform/dosio.h"
#include "store/file.h"
#include "store/param.h"
#include "toolkit/Place.h"
#include "toolkit/Sounds.h"
#include "toolkit/Wstring.h"
#include "toolkit/misc.h"

namespace BenchCatalogue {

// The monotonic clock in milliseconds, for timing a run.
inline double NowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

// A scratch directory made current while it lives.
class Scratch {
public:
    Scratch() {
        char buffer[PATH_MAX];
        previous_ = getcwd(buffer, sizeof buffer) != nullptr ? buffer : "/";
        std::string templ = (std::filesystem::temp_directory_path() / "quorvel-bench-XXXXXX").string();
        if (mkdtemp(templ.data()) == nullptr) std::abort();
        path_ = templ;
        if (chdir(path_.c_str()) != 0) std::abort();
    }
    ~Scratch() {
        if (chdir(previous_.c_str()) != 0) {
        }
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

private:
    std::string previous_;
    std::string path_;
};

// The modules a table operation touches, as at program start; sound style
// Silent, so a sort plays no sweep.
inline void ResetModules() {
    MemoryHost::Reset();
    Place::Reset();
    Wstring::Reset();
    misc::Reset();
    Sounds::Reset();
    dosio::Reset();
    file::ResetTable();
    file::ResetCustomisation();
    Place::Init();
}

inline void Put(char* field, std::size_t width, std::string_view text) {
    std::memset(field, ' ', width);
    std::memcpy(field, text.data(), std::min(width, text.size()));
}

inline param::Entry MakeEntry(std::string_view fileNo, std::string_view section, std::string_view description,
                              char descNo) {
    param::Entry e;
    Put(e.fileNo, sizeof e.fileNo, fileNo);
    Put(e.section, sizeof e.section, section);
    Put(e.description, sizeof e.description, description);
    e.descNo = descNo;
    return e;
}

// A number below n from the generator (each call a separate statement, so
// the catalogue is the same whatever the compiler's argument order).
inline unsigned Below(std::mt19937& random, unsigned n) { return static_cast<unsigned>(random() % n); }

// count entries: items of one to nine lines, half with Standard File #s
// (year-roll, some with a sub-number), half with Method File #s (roll,
// letter code, month and day, suffix).
inline std::vector<param::Entry> Entries(int count = file::kCapacity) {
    static const char* const kSections[] = {"", "1", "3,5,8-15", "12-20", "-2", "7", "24-36", "2,4,6"};
    static const char* const kLetters[] = {"LX", "K", "TX", "FP", "E"};
    static const char* const kWords[] = {"Golden Gate Bridge", "Harbour at dusk", "Market street",
                                         "Portrait, studio", "Snow on the pass", "Cathedral west front"};
    std::mt19937 random(20240601u);
    std::vector<param::Entry> entries;
    entries.reserve(static_cast<std::size_t>(count));
    int item = 0;
    while (static_cast<int>(entries.size()) < count) {
        char fileNo[32];
        if (item % 2 == 0) {
            const unsigned year = 80 + Below(random, 12);
            const unsigned roll = 1 + Below(random, 400);
            const unsigned sub = Below(random, 4) == 0 ? 1 + Below(random, 9) : 0;
            if (sub != 0)
                std::snprintf(fileNo, sizeof fileNo, "%u-%u.%u", year, roll, sub);
            else
                std::snprintf(fileNo, sizeof fileNo, "%u-%u", year, roll);
        } else {
            const unsigned roll = 1 + Below(random, 9);
            const char* letters = kLetters[Below(random, 5)];
            const unsigned month = 1 + Below(random, 12);
            const unsigned day = 1 + Below(random, 28);
            const char* suffix = Below(random, 3) == 0 ? "-2A" : "";
            std::snprintf(fileNo, sizeof fileNo, "%u%s%u%02u%s", roll, letters, month, day, suffix);
        }
        const unsigned lines = 1 + Below(random, 9);
        for (unsigned l = 0; l < lines && static_cast<int>(entries.size()) < count; ++l) {
            const char* word = kWords[Below(random, 6)];
            const unsigned number = Below(random, 100);
            char description[64];
            std::snprintf(description, sizeof description, "%s %u", word, number);
            const char* section = kSections[Below(random, 8)];
            const char descNo = static_cast<char>('0' + Below(random, 10));
            entries.push_back(MakeEntry(fileNo, section, description, descNo));
        }
        ++item;
    }
    std::shuffle(entries.begin(), entries.end(), random);
    return entries;
}

// The entries put in the table, flags as after an import.
inline void Fill(const std::vector<param::Entry>& entries) {
    file::EntryTable& t = file::TableForTests();
    std::copy(entries.begin(), entries.end(), t.entries);
    t.count = static_cast<int>(entries.size());
    t.inOrder = false;
    t.changed = true;
}

// A text transfer file of the entries as Output to File writes it: fixed
// columns, CR LF, an empty line between items, the end byte.
inline void WriteTextFile(const char* name, const std::vector<param::Entry>& entries) {
    std::ofstream out(name, std::ios::binary);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const param::Entry& e = entries[i];
        if (i > 0 && i % 5 == 0) out << "\r\n";
        out.write(e.fileNo, sizeof e.fileNo);
        out.put(' ');
        out.write(e.section, sizeof e.section);
        out.put(' ');
        out.write(e.description, sizeof e.description);
        out.put(' ');
        out.put(e.descNo);
        out << "\r\n";
    }
    out.put(26);
}

}  // namespace BenchCatalogue
