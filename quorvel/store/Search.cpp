#include "store/Search.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/Cp437.h"
#include "platform/dosio.h"
#include "store/file.h"

namespace Search {
namespace {

using dosio::IoResult;

// Where each field of a record begins, and its width.
constexpr std::size_t kStart[4] = {0, param::kFileNoWidth, param::kFileNoWidth + param::kSectionWidth,
                                   param::kFileNoWidth + param::kSectionWidth + param::kDescriptionWidth};
constexpr std::size_t kWidth[4] = {param::kFileNoWidth, param::kSectionWidth, param::kDescriptionWidth, 1};

// The path as the front of the names in it: with a slash at its end.
std::string AsDirectory(const std::string& path) {
    return path.empty() || path.back() == '/' || path.back() == '\\' ? path : path + "/";
}

int FieldAt(std::size_t offset) {
    int f = 3;
    while (f > 0 && offset < kStart[f]) --f;
    return f;
}

// The length of a field's text without its padding blanks.
std::size_t Used(const char* record, int f) {
    std::size_t length = kWidth[f];
    while (length > 0 && (record[kStart[f] + length - 1] == ' ' || record[kStart[f] + length - 1] == '\0')) --length;
    return length;
}

struct Searcher {
    const Query& query;
    std::string needle;  // code page 437, lowered unless the case counts
    int only = -1;       // the one field searched, or -1 for all four
    Export::Stream stream;
    const std::function<bool(std::string_view)>& out;
    const std::function<void(const std::string&)>& say;
    bool matched = false;
    bool trouble = false;
    bool stopped = false;
    // The search on the records as they are, in one pass: 16 places at a
    // time (the compiler's vector extension) are compared at the needle's
    // first and last byte with every byte that folds to it (a letter and
    // its capital, unless the case counts), and only the places where both
    // agree are compared in full, byte by folded byte.
    using Block = unsigned char __attribute__((vector_size(16)));
    static constexpr int kForms = 4;
    std::array<unsigned char, 256> fold{};
    Block firstForms[kForms] = {};
    Block lastForms[kForms] = {};

    // The bytes that fold to c (c itself among them), each in all 16 lanes;
    // fewer than kForms repeat the first.
    void Forms(unsigned char c, Block (&forms)[kForms]) {
        unsigned char found[kForms];
        int count = 0;
        for (int b = 0; b < 256; ++b)
            if (fold[b] == c && count < kForms) found[count++] = static_cast<unsigned char>(b);
        for (int f = 0; f < kForms; ++f) {
            const unsigned char form = found[f < count ? f : 0];
            for (int lane = 0; lane < 16; ++lane) forms[f][lane] = form;
        }
    }

    void Prepare() {
        for (int b = 0; b < 256; ++b)
            fold[b] = query.matchCase ? static_cast<unsigned char>(b) : Cp437::Lower(static_cast<std::uint8_t>(b));
        for (char& c : needle) c = static_cast<char>(fold[static_cast<unsigned char>(c)]);
        if (needle.empty()) return;
        Forms(static_cast<unsigned char>(needle.front()), firstForms);
        Forms(static_cast<unsigned char>(needle.back()), lastForms);
    }

    bool At(const unsigned char* p) const {
        for (std::size_t k = 0; k < needle.size(); ++k)
            if (fold[p[k]] != static_cast<unsigned char>(needle[k])) return false;
        return true;
    }

    static Block AnyOf(Block bytes, const Block (&forms)[kForms]) {
        Block hit = reinterpret_cast<Block>(bytes == forms[0]);
        for (int f = 1; f < kForms; ++f) hit |= reinterpret_cast<Block>(bytes == forms[f]);
        return hit;
    }

    // The first place from `from` where the needle stands, or npos.
    std::size_t Next(const unsigned char* hay, std::size_t size, std::size_t from) const {
        const std::size_t m = needle.size();
        std::size_t i = from;
        for (; i + m - 1 + sizeof(Block) <= size; i += sizeof(Block)) {
            Block first, last;
            std::memcpy(&first, hay + i, sizeof first);
            std::memcpy(&last, hay + i + m - 1, sizeof last);
            const Block both = AnyOf(first, firstForms) & AnyOf(last, lastForms);
            std::uint64_t halves[2];
            std::memcpy(halves, &both, sizeof halves);
            if ((halves[0] | halves[1]) == 0) continue;
            for (std::size_t k = 0; k < sizeof(Block); ++k)
                if (both[k] != 0 && At(hay + i + k)) return i + k;
        }
        for (; i + m <= size; ++i)
            if (At(hay + i)) return i;
        return std::string::npos;
    }

