#include "store/Export.h"

#include <nlohmann/json.hpp>

#include <cstdint>

#include "platform/Cp437.h"
#include "platform/Files.h"
#include "platform/dosio.h"
#include "setup/set.h"
#include "store/DataFile.h"
#include "store/FilePrompt.h"
#include "store/file.h"

namespace Export {
namespace {

using dosio::IoResult;
using Json = nlohmann::ordered_json;

// A field without its padding blanks, in UTF-8.
std::string Field(const char* bytes, std::size_t width) {
    std::size_t length = width;
    while (length > 0 && (bytes[length - 1] == ' ' || bytes[length - 1] == '\0')) --length;
    return Cp437::ToUtf8(std::string_view(bytes, length));
}

void Fields(const param::Entry& e, std::string (&fields)[4]) {
    fields[0] = Field(e.fileNo, sizeof e.fileNo);
    fields[1] = Field(e.section, sizeof e.section);
    fields[2] = Field(e.description, sizeof e.description);
    fields[3] = Field(&e.descNo, 1);
}

std::string CsvField(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

// One object on one line; the text is UTF-8 made by ToUtf8, and anything
// that were not would be replaced rather than end the export.
std::string JsonObject(const std::string (&fields)[4], bool withDataFile, std::string_view dataFile) {
    Json object = Json::object();
    if (withDataFile) object["data_file"] = std::string(dataFile);
    for (int f = 0; f < 4; ++f) object[kKeys[f]] = fields[f];
    return object.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// A recutils field. The value stands after one blank, so a value that
// begins with blanks keeps them.
std::string RecField(std::string_view name, std::string_view value) {
    std::string line(name);
    line += ':';
    if (!value.empty()) {
        line += ' ';
        line += value;
    }
    return line + '\n';
}

std::string Plural(long n, const char* one, const char* many) {
    return std::to_string(n) + ' ' + (n == 1 ? one : many);
}

// The bytes of the file from offset on: how many, and the first. One read
// from there tells both when the rest is short, as it is but in a file
// that holds more than a table takes; the size is then found at its end.
struct Rest {
    std::uint32_t size = 0;
    int first = -1;
};

bool ReadRest(std::string_view fullName, std::uint32_t offset, Rest& rest) {
    Files::Handle handle = 0;
    if (!Files::Open(fullName, 0, handle).Ok()) return false;
    unsigned char bytes[256];
    std::uint16_t actual = 0;
    std::uint32_t at = 0;
    bool ok = Files::Seek(handle, static_cast<std::int32_t>(offset), 0, at).Ok() &&
              Files::Read(handle, bytes, sizeof bytes, actual).Ok();
    if (ok && actual > 0) rest.first = bytes[0];
    rest.size = actual;
    if (ok && actual == sizeof bytes) {
        std::uint32_t end = 0;
        ok = Files::Seek(handle, 0, 2, end).Ok();
        rest.size = end - offset;
    }
    Files::Close(handle);
    return ok;
}

}  // namespace

std::string Begin(Stream& stream) {
    if (stream.format == Format::Jsonl || stream.format == Format::Rec) stream.withDataFile = true;
    stream.rows = 0;
    switch (stream.format) {
        case Format::Csv:
            return std::string(stream.withDataFile ? "data_file," : "") + "file_no,section,description,desc_no\r\n";
        case Format::Json: return "[";
        case Format::Jsonl:
        case Format::Rec: return "";
    }
    return "";
}

std::string Row(Stream& stream, const param::Entry& entry, std::string_view dataFile) {
    std::string fields[4];
    Fields(entry, fields);
    std::string out;
    switch (stream.format) {
        case Format::Csv:
            if (stream.withDataFile) out = CsvField(dataFile) + ',';
            for (int f = 0; f < 4; ++f) out += (f > 0 ? "," : "") + CsvField(fields[f]);
            out += "\r\n";
            break;
        case Format::Json:
            out = (stream.rows > 0 ? ",\n" : "\n") + JsonObject(fields, stream.withDataFile, dataFile);
            break;
        case Format::Jsonl: out = JsonObject(fields, true, dataFile) + '\n'; break;
        case Format::Rec:
            // Records are separated by an empty line.
            if (stream.rows > 0) out = "\n";
            for (int f = 0; f < 4; ++f) out += RecField(kKeys[f], fields[f]);
            out += RecField("data_file", dataFile);
            break;
    }
    ++stream.rows;
    return out;
}

std::string End(Stream& stream) {
    if (stream.format == Format::Json) return stream.rows > 0 ? "\n]\n" : "]\n";
    return "";
}

std::string Entries(const param::Entry* entries, int count, Format format) {
    Stream stream{format, false, 0};
    std::string out = Begin(stream);
    for (int i = 0; i < count; ++i) out += Row(stream, entries[i], "");
    return out + End(stream);
}

void EnterDataPath() { set::LoadSettings(); }

std::string DataFileName(std::string_view name) {
    const std::size_t last = name.find_last_not_of(" \t");
    name = last == std::string_view::npos ? std::string_view() : name.substr(0, last + 1);
    return std::string(name.substr(0, name.find('.'))) + ".DAT";
}

std::string ShownName(std::string_view fullName) {
    const std::size_t cut = fullName.find_last_of("\\/:");
    const std::string directory(cut == std::string_view::npos ? std::string_view() : fullName.substr(0, cut + 1));
    const std::string onDisk = Files::LinuxPath(fullName);
    if (onDisk.empty()) return Cp437::ToUtf8(fullName);
    const std::size_t base = onDisk.rfind('/');
    return Cp437::ToUtf8(directory) + (base == std::string::npos ? onDisk : onDisk.substr(base + 1));
}

bool Load(std::string_view fullName, Loaded& loaded, bool nameAsFound) {
    loaded = Loaded{};
    loaded.shown = nameAsFound ? Cp437::ToUtf8(fullName) : ShownName(fullName);
    const std::string_view bare = fullName.substr(0, fullName.size() >= 4 ? fullName.size() - 4 : 0);
    const file::EntryTable& table = file::Table();
    if (!file::NamesAFile(bare) || !file::LoadEntries(fullName, false)) {
        // Why the program could not have opened it.
        dosio::FileHandle handle = 0;
        const IoResult opened = file::NamesAFile(bare) ? dosio::Open(handle, fullName, 0) : IoResult::notFound;
        if (opened == IoResult::ok) dosio::Close(handle);
        loaded.error = loaded.shown + (opened == IoResult::notFound || opened == IoResult::noPath ? ": no such data file"
                                       : opened == IoResult::ok                                  ? ": the file cannot be read"
                                                                                                 : ": the file cannot be opened");
        return false;
    }
    // What follows the entries taken: the end byte and nothing else, or
    // nothing at all (a file without its end byte loses nothing).
    Rest rest;
    const std::uint32_t taken = static_cast<std::uint32_t>(table.count) * sizeof(param::Entry);
    if (!ReadRest(fullName, taken, rest)) {
        loaded.error = loaded.shown + ": the file cannot be read";
        return false;
    }
    const std::string at = loaded.shown + ": ";
    if (rest.size == 0) return true;
    if (rest.first == file::kEndByte) {
        if (rest.size > 1)
            loaded.notes.push_back(at + Plural(rest.size - 1, "byte", "bytes") + " after the end byte not taken");
    } else if (table.count == file::kCapacity) {
        const std::uint32_t records = rest.size / sizeof(param::Entry);
        loaded.notes.push_back(at + Plural(records, "entry", "entries") + " after the 950th not taken (" +
                               Plural(rest.size, "byte", "bytes") + "): a data file holds at most 950");
    } else if (rest.size < sizeof(param::Entry)) {
        loaded.notes.push_back(at + "a torn last record of " + Plural(rest.size, "byte", "bytes") +
                               " not taken (an entry is 62)");
    } else {
        // The loader stopped before them: a CR and an end byte where a
        // record begins, or a read that failed there.
        loaded.notes.push_back(at + Plural(rest.size, "byte", "bytes") + " from offset " + std::to_string(taken) +
                               " not taken");
    }
    return true;
}

}  // namespace Export
