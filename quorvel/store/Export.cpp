#include "store/Export.h"

#include <cstdio>

#include "platform/Cp437.h"
#include "platform/dosio.h"
#include "setup/set.h"
#include "store/DataFile.h"
#include "store/FilePrompt.h"
#include "store/file.h"

namespace Export {
namespace {

using dosio::IoResult;

constexpr const char* kKeys[4] = {"file_no", "section", "description", "desc_no"};

// A field without its padding blanks, in UTF-8.
std::string Field(const char* bytes, std::size_t width) {
    std::size_t length = width;
    while (length > 0 && (bytes[length - 1] == ' ' || bytes[length - 1] == '\0')) --length;
    return Cp437::ToUtf8(std::string_view(bytes, length));
}

std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + '"';
}

// The name as the first prompt hands it over, with the data file's
// extension.
std::string DataFileName(std::string_view name) {
    const std::size_t last = name.find_last_not_of(" \t");
    name = last == std::string_view::npos ? std::string_view() : name.substr(0, last + 1);
    return std::string(name.substr(0, name.find('.'))) + ".DAT";
}

// Whether the byte after the last entry read is the end byte: a file cut
// inside an entry, one without its end byte and one of more entries than a
// table holds all fail here.
bool EndsAfter(const std::string& fullName, int count) {
    dosio::FileHandle handle = 0;
    if (dosio::Open(handle, fullName, 0) != IoResult::ok) return false;
    char end = 0;
    std::uint16_t actual = 0;
    const bool ok = dosio::SetPosition(handle, dosio::MakePosition(static_cast<std::uint16_t>(count),
                                                                    sizeof(param::Entry))) == IoResult::ok &&
                    dosio::ReadBytes(handle, &end, 1, actual) == IoResult::ok && actual == 1 &&
                    end == file::kEndByte;
    dosio::Close(handle);
    return ok;
}

}  // namespace

std::string Entries(const param::Entry* entries, int count, Format format) {
    std::string out;
    if (format == Format::Csv) {
        out = "file_no,section,description,desc_no\r\n";
    } else {
        out = count == 0 ? "[" : "[\n";
    }
    for (int i = 0; i < count; ++i) {
        const param::Entry& e = entries[i];
        const std::string fields[4] = {Field(e.fileNo, sizeof e.fileNo), Field(e.section, sizeof e.section),
                                       Field(e.description, sizeof e.description), Field(&e.descNo, 1)};
        if (format == Format::Csv) {
            for (int f = 0; f < 4; ++f) out += (f > 0 ? "," : "") + CsvField(fields[f]);
            out += "\r\n";
        } else {
            out += "{";
            for (int f = 0; f < 4; ++f)
                out += std::string(f > 0 ? "," : "") + JsonString(kKeys[f]) + ":" + JsonString(fields[f]);
            out += i + 1 < count ? "},\n" : "}\n";
        }
    }
    if (format == Format::Json) out += "]\n";
    return out;
}

bool DataFile(std::string_view name, Format format, std::string& out, std::string& error) {
    // The data path of QUORVEL.INI, as the program starts in it.
    set::LoadSettings();
    const std::string fullName = DataFileName(name);
    dosio::FileHandle handle = 0;
    if (!file::NamesAFile(fullName.substr(0, fullName.size() - 4)) ||
        dosio::Open(handle, fullName, 0) != IoResult::ok) {
        error = Cp437::ToUtf8(fullName) + ": no such data file";
        return false;
    }
    dosio::Close(handle);
    const file::EntryTable& table = file::Table();
    if (!file::LoadEntries(fullName, false)) {
        error = Cp437::ToUtf8(fullName) + ": the file cannot be read";
        return false;
    }
    if (!EndsAfter(fullName, table.count)) {
        error = Cp437::ToUtf8(fullName) + ": the file is damaged (not whole entries followed by the end byte)";
        return false;
    }
    out = Entries(table.entries, table.count, format);
    return true;
}

}  // namespace Export
