#include "store/Import.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "platform/Cp437.h"
#include "platform/DataLock.h"
#include "platform/Keyboard.h"
#include "platform/dosio.h"
#include "store/DataFile.h"
#include "store/Export.h"
#include "store/FilePrompt.h"
#include "store/file.h"

namespace Import {
namespace {

using dosio::IoResult;
using Json = nlohmann::json;

// The four fields, and the data file a search or a multi-file export adds
// (its value is not the entry's: it is passed over).
enum Column { FileNo, Section, Description, DescNo, DataFile, Unknown };

constexpr std::size_t kWidths[4] = {param::kFileNoWidth, param::kSectionWidth, param::kDescriptionWidth, 1};

std::string Lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// A column by the export's key or the entry form's label, in any letter
// case, blanks around it aside.
Column ColumnNamed(std::string_view name) {
    const std::size_t first = name.find_first_not_of(' ');
    const std::size_t last = name.find_last_not_of(' ');
    const std::string key = first == std::string_view::npos ? "" : Lowered(name.substr(first, last - first + 1));
    if (key == "file_no" || key == "file #") return FileNo;
    if (key == "section") return Section;
    if (key == "description") return Description;
    if (key == "desc_no" || key == "desc. #") return DescNo;
    if (key == "data_file") return DataFile;
    return Unknown;
}

std::string UnknownColumn(std::string_view name) {
    return "unknown column '" + std::string(name) +
           "' (the columns are file_no, section, description and desc_no, or File #, Section, Description and "
           "Desc. #)";
}

// The length of the UTF-8 sequence a lead byte begins (1 for a stray byte).
std::size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0) return 2;
    return 1;
}

// The value as the field holds it, or why it does not fit.
bool FieldValue(Column column, std::string_view value, std::string& bytes, std::string& why) {
    const char* key = Export::kKeys[column];
    if (value.find_first_of("\r\n") != std::string_view::npos) {
        why = std::string(key) + ": a line break (a field is one line)";
        return false;
    }
    if (!Cp437::IsUtf8(value)) {
        why = std::string(key) + ": not UTF-8 (save the file as UTF-8)";
        return false;
    }
    if (!Cp437::FromUtf8(value, bytes)) {
        for (std::size_t at = 0; at < value.size();) {
            const std::size_t length = std::min(SequenceLength(static_cast<unsigned char>(value[at])), value.size() - at);
            std::string one;
            if (!Cp437::FromUtf8(value.substr(at, length), one)) {
                const std::string_view character = value.substr(at, length);
                const bool control = length == 1 && static_cast<unsigned char>(character[0]) < 0x20;
                why = std::string(key) + ": " + (control ? "a control character" : "'" + std::string(character) + "'") +
                      " has no code page 437 form";
                return false;
            }
            at += length;
        }
        why = std::string(key) + ": no code page 437 form";
        return false;
    }
    // Trailing blanks are the field's padding; the field keeps them as it
    // keeps any other blank, so only what stands before them must fit.
    const std::size_t length = bytes.find_last_not_of(' ') == std::string::npos ? 0 : bytes.find_last_not_of(' ') + 1;
    if (length > kWidths[column]) {
        why = std::string(key) + ": " + std::to_string(length) + " characters, the field holds " +
              std::to_string(kWidths[column]);
        return false;
    }
    bytes.resize(length);
    return true;
}

void Put(param::Entry& entry, Column column, const std::string& bytes) {
    char* field[4] = {entry.fileNo, entry.section, entry.description, &entry.descNo};
    std::memcpy(field[column], bytes.data(), bytes.size());
}

// One row of values by column: its entry, or the reasons it is rejected.
struct RowMaker {
    param::Entry entry{};
    std::string why;

    RowMaker() { param::BlankEntry(entry); }
    void Take(Column column, std::string_view value) {
        if (column == DataFile || column == Unknown) return;
        std::string bytes, reason;
        if (FieldValue(column, value, bytes, reason))
            Put(entry, column, bytes);
        else
            Reject(reason);
    }
    void Reject(const std::string& reason) { why += (why.empty() ? "" : "; ") + reason; }
};

