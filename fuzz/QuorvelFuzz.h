// The clean state of quorvel's modules before each input, as at program
// start with the memory host: no terminal, sound style Silent; and the input
// as a file held in memory, so that a reader takes it without the disk.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/Files.h"
#include "platform/MemoryHost.h"
#include "platform/Resets.h"
#include "platform/dosio.h"
#include "setup/set.h"
#include "store/Customisation.h"
#include "store/DataFile.h"
#include "store/file.h"
#include "toolkit/Place.h"
#include "toolkit/Sounds.h"
#include "toolkit/Wstring.h"
#include "toolkit/misc.h"

namespace QuorvelFuzz {

// Every registered reset (each module linked into the target registers its
// own), then the screen's places as the program starts with them.
inline void ResetModules() {
    Resets::RunAll();
    Place::Init();
}

// The bytes as the whole content of the file name, held in memory.
inline void Mount(const char* name, const std::uint8_t* data, std::size_t size) {
    Files::MountInMemory(name, std::string_view(reinterpret_cast<const char*>(data), size));
}

}  // namespace QuorvelFuzz
