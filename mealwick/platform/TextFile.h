// Sequential text files in the current directory, written and read whole.
// A name is matched without regard to letter case, as the record files are.
#pragma once

#include <string>
#include <string_view>

namespace TextFile {

// Creates the file (an old one is replaced) holding bytes. False, with the
// reason in words in error, when it cannot be created or written.
bool Write(const std::string& name, std::string_view bytes, std::string& error);

// The whole content of the file.
bool Read(const std::string& name, std::string& bytes, std::string& error);

// Deletes the file; a file that is not there counts as deleted.
bool Remove(const std::string& name, std::string& error);

}  // namespace TextFile