void Finish(Rows& rows, long row, const RowMaker& maker) {
    if (!maker.why.empty()) {
        rows.problems.push_back({row, maker.why});
        return;
    }
    rows.entries.push_back(maker.entry);
    rows.rowOf.push_back(row);
}

// CSV records as RFC 4180 writes them, each with the line it begins on.
struct Record {
    long line = 0;
    std::vector<std::string> fields;
    std::string fault;  // a quote out of place
};

// The next record from at; false at the end of the text. Empty lines are
// no records.
bool NextRecord(std::string_view text, std::size_t& at, long& line, Record& record) {
    while (at < text.size() && (text[at] == '\n' || text[at] == '\r')) {
        if (text[at] == '\n' || at + 1 >= text.size() || text[at + 1] != '\n') ++line;
        ++at;
    }
    if (at >= text.size()) return false;
    record = Record{};
    record.line = line;
    record.fields.emplace_back();
    bool quoted = false;   // inside a quoted field
    bool closed = false;   // after the closing quote of one
    bool started = false;  // the field has characters (a quote starts only an empty one)
    while (at < text.size()) {
        const char c = text[at];
        if (quoted) {
            if (c == '"') {
                if (at + 1 < text.size() && text[at + 1] == '"') {
                    record.fields.back() += '"';
                    at += 2;
                    continue;
                }
                quoted = false;
                closed = true;
            } else {
                if (c == '\n') ++line;
                record.fields.back() += c;
            }
            ++at;
            continue;
        }
        if (c == ',') {
            record.fields.emplace_back();
            closed = started = false;
            ++at;
            continue;
        }
        if (c == '\n' || c == '\r') {
            // CR LF, LF, or a CR alone ends the record.
            at += c == '\r' && at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
            ++line;
            return true;
        }
        if (closed) {
            if (record.fault.empty()) record.fault = "text after the closing quote of a field";
        } else if (c == '"' && !started) {
            quoted = true;
            started = true;
            ++at;
            continue;
        }
        // A quote inside an unquoted field is a character of it.
        record.fields.back() += c;
        started = true;
        ++at;
    }
    if (quoted) record.fault = "a quoted field is not closed";
    return true;
}

void ReadCsv(std::string_view text, Rows& rows) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::size_t at = 0;
    long line = 1;
    Record record;
    if (!NextRecord(text, at, line, record)) {
        rows.problems.push_back({0, "no header row (the columns file_no, section, description, desc_no)"});
        return;
    }
    // The header row.
    std::vector<Column> columns;
    std::string headerWhy = record.fault;
    bool seen[DataFile + 1] = {};
    for (const std::string& name : record.fields) {
        const Column column = ColumnNamed(name);
        if (column == Unknown) {
            headerWhy += (headerWhy.empty() ? "" : "; ") + UnknownColumn(name);
        } else if (seen[column]) {
            headerWhy += (headerWhy.empty() ? "" : "; ") + std::string("column '") + name + "' given twice";
        }
        if (column != Unknown) seen[column] = true;
        columns.push_back(column);
    }
    if (!headerWhy.empty()) {
        // Without its columns no row can be read.
        rows.problems.push_back({record.line, headerWhy});
        return;
    }
    while (NextRecord(text, at, line, record)) {
        RowMaker maker;
        if (!record.fault.empty()) maker.Reject(record.fault);
        if (record.fault.empty() && record.fields.size() != columns.size()) {
            maker.Reject(std::to_string(record.fields.size()) + (record.fields.size() == 1 ? " field" : " fields") +
                         " where the header has " + std::to_string(columns.size()));
        } else if (record.fault.empty()) {
            for (std::size_t i = 0; i < columns.size(); ++i) maker.Take(columns[i], record.fields[i]);
        }
        Finish(rows, record.line, maker);
    }
}

