// The file-name prompt on row 19: every file the user names is asked for
// here. The name comes back without extension (whatever was typed after the
// first dot is dropped); the caller adds its own. ENTER on an empty prompt
// lists the matching files of the current directory, to pick from or just to
// look at; a single backslash opens the path dialog, which changes the
// current drive and directory.
#pragma once

#include <string>
#include <string_view>

namespace file {

// The longest name the prompt hands out (the field takes 55 characters).
constexpr std::size_t kNameCapacity = 56;
constexpr int kPromptRow = 19;
constexpr int kFieldWidth = 55;

enum class ListMode { Pick, Show };

// prompt: the label in front of the field ("Data filename to access: ");
// extension: shown in the message line (".DAT"); pattern: the files listed
// for an empty answer ("*.DAT"). True with a name, false when the user gave up.
bool FilePrompt(std::string_view prompt, std::string_view extension, std::string_view pattern,
                std::string& name, ListMode mode);

// True when the name (as FilePrompt hands it out) has something of its own
// in front of the extension the caller adds. After the cut at the first dot
// ".dat", "." or "sub\." leave nothing there; on DOS such a name is no file
// name at all (on Linux it would name a hidden file such as ".DAT"), so it
// can be neither opened nor created.
bool NamesAFile(std::string_view name);

// No help marker (for tests).
void ResetPrompt();

}  // namespace file