    bool Emit(std::string_view text) {
        if (!stopped && !out(text)) stopped = true;
        return !stopped;
    }

    // Whether a hit at offset of a record lies inside one field's text.
    bool HitCounts(const char* record, std::size_t offset) const {
        const int f = FieldAt(offset);
        if (only >= 0 && f != only) return false;
        return offset + needle.size() <= kStart[f] + Used(record, f);
    }

    void File(std::string_view fullName, bool nameAsFound) {
        if (stopped) return;
        Export::Loaded loaded;
        if (!Export::Load(fullName, loaded, nameAsFound)) {
            say("quorvel: " + loaded.error);
            trouble = true;
            return;
        }
        for (const std::string& note : loaded.notes) say("quorvel: " + note);
        const file::EntryTable& table = file::Table();
        const std::size_t size = static_cast<std::size_t>(table.count) * param::kEntrySize;
        const auto* records = reinterpret_cast<const unsigned char*>(table.entries);
        std::size_t from = 0;
        while (from < size) {
            std::size_t record = 0;
            if (needle.empty()) {
                record = from / param::kEntrySize;
            } else {
                const std::size_t at = Next(records, size, from);
                if (at == std::string::npos) break;
                record = at / param::kEntrySize;
                if (!HitCounts(reinterpret_cast<const char*>(records) + record * param::kEntrySize,
                               at % param::kEntrySize)) {
                    from = at + 1;
                    continue;
                }
            }
            matched = true;
            if (!Emit(Export::Row(stream, table.entries[record], loaded.shown))) return;
            from = (record + 1) * param::kEntrySize;
        }
    }

    // Whether a directory's listing failed (other than by finding nothing);
    // said, and counted as trouble.
    bool Unlisted(const std::string& path, IoResult listed) {
        if (listed == IoResult::ok || listed == IoResult::notFound) return false;
        say("quorvel: " + Cp437::ToUtf8(path) + ": the directory cannot be read (" +
            std::string(dosio::Words(listed, false)) + ")");
        trouble = true;
        return true;
    }

    // The *.DAT files of a directory in the order of their names, then,
    // when asked, its subdirectories the same way.
    void Directory(const std::string& path) {
        const std::string prefix = AsDirectory(path);
        std::vector<std::string> names;
        const IoResult listed = dosio::FindFiles(prefix + "*.DAT", [&](std::string_view name) {
            names.emplace_back(name);
            return true;
        });
        // A directory that cannot be read (no access) is a file that could
        // not be searched, as grep counts it.
        if (Unlisted(path, listed)) return;
        std::sort(names.begin(), names.end());
        for (const std::string& name : names) File(name, true);
        if (!query.recursive) return;
        std::vector<std::string> subdirectories;
        const IoResult walked = dosio::FindDirectories(path, [&](std::string_view name) {
            subdirectories.emplace_back(name);
            return true;
        });
        if (Unlisted(path, walked)) return;
        std::sort(subdirectories.begin(), subdirectories.end());
        for (const std::string& sub : subdirectories) Directory(prefix + sub);
    }
};

}  // namespace

int Run(const Query& query, const std::vector<std::string>& paths,
        const std::function<bool(std::string_view text)>& out, const std::function<void(const std::string&)>& say) {
    Searcher searcher{query, {}, -1, {}, out, say};
    if (!Cp437::FromUtf8(query.text, searcher.needle)) {
        say("quorvel: the text to find has a character that no entry can hold (no code page 437 form)");
        return kTrouble;
    }
    searcher.Prepare();
    if (query.field != Field::Any) searcher.only = static_cast<int>(query.field) - 1;
    searcher.stream.format = query.format;
    searcher.stream.withDataFile = true;
    Export::EnterDataPath();
    if (!searcher.Emit(Export::Begin(searcher.stream))) return kTrouble;
    for (const std::string& path : paths) {
        if (searcher.stopped) break;
        const std::string prefix = AsDirectory(path);
        const IoResult listed = dosio::FindFiles(prefix + "*.DAT", [](std::string_view) { return false; });
        if (listed != IoResult::noPath) {
            searcher.Directory(path);
            continue;
        }
        if (prefix == path) {
            say("quorvel: " + Cp437::ToUtf8(path) + ": no such directory");
            searcher.trouble = true;
            continue;
        }
        searcher.File(Export::DataFileName(path), false);
    }
    searcher.Emit(Export::End(searcher.stream));
    if (searcher.trouble || searcher.stopped) return kTrouble;
    return searcher.matched ? kMatched : kNoMatch;
}

}  // namespace Search