// Where a JSON text stops being JSON, and why.
struct ErrorOnly : nlohmann::json_sax<Json> {
    std::size_t position = 0;
    std::string message;
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t at, const std::string&, const nlohmann::detail::exception& e) override {
        position = at;
        message = e.what();
        return false;
    }
};

void ReadJson(std::string_view text, Rows& rows) {
    // A key given twice in one object would leave only its last value in
    // the document: the parse notes it, so that the row is rejected.
    long element = 0;  // the element of the top array being read, from 1
    std::vector<std::string> keys;
    std::vector<std::pair<long, std::string>> twice;
    const Json::parser_callback_t noteKeys = [&](int depth, Json::parse_event_t event, Json& parsed) {
        using Event = Json::parse_event_t;
        if (depth == 1 && (event == Event::object_start || event == Event::array_start || event == Event::value)) {
            ++element;
            keys.clear();
        } else if (depth == 2 && event == Event::key) {
            const std::string& key = parsed.get_ref<const std::string&>();
            if (std::find(keys.begin(), keys.end(), key) != keys.end())
                twice.emplace_back(element, key);
            else
                keys.push_back(key);
        }
        return true;
    };
    const Json document = Json::parse(text.begin(), text.end(), noteKeys, false);
    if (document.is_discarded()) {
        ErrorOnly error;
        Json::sax_parse(text.begin(), text.end(), &error);
        // nlohmann's message begins with its own tag ("[json.exception.parse_error.101] ").
        std::string message = error.message;
        const std::size_t tag = message.find("] ");
        if (tag != std::string::npos) message.erase(0, tag + 2);
        rows.problems.push_back({0, "not JSON: " + message});
        return;
    }
    if (!document.is_array()) {
        rows.problems.push_back({0, "not an array of objects (as the JSON export writes)"});
        return;
    }
    long row = 0;
    for (const Json& object : document) {
        ++row;
        RowMaker maker;
        if (!object.is_object()) {
            maker.Reject("not an object");
            Finish(rows, row, maker);
            continue;
        }
        for (const auto& [at, key] : twice)
            if (at == row) maker.Reject("key '" + key + "' given twice");
        bool seen[DataFile + 1] = {};
        for (auto item = object.begin(); item != object.end(); ++item) {
            const Column column = ColumnNamed(item.key());
            if (column == Unknown) {
                maker.Reject(UnknownColumn(item.key()));
                continue;
            }
            if (seen[column]) {
                maker.Reject("key '" + item.key() + "' given twice");
                continue;
            }
            seen[column] = true;
            const Json& value = item.value();
            if (value.is_string())
                maker.Take(column, value.get_ref<const std::string&>());
            else if (value.is_number_unsigned())
                maker.Take(column, std::to_string(value.get<std::uint64_t>()));
            else if (!value.is_null() && column != DataFile)
                maker.Reject(std::string(Export::kKeys[column]) + ": not a string");
        }
        Finish(rows, row, maker);
    }
}

void Say(std::string& messages, const std::string& line) { messages += line + '\n'; }

// The answers the save's messages wait for, given before it starts, since
// no one is at a keyboard: any key after "Unable to write file", then ESC,
// which gives the save up at its retry question.
constexpr char kGiveUpKeys[] = {' ', static_cast<char>(Keyboard::kEsc)};

bool Save() {
    Keyboard::Prefill(std::string_view(kGiveUpKeys, sizeof kGiveUpKeys));
    const bool saved = file::SaveDataFile();
    Keyboard::Discard();
    return saved;
}

}  // namespace

void Read(std::string_view bytes, Format format, Rows& rows) {
    rows = Rows{};
    if (format == Format::Csv)
        ReadCsv(bytes, rows);
    else
        ReadJson(bytes, rows);
}

