#include "Journal.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "Fields.h"
#include "Numbers.h"
#include "platform/RecordFile.h"

namespace Journal {

namespace {

constexpr char Magic[] = "MWJOURN1";

struct JournalRecord {
  char magic[8];
  char number[3];
  Records::RecipeRecord recipe;
  Records::IngredientRecord ingredients;
  char check[8];  // hexadecimal checksum of everything before it
};

static_assert(sizeof(JournalRecord) == 1036);

// FNV-1a, 32 bits: enough to tell a journal written whole from one cut short.
std::string Checksum(const JournalRecord& record) {
  std::uint32_t hash = 2166136261u;
  const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
  for (std::size_t i = 0; i < offsetof(JournalRecord, check); ++i) {
    hash ^= bytes[i];
    hash *= 16777619u;
  }
  char text[9];
  std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(hash));
  return std::string(text, 8);
}

JournalRecord Encode(const Correction& correction) {
  JournalRecord record{};
  std::memcpy(record.magic, Magic, sizeof record.magic);
  Fields::Set(record.number, Numbers::NumberToText(static_cast<float>(correction.number)));
  record.recipe = correction.recipe;
  record.ingredients = correction.ingredients;
  Fields::Set(record.check, Checksum(record));
  return record;
}

}  // namespace

std::string Image(const Correction& correction) {
  const JournalRecord record = Encode(correction);
  return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

bool Write(const Correction& correction, std::string& error) {
  // A journal left from before would otherwise be taken for this one if the
  // write were cut short before its first byte.
  if (!RecordFile::Remove(FileName, error)) return false;
  RecordFile::File file;
  bool written = RecordFile::Open(file, FileName, sizeof(JournalRecord));
  if (written) {
    const JournalRecord record = Encode(correction);
    written = RecordFile::Write(file, 1, &record);
  }
  if (!written) error = file.error;
  RecordFile::Close(file);
  // A journal that was created but not written whole (or whose creation
  // could not be made to last) goes; one that cannot be removed is said.
  std::string removal;
  if (!written && !RecordFile::Remove(FileName, removal)) error += "  " + removal;
  return written;
}

Found Read(Correction& correction, std::string* error) {
  if (!RecordFile::Exists(FileName)) return Found::None;
  RecordFile::File file;
  JournalRecord record{};
  const bool read = RecordFile::Open(file, FileName, sizeof record) && RecordFile::Read(file, 1, &record);
  RecordFile::Close(file);
  // What cannot be read may be a whole correction: it is not dropped.
  if (!read) {
    if (error != nullptr) *error = file.error;
    return Found::Unreadable;
  }
  if (std::memcmp(record.magic, Magic, sizeof record.magic) != 0 ||
      Fields::Text(record.check) != Checksum(record)) {
    return Found::Incomplete;
  }
  const int number = Numbers::RecordNumber(Numbers::NumberFromText(Fields::Text(record.number)));
  if (number < 1 || number > Records::MaxCount) return Found::Incomplete;
  correction.number = number;
  correction.recipe = record.recipe;
  correction.ingredients = record.ingredients;
  return Found::Complete;
}

bool Remove(std::string& error) { return RecordFile::Remove(FileName, error); }

}  // namespace Journal