bool IntoDataFile(std::string_view label, std::string_view bytes, Format format, std::string_view name,
                  bool append, std::string& messages) {
    const std::string input(label);
    Rows rows;
    Read(bytes, format, rows);
    for (const Problem& problem : rows.problems)
        Say(messages, input + (problem.row > 0 ? ":" + std::to_string(problem.row) : "") + ": " + problem.reason);
    if (!rows.problems.empty()) return false;

    Export::EnterDataPath();
    const std::string fullName = Export::DataFileName(name);
    const std::string bare = fullName.substr(0, fullName.size() - 4);
    const std::string shown = Export::ShownName(fullName);
    if (!file::NamesAFile(bare) || bare.size() > file::kNameCapacity) {
        Say(messages, "quorvel: '" + Cp437::ToUtf8(name) + "' names no data file");
        return false;
    }
    const file::EntryTable& table = file::Table();
    file::Clear();
    bool created = false;
    dosio::FileHandle handle = 0;
    const IoResult opened = dosio::Open(handle, fullName, 0);
    const bool exists = opened == IoResult::ok;
    if (!exists && opened != IoResult::notFound && opened != IoResult::noPath) {
        // There, but not to be opened (no read access, a FIFO, a read
        // fault): not a new file to start.
        Say(messages, "quorvel: " + shown + ": the file cannot be opened (" +
                          std::string(dosio::Words(opened, false)) + ")");
        return false;
    }
    if (exists) {
        dosio::Close(handle);
        if (!append) {
            Say(messages, "quorvel: " + shown + " exists already (--append adds the rows after its entries)");
            return false;
        }
        if (DataLock::Take(fullName) == DataLock::Result::Busy) {
            Say(messages, "quorvel: " + shown + " is in use by another program");
            return false;
        }
        Export::Loaded loaded;
        if (!Export::Load(fullName, loaded)) {
            Say(messages, "quorvel: " + loaded.error);
            DataLock::Release();
            return false;
        }
        if (!loaded.notes.empty()) {
            // Saving it would drop what its load left out.
            for (const std::string& note : loaded.notes) Say(messages, "quorvel: " + note);
            Say(messages, "quorvel: " + loaded.shown + " is not added to: saving it would lose what is not taken");
            DataLock::Release();
            return false;
        }
    }
    const long room = file::kCapacity - table.count;
    if (static_cast<long>(rows.entries.size()) > room) {
        const long over = static_cast<long>(rows.entries.size()) - room;
        Say(messages, input + ":" + std::to_string(rows.rowOf[room]) + ": entry " +
                          std::to_string(file::kCapacity + 1) + " of " + shown +
                          ": a data file holds at most 950 entries (" + std::to_string(over) +
                          (over == 1 ? " row" : " rows") + " too many)");
        DataLock::Release();
        return false;
    }
    if (!exists) {
        // A new data file: its name is taken at once, as the program starts
        // one (the end byte alone), and locked; the save then puts the
        // entries in its place.
        // The refusal names its cause (a full disk, no access), as the
        // program's own messages do.
        const IoResult made = dosio::Create(handle, fullName, false);
        if (made != IoResult::ok) {
            Say(messages, "quorvel: " + shown + " cannot be started: " + std::string(dosio::Words(made, true)));
            return false;
        }
        IoResult started = dosio::WriteChar(handle, file::kEndByte);
        const IoResult closed = dosio::Close(handle);
        if (started == IoResult::ok) started = closed;
        if (started != IoResult::ok) {
            dosio::Delete(fullName);
            Say(messages, "quorvel: " + shown + " cannot be started: " + std::string(dosio::Words(started, true)));
            return false;
        }
        created = true;
        DataLock::Take(fullName);
    }
    if (rows.entries.empty()) {
        DataLock::Release();
        return true;
    }
    file::AppendEntries(rows.entries);
    file::SetDataName(bare);
    char drive = 0;
    char directory[dosio::kPathCapacity] = {};
    dosio::GetDrive(drive);
    if (dosio::GetDirectory(directory) != IoResult::ok) directory[0] = '\0';
    file::SetDataPlace(drive, directory);
    const bool saved = Save();
    if (!saved) {
        Say(messages, "quorvel: " + shown + " cannot be written; it is as it was");
        if (created) dosio::Delete(fullName);
    }
    DataLock::Release();
    return saved;
}

}  // namespace Import
